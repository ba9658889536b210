#include "swf/import/GlyphBytes.h"

#include "model/text/GlyphCodePage.h"

#include <QString>

#include <iconv.h>

namespace {

// One converter from UTF-8 to the glyph code page per thread, reopened when
// the page changes.
class CGlyphEncoder
{
public:
    ~CGlyphEncoder() { Close(); }

    int Encode(const QString& character, char out[2])
    {
        const CString page = GetGlyphCodePageName();
        if (page != m_page) {
            Close();
            m_page = page;
            m_cd = iconv_open(page.GetString(), "UTF-8");
        }
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return 0;
        QByteArray utf8 = character.toUtf8();
        char* in = utf8.data();
        size_t inLeft = static_cast<size_t>(utf8.size());
        char buffer[8];
        char* o = buffer;
        size_t outLeft = sizeof buffer;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
            return 0;
        const int count = static_cast<int>(o - buffer);
        if (count < 1 || count > 2)
            return 0;
        out[0] = buffer[0];
        out[1] = count == 2 ? buffer[1] : 0;
        return count;
    }

private:
    void Close()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
        m_cd = reinterpret_cast<iconv_t>(-1);
    }

    CString m_page;
    iconv_t m_cd = reinterpret_cast<iconv_t>(-1);
};

} // namespace

void ForEachGlyphCharacter(const CString& text, const std::function<void(const char* bytes, int count)>& add)
{
    thread_local CGlyphEncoder encoder;
    const QString characters = text.ToQString();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QChar c = characters[i];
        if (c.unicode() < 0x80) {
            const char byte = static_cast<char>(c.unicode());
            add(&byte, 1);
            continue;
        }
        QString character(c);
        if (c.isHighSurrogate() && i + 1 < characters.size() && characters[i + 1].isLowSurrogate())
            character += characters[++i];
        char bytes[2];
        const int count = encoder.Encode(character, bytes);
        if (count == 0)
            add("?", 1);
        else
            add(bytes, count);
    }
}
