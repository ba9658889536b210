#pragma once

// The find and replace dialog that every ActionScript editor shares: made on
// first use, kept for the rest of the run with its last search text, and
// pointed at the editor that opened it.

#include <QDialog>
#include <QPointer>

class QsciScintilla;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CFindReplaceDlg : public QDialog
{
public:
    // Opens the dialog for the editor, as the find dialog or, with replace
    // set, as the replace dialog; a non-empty text becomes the search text.
    static void Show(QsciScintilla* editor, const QString& searchText, bool replace);
    static CFindReplaceDlg* Instance();

    bool FindNext();
    bool ReplaceOne();
    int ReplaceAll();

    QLineEdit* GetSearchEdit() const { return m_search; }
    QLineEdit* GetReplaceEdit() const { return m_replace; }

private:
    CFindReplaceDlg();

    QPointer<QsciScintilla> m_editor;
    QLineEdit* m_search;
    QLineEdit* m_replace;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWord;
    QPushButton* m_replaceButton;
    QPushButton* m_replaceAllButton;
};
