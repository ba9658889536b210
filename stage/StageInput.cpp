// The stage's mouse and key events. Qt's implicit grab holds the mouse
// from a press to its release; the pen's path between clicks needs the
// moves without a button, so the view tracks the mouse.

#include "stage/DrawView.h"

#include "editing/CommandLayer.h"
#include "editing/FrameCommands.h"
#include "editing/SelectionCommands.h"
#include "editing/TextPanelCommands.h"
#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/ui/CmdTarget.h"
#include "resources/AppCommands.h"
#include "stage/StageInput.h"
#include "stage/tools/DrawingCommit.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

bool IsDrawingTool(int type)
{
    return type == ToolDrawing;
}

// Ctrl+X, Ctrl+C, Ctrl+V, and Delete or Backspace alone.
bool IsEditKey(int key, Qt::KeyboardModifiers mods)
{
    // The modifiers are compared exactly, so Shift+Delete is no edit key. Callers must mask out
    // the keypad modifier first, or Delete on the keypad would fail the test.
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
        return mods == Qt::NoModifier;
    return mods == Qt::ControlModifier && (key == Qt::Key_X || key == Qt::Key_C || key == Qt::Key_V);
}

void RunEditKey(CDrawView& view, int key)
{
    switch (key) {
    case Qt::Key_X: view.OnEditCut(); break;
    case Qt::Key_C: view.OnEditCopy(); break;
    case Qt::Key_V: view.OnEditPaste(); break;
    // Only keys accepted by IsEditKey get here, so what remains is Delete or Backspace.
    default: view.OnEditDelete(); break;
    }
}

} // namespace

// Keeps the layer, frame and element ids instead of the item's address, so that a double-click can
// look the element up again even if the display items have been rebuilt since the press. A null
// item gives the default, unset value.
CPressedElement CPressedElement::Of(const CDisplayItem* item)
{
    return item ? CPressedElement{true, item->m_layerId, item->m_frame, item->m_elementId} : CPressedElement{};
}

void CDrawView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(p.x(), p.y(), event->modifiers() & Qt::ShiftModifier);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(p.x(), p.y());
    event->accept();
}

void CDrawView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    OnMouseMove(p.x(), p.y(), event->modifiers() & Qt::ShiftModifier);
    event->accept();
}

void CDrawView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(p.x(), p.y());
    else if (event->button() == Qt::RightButton)
        OnRButtonUp(p.x(), p.y());
    // No drag outlives its buttons but the pen's path, which goes on
    // between clicks.
    if (event->buttons() == Qt::NoButton && !m_gesture.m_dragging && !m_rulerDrag.IsDragging())
        ReleaseMouseGrab();
    event->accept();
}

// Qt sends the second press of a double-click here and not to mousePressEvent. As the base handler
// is not called, OnLButtonDown does not run for it, and m_pressed still holds what the first press
// found.
void CDrawView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(p.x(), p.y());
    event->accept();
}

void CDrawView::keyPressEvent(QKeyEvent* event)
{
    OnKeyDown(event->key(), event->modifiers());
    // Typed characters go to the text being edited; Ctrl chords are keys.
    if (m_textEditor && !event->text().isEmpty() && !(event->modifiers() & Qt::ControlModifier))
        m_textSession.InsertTypedText(event->text());
    event->accept();
}

void CDrawView::keyReleaseEvent(QKeyEvent* event)
{
    // A held key can send repeated releases; only the real one may tell the tool that Shift is up.
    if (!event->isAutoRepeat())
        OnKeyUp(event->key());
    event->accept();
}

bool CDrawView::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Tab cycles the selection instead of moving the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        // Caught here because QWidget uses Tab to move the focus before keyPressEvent would see
        // it. Shift+Tab arrives as Key_Backtab and is left to the base class.
        if (key->key() == Qt::Key_Tab) {
            OnKeyDown(key->key(), key->modifiers());
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The tool keys and Select All belong to the stage while it has the
        // focus, before any menu shortcut.
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // The limit must come before the cast to char. Qt's special keys start at 0x01000000, so
        // Key_Delete (0x01000007) would otherwise be cut down to 7 and looked up as a character.
        const bool toolKey = mods == Qt::NoModifier && key->key() < 128 && FindToolKey(char(key->key()));
        const bool selectAll = mods == Qt::ControlModifier && key->key() == Qt::Key_A;
        const bool editKey = !m_textEditor && IsEditKey(key->key(), mods);
        // While a text is edited every key is the editor's (Ctrl+Z is its
        // own undo, not the movie's).
        if (m_textEditor || toolKey || selectAll || editKey || key->key() == Qt::Key_Escape) {
            // Accepting the override runs nothing yet: it makes Qt deliver the key as an ordinary
            // key press instead of a menu shortcut, and OnKeyDown then does the work.
            event->accept();
            return true;
        }
    }
    return CView::event(event);
}

void CDrawView::OnLButtonDown(int x, int y, bool shift)
{
    m_stageActive = true;
    // Ruler marks take the press only while nothing is in progress. Between the clicks of a pen
    // path m_dragging is set, so a click over a mark still reaches the tool.
    if (m_gesture.m_dragState == DragIdle && !m_gesture.m_dragging && HitRulerMarks(x, y) != 0) {
        // A double-click that follows acts on nothing a press before found.
        m_gesture.m_pressed = {};
        m_tips.Hide();
        return;
    }
    StopPlayback();
    if (!m_rulerDrag.IsDragging())
        OnToolButtonDown(x, y, shift);
    // Tested after the tool has had the press, which may have opened the text editor or started a
    // drag.
    if (m_textEditor || m_gesture.m_dragState != DragIdle)
        m_tips.Hide();
}

void CDrawView::OnMouseMove(int x, int y, bool shift)
{
    // The tools pane may have changed the tool since the last press.
    if (!m_gesture.m_dragging)
        ReadCurrentTool();
    if (m_gesture.m_cursorId != m_shownCursorId)
        SetStageCursor(m_gesture.m_cursorId);
    DrawRulerMarks(x, y);
    // A ruler drag takes the whole move, so the tool sees none of it.
    if (m_rulerDrag.IsDragging()) {
        TrackRulerDrag(x, y);
        return;
    }
    if (!m_gesture.m_dragging && (m_gesture.m_toolType == ToolEyedropper || HitRulerMarks(x, y) != 0)) {
        m_tips.Hide();
        return;
    }
    TrackToolDrag(x, y, shift);
}

void CDrawView::OnLButtonUp(int x, int y)
{
    if (m_rulerDrag.IsDragging()) {
        EndRulerDrag(x, y);
        // The kind is cleared last, once EndRulerDrag has finished with the drag. The early return
        // skips FinishDrag, as the press was not given to a tool.
        m_rulerDrag.SetKind(0);
        return;
    }
    FinishDrag(x, y);
    // While a text is open for editing, the text panel and the action context are left as they
    // are.
    if (m_textEditor)
        return;
    if (const CElementInst* element = GetSelectedText())
        ShowTextElementInPanel(*element);
    SetActionContext(ActionContextKind::Stage);
}

void CDrawView::OnLButtonDblClk(int x, int y)
{
    if (IsDrawingTool(m_gesture.m_toolType) && m_gesture.m_dragging && m_gesture.m_toolSubKind == DrawPen) {
        m_drawingTool->EndDrawing();
    } else if (m_gesture.m_toolType == ToolTransform && m_gesture.m_pressed.IsSet()) {
        // A copy, so that the ids stay whole whatever the calls below do to m_gesture.
        const CPressedElement pressed = m_gesture.m_pressed;
        const CElementInst* element = FindElementOnFrame(pressed.layerId, pressed.frame, pressed.elementId);
        const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
        if (ref && ref->m_kind == CElementRef::Text)
            EditTextAt(x, y);
        else
            EditSymbolOfElement(pressed);
    }
    SetActionContext(ActionContextKind::Stage);
}

void CDrawView::OnRButtonDown(int x, int y)
{
    m_stageActive = true;
    m_tips.Hide();
    StopPlayback();
    // An open text editor takes the right click before any tool or selection change.
    if (m_textEditor) {
        m_textSession.RightClick(x, y);
        return;
    }
    if (!m_gesture.m_dragging)
        ReadCurrentTool();
    // During a drawing the right press changes neither tool nor selection; its release ends a pen
    // path in OnRButtonUp. Otherwise the element under the pointer is selected now, so that the
    // context menu's rules see the new selection.
    if (!(IsDrawingTool(m_gesture.m_toolType) && m_gesture.m_dragging)) {
        PressToolButton(TransformToolButton);
        m_selectionTool->SelectForMenu(x, y);
        Redraw();
        SetStageCursor(CursorScrollArrow);
    }
    SetActionContext(ActionContextKind::Stage);
}

void CDrawView::OnRButtonUp(int, int)
{
    if (IsDrawingTool(m_gesture.m_toolType) && m_gesture.m_dragging) {
        if (m_gesture.m_toolSubKind == DrawPen)
            FinishPenPath();
        // Checked again because FinishPenPath may have ended the drag.
        if (!m_textEditor && !m_gesture.m_dragging)
            EnableTips(true);
        return;
    }
    SetStageCursor(CursorScrollArrow);
    RedrawTimeline();
}

void CDrawView::OnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Enter plays and stops the timeline through the frame's command; a
    // menu key would take Enter from the panes' own fields.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_textEditor
        && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto* frame = dynamic_cast<CCmdTarget*>(m_ownerFrame)) {
            CCmdUI state(ID_MOVIE_ENTER);
            // The first call only asks whether the command is enabled; the second, with a null
            // state, runs it.
            if (frame->OnCmdMsg(ID_MOVIE_ENTER, &state) && state.m_enabled)
                frame->OnCmdMsg(ID_MOVIE_ENTER, nullptr);
        }
        // Returns even when no frame took the command. Enter must not reach the StopPlayback
        // below, which would stop the timeline behind the command's back.
        return;
    }
    if (m_paintState.m_playing)
        StopPlayback();
    if (!m_gesture.m_dragging)
        ReadCurrentTool();
    // The editor gets every key but Escape, which goes on to the switch below.
    if (m_textEditor && key != Qt::Key_Escape) {
        m_textSession.OnKeyDown(key, modifiers);
        return;
    }
    const bool plain = (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (key) {
    case Qt::Key_Tab:
        CycleSelection();
        return;
    case Qt::Key_Shift:
        if (CStageTool* tool = ToolFor(m_gesture.m_toolType); tool && m_gesture.m_dragging)
            tool->Shift(true);
        return;
    case Qt::Key_Escape:
        StopPlayback();
        // Escape does one thing at a time: it cancels a running drag, or leaves an open text
        // editor as it is, or cancels a colour pick, and only when none of these applies does it
        // press the Transform button.
        if (m_gesture.m_dragging || m_textEditor) {
            if (!m_gesture.m_dragging)
                return;
            if (CStageTool* tool = ToolFor(m_gesture.m_toolType))
                tool->Cancel();
            return;
        }
        if (m_gesture.m_toolType == ToolEyedropper) {
            // Set before the call, which has no argument to say that the pick was cancelled.
            m_gesture.m_dragState = DragColorPickCancelled;
            PickColorUnderCursor(m_gesture.m_dragX, m_gesture.m_dragY);
            return;
        }
        // Not subject to the keep-tool lock.
        PressToolButton(TransformToolButton);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (GetSelectionList())
            NudgeSelection(key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0,
                           key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0);
        return;
    case Qt::Key_A:
        if ((modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            OnEditSelectAll();
            return;
        }
        break;
    case Qt::Key_X:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // X, C and V without Ctrl leave the switch and can still be found as tool keys below, as
        // can a plain A.
        if (IsEditKey(key, modifiers & ~Qt::KeypadModifier)) {
            RunEditKey(*this, key);
            return;
        }
        break;
    default:
        break;
    }
    if (!plain || key >= 128)
        return;
    const ToolKey* entry = FindToolKey(char(key));
    if (!entry || m_gesture.m_dragging)
        return;
    PressToolKey(*entry);
    // The lock button leaves the tool and the focus alone; after other buttons the new tool is
    // read and the stage takes the focus.
    if (entry->button != LockToolButton) {
        ReadCurrentTool();
        TakeFocus();
    }
}

void CDrawView::OnKeyUp(int key)
{
    if (key != Qt::Key_Shift)
        return;
    if (CStageTool* tool = ToolFor(m_gesture.m_toolType); tool && m_gesture.m_dragging)
        tool->Shift(false);
}

void CDrawView::PressToolButton(int button)
{
    // The tool cannot be switched in the middle of a drag.
    if (m_gesture.m_dragging)
        return;
    PressToolsPaneButton(button);
    // Follows the button press, because it takes over the tool that the pane now holds.
    ReadCurrentTool();
    TakeFocus();
}
