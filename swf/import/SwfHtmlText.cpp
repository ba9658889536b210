#include "swf/import/SwfHtmlText.h"

#include "swf/import/GlyphBytes.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>
#include <cstring>

namespace {

// An entity longer than this has no ";" of its own: the "&" is text.
constexpr int kLongestEntity = 8;

// Attribute name (spaces removed) and value pairs of a tag: the text after
// the tag name split at double quotes.
std::vector<std::pair<QString, QString>> ReadAttributes(const QString& tag)
{
    std::vector<std::pair<QString, QString>> attributes;
    const QStringList tokens = tag.split(QLatin1Char('"'));
    for (qsizetype i = 0; i + 1 < tokens.size(); i += 2) {
        QString name = tokens[i].trimmed();
        // The first token starts with the tag's own name.
        if (i == 0)
            name = name.mid(name.indexOf(QLatin1Char(' ')) + 1);
        attributes.emplace_back(name.remove(QLatin1Char(' ')), tokens[i + 1]);
    }
    return attributes;
}

int AlignmentOfHtml(const QString& value)
{
    if (value.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0
        || value.compare(QLatin1String("justify"), Qt::CaseInsensitive) == 0)
        return 1;
    if (value.compare(QLatin1String("center"), Qt::CaseInsensitive) == 0)
        return 2;
    if (value.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0)
        return 4;
    return -1;
}

int LinkTargetOfHtml(const QString& value)
{
    static const std::array<const char*, 4> names = {"_blank", "_parent", "_self", "_top"};
    for (size_t i = 0; i < names.size(); ++i)
        if (value == QLatin1String(names[i]))
            return static_cast<int>(i);
    return -1;
}

bool IsAttribute(const QString& name, const char* wanted)
{
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

class CHtmlReader
{
public:
    CHtmlReader(const CTextGlyph& base, const CGlyphParagraphValues& values, CModelList<CTextGlyph>& glyphs)
        : m_values(values), m_glyphs(glyphs), m_style(base.Clone()), m_baseAlignment(base.m_alignment)
    {
    }

    void Read(const QString& html)
    {
        qsizetype pos = 0;
        const qsizetype size = html.size();
        while (pos < size) {
            if (html[pos] != QLatin1Char('<')) {
                qsizetype end = html.indexOf(QLatin1Char('<'), pos);
                if (end < 0)
                    end = size;
                AddText(html.mid(pos, end - pos));
                m_style->m_url.Empty();
                m_style->m_linkTarget = -1;
                pos = end;
                continue;
            }
            qsizetype end = pos + 1;
            while (end < size && html[end] != QLatin1Char('<') && html[end] != QLatin1Char('>'))
                ++end;
            const QString tag = html.mid(pos + 1, end - pos - 1).trimmed();
            pos = end < size && html[end] == QLatin1Char('>') ? end + 1 : end;
            Tag(tag, pos >= size);
        }
    }

private:
    void Tag(const QString& tag, bool atEnd)
    {
        const QString lower = tag.toLower();
        CTextGlyph& style = *m_style;
        if (lower == QLatin1String("p") || lower.startsWith(QLatin1String("p "))) {
            // A paragraph does not take the alignment of the one before.
            style.m_alignment = m_baseAlignment;
            for (const auto& [name, value] : ReadAttributes(tag))
                if (IsAttribute(name, "align="))
                    style.m_alignment = static_cast<uint8_t>(AlignmentOfHtml(value));
        } else if (lower == QLatin1String("/font")) {
            // The text after a font tag is in the font around it again.
            if (!m_outerFonts.empty()) {
                const COuterFont& outer = m_outerFonts.back();
                style.SetFontName(outer.face.GetString());
                style.m_size = outer.size;
                style.m_color = outer.color;
                m_outerFonts.pop_back();
            }
        } else if (lower.startsWith(QLatin1String("font"))) {
            m_outerFonts.push_back({CString(style.GetFontName()), style.m_size, style.m_color});
            for (const auto& [name, value] : ReadAttributes(tag)) {
                if (IsAttribute(name, "face="))
                    style.SetFontName(value.toUtf8().constData());
                else if (IsAttribute(name, "color=")) {
                    const unsigned rgb = QString(value).remove(QLatin1Char('#')).toUInt(nullptr, 16);
                    style.m_color = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
                } else if (IsAttribute(name, "size="))
                    style.m_size = value.toInt();
            }
        } else if (lower.startsWith(QLatin1String("a "))) {
            for (const auto& [name, value] : ReadAttributes(tag)) {
                if (IsAttribute(name, "HREF="))
                    style.SetUrl(CString::FromQString(value));
                else if (IsAttribute(name, "TARGET="))
                    style.m_linkTarget = LinkTargetOfHtml(value);
            }
        } else if (lower == QLatin1String("b") || lower == QLatin1String("/b")) {
            style.m_weight = lower == QLatin1String("b") ? 700 : 400;
        } else if (lower == QLatin1String("i") || lower == QLatin1String("/i")) {
            style.m_italic = lower == QLatin1String("i") ? 1 : 0;
        } else if (lower == QLatin1String("/p") && !atEnd) {
            CTextGlyph* glyph = NewGlyph();
            glyph->m_glyphKind = CTextGlyph::ParagraphBreak;
            glyph->m_character[0] = CTextGlyph::ParagraphBreakChar;
        }
    }

    CTextGlyph* NewGlyph()
    {
        CTextGlyph* glyph = m_style->Clone();
        SetGlyphParagraphValues(*glyph, m_values);
        return m_glyphs.Append(glyph);
    }

    void AddCharacters(const QString& text)
    {
        ForEachGlyphCharacter(CString::FromQString(text), [this](const char* bytes, int count) {
            CTextGlyph* glyph = NewGlyph();
            glyph->m_glyphKind = count == 2 ? CTextGlyph::DoubleByte : CTextGlyph::SingleByte;
            std::memcpy(glyph->m_character, bytes, static_cast<size_t>(count));
        });
    }

    // Text with its entities.
    void AddText(const QString& text)
    {
        qsizetype pos = 0;
        while (pos < text.size()) {
            const qsizetype amp = text.indexOf(QLatin1Char('&'), pos);
            const qsizetype semicolon = amp < 0 ? -1 : text.indexOf(QLatin1Char(';'), amp);
            if (amp < 0 || semicolon < 0 || semicolon - amp - 1 > kLongestEntity) {
                const qsizetype end = amp < 0 ? text.size() : amp + 1;
                AddCharacters(text.mid(pos, end - pos));
                pos = end;
                continue;
            }
            AddCharacters(text.mid(pos, amp - pos));
            AddEntity(text.mid(amp + 1, semicolon - amp - 1));
            pos = semicolon + 1;
        }
    }

    void AddEntity(const QString& name)
    {
        static const std::array<std::pair<const char*, char>, 6> entities = {
            {{"apos", 39}, {"quot", 34}, {"amp", 38}, {"lt", 60}, {"gt", 62}, {"nbsp", 32}}};
        char character = 0;
        for (const auto& [entity, value] : entities)
            if (name.compare(QLatin1String(entity), Qt::CaseInsensitive) == 0)
                character = value;
        CTextGlyph* glyph = NewGlyph();
        glyph->m_glyphKind = CTextGlyph::SingleByte;
        glyph->m_character[0] = character;
    }

    const CGlyphParagraphValues& m_values;
    CModelList<CTextGlyph>& m_glyphs;
    // The style that the tags set, carried by a glyph outside the list.
    std::unique_ptr<CTextGlyph> m_style;
    const uint8_t m_baseAlignment;
    // What each open font tag replaced.
    struct COuterFont
    {
        CString face;
        int size;
        COLORREF color;
    };
    std::vector<COuterFont> m_outerFonts;
};

} // namespace

void SetGlyphParagraphValues(CTextGlyph& glyph, const CGlyphParagraphValues& values)
{
    glyph.m_lineSpacing = values.lineSpacing;
    glyph.m_indent = values.indent;
    glyph.m_leftMargin = values.leftMargin;
    glyph.m_rightMargin = values.rightMargin;
}

void ParseHtmlText(const CString& html, const CTextGlyph& base, const CGlyphParagraphValues& values,
                   CModelList<CTextGlyph>& glyphs)
{
    CHtmlReader reader(base, values, glyphs);
    reader.Read(html.ToQString().trimmed());
}
