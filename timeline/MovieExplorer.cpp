/*
 * Builds the explorer tree by walking the current movie's timelines, layers, keyframes and
 * elements, and turns a selection in that tree into navigation in the editor. AddItem ties the
 * tree to the model: it stores a node of ids and an item pointer at the same index in two parallel
 * lists, which expansion, search and navigation then use. Since a rebuild deletes the items,
 * whatever must survive it is kept as nodes and looked up again. To keep folders open across a
 * rebuild, a caller runs SaveExpandedState, Rebuild and RestoreExpandedState in that order.
 */
#include "timeline/MovieExplorer.h"

#include "editing/SceneCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/Messages.h"
#include "timeline/MovieFilter.h"
#include "timeline/NavigationStrings.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The images of the node kinds.
enum Image { SceneImage, GroupImage, ButtonImage, MovieClipImage, LayerImage, FrameImage, GraphicImage, TextImage };

// The image must be a valid position in the array. TimelineImage can return -1, so its caller
// drops that case before an icon is asked for.
const QIcon& ImageIcon(int image)
{
    // Made once, on the first call, which must come after the application object exists because Qt
    // needs it for pixmaps. Letters and colours are matched to the Image enum by position:
    // MovieClipImage is 3, which gives the letter M and the fourth colour.
    static const std::array<QIcon, 8> icons = [] {
        const char* letters = "SGBMLFPT";
        const QColor colors[] = {QColor(0x40, 0x80, 0xC0), QColor(0x80, 0x80, 0x80), QColor(0xC0, 0x60, 0x20),
                                 QColor(0x20, 0x90, 0x50), QColor(0x60, 0x60, 0xA0), QColor(0x30, 0x30, 0x30),
                                 QColor(0xA0, 0x40, 0xA0), QColor(0x20, 0x20, 0x90)};
        std::array<QIcon, 8> made;
        for (size_t i = 0; i < made.size(); ++i) {
            QPixmap pixmap(16, 16);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.fillRect(1, 1, 14, 14, colors[i]);
            painter.setPen(Qt::white);
            painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QLatin1Char(letters[i])));
            // Painting has to be finished before the icon takes its copy of the pixmap.
            painter.end();
            made[i] = QIcon(pixmap);
        }
        return made;
    }();
    return icons[static_cast<size_t>(image)];
}

// The image of a timeline's kind; -1 for a kind the tree does not list.
int TimelineImage(int kind)
{
    switch (kind) {
    case CTimelineModel::Scene: return SceneImage;
    case CTimelineModel::Group: return GroupImage;
    case CTimelineModel::Button: return ButtonImage;
    case CTimelineModel::MovieClip: return MovieClipImage;
    case CTimelineModel::Graphic: return GraphicImage;
    default: return -1;
    }
}

// The filter flag of a symbol kind's timeline (and of its instances).
int KindFlag(int timelineKind)
{
    // A scene has no flag of its own and would fall into the default, so AddTimelineNode tests for
    // a scene first.
    switch (timelineKind) {
    case CTimelineModel::Group: return CMovieexplorer::ShowShapeGroup;
    case CTimelineModel::Button: return CMovieexplorer::ShowButtons;
    case CTimelineModel::MovieClip: return CMovieexplorer::ShowMovieClips;
    default: return CMovieexplorer::ShowGraphics;
    }
}

} // namespace

CMovieexplorer::CMovieexplorer(QWidget* parent)
    : QWidget(parent), m_findEdit(new QLineEdit(this)), m_filterButton(new QToolButton(this)),
      m_findButton(new QToolButton(this)), m_tree(new QTreeWidget(this))
{
    // The array has no initializer, so it is filled here before the first rebuild reads it; a new
    // pane shows everything.
    m_flags.fill(true);
    m_filterButton->setText(LoadResString(IDS_EXPLORER_FILTER_TIP).ToQString());
    m_filterButton->setToolTip(LoadResString(IDS_EXPLORER_FILTER_TIP).ToQString());
    m_findButton->setText(LoadResString(IDS_EXPLORER_FIND_TIP).ToQString());
    m_findButton->setToolTip(LoadResString(IDS_EXPLORER_FIND_TIP).ToQString());
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    // Each row is one line of text with a 16 pixel icon, so the view can measure one row and use
    // that height for the rest.
    m_tree->setUniformRowHeights(true);
    m_tree->setObjectName(QStringLiteral("ExplorerTree"));
    auto* top = new QHBoxLayout;
    top->addWidget(m_filterButton);
    top->addWidget(m_findEdit, 1);
    top->addWidget(m_findButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(m_tree);
    connect(m_filterButton, &QToolButton::clicked, this, [this] { OnFilter(); });
    connect(m_findButton, &QToolButton::clicked, this, [this] { OnFind(); });
    connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { OnFind(); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelChangedTree(); });
}

// The edit, the buttons, the tree and the filter window are Qt children of this widget and are
// deleted with it.
CMovieexplorer::~CMovieexplorer() = default;

// ---- Building ----

void CMovieexplorer::Rebuild()
{
    // Hidden, the pane costs nothing; navigating, the item being selected
    // must outlive the selection change.
    if (!isVisible() || m_navigating) {
        // The flag makes showEvent or the queued call below do the work later. Until then it also
        // stops the expanded state from being read from or applied to the outdated tree.
        m_stale = true;
        if (m_navigating && isVisible())
            QMetaObject::invokeMethod(this, [this] {
                // Queued, so it runs from the event loop after the selection handler has returned.
                // Several requests may queue several calls; the first one that rebuilds clears the
                // flag and the others find nothing to do.
                if (m_stale && isVisible()) {
                    SaveExpandedState();
                    Rebuild();
                    RestoreExpandedState();
                }
            }, Qt::QueuedConnection);
        return;
    }
    m_stale = false;
    // Emptying and refilling the tree can change its current item; while this is set,
    // OnSelChangedTree does not take that for a user's choice.
    m_building = true;
    m_tree->setUpdatesEnabled(false);
    // This deletes the items, so the lists that point to them have to be emptied along with it.
    m_tree->clear();
    m_nodes.clear();
    m_items.clear();
    m_roots.clear();
    if (const CMovieModel* movie = GetCurrentMovie()) {
        if (const CTimelineModel* scene = movie->GetEditPathHead())
            AddTimelineNode(*scene);
        // This order fixes the order of the top-level items after the scene, and with it the order
        // in which a search visits them.
        for (int kind : {CTimelineModel::Group, CTimelineModel::Button, CTimelineModel::MovieClip,
                         CTimelineModel::Graphic})
            for (const CTimelineModel* t = movie->GetTimelineList(kind)->GetHead(); t; t = t->GetNext())
                AddTimelineNode(*t);
    }
    // Items built apart from the tree join it at once: one insertion, not
    // one per item.
    m_tree->addTopLevelItems(QList<QTreeWidgetItem*>(m_roots.begin(), m_roots.end()));
    m_tree->setUpdatesEnabled(true);
    m_building = false;
}

// A parent item takes ownership of the new one. An item without a parent waits in m_roots and
// belongs to no widget until Rebuild hands the list to the tree.
QTreeWidgetItem* CMovieexplorer::AddItem(QTreeWidgetItem* parent, const QString& text, int image,
                                         const CExplorerNode& node)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setIcon(0, ImageIcon(image));
    // The item's own index, read before the node is appended: the first item gets 0. NodeOf uses
    // it to get from an item to its node, so both lists must grow together.
    item->setData(0, Qt::UserRole, static_cast<int>(m_nodes.size()));
    m_nodes.push_back(node);
    m_items.push_back(item);
    if (parent)
        parent->addChild(item);
    else
        m_roots.push_back(item);
    return item;
}

void CMovieexplorer::AddTimelineNode(const CTimelineModel& timeline)
{
    const int image = TimelineImage(timeline.m_kind);
    if (image < 0)
        return;
    QTreeWidgetItem* item = AddItem(nullptr, timeline.m_name.ToQString(), image, {timeline.m_id, 0, 0, 0});
    // With layers filtered out, a symbol whose own kind flag is on stays a single item, while one
    // whose flag is off still gets its frames and instances beneath it. The scene is always broken
    // down.
    if (timeline.m_kind == CTimelineModel::Scene || GetFilterFlag(ShowLayers) ||
        !GetFilterFlag(KindFlag(timeline.m_kind)))
        AddLayerNodes(timeline, item);
}

// With the layer level off, a null layer item is passed on and the layers' contents gather under
// the timeline's item.
void CMovieexplorer::AddLayerNodes(const CTimelineModel& timeline, QTreeWidgetItem* parent)
{
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext()) {
        QTreeWidgetItem* layerItem = GetFilterFlag(ShowLayers)
                                         ? AddItem(parent, layer->m_name.ToQString(), LayerImage,
                                                   {timeline.m_id, layer->m_id, 0, 0})
                                         : nullptr;
        AddFrameNodes(timeline, *layer, layerItem, parent);
    }
}

void CMovieexplorer::AddFrameNodes(const CTimelineModel& timeline, const CLayerModel& layer,
                                   QTreeWidgetItem* layerItem, QTreeWidgetItem* timelineItem)
{
    // Without a layer level, frames and instances go under their own
    // timeline's item.
    QTreeWidgetItem* parent = layerItem ? layerItem : timelineItem;
    const CString format = LoadResString(IDS_EXPLORER_FRAME);
    for (const CFrameModel* frame = layer.GetFrames().GetHead(); frame; frame = frame->GetNext()) {
        if (!frame->IsKeyFrame())
            continue;
        // With the frame level off this stays the layer or timeline item, so instances move up one
        // level.
        QTreeWidgetItem* frameParent = parent;
        if (GetFilterFlag(ShowFrames)) {
            CString text;
            text.Format(format.GetString(), frame->m_number);
            frameParent = AddItem(parent, text.ToQString(), FrameImage,
                                  {timeline.m_id, layer.m_id, frame->m_number, 0});
        }
        AddElementNodes(timeline, layer, *frame, frameParent);
    }
}

// Instances are leaves: a symbol's contents are not repeated here but appear under the symbol's
// own top-level item.
void CMovieexplorer::AddElementNodes(const CTimelineModel& timeline, const CLayerModel& layer,
                                     const CFrameModel& frame, QTreeWidgetItem* parent)
{
    for (const CElementInst* element = frame.GetElements().GetHead(); element; element = element->GetNext()) {
        int image = -1, flag = 0;
        switch (element->GetKind()) {
        case CElementRef::Group: image = GroupImage, flag = ShowShapeGroup; break;
        case CElementRef::Button: image = ButtonImage, flag = ShowButtons; break;
        case CElementRef::MovieClip: image = MovieClipImage, flag = ShowMovieClips; break;
        case CElementRef::Text: image = TextImage, flag = ShowText; break;
        case CElementRef::Graphic: image = GraphicImage, flag = ShowGraphics; break;
        // Goes on to the next element of the loop, so a kind without an image is left out and its
        // neighbours are still listed.
        default: continue;
        }
        if (!GetFilterFlag(flag))
            continue;
        QString text = element->m_itemName.ToQString();
        // A button named b1 made from an item Ball reads "Ball(b1)". Texts and graphics show the
        // item name alone.
        if (image != TextImage && image != GraphicImage && !element->m_instanceName.IsEmpty())
            text += QLatin1Char('(') + element->m_instanceName.ToQString() + QLatin1Char(')');
        AddItem(parent, text, image, {timeline.m_id, layer.m_id, frame.m_number, element->m_elementId});
    }
}

// ---- Expanded state ----

void CMovieexplorer::SaveExpandedState()
{
    // A stale tree no longer shows what the saved state describes.
    if (m_stale)
        return;
    // Nodes the tree does not show now (another scene's) keep their state.
    for (size_t i = 0; i < m_items.size(); ++i) {
        // A closed item is erased explicitly, since the set carries entries over from earlier
        // saves and would open it again.
        if (m_items[i]->isExpanded())
            m_expanded.insert(m_nodes[i]);
        else
            m_expanded.erase(m_nodes[i]);
    }
}

// Only opens items and never closes one; it relies on freshly built items starting closed.
void CMovieexplorer::RestoreExpandedState()
{
    if (m_stale || m_expanded.empty())
        return;
    m_tree->setUpdatesEnabled(false);
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_expanded.count(m_nodes[i]))
            m_items[i]->setExpanded(true);
    m_tree->setUpdatesEnabled(true);
}

void CMovieexplorer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stale) {
        // Qt already counts the widget as visible during its show event, so Rebuild passes its own
        // visibility test here.
        Rebuild();
        RestoreExpandedState();
    }
}

// ---- Nodes and navigation ----

CExplorerNode CMovieexplorer::NodeOf(const QTreeWidgetItem* item) const
{
    // No item, or an index outside the list, gives a node of zeros, which OnSelChangedTree takes
    // as nothing to go to.
    const int index = item ? item->data(0, Qt::UserRole).toInt() : -1;
    return index >= 0 && static_cast<size_t>(index) < m_nodes.size() ? m_nodes[static_cast<size_t>(index)]
                                                                     : CExplorerNode{};
}

QTreeWidgetItem* CMovieexplorer::ItemOf(const CExplorerNode& node) const
{
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i] == node)
            return m_items[i];
    return nullptr;
}

void CMovieexplorer::OnSelChangedTree()
{
    if (m_building)
        return;
    const CExplorerNode node = NodeOf(m_tree->currentItem());
    if (!node.timelineId)
        return;
    // Navigation may ask for a rebuild, which would delete the item whose selection is still being
    // handled. While this is set, Rebuild only queues the work.
    m_navigating = true;
    GoToExplorerNode(node.timelineId, node.layerId, node.frameNumber, node.elementId);
    m_navigating = false;
}

void CMovieexplorer::SetFilterFlags(const std::array<bool, FlagCount>& flags)
{
    // Stored before the rebuild, which reads the flags; in a hidden pane they take effect once it
    // is shown.
    m_flags = flags;
    Rebuild();
}

CMovieFilter* CMovieexplorer::GetFilterWindow() const
{
    return m_filter;
}

void CMovieexplorer::OnFilter()
{
    // The pointer is a QPointer and turns null if the window is destroyed, in which case a new one
    // is made.
    if (!m_filter)
        m_filter = new CMovieFilter(this);
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    m_filter->ShowFilter(corner.x(), corner.y());
}

// ---- Find ----

void CMovieexplorer::OnFind()
{
    const QString text = m_findEdit->text();
    if (text.isEmpty()) {
        AfxMessageBox(IDS_EXPLORER_FIND_EMPTY);
        return;
    }
    const CMovieModel* movie = GetCurrentMovie();
    const int movieNumber = movie ? movie->m_movieNumber : 0;
    // The same text on the same movie steps on through the kept matches, even if the tree was
    // rebuilt in between. When none of them is left in the tree, the search starts over below.
    if (text == m_searchText && movieNumber == m_searchMovie && SelectNextMatch())
        return;
    // A new search: every item whose text holds the text, depth first.
    std::vector<CExplorerNode> matches;
    const QString wanted = text.toLower();
    // Items were added parent before children, so list order is depth-first order. Both sides are
    // lowered, which makes the search ignore case.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->text(0).toLower().contains(wanted))
            matches.push_back(m_nodes[i]);
    if (matches.empty()) {
        AfxMessageBox(IDS_EXPLORER_NOT_FOUND);
        return;
    }
    m_matches = std::move(matches);
    m_matchPosition = 0;
    m_searchText = text;
    m_searchMovie = movieNumber;
    m_tree->setFocus();
    SelectNextMatch();
}

bool CMovieexplorer::SelectNextMatch()
{
    // Matches an edit took away are passed over; after the last the search
    // wraps to the first.
    for (size_t tried = 0; tried < m_matches.size(); ++tried) {
        const CExplorerNode node = m_matches[m_matchPosition];
        // Moved on before selecting, so the next search starts at the following match: with 3
        // matches, position 2 goes to 0. An empty list never enters the loop, so there is no
        // division by zero.
        m_matchPosition = (m_matchPosition + 1) % m_matches.size();
        if (QTreeWidgetItem* item = ItemOf(node)) {
            // Making the item current triggers OnSelChangedTree, which takes the editor to the
            // match.
            m_tree->setCurrentItem(item);
            return true;
        }
    }
    return false;
}
