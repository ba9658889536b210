/*
 * Builds box requests from string-table or literal texts and returns the button that
 * ShowMessageBox reports. Owned boxes share ShowOwned, which adds the application title;
 * ShowStringMessageBox fills in its own request.
 */
#include "platform/Messages.h"

#include "platform/StringTable.h"

#include <cstdarg>

namespace {

int ShowOwned(UINT type, const CString& text)
{
    MessageBoxRequest request;
    request.text = text;
    request.caption = GetMessageBoxTitle();
    request.type = type;
    request.hasOwner = true;
    return ShowMessageBox(request);
}

} // namespace

int ShowStringMessage(UINT type, UINT textId, ...)
{
    CString format = LoadResString(textId);
    CString text;
    va_list args;
    va_start(args, textId);
    // The format is known only at run time, so the compiler cannot check the arguments: they must
    // match the table text in number and type.
    text.FormatV(format.GetString(), args);
    va_end(args);
    return ShowOwned(type, text);
}

int ShowStringMessageBox(UINT type, UINT captionId, UINT textId, ...)
{
    CString format = LoadResString(textId);
    MessageBoxRequest request;
    va_list args;
    va_start(args, textId);
    request.text.FormatV(format.GetString(), args);
    va_end(args);
    request.caption = LoadResString(captionId);
    request.type = type;
    request.hasOwner = false;
    return ShowMessageBox(request);
}

int AfxMessageBox(const char* text, UINT type)
{
    // Not used as a format, so a percent sign appears as it is.
    return ShowOwned(type, CString(text));
}

int AfxMessageBox(UINT textId, UINT type)
{
    return ShowOwned(type, LoadResString(textId));
}
