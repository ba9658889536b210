// Editing an open text: typed characters, deletion, caret keys with Shift
// selection, the clipboard, and the text panel filled from the caret.

#include "model/document/ModelStrings.h"
#include "model/text/GlyphCodePage.h"
#include "model/text/TextEditor.h"
#include "model/text/TextField.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <cstring>

namespace {

// Room the box keeps beside a new glyph and its margins.
constexpr int kNewGlyphRoom = 6;
constexpr char32_t kBackspace = 8;
constexpr char32_t kEnter = 13;
constexpr char32_t kLineFeed = 10;
constexpr char32_t kFirstPrintable = 32;
constexpr char32_t kLastAscii = 126;
// U+007F and the C1 controls are no characters to type.
constexpr char32_t kFirstPrintableAbove = 0xA0;

// Accepts 32 to 126 and everything from 0xA0 up to the end of Unicode, except the surrogates.
// Backspace and Enter fail this test, so OnChar has to look for them first.
bool IsTypable(char32_t c)
{
    if (c >= kFirstPrintable && c <= kLastAscii)
        return true;
    return c >= kFirstPrintableAbove && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

} // namespace

// Fills the attributes from the editor's fields first. The text panel is read last, so whatever it
// writes replaces them.
CTextAttributes CTextEditor::NewGlyphAttributes() const
{
    CTextAttributes a;
    a.type = uint8_t(m_textType);
    a.fontSize = m_fontSize;
    a.fontName = m_fontName;
    a.weight = m_weight;
    a.italic = uint8_t(m_italic);
    a.color = m_color;
    a.alignment = uint8_t(m_alignment);
    a.lineSpacing = m_lineSpacing;
    a.charSpacing = m_pendingCharSpacing;
    a.indent = m_indent;
    a.leftMargin = m_leftMargin;
    a.rightMargin = m_rightMargin;
    ReadTextPanelAttributes(&a);
    return a;
}

// Builds one glyph outside the text; the caller has to link it in. Returns null if the character
// cannot be encoded in one or two bytes, and InsertText then reports it as refused.
CTextGlyph* CTextEditor::MakeGlyph(char32_t character, const CTextAttributes& a)
{
    char bytes[2] = {};
    uint8_t kind = CTextGlyph::ParagraphBreak;
    if (character == kEnter) {
        bytes[0] = CTextGlyph::ParagraphBreakChar;
    } else {
        const int count = EncodeGlyphChar(character, bytes);
        if (count == 0)
            return nullptr;
        kind = count == 2 ? CTextGlyph::DoubleByte : CTextGlyph::SingleByte;
    }
    // The font and size given here only serve the constructor and are replaced from the attributes
    // below, before the outline is loaded.
    auto* g = new CTextGlyph("Arial", 31);
    g->m_glyphKind = kind;
    std::memcpy(g->m_character, bytes, sizeof(bytes));
    g->m_textKind = a.type;
    g->m_size = a.fontSize;
    g->m_charPosition = a.charPosition;
    g->SetFontName(a.fontName);
    g->m_weight = a.weight;
    g->m_italic = a.italic;
    g->m_color = COLORREF(a.color);
    g->m_alignment = a.alignment;
    g->m_lineSpacing = a.lineSpacing;
    g->m_letterSpacing = a.charSpacing;
    g->m_indent = a.indent;
    g->m_leftMargin = a.leftMargin;
    g->m_rightMargin = a.rightMargin;
    g->LoadOutlineWith(m_fontLoader);
    const int need = g->m_leftMargin + g->m_advance + g->m_letterSpacing + g->m_rightMargin + g->m_indent
        + kNewGlyphRoom;
    if (m_boxRight < need)
        m_boxRight = need;
    return g;
}

// Returns whether the character was taken. Backspace counts as taken even at the start of the
// text, where it deletes nothing.
BOOL CTextEditor::OnChar(char32_t character)
{
    if (character == kBackspace) {
        // Both lay the text out again.
        if (!HasSelection()) {
            DeleteBackward();
        } else {
            EraseHighlight();
            DeleteSelection();
        }
        return TRUE;
    }
    if (character != kEnter && !IsTypable(character))
        return FALSE;
    EraseHighlight();
    const char32_t text[1] = {character};
    return InsertText(QString::fromUcs4(text, 1));
}

// Builds the new glyphs as a separate chain and then puts it in place of the selection. Characters
// that cannot be encoded are left out and reported together, while the others go in. Empty text is
// allowed and just deletes the selection, which Cut relies on.
bool CTextEditor::InsertText(const QString& text)
{
    const CTextAttributes attributes = NewGlyphAttributes();
    CTextGlyph* head = nullptr;
    CTextGlyph* tail = nullptr;
    QString refused;
    // One entry for each code point, so a surrogate pair in the string is handled as a single
    // character.
    const QList<uint> characters = text.toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        char32_t c = characters[i];
        // CR LF, CR and LF each end one paragraph.
        if (c == kLineFeed || c == kEnter) {
            // The LF of a CR LF pair is skipped here, so "\r\n" gives one break, while "\n\r"
            // gives two.
            if (c == kEnter && i + 1 < characters.size() && characters[i + 1] == kLineFeed)
                ++i;
            c = kEnter;
        }
        CTextGlyph* g = MakeGlyph(c, attributes);
        if (!g) {
            refused += QString::fromUcs4(&c, 1);
            continue;
        }
        (tail ? tail->m_next : head) = g;
        tail = g;
    }
    if (!refused.isEmpty() && m_host) {
        CString message;
        message.Format(LoadResString(IDS_TEXT_CHARS_NOT_IN_CODE_PAGE), CString::FromQString(refused).GetString(),
                       GetGlyphCodePageName().GetString());
        m_host->ReportRefusedCharacters(message);
    }
    // Text that was all refused leaves the selection as it was.
    if (!head && !text.isEmpty())
        return false;
    // The caret is kept as a line and a boundary in it, so it can be set only after Layout has
    // made the new lines.
    ReplaceSelection(head);
    Layout();
    if (tail)
        SetCaretAfterGlyph(tail);
    else
        m_caret = {};
    CollapseSelection(m_caret);
    ScrollCaretIntoView();
    UpdatePanelFromCaret();
    return true;
}

// Deletes the glyphs from offset from up to, but not including, to. The laid-out lines still point
// at the deleted glyphs afterwards, so the caller must run Layout before the lines are used again.
void CTextEditor::DeleteRange(int from, int to)
{
    if (from >= to)
        return;
    CTextGlyph* before = GlyphAt(from - 1);
    // A reference to the pointer that leads to the first doomed glyph, either its predecessor's or
    // the head of the text. It stays put while glyph after glyph is taken out behind it, so the
    // chain is whole after each step.
    CTextGlyph*& link = before ? before->m_next : m_glyphs;
    for (int i = from; i < to && link; ++i)
        delete std::exchange(link, link->m_next);
}

// Links a chain in before the glyph at offset and returns how many glyphs it has. The text owns
// them from then on. A null chain changes nothing and gives 0.
int CTextEditor::LinkAt(int offset, CTextGlyph* chain)
{
    if (!chain)
        return 0;
    int count = 1;
    CTextGlyph* tail = chain;
    for (; tail->m_next; tail = tail->m_next)
        ++count;
    CTextGlyph* before = offset > 0 ? GlyphAt(offset - 1) : nullptr;
    CTextGlyph*& link = before ? before->m_next : m_glyphs;
    // The rest of the text is hung on the chain's tail before the link is overwritten; the other
    // way round it would be lost.
    tail->m_next = link;
    link = chain;
    return count;
}

// Deletes the selection, if there is one, and links the chain in at its lower end, otherwise at
// the caret. A selection drawn backwards from 5 to 2 deletes glyphs 2, 3 and 4 and inserts at 2. A
// null chain only deletes. The caller has to lay out the text and set the caret.
void CTextEditor::ReplaceSelection(CTextGlyph* chain)
{
    int at = ToOffset(m_caret);
    if (HasSelection()) {
        // Both ends are turned into offsets before anything is deleted, while the lines still
        // match the text.
        const int a = ToOffset(m_selStart), b = ToOffset(m_selEnd);
        at = std::min(a, b);
        DeleteRange(at, std::max(a, b));
    }
    LinkAt(at, chain);
}

// Works with offsets because they outlast the new layout: the lower one still names the same gap,
// while a line and boundary may not.
void CTextEditor::DeleteSelection()
{
    const int a = ToOffset(m_selStart), b = ToOffset(m_selEnd);
    DeleteRange(std::min(a, b), std::max(a, b));
    Layout();
    CollapseSelection(FromOffset(std::min(a, b)));
}

void CTextEditor::DeleteBackward()
{
    const int offset = ToOffset(m_caret);
    // At the start of the text there is nothing to delete, so only the selection is reset and no
    // layout is needed.
    if (offset == 0) {
        CollapseSelection({});
        return;
    }
    DeleteRange(offset - 1, offset);
    Layout();
    CollapseSelection(FromOffset(offset - 1));
}

// Deletes the glyph after the caret and leaves the caret's offset as it was. At the end of the
// text only the selection is collapsed.
void CTextEditor::DeleteForward()
{
    const int offset = ToOffset(m_caret);
    if (offset < GlyphCount()) {
        DeleteRange(offset, offset + 1);
        Layout();
        // The caret keeps its line and boundary while they still name the
        // same gap after the new layout.
        if (ToOffset(m_caret) != offset || m_caret.line >= m_lineCount)
            m_caret = FromOffset(offset);
    }
    CollapseSelection(m_caret);
}

// Works out the new caret in a copy and stores it at the end. False means that the key was not
// taken, either because it is no caret key or because there is nowhere to go; the caret then stays
// as it was.
bool CTextEditor::MoveCaret(int key, bool shift)
{
    // Glyphs of line t: n; whether it ends a paragraph; whether it holds
    // no glyph of the text (a placeholder) or only the paragraph break.
    struct LineFacts
    {
        int n = 0;
        bool endsWithBreak = false;
        bool empty = true;
        bool endsText = false;
    };
    auto facts = [this](int t) {
        LineFacts f;
        // A line that does not exist and a placeholder both keep the defaults, zero glyphs and
        // empty, so the caret can stand only at boundary 0 there.
        const LineStart* start = FindLineStart(t);
        if (!start || start->line->kind != CTextLine::Text)
            return f;
        f.n = start->line->glyphCount;
        const CTextGlyph* last = GlyphAt(start->offset + f.n - 1);
        f.endsWithBreak = last && last->IsParagraphBreak();
        f.empty = f.n == 0 || (f.n == 1 && f.endsWithBreak);
        f.endsText = last && !last->m_next;
        return f;
    };
    // The boundary kept on a line reached by Up or Down.
    auto clampTo = [&facts](int t, int k) {
        // For a line of 5 glyphs, a kept boundary of 9 becomes 4 if the line ends with a break,
        // since the caret stays before it. It also becomes 4 on a wrapped line, but 5 on the last
        // line of a text without a final break.
        const LineFacts f = facts(t);
        if (f.empty)
            return 0;
        if (k == f.n && f.endsWithBreak)
            return f.n - 1;
        if (k > f.n)
            return f.endsText && !f.endsWithBreak ? f.n : f.n - 1;
        return k;
    };
    // True for the first key with Shift after one without it. That key fixes the start of the
    // selection, and the following ones move only its end.
    const bool anchor = shift && !m_lastKeyShifted;
    CTextPos c = m_caret;
    const bool pastEnd = c.line >= m_lineCount;
    switch (key) {
    case Qt::Key_End:
        if (pastEnd) {
            if (shift || c.line > m_lineCount)
                return false;
            c.boundary = 0;
            break;
        }
        if (anchor)
            m_selStart = m_caret;
        // End stops before the paragraph break: a line of 5 glyphs gives 4 if the last is a break,
        // otherwise 5.
        c.boundary = facts(c.line).n - (facts(c.line).endsWithBreak ? 1 : 0);
        break;
    case Qt::Key_Home:
        if (c.line > m_lineCount)
            return false;
        if (anchor)
            m_selStart = m_caret;
        c.boundary = 0;
        break;
    case Qt::Key_Left: {
        // Left and Right keep the start of an existing selection, even if a key without Shift came
        // in between.
        if (anchor && !HasSelection())
            m_selStart = m_caret;
        const int k = pastEnd ? 0 : std::min(c.boundary, facts(c.line).n);
        if (k > 0) {
            c.boundary = k - 1;
        } else if (c.line > 0) {
            // Goes to the end of the line above, before its break if it has one. The minimum
            // brings a caret from behind the last line back to line m_lineCount - 1.
            c.line = std::min(c.line, m_lineCount) - 1;
            const LineFacts f = facts(c.line);
            c.boundary = f.empty ? 0 : f.n - (f.endsWithBreak ? 1 : 0);
        } else {
            return false;
        }
        break;
    }
    case Qt::Key_Right: {
        if (pastEnd)
            return false;
        if (anchor && !HasSelection())
            m_selStart = m_caret;
        const LineFacts f = facts(c.line);
        const int k = std::min(c.boundary, f.n);
        // Steps on inside the line, but not past its break. In a line of 5 with a break, 3 goes to
        // 4, and 4 goes to the start of the next line.
        if (k < f.n && !(f.endsWithBreak && k >= f.n - 1)) {
            c.boundary = k + 1;
        } else if (f.endsWithBreak) {
            c = {c.line + 1, 0};
        } else if (c.line + 1 < m_lineCount) {
            // The end of a wrapped line is the gap before the next line's
            // first glyph: the move goes past that glyph.
            c = {c.line + 1, facts(c.line + 1).empty ? 0 : 1};
        }
        // At the very end of the text c is unchanged, but the key still counts as taken and,
        // without Shift, collapses the selection.
        break;
    }
    case Qt::Key_Up:
        if (anchor)
            m_selStart = m_caret;
        // On the first line Up with Shift extends the selection to the start of the line; without
        // Shift the key is not taken.
        if (c.line > 0) {
            c.line = std::min(c.line, m_lineCount) - 1;
            c.boundary = clampTo(c.line, c.boundary);
        } else if (shift) {
            c.boundary = 0;
        } else {
            return false;
        }
        break;
    case Qt::Key_Down: {
        if (pastEnd)
            return false;
        if (anchor)
            m_selStart = m_caret;
        const LineFacts f = facts(c.line);
        // The last line has two ways on: to the empty line after its break or, with Shift and no
        // break, to the end of the line.
        if (c.line + 1 < m_lineCount) {
            c = {c.line + 1, clampTo(c.line + 1, c.boundary)};
        } else if (f.endsWithBreak) {
            c = {m_lineCount, 0};
        } else if (shift) {
            c.boundary = f.n;
        } else {
            return false;
        }
        break;
    }
    default:
        return false;
    }
    m_caret = c;
    if (shift) {
        m_selEnd = c;
    } else {
        EraseHighlight();
        CollapseSelection(c);
    }
    return true;
}

// Returns whether the key was used. Ctrl with C, X or V counts as used even if the clipboard
// command fails.
BOOL CTextEditor::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, CTextClipboard& clipboard,
                            CTextLocalClip& local)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
        // Without Ctrl the letter is a character for OnChar.
        if (!ctrl)
            return FALSE;
        if (key == Qt::Key_C)
            Copy(clipboard, local);
        else if (key == Qt::Key_V)
            Paste(clipboard, local);
        else
            Cut(clipboard, local);
        // The next key with Shift may then fix a new selection start.
        m_lastKeyShifted = false;
        return TRUE;
    case Qt::Key_Delete:
        if (!HasSelection()) {
            DeleteForward();
        } else {
            EraseHighlight();
            DeleteSelection();
        }
        break;
    default:
        if (!MoveCaret(key, shift))
            return FALSE;
        break;
    }
    // Stored only now, because MoveCaret compares this key's Shift with that of the key before. A
    // key that was not taken leaves it alone.
    m_lastKeyShifted = shift;
    ScrollCaretIntoView();
    UpdatePanelFromCaret();
    return TRUE;
}

// The clipboard gets plain text, while local keeps full copies of the glyphs with their
// formatting. Returns false if nothing is selected or the clipboard refuses the text. The caret
// moves to the later end of the selection.
bool CTextEditor::Copy(CTextClipboard& clipboard, CTextLocalClip& local)
{
    // Emptied before anything can fail, so glyphs of an earlier copy cannot be pasted after a
    // failed one.
    local.Clear();
    if (!HasSelection())
        return false;
    const int a = ToOffset(m_selStart), b = ToOffset(m_selEnd);
    m_caret = a < b ? m_selEnd : m_selStart;
    QString text;
    std::vector<std::unique_ptr<CTextGlyph>> glyphs;
    CTextGlyph* g = GlyphAt(std::min(a, b));
    for (int i = std::min(a, b); i < std::max(a, b) && g; ++i, g = g->m_next) {
        // Paragraph ends go out as the platform's line end.
        text += g->IsParagraphBreak() ? QChar(u'\n') : QChar(g->GetUnicode());
        auto copy = std::make_unique<CTextGlyph>("Arial", g->m_size);
        copy->CopyFrom(*g);
        glyphs.push_back(std::move(copy));
    }
    if (!clipboard.PutText(text))
        return false;
    // Filled only once the clipboard has taken the text, since Paste compares the two to tell
    // whether these glyphs still belong to it.
    local.text = text;
    local.glyphs = std::move(glyphs);
    return true;
}

bool CTextEditor::Cut(CTextClipboard& clipboard, CTextLocalClip& local)
{
    // What the clipboard did not take stays in the text.
    if (!Copy(clipboard, local))
        return false;
    // Empty text makes no glyphs, so this only deletes the selection. There is one, because Copy
    // returns false without it.
    InsertText(QString());
    return true;
}

bool CTextEditor::Paste(CTextClipboard& clipboard, CTextLocalClip& local)
{
    QString text;
    if (!clipboard.GetText(&text))
        return false;
    // Other text on the clipboard means that it was filled from elsewhere since the last copy. The
    // kept glyphs are then dropped and the text takes the attributes of new typing.
    if (text != local.text || local.glyphs.empty()) {
        local.Clear();
        return InsertText(text);
    }
    CTextGlyph* head = nullptr;
    CTextGlyph* tail = nullptr;
    for (const auto& glyph : local.glyphs) {
        // The text will own and delete its glyphs, so it gets copies and the clip can be pasted
        // again.
        auto* copy = new CTextGlyph("Arial", glyph->m_size);
        copy->CopyFrom(*glyph);
        (tail ? tail->m_next : head) = copy;
        tail = copy;
    }
    ReplaceSelection(head);
    Layout();
    SetCaretAfterGlyph(tail);
    CollapseSelection(m_caret);
    ScrollCaretIntoView();
    UpdatePanelFromCaret();
    return true;
}

// Takes the values of the first glyph and replaces each one that differs in a later glyph, up to
// and including last, by a mixed marker. Sizes 12, 12 and 14 give kMixedTextValue. first must not
// be null.
CTextAttributes CTextEditor::CollectAttributes(const CTextGlyph* first, const CTextGlyph* last)
{
    CTextAttributes a;
    a.type = first->m_textKind;
    a.fontSize = first->m_size;
    a.charPosition = first->m_charPosition;
    a.fontName = first->GetFontName();
    a.weight = first->m_weight;
    a.italic = first->m_italic;
    a.color = first->m_color;
    a.alignment = first->m_alignment;
    a.lineSpacing = first->m_lineSpacing;
    a.charSpacing = first->m_letterSpacing;
    a.indent = first->m_indent;
    a.leftMargin = first->m_leftMargin;
    a.rightMargin = first->m_rightMargin;
    // A value once marked as mixed stays so, because whatever follows either differs from the
    // marker or equals it.
    auto mix = [](auto& value, auto other, auto mixed) {
        if (value != other)
            value = mixed;
    };
    // Steps on before comparing, so last itself is included, and a range of one glyph skips the
    // loop.
    for (const CTextGlyph* g = first; g && g != last;) {
        g = g->GetNext();
        if (!g)
            break;
        mix(a.type, g->m_textKind, kMixedTextByte);
        mix(a.fontSize, g->m_size, kMixedTextValue);
        mix(a.charPosition, g->m_charPosition, kMixedTextValue);
        // A mixed font name is shown by an empty string, as there is no marker value for it.
        if (a.fontName.Compare(g->GetFontName()) != 0)
            a.fontName.Empty();
        mix(a.weight, g->m_weight, kMixedTextValue);
        mix(a.italic, g->m_italic, kMixedTextByte);
        mix(a.color, int64_t(g->m_color), int64_t(kMixedTextValue));
        mix(a.alignment, g->m_alignment, kMixedTextByte);
        mix(a.lineSpacing, g->m_lineSpacing, kMixedTextValue);
        mix(a.charSpacing, g->m_letterSpacing, kMixedTextValue);
        mix(a.indent, g->m_indent, kMixedTextValue);
        mix(a.leftMargin, g->m_leftMargin, kMixedTextValue);
        mix(a.rightMargin, g->m_rightMargin, kMixedTextValue);
    }
    return a;
}

// Shows the attributes of the selection or, without one, those of the glyph before the caret. If
// that is missing or a paragraph break, the glyph after the caret is used, and failing that the
// first of the text. An empty text leaves the panel as it is.
void CTextEditor::UpdatePanelFromCaret()
{
    if (!m_glyphs)
        return;
    const CTextGlyph* first = nullptr;
    const CTextGlyph* last = nullptr;
    if (!HasSelection()) {
        first = GlyphBeforeCaret();
        if (!first || first->IsParagraphBreak()) {
            first = GlyphAfterCaret();
            if (!first)
                first = m_glyphs;
        }
        last = first;
    } else {
        const int a = ToOffset(m_selStart), b = ToOffset(m_selEnd);
        first = GlyphAt(std::min(a, b));
        // Offsets name gaps between glyphs, so a selection from 2 to 5 ends with glyph 4.
        last = GlyphAt(std::max(a, b) - 1);
    }
    ShowTextAttributesInPanel(CollectAttributes(first, last));
    // The kind of the first glyph alone decides whether the link is shown too.
    if (first->m_textKind != CTextField::Html)
        return;
    CString url;
    int target = 0;
    CollectLink(first, last, &url, &target);
    ShowTextLink(url, target);
}

// Goes through the range as CollectAttributes does. Differing addresses leave url empty, and
// differing targets give kMixedTextValue.
void CTextEditor::CollectLink(const CTextGlyph* first, const CTextGlyph* last, CString* url, int* target)
{
    *url = first->m_url;
    *target = first->m_linkTarget;
    for (const CTextGlyph* g = first; g != last && g->GetNext();) {
        g = g->GetNext();
        if (g->m_url != *url)
            url->Empty();
        if (g->m_linkTarget != *target)
            *target = kMixedTextValue;
    }
}
