/*
 * Passes plain text through Qt's clipboard. Both calls return false when the application object is
 * not a QGuiApplication.
 */
#include "model/text/TextClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

bool CSystemTextClipboard::PutText(const QString& text)
{
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::clipboard()
        : nullptr;
    if (!clipboard)
        return false;
    clipboard->setText(text);
    // The platform may refuse the text without saying so: read it back.
    return clipboard->text() == text;
}

bool CSystemTextClipboard::GetText(QString* text)
{
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::clipboard()
        : nullptr;
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // The caller's string is written only after this check, so it keeps its value when the call
    // returns false.
    if (!data || !data->hasText())
        return false;
    *text = data->text();
    return true;
}
