/*
 * Turns a movie's library folders, symbols, bitmaps and sounds into a tree of nodes and serves it
 * to Qt views, read-only. Rebuild throws the old tree away and fills a new one between the two
 * model reset calls. Child vectors own the nodes, while the key map holds plain pointers for
 * lookup. A model index carries the address of its node, so the Qt overrides work from the node
 * itself without a search. Node pointers and indexes taken before a Rebuild must not be used after
 * it.
 */
#include "library/LibraryTreeModel.h"

#include "library/LibraryStrings.h"
#include "model/movie/MovieModel.h"
#include "panels/KindPictures.h"
#include "platform/StringTable.h"

namespace {

// The image of each element kind (index = kind).
constexpr int kKindImages[9] = {0, 0, 5, 2, 3, 6, 7, 8, 4};

} // namespace

CLibraryTreeModel::CLibraryTreeModel(QObject* parent) : QAbstractItemModel(parent)
{
    // A kind missing from this list keeps an empty type text. The kind is used directly as the
    // index into m_typeTexts, which has nine entries.
    const std::pair<int, UINT> texts[] = {
        {CElementRef::Group, IDS_TYPE_GROUP},       {CElementRef::Button, IDS_TYPE_BUTTON},
        {CElementRef::MovieClip, IDS_TYPE_MOVIE_CLIP}, {CElementRef::Sound, IDS_TYPE_SOUND},
        {CElementRef::Bitmap, IDS_TYPE_IMAGE},      {CElementRef::Text, IDS_TYPE_TEXT},
        {CElementRef::Graphic, IDS_TYPE_GRAPHICS},
    };
    for (const auto& [kind, id] : texts)
        m_typeTexts[kind] = LoadResString(id).ToQString();
}

CLibraryTreeModel::~CLibraryTreeModel() = default;

// The row is the child count before the push, so it equals the node's place in the vector: the
// third child gets row 2. This holds because children are only appended, or cleared all together.
// When a key comes twice, the map finds the later node.
CLibraryTreeNode* CLibraryTreeModel::AddNode(CLibraryTreeNode* parent, CLibraryItemKey key, const CString& name,
                                             int image)
{
    auto node = std::make_unique<CLibraryTreeNode>();
    node->key = key;
    node->texts[SymbolColumn] = name.ToQString();
    node->image = image;
    node->parent = parent;
    node->row = static_cast<int>(parent->children.size());
    CLibraryTreeNode* added = node.get();
    parent->children.push_back(std::move(node));
    m_byKey[key] = added;
    return added;
}

// Folder 0 is the top level. An id without a folder node also gives the root, so an item whose
// folder is not found still gets a row.
CLibraryTreeNode* CLibraryTreeModel::Holder(int folderId)
{
    if (folderId != 0)
        if (auto found = m_byKey.find({LibraryFolderType, folderId}); found != m_byKey.end())
            return found->second;
    return &m_root;
}

void CLibraryTreeModel::AddItem(int folderId, CLibraryItemKey key, const CString& name,
                                const CLinkageInfo& linkage)
{
    // The item's type indexes both nine-entry tables, so it must be a valid element kind; folders
    // go to AddNode directly and never come here.
    CLibraryTreeNode* node = AddNode(Holder(folderId), key, name, kKindImages[key.type]);
    node->texts[TypeColumn] = m_typeTexts[key.type];
    if (linkage.GetKind() != CLinkageInfo::None) {
        node->texts[LinkageColumn] = linkage.GetIdentifier().ToQString();
        node->texts[ClassColumn] = linkage.GetClassName().ToQString();
    }
}

void CLibraryTreeModel::Rebuild(const CMovieModel* movie)
{
    // The reset must begin before the nodes are freed, because the views' indexes point at them.
    // Clearing the root's children frees the whole tree.
    beginResetModel();
    m_root.children.clear();
    m_byKey.clear();
    if (movie) {
        // Folders come in pre-order, so every parent is there before its
        // children.
        for (const CLibFolder* f = movie->GetNextFolder(nullptr); f; f = movie->GetNextFolder(f)) {
            CLibraryTreeNode* node =
                AddNode(Holder(f->GetParentId()), {LibraryFolderType, f->GetId()}, f->GetName(), 0);
            node->closed = IsLibraryFolderClosed(*f);
        }
        for (const CElementInst* e = movie->GetLibrarySymbols().GetHead(); e; e = e->GetNext()) {
            const int kind = e->GetKind();
            // Shapes get no row. The bounds limit what reaches the kind tables as an index.
            if (kind == CElementRef::Shape || kind < CElementRef::Group || kind > CElementRef::Graphic)
                continue;
            // For a symbol, m_reservedNumber supplies the folder id.
            AddItem(e->m_reservedNumber, {kind, e->m_elementId}, e->m_itemName, e->m_linkage);
        }
        for (const CBitmapItem* b = movie->GetBitmaps().GetHead(); b; b = b->GetNext())
            AddItem(b->m_folderId, {CElementRef::Bitmap, b->m_id}, b->m_name, b->m_linkage);
        for (const CSoundItem* s = movie->GetSounds().GetHead(); s; s = s->GetNext())
            AddItem(s->m_folderId, {CElementRef::Sound, s->m_id}, s->m_name, s->m_linkage);
    }
    endResetModel();
}

const CLibraryTreeNode* CLibraryTreeModel::FindNode(CLibraryItemKey key) const
{
    const auto found = m_byKey.find(key);
    return found == m_byKey.end() ? nullptr : found->second;
}

// An invalid index gives null and not the root; index and rowCount put the root in its place
// themselves.
const CLibraryTreeNode* CLibraryTreeModel::GetNode(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<const CLibraryTreeNode*>(index.internalPointer()) : nullptr;
}

// The root has no index of its own: like null, it becomes the invalid index, which is how Qt names
// the top level.
QModelIndex CLibraryTreeModel::IndexOf(const CLibraryTreeNode* node, int column) const
{
    return node && node != &m_root ? createIndex(node->row, column, const_cast<CLibraryTreeNode*>(node))
                                   : QModelIndex();
}

QModelIndex CLibraryTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const CLibraryTreeNode* holder = parent.isValid() ? GetNode(parent) : &m_root;
    if (row < 0 || column < 0 || column >= ColumnCount || row >= static_cast<int>(holder->children.size()))
        return {};
    return createIndex(row, column, holder->children[size_t(row)].get());
}

// The result is in column 0, matching rowCount, which reports children under that column alone. A
// top-level row gives an invalid parent.
QModelIndex CLibraryTreeModel::parent(const QModelIndex& child) const
{
    const CLibraryTreeNode* node = GetNode(child);
    return node ? IndexOf(node->parent) : QModelIndex();
}

int CLibraryTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const CLibraryTreeNode* holder = parent.isValid() ? GetNode(parent) : &m_root;
    return static_cast<int>(holder->children.size());
}

int CLibraryTreeModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant CLibraryTreeModel::data(const QModelIndex& index, int role) const
{
    const CLibraryTreeNode* node = GetNode(index);
    if (!node)
        return {};
    // The column needs no check here, since index refuses columns outside the four that texts
    // holds.
    if (role == Qt::DisplayRole)
        return node->texts[index.column()];
    // This role gives the bare image number, while the decoration role turns the same number into
    // an icon.
    if (role == ImageRole && index.column() == SymbolColumn)
        return node->image;
    if (role == Qt::DecorationRole && index.column() == SymbolColumn)
        return GetPictureIcon(LibraryRowPicture(node->image));
    return {};
}

QVariant CLibraryTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const UINT kHeaders[ColumnCount] = {IDS_COLUMN_SYMBOL, IDS_COLUMN_TYPE, IDS_COLUMN_LINKAGE,
                                                IDS_COLUMN_CLASS};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return LoadResString(kHeaders[section]).ToQString();
}
