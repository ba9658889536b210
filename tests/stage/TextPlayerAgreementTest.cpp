// Texts on the stage against an independent player: a table of static and
// dynamic texts in a serif, a sans and a mono font, at several sizes,
// alignments and box widths, drawn by the stage at 100 % and exported and
// played, with the differences of each text's lines printed. A static text
// must break at the same places in both pictures, and its lines sit and span
// alike within what the two rasterisers' anti-aliased edges allow. Dynamic
// texts are laid out by the player with its own rules and are measured only.

#include "StagePlayerFixture.h"

#include "model/document/Workspace.h"
#include "model/text/TextEditor.h"
#include "model/text/TextField.h"
#include "model/text/TextGlyph.h"
#include "mordalen/fonts/SystemFontList.h"
#include "platform/MessageBox.h"
#include "swf/ui/ExportMovie.h"

#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kStageWidth = 1000;
constexpr int kCellGap = 40;
// Without descenders, so that the ink of one line never touches the next.
constexpr const char* kWrappedText = "The brown fox can leave the old mate alone at last";
constexpr const char* kOneLineText = "Wide hawk lands";
// The glyphs are written where the stage places them, to the twip; the
// player's ink still lies up to a pixel right of and below the stage's (the
// two rasterisers sample pixels half a pixel apart), so a thin stroke on a
// pixel boundary can show its edge this far away.
constexpr int kInkEdgeTolerance = 2;

struct TextCase
{
    CString font;
    int kind;        // CTextField::Static or Dynamic
    int size;
    int alignment;   // 1 left, 2 centre, 4 right
    bool wraps;      // a narrow box that wraps, or one line in a wide box
    QRect cell;      // where the text sits on the stage
    int position = CTextGlyph::Normal;   // of the last word
};

// One line of ink: the rows it spans and its leftmost and rightmost ink.
struct InkLine
{
    int top, bottom, left, right;
};

// A quarter covered or more: thin strokes of small sizes count too.
bool IsInk(QRgb pixel)
{
    return qGray(pixel) < 192;
}

// The lines of dark pixels inside the box, top to bottom.
std::vector<InkLine> FindInkLines(const QImage& image, const QRect& box)
{
    std::vector<InkLine> lines;
    bool inLine = false;
    for (int y = box.top(); y <= box.bottom() + 1; ++y) {
        int left = INT_MAX, right = INT_MIN;
        if (y <= box.bottom())
            for (int x = box.left(); x <= box.right(); ++x)
                if (IsInk(image.pixel(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        const bool ink = left <= right;
        if (ink && !inLine)
            lines.push_back({y, y, left, right});
        if (ink) {
            InkLine& line = lines.back();
            line.bottom = y;
            line.left = std::min(line.left, left);
            line.right = std::max(line.right, right);
        }
        inLine = ink;
    }
    return lines;
}

const char* AlignmentName(int alignment)
{
    return alignment == 2 ? "centre" : alignment == 4 ? "right" : "left";
}

const char* PositionName(int position)
{
    return position == CTextGlyph::Subscript ? " sub" : position == CTextGlyph::Superscript ? " super" : "";
}

// The first installed family of the candidates, or empty.
CString InstalledFont(std::initializer_list<const char*> candidates)
{
    for (const char* name : candidates)
        if (CSystemFontList::GetInstance()->FindFont(name))
            return name;
    return CString();
}

class TextPlayerAgreement : public StagePlayerFixture
{
protected:
    // A new empty movie in place of the current one.
    void StartOver()
    {
        TearDown();
        SetUp();
    }

    // A black text of the case laid out by the stage's own layout, its box
    // grown to hold it; returns its laid-out size.
    QSize AddText(const TextCase& c, const QPoint& at)
    {
        const char* characters = c.wraps ? kWrappedText : kOneLineText;
        const int width = c.wraps ? c.size * 9 : c.size * 10;
        auto ownedText = std::make_unique<CTextField>();
        CTextField* text = ownedText.get();
        text->m_kind = c.kind;
        text->m_left = 0, text->m_top = 0, text->m_right = width, text->m_bottom = c.size;
        text->m_fontName = c.font;
        text->m_fontSize = c.size;
        text->m_alignment = c.alignment;
        text->m_color = 0;
        text->m_lineType = c.wraps ? CTextField::Multiline : CTextField::SingleLine;
        text->m_showBorder = 0;
        text->m_selectable = 0;
        text->m_editable = 0;
        // The player draws a dynamic text in its own font unless the file
        // embeds the glyphs.
        if (c.kind != CTextField::Static)
            text->m_additionalChars = characters;
        const char* lastWord = std::strrchr(characters, ' ') + 1;
        for (const char* ch = characters; *ch; ++ch) {
            auto* glyph = new CTextGlyph(c.font, c.size);
            glyph->m_character[0] = *ch;
            glyph->m_alignment = uint8_t(c.alignment);
            glyph->m_textKind = uint8_t(c.kind);
            if (ch >= lastWord)
                glyph->m_charPosition = c.position;
            glyph->LoadOutline();
            text->GetGlyphs().Append(glyph);
        }
        LayoutTextField(*text);
        // Room below the text, so that a line placed lower is not clipped.
        text->m_bottom += c.size;
        m_movie->AddText(std::move(ownedText));
        Place(FirstFrame(*m_scene), CElementRef::Text, text->m_id, at.x(), at.y());
        return {text->m_right, text->m_bottom};
    }

    // Lays the cases out in rows on the stage.
    void PlaceCases(std::vector<TextCase>& cases)
    {
        QPoint at(kCellGap, kCellGap);
        int rowHeight = 0;
        for (TextCase& c : cases) {
            const int width = c.wraps ? c.size * 9 : c.size * 10;
            if (at.x() + width + kCellGap > kStageWidth) {
                at = QPoint(kCellGap, at.y() + rowHeight + kCellGap);
                rowHeight = 0;
            }
            const QSize size = AddText(c, at);
            c.cell = QRect(at, size);
            rowHeight = std::max(rowHeight, size.height());
            at.rx() += size.width() + kCellGap;
        }
        m_movie->m_stageWidth = kStageWidth;
        m_movie->m_stageHeight = at.y() + rowHeight + kCellGap;
    }

    QImage Play()
    {
        const std::string path = MakeTestFolder() + "/texts.swf";
        CMessageBoxCapture boxes;
        EXPECT_TRUE(ExportMovie(m_movie.get(), path.c_str(), nullptr, 0, 0));
        const SwfPlayResult played = PlaySwf(QString::fromStdString(path));
        EXPECT_TRUE(played.error.isEmpty()) << played.error.toStdString();
        return played.screenshot;
    }
};

// Compares each case's lines; prints one row of the table per case and
// returns the largest difference in pixels (a different line count counts
// as far apart).
int CompareCases(const std::vector<TextCase>& cases, const QImage& stage, const QImage& player)
{
    int worst = 0;
    for (const TextCase& c : cases) {
        const QRect box = c.cell.adjusted(-kCellGap / 2, -kCellGap / 2, kCellGap / 2, kCellGap / 2);
        const std::vector<InkLine> onStage = FindInkLines(stage, box);
        const std::vector<InkLine> inPlayer = FindInkLines(player, box);
        int top = 0, bottom = 0, left = 0, right = 0;
        const size_t common = std::min(onStage.size(), inPlayer.size());
        for (size_t i = 0; i < common; ++i) {
            const auto far = [](int a, int b, int& most) {
                if (std::abs(a - b) > std::abs(most))
                    most = b - a;
            };
            far(onStage[i].top, inPlayer[i].top, top);
            far(onStage[i].bottom, inPlayer[i].bottom, bottom);
            far(onStage[i].left, inPlayer[i].left, left);
            far(onStage[i].right, inPlayer[i].right, right);
        }
        const int most = std::max({std::abs(top), std::abs(bottom), std::abs(left), std::abs(right)});
        const bool sameLines = onStage.size() == inPlayer.size() && !onStage.empty();
        worst = std::max(worst, sameLines ? most : 1000);
        std::printf("%-16s %-7s %3d %-6s %-7s%-6s | lines %zu/%zu | top %+3d bottom %+3d left %+3d right %+3d%s\n",
                    c.font.GetString(), c.kind == CTextField::Static ? "static" : "dynamic", c.size,
                    AlignmentName(c.alignment), c.wraps ? "wrapped" : "line", PositionName(c.position), onStage.size(),
                    inPlayer.size(), top,
                    bottom, left, right, sameLines && most <= kInkEdgeTolerance ? "" : "  <-- differs");
    }
    return worst;
}

} // namespace

TEST_F(TextPlayerAgreement, StaticLinesBreakSitAndSpanAlikeOnStageAndInPlayer)
{
    const CString fonts[] = {
        InstalledFont({"Liberation Serif", "DejaVu Serif"}),
        InstalledFont({"Liberation Sans", "DejaVu Sans"}),
        InstalledFont({"Liberation Mono", "DejaVu Sans Mono"}),
    };
    for (const int kind : {int(CTextField::Static), int(CTextField::Dynamic)})
        for (const CString& font : fonts) {
            if (font.IsEmpty())
                continue;
            SCOPED_TRACE(std::string(font.GetString()) + (kind == CTextField::Static ? " static" : " dynamic"));
            StartOver();
            std::vector<TextCase> cases;
            for (const int size : {10, 12, 24, 48})
                for (const int alignment : {1, 2, 4})
                    for (const bool wraps : {true, false})
                        cases.push_back({font, kind, size, alignment, wraps, {}});
            PlaceCases(cases);
            const QImage stage = DrawStage();
            const QImage player = Play();
            ASSERT_FALSE(player.isNull());
            const int worst = CompareCases(cases, stage, player);
            if (kind == CTextField::Static) {
                EXPECT_LE(worst, kInkEdgeTolerance);
            }
        }
}

// A last word in sub- or superscript, which the stage draws at half size,
// plays at the same size and height.
TEST_F(TextPlayerAgreement, SubAndSuperscriptWordsSitAlikeOnStageAndInPlayer)
{
    const CString font = InstalledFont({"Liberation Sans", "DejaVu Sans"});
    if (font.IsEmpty())
        GTEST_SKIP() << "no sans font installed";
    std::vector<TextCase> cases;
    for (const int size : {12, 24, 48})
        for (const int position : {int(CTextGlyph::Subscript), int(CTextGlyph::Superscript)})
            cases.push_back({font, CTextField::Static, size, 1, false, {}, position});
    PlaceCases(cases);
    const QImage stage = DrawStage();
    const QImage player = Play();
    ASSERT_FALSE(player.isNull());
    EXPECT_LE(CompareCases(cases, stage, player), kInkEdgeTolerance);
}
