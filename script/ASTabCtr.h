#pragma once

// The Actions pane's two editors on the tabs "Action" and "#initClip". Every
// change of their text is written into the movie at once: the Action text to
// the selected instance's script (stage context) or to the keyframe at the
// playhead, the #initClip text to the current movie-clip symbol.

#include <QTabWidget>

class CASEdit;

class CASTabCtr : public QTabWidget
{
public:
    explicit CASTabCtr(QWidget* parent = nullptr);

    int CreateEditors();
    CASEdit* GetActionEditor() const { return m_actionEditor; }
    CASEdit* GetInitClipEditor() const { return m_initClipEditor; }
    CASEdit* GetActiveEditor() const;
    void SelectEditor(CASEdit* editor);

    void OnActionTextChanged();
    void OnInitClipTextChanged();

private:
    CASEdit* m_actionEditor = nullptr;
    CASEdit* m_initClipEditor = nullptr;
};
