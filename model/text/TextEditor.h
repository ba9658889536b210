#pragma once

// The layout of a text: its glyphs filled with their outlines, broken into
// paragraphs and visual lines inside the box, each glyph given its place.
// Off the stage an editor is made over a text object, lays it out and gives
// the glyph chain back (LayoutTextField); the glyph positions stay in the
// text. The stage's in-place editing builds on the same editor.

#include "model/text/TextClipboard.h"
#include "model/text/TextGlyph.h"
#include "model/text/TextPanelBridge.h"
#include "platform/String.h"

#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>

#include <memory>
#include <vector>

class CElementInst;
class CTextField;
class QPainter;
class QPainterPath;

// One visual line: a run of consecutive glyphs of a paragraph, or a
// placeholder when the first-line indent leaves no room for text.
struct CTextLine
{
    enum Kind { Text = 0, Placeholder = 1 };

    int kind = Text;
    int glyphCount = 0;
    CTextGlyph* first = nullptr;
    // The tallest glyph line height or font size while breaking, then
    // ascent + descent + leading once placed.
    double height = 0.0;
    double descent = 0.0;
    double ascent = 0.0;
    double leading = 0.0;
    int lineSpacing = 0;
    // The glyph of a placeholder line, in no text's chain.
    std::unique_ptr<CTextGlyph> placeholder;
};

// The glyphs up to and including a paragraph break, or to the end.
struct CTextParagraph
{
    CTextGlyph* first = nullptr;
    int glyphCount = 0;
    // The box width at layout time.
    int room = 0;
    std::vector<CTextLine> lines;

    // Breaks the paragraph into lines within the room and places every
    // glyph horizontally; y is left 0 for the vertical placement.
    void BreakLines();
};

// A place between glyphs: a visual line (counted over all paragraphs) and
// the gap before the boundary-th glyph of that line. The line one past the
// last with boundary 0 is the empty line after a final paragraph break.
struct CTextPos
{
    int line = 0;
    int boundary = 0;

    bool operator==(const CTextPos&) const = default;
};

// What the editor needs of the view it edits on.
class CTextEditorHost
{
public:
    virtual ~CTextEditorHost() = default;
    // Scrolls so that the box (client pixels) lies inside the visible
    // rectangle; true when it scrolled.
    virtual BOOL ScrollRectIntoView(int boxLeft, int boxTop, int boxRight, int boxBottom, int visibleLeft,
                                    int visibleTop, int visibleRight, int visibleBottom) = 0;
    // Characters that the glyph code page cannot hold were not inserted;
    // the message says which and why.
    virtual void ReportRefusedCharacters(const CString& message) = 0;
};

class CTextEditor
{
public:
    // An empty editor for a new text on the stage.
    CTextEditor();
    // An editor over the text: its kind, variable name, box, field-wide
    // format, link and options, and its glyph chain, which the editor
    // shares until DetachGlyphs.
    explicit CTextEditor(CTextField& text);
    // Deletes the glyph chain that is still attached.
    ~CTextEditor();
    CTextEditor(const CTextEditor&) = delete;
    CTextEditor& operator=(const CTextEditor&) = delete;

    // Box (text-local), placement on the stage, and the clip rectangle
    // (client pixels) that every drawing keeps to; the caret starts at the
    // box's top-left.
    void SetFrame(int left, int top, int right, int bottom, uint8_t transformed, double translateX, double translateY,
                  double scaleX, double scaleY, double m0, double m1, double m2, double m3, int clipLeft, int clipTop,
                  int clipRight, int clipBottom);
    // The client image drawing goes to (not owned; null off the stage) and
    // the view's services.
    void SetSurface(QImage* surface) { m_surface = surface; }
    void SetHost(CTextEditorHost* host) { m_host = host; }
    // The fonts of the movie that glyphs load from before the installed ones
    // (not owned; null for none).
    void SetEmbeddedFonts(const CEmbeddedFonts* fonts) { m_fontLoader.embeddedFonts = fonts; }
    const CEmbeddedFonts* GetEmbeddedFonts() const { return m_fontLoader.embeddedFonts; }

    // Loads every glyph's outline and metrics with the editor's font loader.
    void LoadOutlines();
    // Builds the paragraphs and lines and places the glyphs. A text taller
    // than the box grows the box's bottom; the box never shrinks here.
    void Layout();
    // Widens the box so that the widest glyph fits between the margins.
    void FitWidestGlyph();
    // The glyph back with its line index and its index within the line, or
    // null when no line holds it.
    CTextGlyph* FindGlyph(const CTextGlyph* glyph, int* lineIndex, int* indexInLine) const;
    // The line of this index over all paragraphs, or null.
    const CTextLine* GetLine(int lineIndex) const;
    int GetLineCount() const { return m_lineCount; }
    const std::vector<CTextParagraph>& GetParagraphs() const { return m_paragraphs; }
    CTextGlyph* GetGlyphs() const { return m_glyphs; }
    // Gives the chain back to its owner; the editor then holds none.
    CTextGlyph* DetachGlyphs();
    // Takes every glyph of the list (which is left empty); the chain the
    // editor held is deleted. Not laid out yet.
    void TakeGlyphs(CModelList<CTextGlyph>& glyphs);
    // Moves the editor's chain to the end of the list.
    void GiveGlyphs(CModelList<CTextGlyph>& glyphs);

    // Caret and selection. The selection runs from its start (the anchor)
    // to its end, which may lie before it; empty when they are equal.
    CTextPos GetCaret() const { return m_caret; }
    CTextPos GetSelectionStart() const { return m_selStart; }
    CTextPos GetSelectionEnd() const { return m_selEnd; }
    void SetCaret(CTextPos caret) { m_caret = caret; }
    void SetSelection(CTextPos start, CTextPos end);
    // Start, end and caret at one place.
    void CollapseSelection(CTextPos at);
    bool HasSelection() const { return !(m_selStart == m_selEnd); }
    CTextGlyph* GlyphBeforeCaret() const;
    CTextGlyph* GlyphAfterCaret() const;
    bool IsGlyphSelected(const CTextGlyph* glyph) const;
    // The caret to the gap after the glyph ((0, 0) when it is not laid out);
    // after a paragraph break that is the start of the next line.
    void SetCaretAfterGlyph(const CTextGlyph* glyph);

    // Text-local points to client pixels in place, and back (truncated).
    void LocalToScreen(double* x, double* y, int count) const;
    void ScreenToLocal(int screenX, int screenY, int* localX, int* localY) const;
    // The box's four corners in client pixels, clockwise from top-left.
    QPolygon ScreenBox() const;
    // 2 on the resize handle, 1 inside the box, 0 outside.
    int HitTestBox(int screenX, int screenY, int* localX, int* localY) const;
    // As HitTestBox; inside, the caret first moves to the nearest gap. The
    // selection is left as it is.
    int HitTest(int screenX, int screenY, int* localX, int* localY);

    // Drawing on the surface: box, glyphs and selection highlight; the caret
    // line is drawn and removed by DrawCaret, the highlight by
    // DrawSelectionHighlight, both by exclusive-or.
    void Draw();
    void DrawCaret(bool erase);
    void DrawSelectionHighlight(bool erase);
    bool IsCaretShown() const { return m_caretShown; }
    bool IsHighlightShown() const { return m_highlightShown; }
    // The caret's place in text-local units from the caret position.
    void UpdateCaretPos();
    void UpdateCaretScreenPos();
    void ScrollCaretIntoView();
    int GetCaretX() const { return m_caretX; }
    int GetCaretTop() const { return m_caretTop; }
    int GetCaretBottom() const { return m_caretBottom; }

    // Editing. OnChar takes one typed Unicode character: true when the text
    // changed. InsertText is the common road of typing, Enter and pasting:
    // one glyph per character with the panel's attributes, line ends (CR,
    // LF or both) as paragraph breaks; false when it changed nothing (every
    // character refused).
    BOOL OnChar(char32_t character);
    bool InsertText(const QString& text);
    // Links the chain (owned from now on; null for none) in place of the
    // selection, or at the caret.
    void ReplaceSelection(CTextGlyph* chain);
    void DeleteSelection();
    void DeleteBackward();
    void DeleteForward();
    // Caret keys (with Shift extending the selection), Delete, and Ctrl+C,
    // Ctrl+V, Ctrl+X; true for a key handled.
    BOOL OnKeyDown(int key, Qt::KeyboardModifiers modifiers, CTextClipboard& clipboard, CTextLocalClip& local);
    // False when nothing was copied (no selection, or the clipboard did not
    // take the text).
    bool Copy(CTextClipboard& clipboard, CTextLocalClip& local);
    // Copies, then deletes the selection; a failed copy deletes nothing.
    bool Cut(CTextClipboard& clipboard, CTextLocalClip& local);
    bool Paste(CTextClipboard& clipboard, CTextLocalClip& local);
    // The attributes at the caret, or of the selection with mixed values,
    // to the text panel.
    void UpdatePanelFromCaret();
    // The attributes of the glyphs [first, last], mixed where they differ.
    static CTextAttributes CollectAttributes(const CTextGlyph* first, const CTextGlyph* last);
    // The link of the glyphs [first, last]: the URL when all share it, else
    // empty; the target, or kMixedTextValue when they differ.
    static void CollectLink(const CTextGlyph* first, const CTextGlyph* last, CString* url, int* target);

    // Attribute setters: each stores the value as the editor's default and
    // in the edited text, then applies it to the glyphs in its scope (the
    // whole text of a dynamic text, else the selection, or for paragraph
    // attributes the paragraphs of the caret or the selection) and lays out
    // and draws again when a glyph changed.
    void SetTextType(int type);
    void SetFontName(const CString& name);
    void SetFontSize(int size);
    void SetWeight(int weight);
    void SetItalic(uint8_t italic);
    void SetColor(COLORREF color);
    void SetCharSpacing(int spacing);
    void SetCharPosition(int position);
    void SetAlignment(uint8_t alignment);
    void SetLeftMargin(int margin);
    void SetRightMargin(int margin);
    void SetIndent(int indent);
    void SetLineSpacing(int spacing);
    // Options: no glyph changes, nothing is drawn.
    void SetStyle(uint8_t style);
    void SetShowBorder(uint8_t show);
    void SetSelectable(uint8_t selectable) { m_selectable = selectable; }
    void SetEditable(uint8_t editable) { m_editable = editable; }
    void SetInstanceName(const CString& name) { m_instanceName = name; }
    void SetLink(const CString& url, int target);

    int m_textType = 0;
    CString m_variableName;
    int m_boxLeft = 0;
    int m_boxTop = 0;
    int m_boxRight = 0;
    int m_boxBottom = 0;
    // The box is as wide as the text: each layout sets its right edge so
    // that every paragraph takes one line (a text placed by a click, not
    // drawn as a box). A text without glyphs keeps the box it has.
    bool m_autoWidth = false;
    // (0, 0, box width, box height) after each layout.
    int m_localRight = 0;
    int m_localBottom = 0;
    int m_clipLeft = 0;
    int m_clipTop = 0;
    int m_clipRight = 0;
    int m_clipBottom = 0;
    // Box and selection brush, caret pen.
    COLORREF m_highlightColor = 0xFFFFFF;
    // Placement: scales, then the 2 x 2 matrix when transformed, then the
    // translation; the viewport maps the timeline to the client.
    uint8_t m_transformed = 0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_m0 = 1.0, m_m1 = 0.0, m_m2 = 0.0, m_m3 = 1.0;
    double m_translateX = 0.0;
    double m_translateY = 0.0;
    double m_scrollX = 0.0, m_scrollY = 0.0;
    double m_originX = 0.0, m_originY = 0.0;
    double m_zoom = 1.0;
    int m_margin = 22;
    // The text and element edited in place; null otherwise.
    CTextField* m_editedText = nullptr;
    CElementInst* m_editedElement = nullptr;
    // Character spacing set while the text has no glyphs.
    int m_pendingCharSpacing = 0;
    CString m_fontName;
    int m_weight = 0;
    int m_italic = 0;
    COLORREF m_color = 0;
    int m_fontSize = 0;
    int m_alignment = 0;
    int m_indent = 0;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_lineSpacing = 0;
    CString m_url;
    int m_linkTarget = 0;
    uint8_t m_style = 1;
    uint8_t m_selectable = 0;
    uint8_t m_editable = 0;
    uint8_t m_showBorder = 0;
    CString m_instanceName;

private:
    void PlaceLinesVertically();
    // The box's right edge for m_autoWidth: the widest paragraph on one line
    // between its margins and indent.
    void FitBoxToText();
    // The first line of each paragraph and where each line's first glyph
    // lies in the chain, rebuilt by each layout.
    struct LineStart
    {
        const CTextLine* line;
        int paragraph;
        int offset;
    };
    const LineStart* FindLineStart(int lineIndex) const;
    // A position as a glyph offset in the chain (gaps counted from 0 before
    // the first glyph), and back: the gap after the glyph before it.
    int ToOffset(CTextPos pos) const;
    CTextPos FromOffset(int offset) const;
    int GlyphCount() const;
    CTextGlyph* GlyphAt(int offset) const;
    // Unlinks and deletes the glyphs [from, to).
    void DeleteRange(int from, int to);
    // Links the chain in after offset glyphs; the count linked.
    int LinkAt(int offset, CTextGlyph* chain);
    // The attributes new glyphs take: the panel's, or the editor's own.
    CTextAttributes NewGlyphAttributes() const;
    CTextGlyph* MakeGlyph(char32_t character, const CTextAttributes& attributes);
    // The top of the line (text-local) and its pitch to the next line.
    int LineTop(int lineIndex) const;
    int AlignedCaretX(int alignment) const;
    // The glyph's outline placed and mapped to the client.
    QPainterPath GlyphScreenPath(const CTextGlyph& glyph) const;
    // The line's glyphs, from the line's picture of the last drawing when
    // neither they nor the placement changed since.
    void DrawLine(QPainter& dc, size_t index, const CTextLine& line);
    // The glyph offsets [from, to) of the selection, ordered.
    std::pair<int, int> SelectionRange() const;
    // The character-attribute scope: every glyph when wholeText, else the
    // selected ones; true when fn changed any.
    template <class Fn>
    bool ForCharacterScope(bool wholeText, Fn fn);
    // The paragraphs a paragraph attribute applies to, as offset ranges of
    // their glyphs [from, to).
    std::vector<std::pair<int, int>> ParagraphScope(bool wholeText) const;
    // The value into the field of every glyph in the character scope; the
    // outline reloaded where it changed and reload is set. True when a
    // glyph changed.
    template <class T>
    bool SetGlyphField(bool wholeText, T CTextGlyph::*field, T value, bool reload);
    void SetMargin(bool left, int margin);
    // Fit, layout and draw after a setter that changed glyphs.
    void Refresh(bool fit);
    bool FirstGlyphIsKind(int kind) const { return m_glyphs && m_glyphs->m_textKind == kind; }
    // The caret keys; false when the line a move needs does not exist.
    bool MoveCaret(int key, bool shift);
    void EraseHighlight();

    CTextGlyph* m_glyphs = nullptr;
    std::vector<CTextParagraph> m_paragraphs;
    std::vector<LineStart> m_lineStarts;
    int m_lineCount = 0;
    CGlyphFontLoader m_fontLoader;
    CTextPos m_selStart;
    CTextPos m_selEnd;
    CTextPos m_caret;
    QImage* m_surface = nullptr;
    CTextEditorHost* m_host = nullptr;
    int m_caretX = 0;
    int m_caretTop = 0;
    int m_caretBottom = 0;
    QPoint m_caretScreen[2];
    bool m_caretShown = false;
    // The highlight as last drawn, so that an erase draws exactly it again.
    QPolygon m_highlightPolygon;
    std::vector<QRect> m_highlightRects;
    bool m_highlightShown = false;
    struct LineImage
    {
        bool valid = false;
        uint64_t key = 0;
        QPoint at;
        QImage image;
    };
    std::vector<LineImage> m_lineImages;
    // After a caret key with Shift: the next one extends the selection
    // without a new anchor.
    bool m_lastKeyShifted = false;
};

// The text panel's apply: each attribute the user changed from what the
// panel showed (wanted differs from shown and is no mixed value) goes to
// its setter; the others are left as the glyphs have them.
void ApplyChangedTextAttributes(CTextEditor& editor, const CTextAttributes& shown, const CTextAttributes& wanted);

// Lays the text's glyphs out in its box without a window: the glyphs get
// their outlines and places (from the movie's embedded fonts first, when
// given); the text's own box is left as it is.
void LayoutTextField(CTextField& text, const CEmbeddedFonts* fonts = nullptr);
// The advance a glyph takes in a line: half for superscript and subscript
// glyphs, none for a paragraph break.
int GlyphLayoutAdvance(const CTextGlyph& glyph);
