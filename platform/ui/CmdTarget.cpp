#include "platform/ui/CmdTarget.h"

bool CCmdTarget::OnCmdMsg(UINT id, CCmdUI* ui)
{
    for (const Entry& command : m_commands) {
        if (id < command.first || id > command.last)
            continue;
        if (!ui) {
            command.handler(id);
            return true;
        }
        ui->Enable(true);
        for (const Entry& update : m_updates) {
            if (id >= update.first && id <= update.last) {
                update.update(*ui);
                break;
            }
        }
        return true;
    }
    return false;
}

void CCmdTarget::OnCommand(UINT id, std::function<void()> handler)
{
    m_commands.push_back({id, id, [handler = std::move(handler)](UINT) { handler(); }, {}});
}

void CCmdTarget::OnCommandRange(UINT first, UINT last, std::function<void(UINT)> handler)
{
    m_commands.push_back({first, last, std::move(handler), {}});
}

void CCmdTarget::OnUpdateCommand(UINT id, std::function<void(CCmdUI&)> update)
{
    m_updates.push_back({id, id, {}, std::move(update)});
}

void CCmdTarget::OnUpdateCommandRange(UINT first, UINT last, std::function<void(CCmdUI&)> update)
{
    m_updates.push_back({first, last, {}, std::move(update)});
}
