#pragma once

// Editors over texts typed in a monospaced font (Liberation Mono, installed
// by the set-up), so that every glyph has the same advance and a box width
// decides how many glyphs a line takes; and stand-ins for the clipboard,
// the text panel and the view.

#include "model/text/TextEditor.h"

#include <QString>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

constexpr const char* kMonoFont = "Liberation Mono";
constexpr int kMonoSize = 20;

inline std::ostream& operator<<(std::ostream& out, CTextPos p)
{
    return out << "(" << p.line << ", " << p.boundary << ")";
}

bool MonoFontInstalled();
// The advance of one glyph of the mono font at kMonoSize.
int MonoAdvance();

// An editor whose box takes glyphsPerLine glyphs a line, with the mono font
// as its own attributes (there is no panel), holding text typed as given.
std::unique_ptr<CTextEditor> MakeMonoEditor(int glyphsPerLine, const QString& text);
// One value of each glyph of the chain.
template <class Fn>
std::vector<int> GlyphValues(const CTextEditor& editor, Fn value)
{
    std::vector<int> values;
    for (const CTextGlyph* g = editor.GetGlyphs(); g; g = g->GetNext())
        values.push_back(value(*g));
    return values;
}

inline std::vector<int> Sizes(const CTextEditor& editor)
{
    return GlyphValues(editor, [](const CTextGlyph& g) { return g.m_size; });
}

// The characters of the chain, a paragraph break as '|'.
std::string Characters(const CTextEditor& editor);

class CFakeClipboard : public CTextClipboard
{
public:
    bool PutText(const QString& text) override;
    bool GetText(QString* text) override;

    bool m_available = true;
    bool m_hasText = false;
    QString m_text;
};

class CFakeTextPanel : public CTextPanelBridge
{
public:
    CFakeTextPanel() { SetTextPanelBridge(this); }
    ~CFakeTextPanel() override { SetTextPanelBridge(nullptr); }
    void ReadAttributes(CTextAttributes* attributes) override { *attributes = m_read; }
    void ShowAttributes(const CTextAttributes& attributes) override
    {
        m_shown.push_back(attributes);
        m_calls.push_back("attributes");
    }
    void ShowLink(const CString& url, int target) override
    {
        m_url = url;
        m_target = target;
        m_calls.push_back("link");
    }
    void ShowInstanceName(const CString& name) override
    {
        m_name = name;
        m_calls.push_back("name");
    }
    void ShowOptions(const CTextOptions& options) override
    {
        m_options = options;
        m_calls.push_back("options");
    }
    void ShowCaption(const CString& text) override
    {
        m_caption = text;
        m_calls.push_back("caption");
    }

    CTextAttributes m_read;
    std::vector<CTextAttributes> m_shown;
    CString m_url;
    int m_target = -2;
    CString m_name;
    CTextOptions m_options;
    CString m_caption;
    // What was shown, in order.
    std::vector<std::string> m_calls;
};

class CFakeEditorHost : public CTextEditorHost
{
public:
    BOOL ScrollRectIntoView(int left, int top, int right, int bottom, int, int, int, int) override
    {
        m_scrolledTo = QRect(QPoint(left, top), QPoint(right, bottom));
        return FALSE;
    }
    void ReportRefusedCharacters(const CString& message) override { m_reports.push_back(message); }

    QRect m_scrolledTo;
    std::vector<CString> m_reports;
};
