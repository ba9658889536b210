#pragma once

// Commands by numeric id. A command travels along a chain of targets (view,
// child frame, document, main frame, application); the first target whose
// map holds the id runs it. The same walk, with a CCmdUI, asks whether the
// command is enabled and checked; a command that no target handles is
// disabled.

#include "platform/Export.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <functional>
#include <vector>

// The framework's command ids that the stand-in layer itself handles.
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_SAVE_AS = 57604;
constexpr UINT ID_FILE_MRU_FILE1 = 57616;
constexpr UINT ID_FILE_MRU_FILE16 = 57631;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;

// The state of one command as the update handlers set it.
class CCmdUI
{
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}

    void Enable(bool on = true) { m_enabled = on; }
    void SetCheck(bool on = true) { m_checked = on; }
    void SetText(const CString& text)
    {
        m_text = text;
        m_hasText = true;
    }

    const UINT m_nID;
    bool m_enabled = false;
    bool m_checked = false;
    bool m_hasText = false;
    CString m_text;
};

class KESTRAVA_EXPORT CCmdTarget
{
public:
    virtual ~CCmdTarget() = default;

    // Runs the command (ui null) or fills its state; true when this target,
    // or one it routes to, handles the id.
    virtual bool OnCmdMsg(UINT id, CCmdUI* ui);

protected:
    void OnCommand(UINT id, std::function<void()> handler);
    void OnCommandRange(UINT first, UINT last, std::function<void(UINT)> handler);
    // Without an update handler a handled command is enabled.
    void OnUpdateCommand(UINT id, std::function<void(CCmdUI&)> update);
    void OnUpdateCommandRange(UINT first, UINT last, std::function<void(CCmdUI&)> update);

private:
    struct Entry
    {
        UINT first;
        UINT last;
        std::function<void(UINT)> handler;
        std::function<void(CCmdUI&)> update;
    };
    std::vector<Entry> m_commands;
    std::vector<Entry> m_updates;
};
