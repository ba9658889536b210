// The Movie Explorer on a real tree over a movie document: what each filter
// lists and where, Find with its messages, navigation by a click, the
// expanded state across rebuilds, and the filter window.

#include "editing/EditingFixture.h"
#include "model/LayerBuilder.h"

#include "editing/CommandLayer.h"
#include "editing/SceneCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "timeline/MovieExplorer.h"
#include "timeline/MovieFilter.h"
#include "veltharn/UndoCaptionIds.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

class MovieExplorer : public EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        BuildMovie();
        m_explorer = std::make_unique<CMovieexplorer>();
        m_explorer->resize(300, 600);
        m_explorer->show();
        CEditingPanes panes = GetEditingPanes();
        panes.explorer = m_explorer.get();
        SetEditingPanes(panes);
        m_explorer->Rebuild();
    }
    void TearDown() override
    {
        CEditingPanes panes = GetEditingPanes();
        panes.explorer = &m_panes.explorer;
        SetEditingPanes(panes);
        m_explorer.reset();
        EditingFixture::TearDown();
    }

    // A scene of two layers, each with keyframes 1 and 10 that hold a shape,
    // an instance of the clip "Hero clip" named hero and a text; the clip's
    // own layer holds an instance of the button "Knob".
    void BuildMovie()
    {
        CMovieModel* movie = GetCurrentMovie();
        m_scene = GetCurrentTimeline();
        m_scene->InsertLayer("", 1, true);
        m_clip = movie->NewTimeline(CTimelineModel::MovieClip, "Hero clip");
        m_button = movie->NewTimeline(CTimelineModel::Button, "Knob");
        for (CLayerModel* layer = m_scene->GetLayers().GetHead(); layer; layer = layer->GetNext()) {
            BuildLayer(*layer, "K........K");
            for (int frame : {1, 10}) {
                Place(*layer->FindFrameByNumber(frame), CElementRef::MovieClip, m_clip->m_id, "Hero clip", "hero");
                Place(*layer->FindFrameByNumber(frame), CElementRef::Text, 1, "Caption", "");
            }
        }
        Place(*m_clip->GetLayers().GetHead()->FindFrameByNumber(1), CElementRef::Button, m_button->m_id, "Knob", "");
    }
    static void Place(CFrameModel& frame, int kind, int id, const char* name, const char* instanceName)
    {
        auto* element = new CElementInst;
        element->AddRef(kind, id);
        element->m_itemName = name;
        element->m_instanceName = instanceName;
        element->m_elementId = static_cast<int>(GetCurrentMovie()->NewElementId());
        element->m_frameNumber = frame.m_number;
        frame.GetElements().Append(element);
    }

    // The tree as indented lines of text.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
            lines.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + item->text(0).toStdString());
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            walk(Tree()->topLevelItem(i), 0);
        return lines;
    }
    QTreeWidget* Tree() const { return m_explorer->GetTree(); }
    void SetFlags(std::initializer_list<int> cleared)
    {
        std::array<bool, CMovieexplorer::FlagCount> flags;
        flags.fill(true);
        for (int flag : cleared)
            flags[static_cast<size_t>(flag)] = false;
        m_explorer->SetFilterFlags(flags);
    }
    void Find(const char* text)
    {
        m_explorer->GetFindEdit()->setText(text);
        QTest::mouseClick(m_explorer->GetFindButton(), Qt::LeftButton);
    }
    CExplorerNode Current() const { return m_explorer->NodeOf(Tree()->currentItem()); }

    std::unique_ptr<CMovieexplorer> m_explorer;
    CTimelineModel* m_scene = nullptr;
    CTimelineModel* m_clip = nullptr;
    CTimelineModel* m_button = nullptr;
};

TEST_F(MovieExplorer, ListsEachFilterFlagsNodesUnderTheirOwnTimeline)
{
    // Shapes are never listed; a layer named like a symbol keeps the
    // symbol's frames away from it.
    m_scene->GetLayers().GetHead()->m_name = "Knob";
    m_explorer->Rebuild();
    const std::string layer1 = m_scene->GetLayers().GetHead()->m_name.GetString();
    const std::string layer2 = m_scene->GetLayers().GetHead()->GetNext()->m_name.GetString();
    const std::string clipLayer = m_clip->GetLayers().GetHead()->m_name.GetString();
    const std::string buttonLayer = m_button->GetLayers().GetHead()->m_name.GetString();
    const std::string scene = m_scene->m_name.GetString();
    auto keyframes = [](const std::string& indent) {
        return std::vector<std::string>{indent + "Frame 1", indent + "  Hero clip(hero)", indent + "  Caption",
                                        indent + "Frame 10", indent + "  Hero clip(hero)", indent + "  Caption"};
    };
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const std::vector<std::string> all = Lines();
    EXPECT_EQ(all, join({{scene, "  " + layer1}, keyframes("    "), {"  " + layer2}, keyframes("    "),
                         {"Knob", "  " + buttonLayer, "    Frame 1"},
                         {"Hero clip", "  " + clipLayer, "    Frame 1", "      Knob"}}));

    SetFlags({CMovieexplorer::ShowFrames});
    EXPECT_EQ(Lines(), join({{scene, "  " + layer1, "    Hero clip(hero)", "    Caption", "    Hero clip(hero)",
                              "    Caption", "  " + layer2, "    Hero clip(hero)", "    Caption", "    Hero clip(hero)",
                              "    Caption"},
                             {"Knob", "  " + buttonLayer},
                             {"Hero clip", "  " + clipLayer, "    Knob"}}));

    // Without layers and frames the instances go under their own timeline;
    // a symbol whose kind is shown keeps no children.
    SetFlags({CMovieexplorer::ShowFrames, CMovieexplorer::ShowLayers, CMovieexplorer::ShowText,
              CMovieexplorer::ShowMovieClips});
    EXPECT_EQ(Lines(), (std::vector<std::string>{scene, "Knob", "Hero clip", "  Knob"}));

    SetFlags({CMovieexplorer::ShowLayers});
    EXPECT_EQ(Lines(), join({{scene}, keyframes("  "), keyframes("  "), {"Knob", "Hero clip"}}));

    // Texts go with their flag; effects and scripts change nothing.
    SetFlags({CMovieexplorer::ShowText, CMovieexplorer::ShowEffects, CMovieexplorer::ShowActionScript});
    std::vector<std::string> withoutTexts;
    std::copy_if(all.begin(), all.end(), std::back_inserter(withoutTexts),
                 [](const std::string& line) { return line.find("Caption") == std::string::npos; });
    EXPECT_EQ(Lines(), withoutTexts);

    // A scene named like a symbol: the symbol's frames stay under the
    // symbol's own item.
    m_scene->m_name = "Knob";
    SetFlags({CMovieexplorer::ShowLayers, CMovieexplorer::ShowButtons});
    EXPECT_EQ(Lines(), join({{"Knob"}, keyframes("  "), keyframes("  "), {"Knob", "  Frame 1", "Hero clip"}}));
}

TEST_F(MovieExplorer, FilterNoneLeavesTheRootsAndTheWindowIsPlacedOnTheScreen)
{
    m_explorer->OnFilter();
    CMovieFilter* filter = m_explorer->GetFilterWindow();
    ASSERT_NE(filter, nullptr);
    filter->OnNone();
    EXPECT_EQ(Lines(), (std::vector<std::string>{m_scene->m_name.GetString(), "Knob", "Hero clip"}));
    // Reopened, the boxes show the flags as they were.
    filter->hide();
    m_explorer->OnFilter();
    EXPECT_EQ(m_explorer->GetFilterWindow(), filter);
    EXPECT_FALSE(filter->GetCheckBox(CMovieexplorer::ShowLayers)->isChecked());
    QTest::mouseClick(filter->GetCheckBox(CMovieexplorer::ShowLayers), Qt::LeftButton);
    EXPECT_TRUE(m_explorer->GetFilterFlag(CMovieexplorer::ShowLayers));
    EXPECT_EQ(Tree()->topLevelItem(0)->childCount(), 2);

    // Left edge, bottom edge, a point of -1, and a place that fits.
    const QSize size(120, 200);
    EXPECT_EQ(CMovieFilter::PlaceFilter(50, 100, size, 1000), QPoint(0, 100));
    EXPECT_EQ(CMovieFilter::PlaceFilter(500, 900, size, 1000), QPoint(380, 770));
    EXPECT_EQ(CMovieFilter::PlaceFilter(-1, -1, size, 1000), QPoint(0, 0));
    EXPECT_EQ(CMovieFilter::PlaceFilter(500, 100, size, 1000), QPoint(380, 100));

    // A filter window destroyed behind the explorer's back is made anew.
    delete filter;
    EXPECT_EQ(m_explorer->GetFilterWindow(), nullptr);
    m_explorer->OnFilter();
    ASSERT_NE(m_explorer->GetFilterWindow(), nullptr);
    EXPECT_FALSE(m_explorer->GetFilterWindow()->GetCheckBox(CMovieexplorer::ShowFrames)->isChecked());
}

TEST_F(MovieExplorer, FindCyclesThroughTheMatchesWrapsAndTellsWhy)
{
    CMessageBoxCapture boxes;
    Find("");
    Find("nothing like it");
    EXPECT_EQ(boxes.Texts(), (std::vector<CString>{"Please input one name!", "Can not find this item!"}));

    // Four instances named hero; the search ignores case.
    std::vector<CExplorerNode> seen;
    for (int i = 0; i < 5; ++i) {
        Find("(HERO)");
        seen.push_back(Current());
    }
    EXPECT_EQ(boxes.Texts().size(), 2u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(seen[i].elementId, 0) << i;
    EXPECT_EQ(seen[4], seen[0]);
    EXPECT_NE(seen[1], seen[0]);
    EXPECT_NE(seen[3], seen[2]);
    // Each match took the editor to its element.
    EXPECT_EQ(GetCurrentTimeline()->GetCurrentFrame(), seen[4].frameNumber);
}

TEST_F(MovieExplorer, FindAfterAnEditSelectsTheMatchesTheRebuiltTreeStillHas)
{
    Find("(hero)");
    const CExplorerNode first = Current();
    // An edit removes the second layer, which held two of the matches, and
    // the tree is rebuilt.
    CLayerModel* second = m_scene->GetLayers().GetHead()->GetNext();
    m_scene->GetLayers().Unlink(second);
    delete second;
    RebuildMovieExplorer();
    std::vector<CExplorerNode> seen;
    for (int i = 0; i < 3; ++i) {
        Find("(hero)");
        ASSERT_NE(Tree()->currentItem(), nullptr);
        EXPECT_EQ(m_explorer->ItemOf(Current()), Tree()->currentItem());
        seen.push_back(Current());
    }
    EXPECT_EQ(seen[0].layerId, first.layerId);
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[2], seen[0]);
}

TEST_F(MovieExplorer, AClickGoesToTheNodeAndATimelineNodeRecordsItsStep)
{
    // A keyframe of the second layer: its timeline, layer and frame.
    const CLayerModel* layer = m_scene->GetLayers().GetHead()->GetNext();
    QTreeWidgetItem* frame = m_explorer->ItemOf({m_scene->m_id, layer->m_id, 10, 0});
    ASSERT_NE(frame, nullptr);
    Tree()->setCurrentItem(frame);
    EXPECT_EQ(GetCurrentTimeline(), m_scene);
    EXPECT_EQ(m_scene->GetCurrentLayer(), layer);
    EXPECT_EQ(m_scene->GetCurrentFrame(), 10);

    // The clip's root opens the clip for editing, one undo step.
    m_journal.clear();
    Tree()->setCurrentItem(m_explorer->ItemOf({m_clip->m_id, 0, 0, 0}));
    EXPECT_EQ(GetCurrentTimeline(), m_clip);
    EXPECT_EQ(GetCurrentMovie()->GetEditPathHead(), m_scene);
    EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "AddHistory" + std::to_string(UNDO_CAPTION_EXPLORER_SELECT)),
              1);

    // The button inside the clip: the element is selected.
    const CElementInst* knob = m_clip->GetLayers().GetHead()->FindFrameByNumber(1)->GetElements().GetHead();
    Tree()->setCurrentItem(m_explorer->ItemOf({m_clip->m_id, m_clip->GetLayers().GetHead()->m_id, 1, knob->m_elementId}));
    ASSERT_NE(GetSelectionList(), nullptr);
    EXPECT_EQ(GetSelectionEntryElement(GetSelectionList()), knob);
}

TEST_F(MovieExplorer, KeepsExpandedNodesAcrossARebuildAndWaitsWhileHidden)
{
    const CLayerModel* layer = m_scene->GetLayers().GetHead();
    m_explorer->ItemOf({m_scene->m_id, 0, 0, 0})->setExpanded(true);
    m_explorer->ItemOf({m_scene->m_id, layer->m_id, 0, 0})->setExpanded(true);
    RebuildMovieExplorer();
    EXPECT_TRUE(m_explorer->ItemOf({m_scene->m_id, layer->m_id, 0, 0})->isExpanded());
    EXPECT_FALSE(m_explorer->ItemOf({m_scene->m_id, layer->GetNext()->m_id, 0, 0})->isExpanded());

    // Hidden, an edit only marks the tree stale; shown, the tree is
    // rebuilt, and its expanded nodes stay expanded.
    m_explorer->hide();
    const QTreeWidgetItem* before = Tree()->topLevelItem(0);
    const CTimelineModel* scene = InsertScene();
    ASSERT_NE(scene, nullptr);
    const int added = scene->m_id;
    EXPECT_EQ(Tree()->topLevelItem(0), before);
    m_explorer->show();
    EXPECT_EQ(m_explorer->NodeOf(Tree()->topLevelItem(0)).timelineId, added);
    ASSERT_TRUE(SwitchToScene(m_scene->m_id));
    EXPECT_EQ(m_explorer->NodeOf(Tree()->topLevelItem(0)).timelineId, m_scene->m_id);
    EXPECT_TRUE(m_explorer->ItemOf({m_scene->m_id, layer->m_id, 0, 0})->isExpanded());
}

} // namespace
