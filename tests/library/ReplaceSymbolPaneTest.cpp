// The Replace Symbol dialog on a real stage view over a movie document whose
// undo steps are recorded: its previews, its refusal of a symbol that would
// contain itself, and the tweens after a replace.

#include "LibraryPaneFixture.h"

#include "LayerBuilder.h"

#include "editing/ElementAdders.h"
#include "editing/SymbolCommands.h"
#include "library/ReplaceSymbolPane.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/ItemRefList.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "swf/ui/ShockwaveFlash.h"
#include "support/TestData.h"
#include "veltharn/UndoCaptionIds.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Three graphic symbols: Inner (holds a shape), Outer (holds an instance of
// Inner) and Plain (holds a shape). The scene's layer tweens an instance of
// Plain from frame 1 to frame 10; Inner's own layer holds an instance of
// Plain too.
class ReplaceSymbolPane : public LibraryPaneFixture
{
protected:
    void SetUp() override
    {
        LibraryPaneFixture::SetUp();
        // No web engine for these checks: the player control only records
        // what it was asked to show.
        CShockwaveflash::SetPlayerFolder(CString(MakeTestFolder().c_str()) + "/NoPlayer");
        m_inner = NewSymbol("Inner");
        m_outer = NewSymbol("Outer");
        m_plain = NewSymbol("Plain");
        PlaceShape(*Timeline(m_inner)->GetLayers().GetHead()->GetFrame(1), 1);
        PlaceShape(*Timeline(m_plain)->GetLayers().GetHead()->GetFrame(1), 1);
        Timeline(m_outer)->GetLayers().GetHead()->GetFrame(1)->AddElement(Instance(m_inner));
        m_inside = Timeline(m_inner)->GetLayers().GetHead()->GetFrame(1)->AddElement(Instance(m_plain))->m_elementId;

        CLayerModel* layer = GetCurrentTimeline()->GetLayers().GetHead();
        m_onScene = layer->GetFrame(1)->AddElement(Instance(m_plain))->m_elementId;
        BuildLayer(*layer, "E........K");
        layer->ConvertToKeyFrame(10);
        layer->CreateMotionTween(1);
        layer->UpdateTweens();
        m_document->ResetHistory();
        m_journal.clear();
    }
    void TearDown() override
    {
        CShockwaveflash::SetPlayerFolder(CString());
        LibraryPaneFixture::TearDown();
    }

    int NewSymbol(const char* name)
    {
        const CTimelineModel* timeline = m_movie->NewTimeline(CTimelineModel::Graphic, name);
        std::unique_ptr<CElementInst> entry = NewSymbolInstance(CElementRef::Graphic, timeline->m_id, 0, 0);
        entry->m_itemName = name;
        return AddSymbolToMovie(std::move(entry));
    }
    CTimelineModel* Timeline(int libraryId) const
    {
        return m_movie->FindTimeline(CTimelineModel::Graphic, m_movie->FindLibrarySymbol(libraryId)->GetFirstRef()->m_id);
    }
    std::unique_ptr<CElementInst> Instance(int libraryId) const
    {
        const CElementInst* entry = m_movie->FindLibrarySymbol(libraryId);
        std::unique_ptr<CElementInst> element = NewSymbolInstance(CElementRef::Graphic, entry->GetFirstRef()->m_id, 0, 0);
        element->m_itemName = entry->m_itemName;
        return element;
    }
    // The reference of an element on the first layer's first frame.
    CItemRef RefTo(CTimelineModel* timeline, int elementId) const
    {
        CLayerModel* layer = timeline->GetLayers().GetHead();
        CFrameModel* frame = layer->GetFrame(1);
        return CItemRef(GetCurrentMovie(), timeline, layer, frame, frame->FindElement(elementId));
    }
    static int Row(const CReplaceSymbolPane& pane, const char* name)
    {
        const QList<QListWidgetItem*> found = pane.GetList()->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? -1 : pane.GetList()->row(found.front());
    }

    int m_inner = 0, m_outer = 0, m_plain = 0, m_inside = 0, m_onScene = 0;
};

TEST_F(ReplaceSymbolPane, EachPreviewIsBuiltOnceAndEveryFileGoesWithTheDialog)
{
    CItemRefList instances;
    instances.AddTail(RefTo(GetCurrentTimeline(), m_onScene));
    QStringList files;
    {
        CReplaceSymbolPane pane(m_movie, &instances, nullptr);
        QListWidget* list = pane.GetList();
        ASSERT_EQ(list->count(), 2) << "Plain is what the instance shows";
        EXPECT_FALSE(pane.GetReplaceButton()->isEnabled());
        list->setCurrentRow(Row(pane, "Inner"));
        const CString inner = pane.GetPreviewFiles()[size_t(Row(pane, "Inner"))];
        ASSERT_FALSE(inner.IsEmpty());
        EXPECT_EQ(pane.GetPlayer()->GetMovie(), inner);
        EXPECT_TRUE(pane.GetReplaceButton()->isEnabled());
        // In the private temporary folder, under the preview's prefix.
        EXPECT_EQ(inner.Left(GetTempDir().GetLength()), GetTempDir());
        EXPECT_TRUE(QFileInfo(inner.ToQString()).fileName().startsWith("~preview"));
        EXPECT_GT(QFileInfo(inner.ToQString()).size(), 0);

        list->setCurrentRow(Row(pane, "Outer"));
        const CString outer = pane.GetPreviewFiles()[size_t(Row(pane, "Outer"))];
        ASSERT_FALSE(outer.IsEmpty());
        EXPECT_NE(outer, inner);
        const QDateTime written = QFileInfo(inner.ToQString()).lastModified();
        list->setCurrentRow(Row(pane, "Inner"));
        EXPECT_EQ(pane.GetPreviewFiles()[size_t(Row(pane, "Inner"))], inner) << "built once";
        EXPECT_EQ(QFileInfo(inner.ToQString()).lastModified(), written);
        EXPECT_EQ(pane.GetPlayer()->GetMovie(), inner);
        files << inner.ToQString() << outer.ToQString();
        pane.OnCancel();
        EXPECT_EQ(pane.GetPlayer()->GetMovie(), "not available preview");
        for (const QString& file : files)
            EXPECT_FALSE(QFileInfo::exists(file)) << "Cancel removes " << file.toStdString();
    }
    {
        CReplaceSymbolPane pane(m_movie, &instances, nullptr);
        pane.GetList()->setCurrentRow(Row(pane, "Outer"));
        const QString file = pane.GetPreviewFiles()[size_t(Row(pane, "Outer"))].ToQString();
        pane.OnOK();
        EXPECT_EQ(pane.result(), QDialog::Accepted);
        EXPECT_TRUE(QFileInfo::exists(file)) << "the dialog still shows it";
        files = {file};
    }
    EXPECT_FALSE(QFileInfo::exists(files.front())) << "Replace removes it with the dialog";
}

TEST_F(ReplaceSymbolPane, ASymbolThatWouldContainItselfIsRefused)
{
    // The instance of Plain inside Inner: Inner itself and Outer (which holds
    // Inner) would make a symbol contain itself.
    CItemRefList instances;
    instances.AddTail(RefTo(Timeline(m_inner), m_inside));
    for (const char* refused : {"Inner", "Outer"}) {
        CMessageBoxCapture boxes;
        CReplaceSymbolPane pane(m_movie, &instances, nullptr);
        pane.GetList()->setCurrentRow(Row(pane, refused));
        pane.OnOK();
        ASSERT_EQ(boxes.Texts().size(), 1u) << refused;
        EXPECT_EQ(boxes.Texts()[0], CString("Can not create instance of '") + refused + "' inside itself.");
        EXPECT_NE(pane.result(), QDialog::Accepted) << refused;
        EXPECT_EQ(instances.begin()->GetElement()->m_itemName, "Plain") << refused;
    }
    EXPECT_EQ(Steps(UNDO_CAPTION_REPLACE_SYMBOL), 0);

    // An element removed while the dialog was open is skipped, the others
    // are replaced.
    instances.AddTail(RefTo(GetCurrentTimeline(), m_onScene));
    CReplaceSymbolPane pane(m_movie, &instances, nullptr);
    Timeline(m_inner)->GetLayers().GetHead()->GetFrame(1)->DeleteElements();
    pane.GetList()->setCurrentRow(Row(pane, "Outer"));
    pane.OnOK();
    EXPECT_EQ(pane.result(), QDialog::Accepted);
    EXPECT_EQ(RefTo(GetCurrentTimeline(), m_onScene).GetElement()->m_itemName, "Outer");
    EXPECT_EQ(Steps(UNDO_CAPTION_REPLACE_SYMBOL), 1);
}

TEST_F(ReplaceSymbolPane, TheTweenShowsTheNewSymbolBetweenItsKeyframes)
{
    CItemRefList instances;
    instances.AddTail(RefTo(GetCurrentTimeline(), m_onScene));
    CReplaceSymbolPane pane(m_movie, &instances, nullptr);
    pane.GetList()->setCurrentRow(Row(pane, "Inner"));
    pane.OnOK();
    const int innerTimeline = m_movie->FindLibrarySymbol(m_inner)->GetFirstRef()->m_id;
    const CFrameModel* between = GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(5);
    ASSERT_TRUE(between->IsTweened());
    ASSERT_NE(between->GetElements().GetHead(), nullptr);
    EXPECT_EQ(between->GetElements().GetHead()->GetFirstRef()->m_id, innerTimeline);
    EXPECT_EQ(Steps(UNDO_CAPTION_REPLACE_SYMBOL), 1);
    ASSERT_TRUE(m_document->Undo(1));
    EXPECT_EQ(RefTo(GetCurrentTimeline(), m_onScene).GetElement()->m_itemName, "Plain");
}

} // namespace

// An instance replaced on an in-between frame makes that frame a keyframe,
// so that the next build of the tween does not take the change back.
TEST_F(ReplaceSymbolPane, AnInstanceReplacedOnAnInBetweenFrameKeepsTheNewSymbol)
{
    CLayerModel* layer = GetCurrentTimeline()->GetLayers().GetHead();
    CFrameModel* between = layer->GetFrame(5);
    CItemRefList instances;
    instances.AddTail(
        CItemRef(GetCurrentMovie(), GetCurrentTimeline(), layer, between, between->GetElements().GetHead()));
    CReplaceSymbolPane pane(m_movie, &instances, nullptr);
    pane.GetList()->setCurrentRow(Row(pane, "Inner"));
    pane.OnOK();
    layer->GetFrame(1)->m_dirty = true;
    layer->UpdateTweens();
    const int innerTimeline = m_movie->FindLibrarySymbol(m_inner)->GetFirstRef()->m_id;
    EXPECT_TRUE(layer->GetFrame(5)->IsKeyFrame());
    ASSERT_NE(layer->GetFrame(5)->GetElements().GetHead(), nullptr);
    EXPECT_EQ(layer->GetFrame(5)->GetElements().GetHead()->GetFirstRef()->m_id, innerTimeline);
    EXPECT_EQ(Steps(UNDO_CAPTION_REPLACE_SYMBOL), 1);
}
