#pragma once

// The clipboard as the text editor uses it: plain text in and out, with a
// failure the editor can see. CSystemTextClipboard is the application's
// clipboard; tests give their own.

#include "model/text/TextGlyph.h"

#include <QString>

#include <memory>
#include <vector>

class CTextClipboard
{
public:
    virtual ~CTextClipboard() = default;
    // False when the clipboard did not take the text.
    virtual bool PutText(const QString& text) = 0;
    // False when the clipboard cannot be read or holds no text.
    virtual bool GetText(QString* text) = 0;
};

class CSystemTextClipboard : public CTextClipboard
{
public:
    bool PutText(const QString& text) override;
    bool GetText(QString* text) override;
};

// What the editor last copied: the glyphs with all their attributes and the
// text that went to the clipboard with them. A paste of that same text
// inserts the glyphs; any other text is inserted as typed.
struct CTextLocalClip
{
    std::vector<std::unique_ptr<CTextGlyph>> glyphs;
    QString text;

    void Clear()
    {
        glyphs.clear();
        text.clear();
    }
};
