#include "script/ASEvents.h"

#include <QRegularExpression>

namespace {

const std::vector<ASEventEntry> kMouseKeyEvents = {
    {"press", "press"},
    {"release", "release"},
    {"releaseOutside", "releaseOutside"},
    {"rollOut", "rollOut"},
    {"rollOver", "rollOver"},
    {"dragOut", "dragOut"},
    {"dragOver", "dragOver"},
    {"keyPress\"<Left>\"", "keyPress[ \\t]*\"<Left>\""},
    {"keyPress\"<Right>\"", "keyPress[ \\t]*\"<Right>\""},
    {"keyPress\"<Home>\"", "keyPress[ \\t]*\"<Home>\""},
    {"keyPress\"<End>\"", "keyPress[ \\t]*\"<End>\""},
    {"keyPress\"<Insert>\"", "keyPress[ \\t]*\"<Insert>\""},
    {"keyPress\"<Delete>\"", "keyPress[ \\t]*\"<Delete>\""},
    {"keyPress\"<Backspace>\"", "keyPress[ \\t]*\"<Backspace>\""},
    {"keyPress\"<Enter>\"", "keyPress[ \\t]*\"<Enter>\""},
    {"keyPress\"<Up>\"", "keyPress[ \\t]*\"<Up>\""},
    {"keyPress\"<Down>\"", "keyPress[ \\t]*\"<Down>\""},
    {"keyPress\"<PageUp>\"", "keyPress[ \\t]*\"<PageUp>\""},
    {"keyPress\"<PageDown>\"", "keyPress[ \\t]*\"<PageDown>\""},
    {"keyPress\"<Tab>\"", "keyPress[ \\t]*\"<Tab>\""},
    {"keyPress\"<Escape>\"", "keyPress[ \\t]*\"<Escape>\""},
    {"keyPress\"<Space>\"", "keyPress[ \\t]*\"<Space>\""},
};

const std::vector<ASEventEntry> kClipEvents = {
    {"initialize", "initialize"}, {"construct", "construct"}, {"load", "load"},
    {"unload", "unload"},         {"enterFrame", "enterFrame"}, {"mouseDown", "mouseDown"},
    {"mouseMove", "mouseMove"},   {"mouseUp", "mouseUp"},     {"keyDown", "keyDown"},
    {"keyUp", "keyUp"},           {"data", "data"},
};

// The event may stand anywhere in a blank- or comma-separated list inside
// the parentheses; "." never crosses a line break.
QString HandlerPattern(int kind, const QString& fragment)
{
    const QString keyword = kind == MouseKeyEvents ? QStringLiteral("on") : QStringLiteral("onClipEvent");
    return keyword + QStringLiteral("[ \\t]*\\((?:(?:.*[ \\t,]+)|)[ \\t]*(") + fragment +
           QStringLiteral(")[ \\t]*(?:(?:[ \\t,]+.*)|)\\)");
}

} // namespace

const std::vector<ASEventEntry>& GetASEvents(int kind)
{
    return kind == MouseKeyEvents ? kMouseKeyEvents : kClipEvents;
}

bool FindASEventHandler(int kind, const CString& text, const char* fragment, int& start, int& end)
{
    const QString subject = text.ToQString();
    const QRegularExpression header(HandlerPattern(kind, QString::fromUtf8(fragment)));
    const QRegularExpressionMatch match = header.match(subject);
    if (!match.hasMatch())
        return false;
    // The name is looked for again inside the header: its first place there.
    const QRegularExpressionMatch name =
        QRegularExpression(QString::fromUtf8(fragment)).match(subject.mid(match.capturedStart(), match.capturedLength()));
    const int nameStart = int(match.capturedStart()) + int(name.capturedStart());
    // Offsets in the script's own (UTF-8) bytes.
    start = subject.left(nameStart).toUtf8().size();
    end = start + subject.mid(nameStart, name.capturedLength()).toUtf8().size();
    return true;
}

CString MakeASEventSkeleton(int kind, const char* display)
{
    CString skeleton;
    skeleton.Format(kind == MouseKeyEvents ? "on(%s)\r\n{\r\n\t\r\n}\r\n" : "onClipEvent(%s)\r\n{\r\n\t\r\n}\r\n", display);
    return skeleton;
}
