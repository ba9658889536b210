#pragma once

// The Movie Explorer (CMovieexplorer): a tree of the current scene and of
// every symbol of the current movie, broken down into layers, keyframes and
// the instances placed on them, with a filter and a text search; selecting a
// node takes the editor there.
//
// Nodes are kept by identity (timeline, layer, frame and element ids), never
// by tree item: a rebuild deletes every item. While the pane is hidden a
// rebuild is only noted, and runs when the pane is shown.

#include "editing/EditingViews.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <set>
#include <vector>

class CMovieFilter;
class CMovieModel;
class CTimelineModel;
class CLayerModel;
class CFrameModel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// What a tree item stands for: a timeline (layer, frame and element 0), a
// layer of it, a keyframe of that layer or an element on the keyframe.
struct CExplorerNode
{
    int timelineId = 0;
    int layerId = 0;
    int frameNumber = 0;
    int elementId = 0;
    auto operator<=>(const CExplorerNode&) const = default;
};

class CMovieexplorer : public QWidget, public CMovieExplorerBase
{
public:
    // The filter flags, in the order of their check boxes.
    enum Flag {
        ShowLayers,
        ShowFrames,
        ShowMovieClips,
        ShowButtons,
        ShowEffects,
        ShowGraphics,
        ShowText,
        ShowActionScript,
        ShowShapeGroup,
        FlagCount
    };

    explicit CMovieexplorer(QWidget* parent = nullptr);
    ~CMovieexplorer() override;

    void Rebuild() override;
    void SaveExpandedState() override;
    void RestoreExpandedState() override;

    bool GetFilterFlag(int flag) const { return m_flags[static_cast<size_t>(flag)]; }
    // Sets a flag and rebuilds the tree.
    void SetFilterFlags(const std::array<bool, FlagCount>& flags);

    // The Filter button: the filter window, made on first use, at the
    // pane's top-left corner.
    void OnFilter();
    // The Find button, or Enter in the find edit.
    void OnFind();

    QTreeWidget* GetTree() const { return m_tree; }
    QLineEdit* GetFindEdit() const { return m_findEdit; }
    QToolButton* GetFilterButton() const { return m_filterButton; }
    QToolButton* GetFindButton() const { return m_findButton; }
    CMovieFilter* GetFilterWindow() const;
    // The node of an item of the tree; the item of a node, null when the
    // tree has none.
    CExplorerNode NodeOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemOf(const CExplorerNode& node) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& text, int image, const CExplorerNode& node);
    void AddTimelineNode(const CTimelineModel& timeline);
    void AddLayerNodes(const CTimelineModel& timeline, QTreeWidgetItem* parent);
    void AddFrameNodes(const CTimelineModel& timeline, const CLayerModel& layer, QTreeWidgetItem* layerItem,
                       QTreeWidgetItem* timelineItem);
    void AddElementNodes(const CTimelineModel& timeline, const CLayerModel& layer, const CFrameModel& frame,
                         QTreeWidgetItem* parent);
    void OnSelChangedTree();
    // Selects the match at the position; false when the tree no longer has
    // any of the matches.
    bool SelectNextMatch();

    QLineEdit* m_findEdit;
    QToolButton* m_filterButton;
    QToolButton* m_findButton;
    QTreeWidget* m_tree;
    QPointer<CMovieFilter> m_filter;
    // One node and one item per tree item, in the order they were added.
    std::vector<CExplorerNode> m_nodes;
    std::vector<QTreeWidgetItem*> m_items;
    std::vector<QTreeWidgetItem*> m_roots;
    std::set<CExplorerNode> m_expanded;
    // The last search: its text, the movie it ran on, its matches and the
    // position of the next one.
    QString m_searchText;
    int m_searchMovie = 0;
    std::vector<CExplorerNode> m_matches;
    size_t m_matchPosition = 0;
    std::array<bool, FlagCount> m_flags;
    bool m_building = false;
    bool m_navigating = false;
    // A rebuild was asked for while the pane was hidden or navigating.
    bool m_stale = false;
};
