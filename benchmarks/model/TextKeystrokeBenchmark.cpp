// One keystroke in a text being edited on the stage: a character typed in
// the middle of a 1,000-glyph text of twenty paragraphs and the text laid
// out again; then Backspace and layout, so that the text keeps its length
// (each iteration is two keystrokes). The second benchmark also draws the
// whole text (box, glyphs, highlight) on an 800 x 600 client image after
// each keystroke.

#include "model/text/TextEditor.h"

#include "mordalen/fonts/SystemFontList.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kFont = "Liberation Sans";
constexpr int kKeystrokeGlyphs = 1000;
constexpr int kParagraphLength = 50;

struct EditedText
{
    EditedText() : surface(800, 600, QImage::Format_RGB32)
    {
        editor.m_boxRight = 500;
        editor.m_fontName = kFont;
        editor.m_fontSize = 14;
        editor.m_weight = 400;
        editor.m_alignment = 1;
        const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog again ");
        QString text;
        for (int i = 0; i < kKeystrokeGlyphs; ++i)
            text += i % kParagraphLength == kParagraphLength - 1 ? QChar(u'\r') : words[i % words.size()];
        editor.InsertText(text);
        surface.fill(Qt::gray);
        editor.SetSurface(&surface);
        editor.m_clipRight = 800;
        editor.m_clipBottom = 600;
        editor.CollapseSelection({10, 5});
    }

    CTextEditor editor;
    QImage surface;
};

bool FontInstalled(benchmark::State& state)
{
    if (CSystemFontList::GetInstance()->FindFont(kFont))
        return true;
    state.SkipWithError("Liberation Sans is not installed");
    return false;
}

void BM_KeystrokeInAThousandGlyphText(benchmark::State& state)
{
    if (!FontInstalled(state))
        return;
    EditedText text;
    for (auto _ : state) {
        text.editor.OnChar('x');
        text.editor.OnChar(8);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeystrokeInAThousandGlyphText)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeAndRepaintInAThousandGlyphText(benchmark::State& state)
{
    if (!FontInstalled(state))
        return;
    EditedText text;
    for (auto _ : state) {
        text.editor.OnChar('x');
        text.editor.Draw();
        text.editor.OnChar(8);
        text.editor.Draw();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeystrokeAndRepaintInAThousandGlyphText)->Unit(benchmark::kMillisecond);

} // namespace
