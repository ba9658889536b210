#pragma once

// The Output pane: the trace lines of the movie playing in the preview
// window, in a read-only text control whose context menu selects, copies and
// clears them.

#include "platform/String.h"
#include "platform/ui/CmdTarget.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

class COutputEditCtr : public QPlainTextEdit, public CCmdTarget
{
public:
    // The most lines kept: beyond it the oldest go, so that a movie that
    // traces every frame cannot make the pane grow without end.
    static constexpr int MaxLines = 5000;

    explicit COutputEditCtr(QWidget* parent = nullptr);

    // Adds the text as a new last line. Lines are gathered and shown together
    // when the event loop next runs, so that a burst of traces costs one
    // layout.
    void AppendText(const CString& text);
    // Shows the gathered lines now.
    void FlushPending();
    // Everything the control holds, gathered lines included.
    QString GetText();
    void OnClear();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool HasText() const { return !document()->isEmpty() || !m_pending.isEmpty(); }

    QStringList m_pending;
    bool m_flushQueued = false;
    // The control shows at least one line (perhaps an empty one).
    bool m_hasRows = false;
};

class COutputPanel : public QWidget, public CCmdTarget
{
public:
    explicit COutputPanel(QWidget* parent = nullptr);

    void AppendText(const CString& text);
    void Clear();
    COutputEditCtr* GetEdit() const { return m_edit; }

    // The pane's commands are those of its text control.
    bool OnCmdMsg(UINT id, CCmdUI* ui) override;

private:
    COutputEditCtr* m_edit;
};
