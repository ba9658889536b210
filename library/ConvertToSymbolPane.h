#pragma once

// The Convert to Symbol dialog (CConvertToSymbolPane): turns the current
// timeline's selection into a symbol, either by wrapping the selected
// elements into a new symbol whose one instance takes their place, or, for
// one selected symbol instance, by giving it a copy of its symbol with
// another type and name. Either way one undo step.

#include "platform/String.h"
#include "platform/Types.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

class CConvertToSymbolPane : public QDialog
{
public:
    explicit CConvertToSymbolPane(QWidget* parent);

    // TRUE when the dialog ended with OK.
    BOOL RunModal();

    // Whether the one selected element may take a copy of its symbol of the
    // element kind (3 button, 4 movie clip, 8 graphic): it is an instance of
    // a symbol of another type.
    static bool CanConvertItself(int elementKind);

    QLineEdit* GetNameEdit() const { return m_name; }
    QRadioButton* GetGraphics() const { return m_graphics; }
    QRadioButton* GetMovieClip() const { return m_movieClip; }
    QRadioButton* GetButton() const { return m_button; }
    QRadioButton* GetConvertItself() const { return m_convertItself; }
    QRadioButton* GetWrap() const { return m_wrap; }
    QPushButton* GetOkButton() const { return m_ok; }

    void OnGraphics();
    void OnMovieClip();
    void OnButton();
    void OnOK();

private:
    void OnInitDialog();
    // The type radio of the element kind is checked; convert itself follows.
    void ChooseType(int elementKind);
    // The element kind of the checked type radio; 0 when none is.
    int CheckedKind() const;
    // Back to the name edit with its text selected.
    void FocusName();
    bool IsNameTaken(const CString& name) const;
    // Each says whether the movie changed.
    bool WrapSelection(int elementKind, const CString& name);
    bool ConvertItself(int elementKind, const CString& name);

    // In the order of the data exchange: the three types, the two options,
    // the name.
    QRadioButton* m_graphics;
    QRadioButton* m_movieClip;
    QRadioButton* m_button;
    QRadioButton* m_convertItself;
    QRadioButton* m_wrap;
    QLineEdit* m_name;
    QPushButton* m_ok;
};
