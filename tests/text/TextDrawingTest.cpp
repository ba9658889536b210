#include "TextEditorFixture.h"

#include <QImage>

#include <gtest/gtest.h>

#include "support/RequireInstalled.h"

namespace {

constexpr QRgb kGrey = 0xFF808080;

int CountPixels(const QImage& image, const QRect& rect, QRgb color)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += (image.pixel(x, y) | 0xFF000000) == color;
    return count;
}

TEST(TextDrawing, TheBoxGlyphsCaretAndHighlightDrawOnTheSurface)
{
    KESTRAVA_REQUIRE_INSTALLED(MonoFontInstalled(), "Liberation Mono is not installed");
    QImage surface(300, 200, QImage::Format_RGB32);
    surface.fill(kGrey);
    auto editor = MakeMonoEditor(6, QStringLiteral("Hello"));
    editor->SetSurface(&surface);
    editor->m_clipRight = 300;
    editor->m_clipBottom = 200;
    editor->Draw();
    // The box lies behind the 22-pixel margin, white with black glyphs.
    const QRect inside(23, 23, editor->m_boxRight - 2, editor->m_boxBottom - 2);
    EXPECT_GT(CountPixels(surface, inside, 0xFFFFFFFF), inside.width() * inside.height() / 2);
    int dark = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            dark += qGray(surface.pixel(x, y)) < 64;
    EXPECT_GT(dark, 50);
    EXPECT_EQ(CountPixels(surface, QRect(0, 0, 20, 200), kGrey), 20 * 200);

    // The caret and the highlight are removed by drawing them again.
    const QImage drawn = surface.copy();
    editor->DrawCaret(false);
    EXPECT_TRUE(editor->IsCaretShown());
    EXPECT_NE(surface, drawn);
    editor->DrawCaret(true);
    EXPECT_FALSE(editor->IsCaretShown());
    EXPECT_EQ(surface, drawn);
    editor->DrawCaret(true);
    EXPECT_EQ(surface, drawn);

    editor->SetSelection({0, 1}, {0, 3});
    editor->DrawSelectionHighlight(false);
    const QImage highlighted = surface.copy();
    EXPECT_NE(surface, drawn);
    // A wider selection replaces the highlight on show.
    editor->SetSelection({0, 1}, {0, 4});
    editor->DrawSelectionHighlight(false);
    EXPECT_NE(surface, highlighted);
    EXPECT_NE(surface, drawn);
    editor->DrawSelectionHighlight(true);
    EXPECT_EQ(surface, drawn);

    // A second drawing of the same text gives the same picture; a glyph
    // that changed is drawn anew.
    editor->DrawSelectionHighlight(true);
    surface.fill(kGrey);
    editor->CollapseSelection({0, 0});
    editor->Draw();
    EXPECT_EQ(surface, drawn);
    editor->SetSelection({0, 0}, {0, 1});
    editor->SetColor(0x0000FF);
    editor->DrawSelectionHighlight(true);
    int red = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            red += qRed(surface.pixel(x, y)) > 200 && qGreen(surface.pixel(x, y)) < 60;
    EXPECT_GT(red, 20);

    // Nothing is drawn outside the clip rectangle.
    surface.fill(kGrey);
    editor->m_clipRight = 30;
    editor->Draw();
    EXPECT_EQ(CountPixels(surface, QRect(30, 0, 270, 200), kGrey), 270 * 200);
}

} // namespace
