// Laying out a long text: every glyph's outline is loaded through the
// run's font loader, then the text is broken into lines and placed. 10,000
// glyphs in runs of 40 over ten faces, with FreeType's face cache warm.

#include "model/text/TextEditor.h"
#include "model/text/TextField.h"

#include "mordalen/fonts/SystemFontList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

struct TextFace
{
    const char* family;
    int weight;
    uint8_t italic;
};

// Ten faces: DejaVu Sans and Serif in four styles, Sans Mono in two.
constexpr TextFace kFaces[] = {
    {"DejaVu Sans", 400, 0},      {"DejaVu Sans", 700, 0},      {"DejaVu Sans", 400, 1},
    {"DejaVu Sans", 700, 1},      {"DejaVu Serif", 400, 0},     {"DejaVu Serif", 700, 0},
    {"DejaVu Serif", 400, 1},     {"DejaVu Serif", 700, 1},     {"DejaVu Sans Mono", 400, 0},
    {"DejaVu Sans Mono", 700, 0},
};
constexpr int kLaidOutGlyphs = 10000;
constexpr int kRunLength = 40;

std::unique_ptr<CTextField> MakeLongText()
{
    const std::string words = "The quick brown fox jumps over the lazy dog, 0123456789 times! ";
    auto text = std::make_unique<CTextField>();
    text->m_right = 600;
    text->m_bottom = 20;
    for (int i = 0; i < kLaidOutGlyphs; ++i) {
        const TextFace& face = kFaces[(i / kRunLength) % std::size(kFaces)];
        auto* g = text->GetGlyphs().Append(new CTextGlyph(face.family, 14));
        g->m_weight = face.weight;
        g->m_italic = face.italic;
        if (i % 500 == 499) {
            g->m_glyphKind = CTextGlyph::ParagraphBreak;
            g->m_character[0] = CTextGlyph::ParagraphBreakChar;
        } else {
            g->m_character[0] = words[size_t(i) % words.size()];
        }
    }
    return text;
}

void BM_LayOutAndOutlineTenThousandGlyphs(benchmark::State& state)
{
    for (const TextFace& face : kFaces)
        if (!CSystemFontList::GetInstance()->FindFont(face.family)) {
            state.SkipWithError("the DejaVu fonts are not installed");
            return;
        }
    auto text = MakeLongText();
    CTextEditor editor(*text);
    editor.LoadOutlines(); // warms the face cache
    for (auto _ : state) {
        editor.LoadOutlines();
        editor.Layout();
        benchmark::DoNotOptimize(text->GetGlyphs().GetTail()->m_y);
    }
    editor.DetachGlyphs();
    state.SetItemsProcessed(state.iterations() * kLaidOutGlyphs);
}
BENCHMARK(BM_LayOutAndOutlineTenThousandGlyphs)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
