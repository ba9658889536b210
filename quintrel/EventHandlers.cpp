// The instance handlers: onClipEvent(...) and on(...) blocks compiled into
// the clip actions of a movie-clip placement or the condition actions of a
// button, in the byte form the SWF stores them.

#include "quintrel/CodeGenerator.h"

#include <cstring>
#include <strings.h>

namespace quintrel {

namespace {

// One row of an event table: the name in the script, the bits it adds to the record's flags, and
// the lowest SWF version that accepts it.
struct EventName
{
    const char* name;
    uint32_t flag;
    int minSwfVersion;
};

// onClipEvent(...) events and their clip event flags. Players run
// initialize and construct in SWF 6 movies too, whose flags are 32 bits wide.
const EventName kClipEvents[] = {
    {"load", 0x1, 5}, {"enterFrame", 0x2, 5}, {"unload", 0x4, 5}, {"mouseMove", 0x8, 5},
    {"mouseDown", 0x10, 5}, {"mouseUp", 0x20, 5}, {"keyDown", 0x40, 5}, {"keyUp", 0x80, 5},
    {"data", 0x100, 5}, {"initialize", 0x200, 6}, {"construct", 0x40000, 6},
};

// on(...) events of a movie clip, also clip event flags.
const EventName kClipMouseEvents[] = {
    {"press", 0x400, 6}, {"release", 0x800, 6}, {"releaseOutside", 0x1000, 6}, {"rollOver", 0x2000, 6},
    {"rollOut", 0x4000, 6}, {"dragOver", 0x8000, 6}, {"dragOut", 0x10000, 6}, {"keyPress", 0x20000, 6},
};

// on(...) events of a button and their state-transition conditions.
const EventName kButtonEvents[] = {
    {"rollOver", 0x0001, 5}, {"rollOut", 0x0002, 5}, {"press", 0x0004, 5}, {"release", 0x0008, 5},
    {"dragOut", 0x0010, 5}, {"dragOver", 0x0020, 5}, {"releaseOutside", 0x0040, 5}, {"keyPress", 0, 5},
};

// KeyCode compares these names without regard to case, whatever the SWF version, so <enter> works
// like <Enter>.
const struct { const char* name; int code; } kSpecialKeys[] = {
    {"<Left>", 1}, {"<Right>", 2}, {"<Home>", 3}, {"<End>", 4}, {"<Insert>", 5}, {"<Delete>", 6},
    {"<Backspace>", 8}, {"<Enter>", 13}, {"<Up>", 14}, {"<Down>", 15}, {"<PageUp>", 16},
    {"<PageDown>", 17}, {"<Tab>", 18}, {"<Escape>", 19}, {"<Space>", 32},
};

// Returns a pointer into the table itself, so it stays valid after the call, or null when no row
// matches.
template <size_t N>
const EventName* FindEvent(const EventName (&table)[N], const std::string& name, bool caseSensitive)
{
    for (const EventName& e : table) {
        if (caseSensitive ? name == e.name : strcasecmp(name.c_str(), e.name) == 0)
            return &e;
    }
    return nullptr;
}

// Builds the list of valid names for an error message. For SWF 5, kClipEvents gives the names from
// load to data and leaves out initialize and construct.
template <size_t N>
std::string EventList(const EventName (&table)[N], int swfVersion)
{
    std::string list;
    for (const EventName& e : table) {
        if (e.minSwfVersion > swfVersion)
            continue;
        if (!list.empty())
            list += ", ";
        list += e.name;
    }
    return list;
}

// Writes the low byte first: 0x20000 becomes the bytes 00 00 02 00.
void AppendU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

// The wording depends on m_kind, so the caller sets that first. Each stray statement gets its own
// error instead of stopping at the first one.
bool CodeGenerator::CheckHandlersOnly(const Program& program)
{
    bool ok = true;
    for (const StmtPtr& s : program.body) {
        if (s->kind == StmtKind::Handler || s->kind == StmtKind::Empty)
            continue;
        ok = false;
        Error(s->pos, m_kind == ButtonHandler
                          ? "The script of a button instance can only hold on(...) handlers; put this code inside one."
                          : "The script of a movie clip instance can only hold onClipEvent(...) and on(...) handlers; put this code inside one.");
    }
    return ok;
}

int CodeGenerator::KeyCode(const HandlerEvent& event)
{
    for (const auto& k : kSpecialKeys) {
        if (strcasecmp(event.key.c_str(), k.name) == 0)
            return k.code;
    }
    // Only printable ASCII from 32 to 126 passes, and the character's own code is the key code, so
    // "a" gives 97. A character that takes several UTF-8 bytes fails the length test.
    if (event.key.size() == 1 && event.key[0] >= 32 && event.key[0] < 127)
        return event.key[0];
    Error(event.pos, "keyPress " + Quote(event.key) + " is not a key: use one character, or a key name such as <Enter>, <Space>, <Left> or <Escape>.");
    return -1;
}

// Combines the events of one handler into a single flag word. keyCode is an output that stays -1
// without a keyPress, which ClipActions uses to decide whether the record has a key byte. A bad
// event is reported and skipped, so the remaining ones are still checked.
uint32_t CodeGenerator::ClipEventFlags(const Stmt& handler, int& keyCode)
{
    uint32_t flags = 0;
    keyCode = -1;
    bool caseSensitive = m_settings.IsCaseSensitive();
    for (const HandlerEvent& event : handler.events) {
        const EventName* found = handler.isClipEvent ? FindEvent(kClipEvents, event.name, caseSensitive)
                                                     : FindEvent(kClipMouseEvents, event.name, caseSensitive);
        // An event that is too new for the target version gets the same error as an unknown name,
        // and the list in the message holds just the names this version accepts.
        if (!found || found->minSwfVersion > m_settings.swfVersion) {
            if (handler.isClipEvent)
                Error(event.pos, Quote(event.name) + " is not a movie clip event. The events of onClipEvent are " +
                                     EventList(kClipEvents, m_settings.swfVersion) + ".");
            else
                Error(event.pos, Quote(event.name) + " is not a mouse or key event of a movie clip. The events of on(...) are " +
                                     EventList(kClipMouseEvents, m_settings.swfVersion) + ".");
            continue;
        }
        // This is the keyPress flag of kClipMouseEvents. The record has room for one key code, so
        // a second key in the same handler is refused.
        if (found->flag == 0x20000) {
            if (keyCode >= 0) {
                Error(event.pos, "A handler can react to only one keyPress; write a handler for each key.");
                continue;
            }
            keyCode = KeyCode(event);
        }
        flags |= found->flag;
    }
    return flags;
}

uint32_t CodeGenerator::ButtonConditions(const Stmt& handler)
{
    uint32_t conditions = 0;
    bool keySeen = false;
    for (const HandlerEvent& event : handler.events) {
        const EventName* found = FindEvent(kButtonEvents, event.name, m_settings.IsCaseSensitive());
        if (!found) {
            Error(event.pos, Quote(event.name) + " is not a button event. The events of on(...) are " +
                                 EventList(kButtonEvents, m_settings.swfVersion) + ".");
            continue;
        }
        if (!event.key.empty()) {
            if (keySeen) {
                Error(event.pos, "A handler can react to only one keyPress; write a handler for each key.");
                continue;
            }
            // Set before the key is looked up, so a second key is reported even when the first one
            // was invalid.
            keySeen = true;
            int code = KeyCode(event);
            // The key code fills the top seven bits of the conditions.
            if (code > 0)
                conditions |= static_cast<uint32_t>(code) << 9;
        }
        // The keyPress row has flag 0, since its key code already marks the condition.
        conditions |= found->flag;
    }
    return conditions;
}

// Clip actions: one record per handler (32-bit event flags, size, the key
// code of keyPress, actions). The SWF writer adds the leading all-event flags
// and the closing zero word around them.
std::vector<uint8_t> CodeGenerator::ClipActions(const Program& program)
{
    m_kind = MovieClipHandler;
    if (!CheckHandlersOnly(program))
        return {};
    std::vector<uint8_t> out;
    for (const StmtPtr& s : program.body) {
        if (s->kind != StmtKind::Handler)
            continue;
        int keyCode = -1;
        uint32_t flags = ClipEventFlags(*s, keyCode);
        // The body is generated even when the flags had errors, so that problems in both can be
        // reported in one run. After an error no further record is appended.
        std::vector<uint8_t> code = HandlerCode(*s);
        if (m_diag.HasErrors())
            continue;
        AppendU32(out, flags);
        // The size covers the key byte as well: 20 bytes of actions with a keyPress are written as
        // 21.
        AppendU32(out, static_cast<uint32_t>(code.size() + (keyCode >= 0 ? 1 : 0)));
        if (keyCode >= 0)
            out.push_back(static_cast<uint8_t>(keyCode));
        out.insert(out.end(), code.begin(), code.end());
    }
    // Records written before the first error are thrown away, so the caller gets either the
    // complete data or nothing.
    if (m_diag.HasErrors())
        return {};
    return out;
}

// Button condition actions: per handler the offset to the next record (0 for
// the last), the 16-bit conditions and the actions.
std::vector<uint8_t> CodeGenerator::ButtonActions(const Program& program)
{
    m_kind = ButtonHandler;
    if (!CheckHandlersOnly(program))
        return {};
    // The handlers are collected first because the loop below must know which one is last: its
    // offset is written as 0.
    std::vector<const Stmt*> handlers;
    for (const StmtPtr& s : program.body) {
        if (s->kind != StmtKind::Handler)
            continue;
        if (s->isClipEvent) {
            Error(s->pos, "onClipEvent handlers belong to movie clip instances; a button uses on(...) handlers.");
            continue;
        }
        handlers.push_back(s.get());
    }
    std::vector<uint8_t> out;
    for (size_t i = 0; i < handlers.size(); ++i) {
        uint32_t conditions = ButtonConditions(*handlers[i]);
        std::vector<uint8_t> code = HandlerCode(*handlers[i]);
        if (m_diag.HasErrors())
            continue;
        // The 4 bytes are the offset and the conditions, two bytes each. Ten bytes of code make a
        // record of 14, which is also the distance from its start to the next record.
        size_t recordSize = 4 + code.size();
        // The last record is exempt from the limit because its length is not stored.
        if (recordSize > 0xFFFF && i + 1 < handlers.size()) {
            Error(handlers[i]->pos, "This handler is too long for a button: its code takes more than 65535 bytes. Move the code into a function.");
            continue;
        }
        AppendU16(out, i + 1 < handlers.size() ? static_cast<unsigned>(recordSize) : 0);
        AppendU16(out, conditions);
        out.insert(out.end(), code.begin(), code.end());
    }
    if (m_diag.HasErrors())
        return {};
    return out;
}

} // namespace quintrel
