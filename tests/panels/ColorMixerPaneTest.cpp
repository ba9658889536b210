// The colour mixer over a real movie document: picks, typed values,
// gradients and bitmaps reach the selected shape as one undo step each, and
// undo takes each back.

#include "EditingFixture.h"
#include "LayerBuilder.h"
#include "SavedWorkspace.h"
#include "ShapeBuilder.h"
#include "SwatchRecorder.h"

#include "editing/ColorMixerCommands.h"
#include "editing/CommandLayer.h"
#include "model/document/HistoryFile.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FillStyle.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/LineStyle.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "panels/BitmapFillGrid.h"
#include "panels/ColorPalatteDLG.h"
#include "panels/ColorMixer.h"
#include "panels/FillPreviewCtrl.h"
#include "panels/HexColor.h"
#include "panels/HuePictures.h"
#include "panels/NumberEdit.h"
#include "panels/NumberEditBalloon.h"
#include "panels/SliderStatic.h"
#include "platform/MessageBox.h"
#include "platform/ui/FileDialogs.h"
#include "support/GifBytes.h"
#include "veltharn/UndoCaptionIds.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// Fixture that puts a live mixer window over a movie holding one filled box. Tests drive the mixer
// through mouse, key and signal input, then read the result from the movie and from the length of
// the history, so a change that shows up in the mixer but misses the document is caught. Fill()
// and Line() look the style up again by shape id on each call, which keeps the checks valid after
// an edit or an undo has given the shape another style.
class ColorMixerPane : public EditingFixture
{
protected:
    void SetUp() override
    {
        // The base comes first: the box below needs a current movie and layer.
        EditingFixture::SetUp();
        m_mixer = std::make_unique<CShape>();
        // The panes are read, changed in one field and written back, so whatever else the base
        // registered stays in place.
        CEditingPanes panes = GetEditingPanes();
        panes.colorMixer = m_mixer.get();
        SetEditingPanes(panes);
        m_mixer->show();
        m_box = Box();
        m_elementId = m_box->m_elementId;
        m_shapeId = m_box->GetFirstRef()->m_id;
        Select();
        // The drawn box is recorded before m_base is read. Undoing the steps of a test therefore
        // ends at a movie that still holds the box, with its fill of 0x123456.
        AddHistory(UNDO_CAPTION_DRAW);
        m_base = Steps();
    }
    void TearDown() override
    {
        // The mixer is destroyed before the base tears down, the reverse of the order in SetUp.
        m_mixer.reset();
        EditingFixture::TearDown();
    }

    CElementInst* Box()
    {
        CMovieModel* movie = GetCurrentMovie();
        // Colours are COLORREF values with red in the low byte, so 0x123456 is red 0x56, green
        // 0x34 and blue 0x12. The second number is the alpha in percent, which ends up in the top
        // byte of a style's m_color.
        auto shape = MakeRectShape(0, 0, 40, 30, movie->GetFillStyles().AddSolid(0x123456, 100));
        return PlaceShape(*GetCurrentLayer()->GetFrame(1), movie->AddShape(std::move(shape)));
    }
    // The box selected, as a click on the stage leaves it, and the mixer
    // showing its styles.
    void Select()
    {
        GoToFrame(1);
        CTimelineModel* timeline = GetCurrentTimeline();
        timeline->ClearSelection();
        // The last argument marks the primary entry, whose colours the mixer shows. Tests that add
        // further entries pass false.
        timeline->AddSelection(std::make_unique<CSelEntry>(GetCurrentLayer()->m_id, 1, m_elementId, true));
        RefreshColorMixerFromSelection();
    }
    // The box's line becomes a new style of the movie, shown selected.
    int GiveLine(float width, int rgb)
    {
        const int id = GetCurrentMovie()->GetLineStyles().Add(width, rgb, 100);
        // The style id is written straight into the shape, past the editing commands, so no step
        // is recorded and m_base stays valid. The display item has to be invalidated by hand for
        // the same reason, and Select() makes the mixer read the new style.
        FindShape(m_shapeId)->m_lineStyleId = id;
        m_box->InvalidateDisplayItem();
        Select();
        return id;
    }
    const CLineStyle* Line() const
    {
        // Null means that the shape is gone or that its style id finds no line style, so tests
        // assert on the result before they read it.
        const CShapeModel* shape = FindShape(m_shapeId);
        return shape ? FindLineStyle(shape->m_lineStyleId) : nullptr;
    }
    const CFillStyle* Fill() const
    {
        const CShapeModel* shape = FindShape(m_shapeId);
        return shape ? FindFillStyle(shape->m_fillStyleId) : nullptr;
    }
    int Steps() const { return static_cast<int>(m_document->GetHistory().size()); }
    void Undo() { UndoAndRefresh(m_document.get(), 1); }
    // Replaces the text of an edit the way a user would: the old value is selected and deleted,
    // the keys go through the edit's own key handling, and Return commits. Without the deletion
    // the new digits could join the old ones.
    void Type(UINT id, const QString& text)
    {
        CNumberEdit* edit = m_mixer->GetEdit(id);
        edit->setFocus();
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Emits the signal a user's choice would send. That does not move the list's current index by
    // itself, and the fill type constants serve as the list's indexes.
    void Choose(int fillType) { emit m_mixer->GetFillTypeList()->activated(fillType); }
    void Press(QPoint at) { QTest::mousePress(m_mixer.get(), Qt::LeftButton, {}, at); }
    void Release(QPoint at) { QTest::mouseRelease(m_mixer.get(), Qt::LeftButton, {}, at); }
    void Move(QPoint to)
    {
        // A move is caused by no button but reports those held down, hence NoButton followed by
        // LeftButton; that is what makes it a drag. sendEvent delivers at once, so the event can
        // live on the stack.
        QMouseEvent move(QEvent::MouseMove, to, m_mixer->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(m_mixer.get(), &move);
    }
    // Gives the stop positions, 0 to 255, in stored order, so comparing the vector also checks the
    // sorting. It reads Fill() unchecked and needs a shape that has a fill.
    std::vector<int> Ratios() const
    {
        std::vector<int> ratios;
        for (int i = 0; i < Fill()->m_gradient.GetStopCount(); ++i)
            ratios.push_back(Fill()->m_gradient.GetStops()[i].ratio);
        return ratios;
    }

    // Test state. The ids outlive style changes and undo steps, while m_box is a plain pointer
    // into the movie that the fixture does not own. m_base is the history length after SetUp, and
    // expected step counts are written relative to it.
    SavedWorkspace m_saved;
    std::unique_ptr<CShape> m_mixer;
    CElementInst* m_box = nullptr;
    int m_elementId = 0;
    int m_shapeId = 0;
    int m_base = 0;
};

TEST_F(ColorMixerPane, PickingInTheSquareIsOneStepOnRelease)
{
    ASSERT_EQ(m_mixer->GetFillType(), CFillStyle::Solid);
    EXPECT_EQ(m_mixer->GetCurrentColor(), 0x123456u);
    // A second set of the hue pictures gives the expected colour. The square starts at (8, 100) in
    // the pane, so the drag's end at (60, 150) is column 52, row 50 of the picture for the current
    // hue row.
    const CHuePictures hues;
    // A drag changes the shape live without steps; the release records one.
    Press({20, 110});
    Move({40, 120});
    Move({60, 150});
    // The mask drops the alpha in the top byte, leaving the colour to compare.
    EXPECT_EQ(Fill()->m_color & 0xFFFFFF, static_cast<int>(hues.GetPixel(m_mixer->GetHueRow(), 52, 50)));
    EXPECT_EQ(Steps(), m_base);
    Release({60, 150});
    EXPECT_EQ(Steps(), m_base + 1);
    EXPECT_EQ(m_document->GetHistory().back()->GetCaption(), "Change Fill");
    EXPECT_EQ(m_mixer->GetEdit(CShape::kEditHex)->GetValueText().ToQString(),
              FormatHexColor(hues.GetPixel(m_mixer->GetHueRow(), 52, 50)));

    // The hue strip: a press without a move is still one step.
    Press({105, 150});
    Release({105, 150});
    EXPECT_EQ(m_mixer->GetHueRow(), 50);
    EXPECT_EQ(Steps(), m_base + 2);

    // A stray click on the pane's background changes and records nothing.
    const int color = Fill()->m_color;
    Press({200, 200});
    Release({200, 200});
    EXPECT_EQ(Steps(), m_base + 2);
    EXPECT_EQ(Fill()->m_color, color);

    // The first undo takes back the hue, the second the drag. The stray click must have left no
    // empty step between them, or the colour would not be back at 0x123456.
    Undo();
    Undo();
    ASSERT_NE(Fill(), nullptr);
    EXPECT_EQ(Fill()->m_color & 0xFFFFFF, 0x123456);
}

TEST_F(ColorMixerPane, AHexValueIsOneStepAndLeavingTheEditNone)
{
    // The text is in the order red, green, blue while the stored colour has red lowest. Pure green
    // reads the same both ways, so the order is first tested by the red further down.
    Type(CShape::kEditHex, "#00ff00");
    EXPECT_EQ(Fill()->m_color & 0xFFFFFF, 0x00FF00);
    EXPECT_EQ(Steps(), m_base + 1);
    EXPECT_EQ(m_mixer->GetEdit(CShape::kEditGreen)->GetValueText(), "255");
    // Leaving the edit, or entering the same value, changes nothing.
    m_mixer->GetEdit(CShape::kEditRed)->setFocus();
    Type(CShape::kEditHex, "00FF00");
    EXPECT_EQ(Steps(), m_base + 1);
    // Pure red shows padded and reads back as red.
    Type(CShape::kEditRed, "255");
    Type(CShape::kEditGreen, "0");
    EXPECT_EQ(m_mixer->GetEdit(CShape::kEditHex)->GetValueText(), "#ff0000");
    EXPECT_EQ(Fill()->m_color & 0xFFFFFF, 0x0000FF);
    EXPECT_EQ(Steps(), m_base + 3);
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(Fill()->m_color & 0xFFFFFF, 0x123456);
}

TEST_F(ColorMixerPane, AThreeStopGradientAndUndoOfEachStep)
{
    // A linear gradient of the mixer's two stops.
    Choose(CFillStyle::LinearGradient);
    ASSERT_EQ(Fill()->m_type, CFillStyle::LinearGradient);
    EXPECT_EQ(Ratios(), (std::vector<int>{0, 255}));
    EXPECT_EQ(Steps(), m_base + 1);
    ASSERT_TRUE(m_mixer->IsBarShown());

    // A click on the bar adds the third stop in the colour shown there.
    const COLORREF shown = m_mixer->GetBar()->GetLinearRamp().colors[52];
    Press({61, 74});
    // The expected ratios match (x - 9) * 255 / 105 rounded down: x 61 gives 52 * 255 / 105 = 126,
    // and x 30, further down, gives 21 * 255 / 105 = 51.
    EXPECT_EQ(Ratios(), (std::vector<int>{0, 126, 255}));
    EXPECT_EQ(Steps(), m_base + 2);
    EXPECT_EQ(static_cast<COLORREF>(Fill()->m_gradient.GetStops()[1].color) & 0xFFFFFF, shown);
    EXPECT_EQ(m_mixer->GetEdit(CShape::kEditHex)->GetValueText().ToQString(), FormatHexColor(shown))
        << "the edits show the new stop";
    Release({61, 74});
    EXPECT_EQ(Steps(), m_base + 2) << "the click was no drag";

    // Dragging the new stop: live without steps, one step on release; the
    // stops go out sorted.
    Press({61, 85});
    Move({40, 85});
    Move({30, 85});
    EXPECT_EQ(Ratios(), (std::vector<int>{0, 51, 255}));
    EXPECT_EQ(Steps(), m_base + 2);
    Release({30, 85});
    EXPECT_EQ(Steps(), m_base + 3);

    // A right click removes it again.
    QTest::mouseRelease(m_mixer.get(), Qt::RightButton, {}, {30, 85});
    EXPECT_EQ(Ratios(), (std::vector<int>{0, 255}));
    EXPECT_EQ(Steps(), m_base + 4);

    // Four undos mirror the four steps in reverse: removal, drag, added stop, and the change from
    // a solid fill to a gradient.
    Undo();
    EXPECT_EQ(Ratios(), (std::vector<int>{0, 51, 255}));
    Undo();
    EXPECT_EQ(Ratios(), (std::vector<int>{0, 126, 255}));
    Undo();
    EXPECT_EQ(Ratios(), (std::vector<int>{0, 255}));
    Undo();
    EXPECT_EQ(Fill()->m_type, CFillStyle::Solid);
}

TEST_F(ColorMixerPane, TheLineWellAndItsWidth)
{
    // A click on the line well makes the width and alpha edits act on the stroke instead of the
    // fill.
    Press({12, 12});
    Release({12, 12});
    EXPECT_TRUE(m_mixer->m_editsLine);
    Type(CShape::kEditWidth, "3");
    // The box starts without a line, so the typed width has to give the shape a style before there
    // is one to find.
    const CShapeModel* shape = FindShape(m_shapeId);
    const CLineStyle* line = FindLineStyle(shape->m_lineStyleId);
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->m_width, 3.0f);
    EXPECT_EQ(m_document->GetHistory().back()->GetCaption(), "Change Stroke");
    EXPECT_EQ(Steps(), m_base + 1);
    Type(CShape::kEditAlpha, "40");
    // The alpha is the top byte of m_color. The cast to unsigned makes the shift bring in zeros
    // and keeps the comparison free of sign bits.
    EXPECT_EQ(static_cast<uint32_t>(FindLineStyle(FindShape(m_shapeId)->m_lineStyleId)->m_color) >> 24, 40u);
    EXPECT_EQ(Steps(), m_base + 2);
}

// A typed width is a line that scales, or no line for 0: never the hairline
// or the no line of its colour that the movie holds already.
TEST_F(ColorMixerPane, ATypedWidthIsNotTakenForAHairline)
{
    CLineStyleTable& lines = GetCurrentMovie()->GetLineStyles();
    // Both styles share the colour and alpha the box's line will have, so they differ from it in
    // width alone. A lookup that ignored or blurred the width would pick one of them.
    const int noLine = lines.Add(0.0f, 0x000000, 100);
    const int hairline = lines.Add(CLineStyle::HairlineWidth, 0x000000, 100);
    const struct
    {
        const char* typed;
        float width;
    } cases[] = {{"0", 0.0f}, {"0.1", 0.1f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts again from a plain line of width 1, so the second does not build on the
        // result of the first.
        GiveLine(1.0f, 0x000000);
        Press({12, 12});
        Release({12, 12});
        Type(CShape::kEditWidth, c.typed);
        ASSERT_NE(Line(), nullptr);
        EXPECT_NE(Line()->m_id, hairline);
        // Typing 0 has to end at the no-line style already in the table, and typing 0.1 must not.
        // Comparing two booleans covers both cases in one line.
        EXPECT_EQ(Line()->m_id == noLine, c.width == 0);
        EXPECT_FLOAT_EQ(Line()->m_width, c.width);
        // Alpha 100 is 0x64, so black at full alpha is stored as 0x64000000. The width edit must
        // leave both untouched.
        EXPECT_EQ(Line()->m_color, 0x64000000);
    }
}

// A hairline shows as a stroke of its colour; a colour picked for it or an
// alpha typed keeps it a hairline.
TEST_F(ColorMixerPane, AHairlineStaysAHairlineWhenItsColourChanges)
{
    GiveLine(CLineStyle::HairlineWidth, 0x000000);
    CColorPalatteDLG* palette = CColorPalatteDLG::GetShared();
    // A click on the stroke swatch selects the line and opens the shared palette. The palette is
    // hidden and its signal emitted by hand, which tests the mixer's side without depending on
    // where a swatch lies.
    Press({40, 15});
    Release({40, 15});
    palette->hide();
    ASSERT_TRUE(m_mixer->m_editsLine);
    EXPECT_TRUE(m_mixer->IsLineOn());
    // The edit shows 0 for a hairline, the same text as for no line. IsLineOn() is what tells the
    // two apart here.
    EXPECT_EQ(m_mixer->GetEdit(CShape::kEditWidth)->GetValueText(), "0");
    emit palette->colorPicked(CColorPalatteDLG::kTargetColorMixer, 0x0000FF);
    ASSERT_NE(Line(), nullptr);
    EXPECT_TRUE(Line()->IsHairline());
    // 0x0000FF is red, and the alpha of 100 (0x64) survives the new colour. Typing 40 then changes
    // just the top byte, to 0x28.
    EXPECT_EQ(Line()->m_color, 0x640000FF);
    Type(CShape::kEditAlpha, "40");
    EXPECT_TRUE(Line()->IsHairline());
    EXPECT_EQ(Line()->m_color, 0x280000FF);
    EXPECT_EQ(Steps(), m_base + 2);
}

TEST_F(ColorMixerPane, AnApplyTrimsTheSelectionAndShowsTheFillColourInTheTextPanel)
{
    // The recorder stands in for the text panel, so the test can see the colour the mixer sends
    // there.
    SwatchRecorder swatch;
    SetTextPanelBridge(&swatch);
    CTimelineModel* timeline = GetCurrentTimeline();
    const int layerId = GetCurrentLayer()->m_id;
    // Adds a selection entry whose element id is 1000 above the box's and matches no element, like
    // an entry left behind by a deleted element.
    auto addGoneEntry = [&] { timeline->AddSelection(std::make_unique<CSelEntry>(layerId, 1, m_elementId + 1000, false)); };
    auto entries = [&] {
        std::vector<int> ids;
        // The selection is a linked list; its ids are copied out in order so that they can be
        // compared as a whole.
        for (const CSelEntry* e = timeline->GetSelection().GetHead(); e; e = e->GetNext())
            ids.push_back(e->m_elementId);
        return ids;
    };
    addGoneEntry();
    EXPECT_EQ(entries().size(), 2u);
    Type(CShape::kEditHex, "#00ff00");
    EXPECT_EQ(entries(), std::vector<int>{m_elementId});
    EXPECT_EQ(Fill()->m_color & 0xFFFFFF, 0x00FF00);
    EXPECT_EQ(swatch.color, 0x00FF00u);

    // The line well trims the same way.
    addGoneEntry();
    Press({12, 12});
    Release({12, 12});
    Type(CShape::kEditWidth, "2");
    EXPECT_EQ(entries(), std::vector<int>{m_elementId});
    // The bridge is a plain pointer to a local of this test, so it has to be cleared before the
    // recorder goes out of scope.
    SetTextPanelBridge(nullptr);
}

TEST_F(ColorMixerPane, ASliderPressOverARefusedValueShowsWhyAndDoesNotOpen)
{
    // Sliders are found through the edit they serve, as the mixer hands out edits by id. Null
    // means that no slider has this edit.
    auto sliderOf = [&](const CNumberEdit* edit) {
        const QList<CSliderStatic*> sliders = m_mixer->findChildren<CSliderStatic*>();
        const auto found = std::find_if(sliders.begin(), sliders.end(),
                                        [&](const CSliderStatic* s) { return s->GetEdit() == edit; });
        return found == sliders.end() ? nullptr : *found;
    };
    const struct
    {
        UINT id;
        const char* typed;
    } refused[] = {{CShape::kEditRed, "300"}, {CShape::kEditAlpha, "101"}, {CShape::kEditWidth, "12"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        // A new capture for each case, so that the count of boxes below starts at zero.
        CMessageBoxCapture boxes;
        CNumberEdit* edit = m_mixer->GetEdit(c.id);
        CSliderStatic* slider = sliderOf(edit);
        ASSERT_NE(slider, nullptr);
        const QString before = edit->GetValueText().ToQString();
        edit->setFocus();
        edit->selectAll();
        edit->del();
        // No Return follows: the value is still uncommitted when the slider is pressed, and the
        // press is what has it checked. 300 exceeds a colour value's 255 and 101 exceeds an alpha
        // of 100.
        QTest::keyClicks(edit, c.typed);
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(4, 8));
        // Without an active window the range message comes as a balloon.
        EXPECT_TRUE((edit->GetBalloon() && edit->GetBalloon()->isVisible()) || boxes.Texts().size() == 1);
        EXPECT_EQ(edit->text(), before);
        EXPECT_EQ(slider->GetPopup(), nullptr);
        EXPECT_TRUE(edit->isEnabled());
        // The release after a refused press must not behave as the end of a slide: there is no
        // pop-up to close and the edit has to stay enabled.
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(4, 8));
        EXPECT_TRUE(edit->isEnabled());
    }
    EXPECT_EQ(Steps(), m_base);

    // In range the slider opens and holds its edit until the release.
    CNumberEdit* red = m_mixer->GetEdit(CShape::kEditRed);
    CSliderStatic* slider = sliderOf(red);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(4, 8));
    EXPECT_NE(slider->GetPopup(), nullptr);
    EXPECT_FALSE(red->isEnabled());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(4, 8));
    EXPECT_EQ(slider->GetPopup(), nullptr);
    EXPECT_TRUE(red->isEnabled());
}

TEST_F(ColorMixerPane, BitmapFillsFromTheGridAndDeletingAsksFirst)
{
    CMovieModel* movie = GetCurrentMovie();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const int first = movie->AddBitmap(CreateBitmapItemFromImage(picture));
    const int second = movie->AddBitmap(CreateBitmapItemFromImage(picture));
    // The bitmaps went into the movie directly, so the mixer has to be told before its grid can
    // offer them.
    RefreshColorMixerBitmaps();

    Choose(CFillStyle::Bitmap);
    EXPECT_EQ(Fill()->m_type, CFillStyle::Bitmap);
    EXPECT_EQ(Fill()->m_bitmapId, first);
    EXPECT_EQ(Steps(), m_base + 1);
    ASSERT_TRUE(m_mixer->GetBitmapGrid()->isVisible());
    // Clicks in the grid's first row: x 40 is the second picture and x 10, further down, the
    // first.
    QTest::mouseClick(m_mixer->GetBitmapGrid(), Qt::LeftButton, {}, {40, 10});
    EXPECT_EQ(Fill()->m_bitmapId, second);
    EXPECT_EQ(Steps(), m_base + 2);
    m_mixer->GetTiledBox()->click();
    // The sign of the bitmap id carries the box's setting and the magnitude names the bitmap. The
    // setting also holds for the next picture chosen, so that one arrives as -first.
    EXPECT_EQ(Fill()->m_bitmapId, -second);
    EXPECT_EQ(Steps(), m_base + 3);

    // The second bitmap fills nothing now: deleting it asks, and No keeps it.
    QTest::mouseClick(m_mixer->GetBitmapGrid(), Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(Fill()->m_bitmapId, -first);
    const int steps = Steps();
    // The selection is an index into the grid, not a bitmap id. Setting it directly points the
    // delete button at another picture without applying that picture to the shape, as a click
    // would.
    m_mixer->m_bitmapSelection = 1;
    CMessageBoxCapture boxes(IDNO);
    m_mixer->GetDeleteButton()->click();
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Requests().front().type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_NE(movie->FindBitmap(second), nullptr);
    EXPECT_EQ(Steps(), steps);
    // The first fills the box: it is kept, with the reason and no question.
    m_mixer->m_bitmapSelection = 0;
    // The answer is switched to Yes so that it cannot be what saves the bitmap: were a question
    // asked, the deletion would go ahead. The capture keeps counting, so this message is the
    // second.
    boxes.SetAnswer(IDYES);
    m_mixer->GetDeleteButton()->click();
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_TRUE(boxes.Texts().back().ToQString().startsWith("Can not delete image")) << boxes.Texts().back().GetString();
    EXPECT_NE(movie->FindBitmap(first), nullptr);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(ColorMixerPane, DeletingAnUnusedBitmapIsOneStep)
{
    CMovieModel* movie = GetCurrentMovie();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const int unused = movie->AddBitmap(CreateBitmapItemFromImage(picture));
    RefreshColorMixerBitmaps();
    // The trip through the bitmap type fills the box with the picture and back again. The steps
    // are counted afterwards, so the two type changes do not mix with the deletion.
    Choose(CFillStyle::Bitmap);
    // The box takes a solid fill again: the bitmap is used nowhere.
    Choose(CFillStyle::Solid);
    const int steps = Steps();
    m_mixer->m_bitmapSelection = 0;
    CMessageBoxCapture boxes(IDYES);
    m_mixer->GetDeleteButton()->click();
    EXPECT_EQ(movie->FindBitmap(unused), nullptr);
    EXPECT_EQ(Steps(), steps + 1);
    Undo();
    // The movie is fetched again, so the check does not rely on the earlier pointer surviving the
    // undo.
    EXPECT_NE(GetCurrentMovie()->FindBitmap(unused), nullptr);
}

TEST_F(ColorMixerPane, ACancelledImportRestoresTheFillTypeWithoutAStep)
{
    // The movie has no bitmaps, so choosing the bitmap type asks for files. An empty list from the
    // handler stands for a cancelled dialog. The handler is global, hence the previous one is put
    // back right after the choice.
    const FileDialogHandler previous = SetFileDialogHandler([](const CFileDialogRequest& request) {
        EXPECT_TRUE(request.multiSelect);
        return std::vector<CString>{};
    });
    Choose(CFillStyle::Bitmap);
    SetFileDialogHandler(previous);
    EXPECT_EQ(m_mixer->GetFillType(), CFillStyle::Solid);
    // The list is checked as well as the mixer's own type: the two are kept separately and both
    // have to return to solid.
    EXPECT_EQ(m_mixer->GetFillTypeList()->currentIndex(), CFillStyle::Solid);
    EXPECT_EQ(Steps(), m_base);
    EXPECT_EQ(Fill()->m_type, CFillStyle::Solid);
}

TEST_F(ColorMixerPane, ImportedGifFramesAreOneStepAndAFailedImportNone)
{
    const std::string folder = MakeTestFolder();
    // Writes a file into the test folder and returns its path. The QFile closes when the lambda
    // ends, so the bytes are on disk before an import reads them.
    const auto write = [&folder](const char* name, const QByteArray& bytes) {
        QFile file(QString::fromStdString(folder + "/" + name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return CString((folder + "/" + name).c_str());
    };
    const CString walk = write("walk.gif", AnimatedGif({{10, 0}, {10, 1}}));
    const CString notes = write("notes.gif", "text");
    std::vector<CString> chosen{notes};
    const FileDialogHandler previous =
        SetFileDialogHandler([&chosen](const CFileDialogRequest&) { return chosen; });
    CMessageBoxCapture boxes;

    // Confirmed, but nothing could be imported: no step, the type restored.
    Choose(CFillStyle::Bitmap);
    EXPECT_EQ(boxes.Texts().size(), 1u) << "the failure is told";
    EXPECT_EQ(Steps(), m_base);
    EXPECT_EQ(m_mixer->GetFillType(), CFillStyle::Solid);

    // Both frames of the GIF become bitmaps in one step with the fill.
    chosen = {walk};
    Choose(CFillStyle::Bitmap);
    SetFileDialogHandler(previous);
    EXPECT_EQ(GetCurrentMovie()->GetBitmapCount(), 2);
    EXPECT_EQ(Fill()->m_type, CFillStyle::Bitmap);
    EXPECT_EQ(Fill()->m_bitmapId, GetCurrentMovie()->GetBitmapIdAt(0));
    // The failed attempt left the count at m_base, so importing two frames and changing the fill
    // add up to exactly one step, and one undo removes all of it.
    EXPECT_EQ(Steps(), m_base + 1);
    Undo();
    EXPECT_EQ(GetCurrentMovie()->GetBitmapCount(), 0);
    EXPECT_EQ(Fill()->m_type, CFillStyle::Solid);
}

TEST_F(ColorMixerPane, TheGridDrawsRowsFarDownAndThePreviewRampsFollowItsSize)
{
    CMovieModel* movie = GetCurrentMovie();
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // Enough pictures to reach row 60 with up to three in a row, where that row would start at
    // picture 180.
    for (int i = 0; i < 200; ++i)
        movie->AddBitmap(CreateBitmapItemFromImage(picture));
    RefreshColorMixerBitmaps();
    Choose(CFillStyle::Bitmap);
    CBitmapFillGrid* grid = m_mixer->GetBitmapGrid();
    // Row 60 lies far beyond ten heights of the grid.
    grid->SetTopRow(60);
    const QImage shown = grid->grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::green));

    CFillPreviewCtrl preview;
    preview.resize(40, 20);
    preview.show();
    preview.SetGradientStops({{0, 0, 100, 0}, {1, 255, 100, 0xFFFFFF}});
    // The ramp has one entry for each pixel of the width less 2: 40 gives 38 and 300 gives 298.
    // The radial ramp covers half of that, 149. No stops are set after the second resize, so the
    // control has to rebuild both ramps by itself.
    EXPECT_EQ(preview.GetLinearRamp().Count(), 38);
    preview.resize(300, 60);
    EXPECT_EQ(preview.GetLinearRamp().Count(), 298);
    EXPECT_EQ(preview.GetRadialRamp().Count(), 149);
}

TEST_F(ColorMixerPane, TheColourItShowsGoesToEverySelectedElementWhenChosen)
{
    // The box (primary, 0x123456) and a blue one selected: the mixer shows
    // the box's colour, and the user picks just that colour.
    CMovieModel* movie = GetCurrentMovie();
    auto blue = MakeRectShape(50, 0, 90, 30, movie->GetFillStyles().AddSolid(0xFF0000, 100));
    const int blueShape = movie->AddShape(std::move(blue));
    const int blueElement = PlaceShape(*GetCurrentLayer()->GetFrame(1), blueShape)->m_elementId;
    // Placing the blue shape is recorded first, so that the undo at the end takes back the pick
    // and leaves the shape in the movie. The count starts again from here instead of m_base.
    AddHistory(UNDO_CAPTION_DRAW);
    GetCurrentTimeline()->AddSelection(std::make_unique<CSelEntry>(GetCurrentLayer()->m_id, 1, blueElement, false));
    RefreshColorMixerFromSelection();
    ASSERT_EQ(m_mixer->GetCurrentColor(), 0x123456u);
    const int before = Steps();
    const auto blueFill = [&] { return FindFillStyle(FindShape(blueShape)->m_fillStyleId)->m_color & 0xFFFFFF; };

    CColorPalatteDLG* palette = CColorPalatteDLG::GetShared();
    Press({40, 45});
    Release({40, 45});
    palette->hide();
    // The picked colour equals the one shown, so a shortcut that compares it with the mixer's own
    // colour would skip the blue shape. Whether there is something to change has to be decided
    // from the selected elements.
    emit palette->colorPicked(CColorPalatteDLG::kTargetColorMixer, 0x123456);
    EXPECT_EQ(blueFill(), 0x123456);
    EXPECT_EQ(Fill()->m_color & 0xFFFFFF, 0x123456);
    EXPECT_EQ(GetWorkspace().m_fillColor, 0x123456u) << "the current style";
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(m_document->GetHistory().back()->GetCaption(), "Change Fill");

    // Chosen again, it changes nothing and records nothing.
    emit palette->colorPicked(CColorPalatteDLG::kTargetColorMixer, 0x123456);
    EXPECT_EQ(Steps(), before + 1);
    Undo();
    EXPECT_EQ(blueFill(), 0xFF0000);
}

TEST_F(ColorMixerPane, TheFillTypeListShowsEachTypeWhole)
{
    QComboBox* list = m_mixer->GetFillTypeList();
    QStyleOptionComboBox option;
    option.initFrom(list);
    // Asks the current style for the part of the combo box that holds text, without frame and
    // arrow, so the widths are compared with the room really left for a name.
    const QRect field =
        list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < list->count(); ++i)
        EXPECT_LE(metrics.horizontalAdvance(list->itemText(i)), field.width()) << list->itemText(i).toStdString();
    // Beside the fill well, clear of the colour values.
    EXPECT_GE(list->x(), 60);
    // QRect::right() is the last column inside the rectangle, so the list may reach x 127 itself.
    EXPECT_LE(list->geometry().right(), 127);
}

TEST_F(ColorMixerPane, ThePaletteColoursTheActiveWell)
{
    // The fill swatch opens the shared palette for the mixer.
    Press({40, 45});
    Release({40, 45});
    CColorPalatteDLG* palette = CColorPalatteDLG::GetShared();
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(palette->GetTarget(), CColorPalatteDLG::kTargetColorMixer);
    EXPECT_TRUE(palette->IsNoColorBoxShown());
    EXPECT_EQ(palette->GetColor(), 0x123456u);
    palette->hide();
    emit palette->colorPicked(CColorPalatteDLG::kTargetColorMixer, 0x00FF00);
    EXPECT_EQ(Fill()->m_color & 0xFFFFFF, 0x00FF00);
    EXPECT_EQ(Steps(), m_base + 1);
    // Another receiver's pick is not the mixer's.
    emit palette->colorPicked(CColorPalatteDLG::kTargetTransform, 0xFF0000);
    EXPECT_EQ(Fill()->m_color & 0xFFFFFF, 0x00FF00);
    EXPECT_EQ(Steps(), m_base + 1);
    // No colour for the fill.
    emit palette->noColorPicked();
    EXPECT_EQ(m_mixer->GetFillType(), CFillStyle::None);
    EXPECT_FALSE(m_mixer->IsSquareShown());
    EXPECT_EQ(Steps(), m_base + 2);

    // The box has no line: a colour for the stroke turns it on at width 1.
    Press({40, 15});
    Release({40, 15});
    palette->hide();
    ASSERT_TRUE(m_mixer->m_editsLine);
    EXPECT_FALSE(m_mixer->IsLineOn());
    emit palette->colorPicked(CColorPalatteDLG::kTargetColorMixer, 0x0000FF);
    const CLineStyle* line = FindLineStyle(FindShape(m_shapeId)->m_lineStyleId);
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->m_width, 1.0f);
    EXPECT_EQ(line->m_color & 0xFFFFFF, 0x0000FF);
    // Opening the palette and switching to the line well add no step: the three are the green
    // fill, no fill and the new stroke.
    EXPECT_EQ(Steps(), m_base + 3);
}

} // namespace
