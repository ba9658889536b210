#pragma once

// The rows of the Library pane: a tree of the movie's library folders with
// their symbols, bitmaps and sounds (CLibraryTreeNode), built whole from the
// movie by Rebuild and shown by the pane's tree view through this model.
// Within a folder the rows are its sub-folders, symbols, bitmaps and sounds,
// each in model order. Nodes are looked up by item in constant time.

#include "editing/LibraryTreeCommands.h"
#include "platform/String.h"

#include <QAbstractItemModel>

#include <memory>
#include <unordered_map>
#include <vector>

class CMovieModel;

struct CLibraryTreeNode
{
    CLibraryItemKey key;
    QString texts[4];
    // Index into the pane's images: 0 folder, 2 button, 3 movie clip,
    // 4 graphic, 5 group, 6 sound, 7 image, 8 text.
    int image = 0;
    bool closed = false;
    CLibraryTreeNode* parent = nullptr;
    int row = 0;
    std::vector<std::unique_ptr<CLibraryTreeNode>> children;
};

class CLibraryTreeModel : public QAbstractItemModel
{
public:
    enum Column { SymbolColumn, TypeColumn, LinkageColumn, ClassColumn, ColumnCount };
    static constexpr int ImageRole = Qt::UserRole;

    explicit CLibraryTreeModel(QObject* parent = nullptr);
    ~CLibraryTreeModel() override;

    // The rows of the movie's library (none without a movie).
    void Rebuild(const CMovieModel* movie);

    const CLibraryTreeNode* FindNode(CLibraryItemKey key) const;
    const CLibraryTreeNode* GetNode(const QModelIndex& index) const;
    QModelIndex IndexOf(const CLibraryTreeNode* node, int column = 0) const;
    int GetRowCount() const { return static_cast<int>(m_byKey.size()); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct KeyHash
    {
        size_t operator()(CLibraryItemKey key) const { return size_t(key.type) << 32 ^ size_t(unsigned(key.id)); }
    };
    CLibraryTreeNode* AddNode(CLibraryTreeNode* parent, CLibraryItemKey key, const CString& name, int image);
    void AddItem(int folderId, CLibraryItemKey key, const CString& name, const CLinkageInfo& linkage);
    CLibraryTreeNode* Holder(int folderId);

    CLibraryTreeNode m_root;
    std::unordered_map<CLibraryItemKey, CLibraryTreeNode*, KeyHash> m_byKey;
    QString m_typeTexts[9];
};
