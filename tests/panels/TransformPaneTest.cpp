/*
 * Runs the transform and align panes against a real movie, from typed text or a button click
 * through the command layer to the stored element and back to the fields shown. Click selects
 * elements and refreshes the pane, Type commits a value with Return, and Steps counts the undo
 * entries recorded so far. Elements are looked up again by id after an edit, so a check does not
 * depend on the old pointer surviving it. The tests also cover refused values, the rows locked for
 * shapes, the life of the colour palette and the order of the colour effect modes.
 */
#include "StageShapes.h"

#include "editing/CommandLayer.h"
#include "editing/ElementAdders.h"
#include "editing/SelectionCommands.h"
#include "model/movie/FrameModel.h"
#include "panels/ColorPalatteDLG.h"
#include "panels/LayoutPane.h"
#include "panels/MycolorButton.h"
#include "panels/NumberEdit.h"
#include "panels/SliderStatic.h"
#include "panels/TransformPane.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The panes over a real movie, registered with the command layer as the main
// frame registers them.
class Panes : public StageShapes
{
protected:
    void SetUp() override
    {
        StageShapes::SetUp();
        m_transform = std::make_unique<CTransform>();
        CEditingPanes panes;
        panes.transform = m_transform.get();
        // The command layer gets a plain pointer to the pane, while m_transform keeps ownership.
        SetEditingPanes(panes);
        m_transform->show();
    }
    void TearDown() override
    {
        // The pane is unregistered before it is destroyed, so the command layer never holds a
        // pointer to a deleted pane. The base fixture, which was set up first, goes last.
        SetEditingPanes({});
        m_transform.reset();
        StageShapes::TearDown();
    }
    CNumberEdit* Edit(UINT id) const { return m_transform->GetEdit(id); }
    QString Shown(UINT id) const { return Edit(id)->GetValueText().ToQString(); }
    // Replaces the field's text as a user would: the old text is removed first, since the key
    // clicks would otherwise add to it, and Return commits the value.
    void Type(UINT id, const QString& text)
    {
        CNumberEdit* edit = Edit(id);
        edit->setFocus();
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Selects the elements and refreshes the panes, as a click on the stage.
    void Click(const std::vector<CElementInst*>& elements)
    {
        Select(elements);
        SetActionContext(ActionContextKind::Stage);
    }
    // The count runs from the start of the test, so a second edit is expected to give 2, and a
    // refused one leaves the number as it was.
    int Steps() const { return static_cast<int>(std::count(m_journal.begin(), m_journal.end(), "AddHistory194")); }

    std::unique_ptr<CTransform> m_transform;
};

TEST_F(Panes, TypingAValueAppliesItAsOneUndoStepAndTheFieldsFollow)
{
    CElementInst* box = Box(m_bottom, 0, 0, 20, 10);
    const int id = box->m_elementId;
    Click({box});
    EXPECT_EQ(Shown(CTransform::kEditX), "0");
    EXPECT_EQ(Shown(CTransform::kEditWidth), "20");
    EXPECT_EQ(Shown(CTransform::kEditWidthPercent), "100");

    Type(CTransform::kEditX, "12.5");
    EXPECT_DOUBLE_EQ(Resolve(m_bottom, id)->m_translateX, 12.5);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Shown(CTransform::kEditX), "12.5");

    // 200 percent of the width 20 is 40, stored as a scale factor of 2. The pane remembers that
    // factor for its later size checks.
    Type(CTransform::kEditWidthPercent, "200");
    EXPECT_NEAR(Resolve(m_bottom, id)->m_scaleX, 2, 1e-9);
    EXPECT_EQ(Steps(), 2);
    EXPECT_EQ(Shown(CTransform::kEditWidth), "40");
    EXPECT_DOUBLE_EQ(m_transform->GetRememberedWidthScale(), 2);

    // Another selection: the fields show it.
    CElementInst* other = Box(m_top, 100, 50, 130, 60);
    // The new selection is 130 - 100 = 30 wide and unscaled, so neither the 40 nor the 200 percent
    // of the previous box may remain.
    Click({other});
    EXPECT_EQ(Shown(CTransform::kEditWidth), "30");
    EXPECT_EQ(Shown(CTransform::kEditWidthPercent), "100");
}

TEST_F(Panes, TheSizeCheckComparesWithTheScalesOfTheSelectionShown)
{
    CElementInst* box = Box(m_bottom, 0, 0, 20, 10);
    Click({box});
    // Leaves 0.5 as the remembered scale. If it were still used for the next box, the 100 percent
    // there would look like a doubling: 2000 x 2 = 4000, above the 3276.7 limit, and the plain
    // move would be refused.
    Type(CTransform::kEditWidthPercent, "50");
    ASSERT_DOUBLE_EQ(m_transform->GetRememberedWidthScale(), 0.5);
    // A wide box at 100 %: moving it is no change of size.
    CElementInst* wide = Box(m_top, 0, 0, 2000, 10);
    const int id = wide->m_elementId;
    Click({wide});
    Type(CTransform::kEditX, "7");
    EXPECT_DOUBLE_EQ(Resolve(m_top, id)->m_translateX, 7);
}

TEST_F(Panes, APercentThatLeavesTheSizeRangeIsRefused)
{
    CElementInst* box = Box(m_bottom, 0, 0, 3, 10);
    const int id = box->m_elementId;
    Click({box});
    // Collects message texts for the check below, so it has to exist before the value is typed.
    CMessageBoxCapture boxes;
    // 0.01 percent of a width of 3 is 0.0003, below the smallest allowed 0.05. The field then
    // returns to 100, and neither the element nor the undo list changes.
    Type(CTransform::kEditWidthPercent, "0.01");
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts().front(), "It will not make the width between 0.05 and 3276.7.");
    EXPECT_EQ(Shown(CTransform::kEditWidthPercent), "100");
    EXPECT_EQ(Resolve(m_bottom, id)->m_scaleX, 1);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(Panes, ASelectionHoldingAShapeLocksTheColourRows)
{
    Click({Box(m_bottom, 0, 0, 20, 10)});
    EXPECT_EQ(m_transform->GetColorEffectCombo()->currentIndex(), 0);
    EXPECT_FALSE(m_transform->GetColorEffectCombo()->isEnabled());
    EXPECT_FALSE(m_transform->GetTintButton()->isEnabled());
    EXPECT_TRUE(m_transform->IsCompact());
    // Locking the rows changed nothing in the movie.
    EXPECT_EQ(Steps(), 0);
}

TEST_F(Panes, TintWithThePickedColourAndThePaletteGoesAway)
{
    CElementInst* box = Box(m_bottom, 0, 0, 20, 10);
    const int id = box->m_elementId;
    Click({box});
    QComboBox* combo = m_transform->GetColorEffectCombo();
    combo->setCurrentIndex(2);
    // The index and the amount are set first and applied by one call of the handler, which gives a
    // single undo step. A tint of 50 leaves 100 - 50 = 50 as the multiplier.
    Edit(CTransform::kEditTint)->SetInt(50, FALSE, FALSE);
    m_transform->OnColorEffectChange();
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Resolve(m_bottom, id)->m_color.redMultiplier, 50);
    // The button is locked while a shape is selected: the pane's handler.
    m_transform->OnColorButton();
    CColorPalatteDLG* palette = m_transform->GetPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetTarget(), CColorPalatteDLG::kTargetTransform);
    // Stands for the user picking red. The offset is the tint's share of the colour: 255 x 50 /
    // 100 = 127.5, stored as 127. Green is 0 in the picked colour, so its offset stays 0.
    emit palette->colorPicked(CColorPalatteDLG::kTargetTransform, RGB(255, 0, 0));
    const CElementInst* e = Resolve(m_bottom, id);
    EXPECT_EQ(e->m_color.redMultiplier, 50);
    EXPECT_EQ(e->m_color.greenMultiplier, 50);
    EXPECT_EQ(e->m_color.redOffset, 127);
    EXPECT_EQ(e->m_color.greenOffset, 0);
    EXPECT_EQ(e->m_color.effectAmount, 50);
    // A pick for another receiver is not this pane's.
    const int steps = Steps();
    emit palette->colorPicked(CColorPalatteDLG::kTargetColorMixer, RGB(0, 0, 255));
    EXPECT_EQ(Steps(), steps);

    // The pane must notice that its palette is gone: GetPalette then returns null, and the next
    // press of the button creates a new one instead of using the old pointer.
    delete palette;
    EXPECT_EQ(m_transform->GetPalette(), nullptr);
    m_transform->OnColorButton();
    ASSERT_NE(m_transform->GetPalette(), nullptr);
    EXPECT_TRUE(m_transform->GetPalette()->isVisible());
    delete m_transform->GetPalette();
}

TEST_F(Panes, AGraphicTakesAColourEffectAndADisabledPaneStaysDisabled)
{
    GoToFrame(1);
    // Drawn as a graphic, the rectangle is no shape, so the colour rows that a shape locks are
    // available.
    CElementInst* graphic = AddRectangleElement(0, 0, 100, 60, DrawShapesAsGraphics);
    ASSERT_NE(graphic, nullptr);
    Click({graphic});
    EXPECT_TRUE(m_transform->GetColorEffectCombo()->isEnabled());
    EXPECT_TRUE(m_transform->GetTintButton()->isEnabled());
    QTest::mouseClick(m_transform->GetTintButton(), Qt::LeftButton);
    ASSERT_NE(m_transform->GetPalette(), nullptr);
    m_transform->GetPalette()->hide();

    // The selected graphic would allow the colour rows, but disabling the pane has to win over
    // that. Enabling it again restores them, as the selection is unchanged.
    m_transform->EnableAndRefresh(false);
    EXPECT_FALSE(m_transform->GetColorEffectCombo()->isEnabled());
    EXPECT_FALSE(m_transform->GetTintButton()->isEnabled());
    EXPECT_FALSE(m_transform->GetToggle(CTransform::kToggleAngleLink)->isEnabled());
    m_transform->EnableAndRefresh(true);
    EXPECT_TRUE(m_transform->GetColorEffectCombo()->isEnabled());
    EXPECT_TRUE(m_transform->GetToggle(CTransform::kToggleAngleLink)->isEnabled());
}

TEST_F(Panes, TheComboShowsTheColourEffectTheElementHasAndAnApplyKeepsIt)
{
    GoToFrame(1);
    CElementInst* graphic = AddRectangleElement(0, 0, 100, 60, DrawShapesAsGraphics);
    ASSERT_NE(graphic, nullptr);
    const int id = graphic->m_elementId;
    CLayerModel* layer = GetCurrentLayer();
    // As a movie reopened holds it, the pane never having shown it.
    graphic->m_colorEffectOn = 1;
    graphic->m_color.alphaMultiplier = 30;
    QComboBox* combo = m_transform->GetColorEffectCombo();
    ASSERT_EQ(combo->currentIndex(), 0);
    Click({graphic});
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(Shown(CTransform::kEditAlpha), "30");

    // Moving it leaves its effect as it was.
    Type(CTransform::kEditX, "12");
    const CElementInst* moved = Resolve(layer, id);
    ASSERT_NE(moved, nullptr);
    EXPECT_DOUBLE_EQ(moved->m_translateX, 12);
    EXPECT_EQ(moved->m_colorEffectOn, 1);
    EXPECT_EQ(moved->m_color.alphaMultiplier, 30);

    // Each kind of effect is named by its own mode; the mode shown stays
    // while it still describes the effect (Advanced describes any).
    struct Case
    {
        const char* name;
        CColorValues color;
        int mode;
    };
    CColorValues tint;
    // A tint of 40 in consistent values: the multipliers are 100 - 40 = 60 and the red offset is
    // 255 x 40 / 100 = 102. The offset of -20 added to the copy below is what a tint cannot
    // describe.
    tint.redMultiplier = tint.greenMultiplier = tint.blueMultiplier = 60;
    tint.redOffset = 102;
    tint.effectAmount = 40;
    CColorValues advanced = tint;
    advanced.alphaOffset = -20;
    // The order matters, as each case starts from the mode the previous one left. The plain values
    // of "alpha" stay at 3 because Advanced is showing and can describe them; "none" switches the
    // effect off and returns the combo to 0.
    for (const Case& c : {Case{"tint", tint, 2}, Case{"advanced", advanced, 3}, Case{"alpha", CColorValues(), 3},
                          Case{"none", CColorValues(), 0}}) {
        SCOPED_TRACE(c.name);
        CElementInst* element = Resolve(layer, id);
        element->m_color = c.color;
        element->m_colorEffectOn = c.mode != 0;
        Click({element});
        EXPECT_EQ(combo->currentIndex(), c.mode);
    }
}

TEST_F(Panes, AnEntryNoLongerShownIsReportedByTheIdsItHad)
{
    CElementInst* box = Box(m_bottom, 0, 0, 20, 10);
    Click({box});
    // An entry naming an element that the frame does not show.
    m_scene->ClearSelection();
    m_scene->AddSelection(std::make_unique<CSelEntry>(m_bottom->m_id, 1, 4711, true));
    CMessageBoxCapture boxes;
    m_transform->UpdateValues();
    // The message gives layer, frame and element id, and the entry is then dropped, so no
    // selection remains.
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts().front(), CString::FromQString(QStringLiteral("%1,1,4711").arg(m_bottom->m_id)));
    EXPECT_EQ(GetSelectionList(), nullptr);
}

TEST_F(Panes, ASliderPressedOverAnOutOfRangeTypedValuePutsTheValueBack)
{
    // Without a selection a change of the effect shows its row and applies
    // nothing (the empty fields are no sizes to check).
    CMessageBoxCapture boxes;
    m_transform->GetColorEffectCombo()->setCurrentIndex(1);
    m_transform->OnColorEffectChange();
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(Steps(), 0);
    CSliderStatic* slider = m_transform->GetSlider(1288);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_transform.get()));
    CNumberEdit* alpha = Edit(CTransform::kEditAlpha);
    alpha->setText("150");   // typed, not committed
    // Sends an event at the middle of the slider's button. Note the order of the arguments: the
    // held buttons come first, then the event type.
    auto press = [slider](Qt::MouseButtons buttons, QEvent::Type type) {
        QMouseEvent event(type, QPointF(4, 8), slider->mapToGlobal(QPointF(4, 8)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(slider, &event);
    };
    // This press only settles the typed 150, which is outside the range; the field shows 100 and
    // no popup opens.
    press(Qt::LeftButton, QEvent::MouseButtonPress);
    EXPECT_EQ(alpha->text(), "100");
    EXPECT_EQ(slider->GetPopup(), nullptr);
    press(Qt::NoButton, QEvent::MouseButtonRelease);
    // The next press opens the slider.
    press(Qt::LeftButton, QEvent::MouseButtonPress);
    EXPECT_NE(slider->GetPopup(), nullptr);
    press(Qt::NoButton, QEvent::MouseButtonRelease);
}

TEST_F(Panes, TheAlignPaneRunsTheArrangingCommands)
{
    CLayout layout;
    EXPECT_EQ(layout.GetButton(1016)->toolTip(), "Send to back");
    EXPECT_EQ(CLayout::CommandOf(1002), 32817u);
    CElementInst* a = Box(m_bottom, 0, 0, 10, 10);
    CElementInst* b = Box(m_bottom, 20, 5, 40, 25);
    const int idB = b->m_elementId;
    Select({a, b});
    // Aligns the left edges: b starts at 20 and a at 0, so b is shifted by -20. Both elements are
    // handled in one undo step.
    QTest::mouseClick(layout.GetButton(1002), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(Resolve(m_bottom, idB)->m_translateX, -20);
    EXPECT_EQ(Steps(), 1);
    layout.EnableAll(false);
    // The arrange buttons have consecutive ids, 1002 to 1016, both included.
    for (UINT id = 1002; id <= 1016; ++id)
        EXPECT_FALSE(layout.GetButton(id)->isEnabled()) << id;
}

} // namespace
