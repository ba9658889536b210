#pragma once

// The Actions pane's two editors on the tabs "Action" and "#initClip". Every
// change of their text is written into the movie at once: the Action text to
// the selected instance's script (stage context) or to the keyframe at the
// playhead (the layer's last one past its end), the #initClip text to the
// current movie-clip symbol. A run of typing in one script is one undo step;
// the run ends when the script typed in changes, the editor loses the focus
// or another step is recorded.

#include <QTabWidget>

#include <string>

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Writes into the model inside the step of the run typing in target.
    template <class Write>
    void WriteScript(const std::string& target, Write write);

    CASEdit* m_actionEditor = nullptr;
    CASEdit* m_initClipEditor = nullptr;
    // Counts the editors' losses of focus: each starts another run.
    unsigned m_focusLosses = 0;
};
