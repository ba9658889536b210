#pragma once

// The New Symbol dialog (CNewSymbol): a name and a type, then an empty symbol
// of that type in the chosen library folder, opened for editing (one undo
// step, CreateSymbol).

#include "platform/String.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

class CNewSymbol : public QDialog
{
public:
    explicit CNewSymbol(QWidget* parent);

    // The library folder that receives the symbol (0: the top level).
    void SetFolder(int folderId) { m_folderId = folderId; }

    QLineEdit* GetNameEdit() const { return m_name; }
    QRadioButton* GetMovieClip() const { return m_movieClip; }
    QRadioButton* GetButton() const { return m_button; }
    QRadioButton* GetGraphic() const { return m_graphic; }
    void OnOK();

private:
    int CheckedKind() const;
    void FocusName();

    QRadioButton* m_movieClip;
    QRadioButton* m_button;
    QRadioButton* m_graphic;
    QLineEdit* m_name;
    int m_folderId = 0;
};
