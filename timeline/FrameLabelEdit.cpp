/*
 * Shows a keyframe's label in a line edit and turns it into an editor while it has the focus.
 * Gaining the focus records the layer id and frame number, and from then until EndEdit those two
 * decide which keyframe is written. Return, Enter and losing the focus commit, Escape cancels;
 * both paths look the keyframe up afresh, because no pointer is kept between events.
 */
#include "timeline/FrameLabelEdit.h"

#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "timeline/TimelinePaint.h"
#include "veltharn/UndoCaptionIds.h"

#include <QKeyEvent>

CFrameLabelEdit::CFrameLabelEdit(QWidget* parent) : QLineEdit(parent)
{
    setFont(TimelinePaint::TimelineFont());
    setPlaceholderText(QStringLiteral("Frame Label"));
    setMaxLength(MaxLabelLength);
    setAlignment(Qt::AlignCenter);
    setFrame(false);
    setReadOnly(true);
}

void CFrameLabelEdit::SetKeyFrame(const CFrameModel* keyframe)
{
    if (IsEditing())
        return;
    ShowLabel(keyframe ? keyframe->GetLabel().ToQString() : QString());
}

void CFrameLabelEdit::ShowLabel(const QString& label)
{
    // setText resets the cursor and the undo history of the line edit, so an unchanged label is
    // left alone.
    if (text() != label)
        setText(label);
}

void CFrameLabelEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (IsEditing())
        return;
    const CFrameModel* keyframe = GetActiveKeyFrame();
    const CLayerModel* layer = GetCurrentLayer();
    if (!keyframe || !layer) {
        // Without a keyframe at the playhead there is nothing to label.
        ShowLabel(QString());
        if (parentWidget())
            parentWidget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // From here IsEditing is true and SetKeyFrame does nothing, so the label is filled in through
    // ShowLabel.
    m_layerId = layer->m_id;
    m_frame = keyframe->m_number;
    ShowLabel(keyframe->GetLabel().ToQString());
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFrame(true);
    setReadOnly(false);
}

void CFrameLabelEdit::focusOutEvent(QFocusEvent* event)
{
    CommitLabel();
    QLineEdit::focusOutEvent(event);
}

void CFrameLabelEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Committed before the focus moves: the focusOutEvent that follows calls CommitLabel again
        // and finds no edit open.
        CommitLabel();
        if (parentWidget())
            parentWidget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (event->key() == Qt::Key_Escape && IsEditing()) {
        // The edit must end before the focus leaves, or focusOutEvent would commit the text being
        // dropped.
        CancelEdit();
        if (parentWidget())
            parentWidget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CFrameLabelEdit::CommitLabel()
{
    if (!IsEditing())
        return;
    const CLayerModel* layer = FindLayer(m_layerId);
    CFrameModel* keyframe = layer ? layer->GetFrame(m_frame) : nullptr;
    const QString typed = text();
    // Ended before the label is stored, so that a SetKeyFrame call set off by the change is not
    // ignored.
    EndEdit();
    // The keyframe may have gone while the user typed.
    if (!keyframe || !keyframe->IsKeyFrame())
        return;
    CEditScope scope(UNDO_CAPTION_FRAME_PROPERTIES);
    if (keyframe->m_label.ToQString() == typed)
        return;
    keyframe->m_label = CString::FromQString(typed);
    scope.Changed(EditRefresh::Timeline);
}

void CFrameLabelEdit::CancelEdit()
{
    if (!IsEditing())
        return;
    const CLayerModel* layer = FindLayer(m_layerId);
    const CFrameModel* keyframe = layer ? layer->GetFrame(m_frame) : nullptr;
    EndEdit();
    // SetKeyFrame works again only after EndEdit; a keyframe that is gone shows as an empty label.
    SetKeyFrame(keyframe && keyframe->IsKeyFrame() ? keyframe : nullptr);
}

void CFrameLabelEdit::EndEdit()
{
    m_layerId = -1;
    m_frame = 0;
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setReadOnly(true);
}
