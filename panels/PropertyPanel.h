#pragma once

// What the four panels of the Properties pane share: the link labels that
// send a command, the slider buttons bound to their number edits with the
// press guard that keeps an out-of-range typed value from reaching a slider,
// and the grid their controls sit in. The main frame's shortcuts reach a
// panel's controls through Qt's window shortcuts, so no key routing is
// needed here.

#include "panels/KindPictures.h"
#include "panels/TextStatic.h"
#include "platform/Types.h"

#include <QPointer>
#include <QWidget>

#include <map>

class CNumberEdit;
class CSliderStatic;
class QGridLayout;
class QLabel;

// A CTextStatic that answers a click: blue with the hand cursor when
// enabled, grey when disabled.
class CLinkLabel : public CTextStatic
{
    Q_OBJECT

public:
    CLinkLabel(const QString& text, QWidget* parent);
    // Enables the label; it is coloured by its enabled state, also when its
    // panel is disabled.
    void SetLinkEnabled(bool enable);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
};

class CPropertyPanel : public QWidget
{
public:
    explicit CPropertyPanel(QWidget* parent);

    // The slider bound to the edit, or null.
    CSliderStatic* GetSliderFor(const CNumberEdit* edit) const;
    // The kind icon and what it shows.
    QLabel* GetKindIcon() const { return m_kindIcon; }
    CPicture GetKindPicture() const { return m_kindPicture; }

protected:
    // A slider of [minimum, maximum] bound to the edit; a press on it is
    // refused while the edit's typed text lies outside the guard range (the
    // slider's when none is given) or is no number, and the edit shows its
    // last committed value again. While the slider drags, its edit is
    // disabled.
    CSliderStatic* AddSlider(CNumberEdit* edit, int minimum, int maximum, int value,
                             std::pair<double, double> guard = {0.0, 0.0});
    // Each slider takes its edit's committed value.
    void SyncSliders();
    // A number edit with its id, set up as an integer of [minimum, maximum].
    CNumberEdit* AddIntEdit(UINT id, int minimum, int maximum, int value);
    // The label's mnemonic leads to the buddy.
    QLabel* AddLabel(const QString& text, QWidget* buddy);
    // The kind icon's place: a label under a picture, left of a separator.
    QLabel* AddKindColumn(const QString& kindText, CPicture picture);
    void SetKindPicture(CPicture picture);

    // A command to the main frame (routed as a menu command is), or to the
    // stage view; false when nothing handled it.
    static bool SendToMainFrame(UINT commandId);
    static bool SendToStage(UINT commandId);

    bool eventFilter(QObject* watched, QEvent* event) override;

    QGridLayout* m_grid = nullptr;
    QLabel* m_kindIcon = nullptr;
    CPicture m_kindPicture = CPicture::Shape;
    std::map<CSliderStatic*, CNumberEdit*> m_sliderEdits;
    std::map<CSliderStatic*, std::pair<double, double>> m_sliderGuards;
    // The edit disabled for the slider's drag.
    QPointer<CNumberEdit> m_draggedEdit;
};
