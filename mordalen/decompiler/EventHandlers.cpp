// Instance handlers: the clip-event records of a placement as
// onClipEvent(...) and on(...) blocks, the condition records of a button as
// on(...) blocks with their keys.

#include "mordalen/decompiler/Decompiler.h"
#include "mordalen/decompiler/ScriptBuilder.h"

#include <string>
#include <vector>

namespace {

struct EventName
{
    uint32_t flag;
    const char* name;
};

// Clip event flags of onClipEvent(...).
const EventName kClipEvents[] = {
    {0x1, "load"}, {0x2, "enterFrame"}, {0x4, "unload"}, {0x8, "mouseMove"}, {0x10, "mouseDown"},
    {0x20, "mouseUp"}, {0x40, "keyDown"}, {0x80, "keyUp"}, {0x100, "data"}, {0x200, "initialize"},
    {0x40000, "construct"},
};

// Clip event flags of on(...); keyPress takes the record's key code.
constexpr uint32_t kClipKeyPress = 0x20000;
const EventName kClipMouseEvents[] = {
    {0x400, "press"}, {0x800, "release"}, {0x1000, "releaseOutside"}, {0x2000, "rollOver"},
    {0x4000, "rollOut"}, {0x8000, "dragOver"}, {0x10000, "dragOut"},
};

// Button conditions: state transitions; the key code sits in the top bits.
constexpr int kButtonKeyShift = 9;
const EventName kButtonEvents[] = {
    {0x1, "rollOver"}, {0x2, "rollOut"}, {0x4, "press"}, {0x8, "release"}, {0x10, "dragOut"},
    {0x20, "dragOver"}, {0x40, "releaseOutside"},
};

const struct { int code; const char* name; } kSpecialKeys[] = {
    {1, "<Left>"}, {2, "<Right>"}, {3, "<Home>"}, {4, "<End>"}, {5, "<Insert>"}, {6, "<Delete>"},
    {8, "<Backspace>"}, {13, "<Enter>"}, {14, "<Up>"}, {15, "<Down>"}, {16, "<PageUp>"},
    {17, "<PageDown>"}, {18, "<Tab>"}, {19, "<Escape>"}, {32, "<Space>"},
};

uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// keyPress "<Enter>" or keyPress "a"; empty for a code no key name gives.
std::string KeyEvent(int code)
{
    for (const auto& key : kSpecialKeys)
        if (key.code == code)
            return std::string("keyPress \"") + key.name + "\"";
    if (code > 32 && code < 127 && code != '"' && code != '\\')
        return std::string("keyPress \"") + static_cast<char>(code) + "\"";
    if (code == '"' || code == '\\')
        return std::string("keyPress \"\\") + static_cast<char>(code) + "\"";
    return {};
}

template <size_t N>
std::vector<std::string> EventNames(const EventName (&table)[N], uint32_t flags, uint32_t& known)
{
    std::vector<std::string> names;
    for (const EventName& e : table) {
        if (flags & e.flag) {
            names.push_back(e.name);
            known |= e.flag;
        }
    }
    return names;
}

void AppendHandler(std::string& out, const char* opener, const std::vector<std::string>& events, const std::string& body)
{
    if (events.empty())
        return;
    out += opener;
    out += " (";
    for (size_t i = 0; i < events.size(); ++i)
        out += (i > 0 ? ", " : "") + events[i];
    out += ") {\n" + body + "}\n";
}

// Clip events run on the clip, a child of the timeline it is placed on; a
// button's actions run on that timeline, here taken for the movie's own.
std::string Body(const uint8_t* actions, size_t size, int swfVersion, bool childClip)
{
    return decompiler::DecompileText(actions, size, swfVersion, nullptr, childClip, 1);
}

std::string Comment(const std::string& text)
{
    return "// " + text + "\n";
}

// The keyPress event of a key code, or a comment when no key name gives it.
void AddKeyEvent(int code, std::vector<std::string>& events, std::string& out)
{
    std::string key = KeyEvent(code);
    if (key.empty())
        out += Comment("A handler of key code " + std::to_string(code) + ", which has no key name, is left out.");
    else
        events.push_back(key);
}

} // namespace

CString DecompileClipActions(const uint8_t* bytes, size_t size, int swfVersion)
{
    std::string out;
    size_t at = 0;
    while (bytes && size - at >= 8) {
        uint32_t flags = ReadU32(bytes + at);
        size_t recordSize = ReadU32(bytes + at + 4);
        at += 8;
        if (recordSize > size - at) {
            out += Comment("A clip event handler at offset " + std::to_string(at - 8) + " runs past the end of its data.");
            return CString(std::move(out));
        }
        const uint8_t* actions = bytes + at;
        size_t actionSize = recordSize;
        uint32_t known = 0;
        std::vector<std::string> clipEvents = EventNames(kClipEvents, flags, known);
        std::vector<std::string> mouseEvents = EventNames(kClipMouseEvents, flags, known);
        if ((flags & kClipKeyPress) && actionSize > 0) {
            known |= kClipKeyPress;
            AddKeyEvent(actions[0], mouseEvents, out);
            ++actions;
            --actionSize;
        }
        if (flags & ~known)
            out += Comment("Unknown clip events " + std::to_string(flags & ~known) + " are left out.");
        std::string body = Body(actions, actionSize, swfVersion, true);
        AppendHandler(out, "onClipEvent", clipEvents, body);
        AppendHandler(out, "on", mouseEvents, body);
        at += recordSize;
    }
    if (bytes && at < size)
        out += Comment("The clip event handlers end with " + std::to_string(size - at) + " stray bytes.");
    return CString(std::move(out));
}

CString DecompileButtonActions(const uint8_t* bytes, size_t size, int swfVersion)
{
    std::string out;
    size_t at = 0;
    while (bytes && size - at >= 4) {
        size_t recordSize = ReadU16(bytes + at);
        uint32_t conditions = ReadU16(bytes + at + 2);
        // The last record (size 0) runs to the end.
        size_t end = recordSize == 0 ? size : at + recordSize;
        if (recordSize != 0 && (recordSize < 4 || end > size)) {
            out += Comment("A button handler at offset " + std::to_string(at) + " runs past the end of its data.");
            return CString(std::move(out));
        }
        uint32_t known = 0;
        std::vector<std::string> events = EventNames(kButtonEvents, conditions, known);
        int key = static_cast<int>(conditions >> kButtonKeyShift);
        if (key != 0) {
            known |= static_cast<uint32_t>(key) << kButtonKeyShift;
            AddKeyEvent(key, events, out);
        }
        if (conditions & ~known)
            out += Comment("Unknown button conditions " + std::to_string(conditions & ~known) + " are left out.");
        AppendHandler(out, "on", events, Body(bytes + at + 4, end - at - 4, swfVersion, false));
        if (recordSize == 0)
            break;
        at = end;
    }
    return CString(std::move(out));
}
