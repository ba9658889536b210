#pragma once

// The box at the bottom left of the frame grid that shows, and while it has
// the focus edits, the label of the keyframe at the playhead in the current
// layer. It keeps the keyframe it is editing (by layer id and frame number)
// until the label is committed or the edit cancelled, so a repaint while
// the user types cannot aim it at another keyframe.

#include <QLineEdit>

class CFrameModel;

class CFrameLabelEdit : public QLineEdit
{
public:
    static constexpr int MaxLabelLength = 50;

    explicit CFrameLabelEdit(QWidget* parent = nullptr);

    // Shows the keyframe's label (none: an empty label). Ignored while a
    // label is being edited.
    void SetKeyFrame(const CFrameModel* keyframe);
    // The typed text becomes the keyframe's label, as one undo step when it
    // changed; the edit ends.
    void CommitLabel();
    // The edit ends and the keyframe's label shows again.
    void CancelEdit();
    bool IsEditing() const { return m_layerId >= 0; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowLabel(const QString& label);
    void EndEdit();

    // The keyframe being edited: -1 while none is.
    int m_layerId = -1;
    int m_frame = 0;
};
