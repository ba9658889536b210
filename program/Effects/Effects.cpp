// The effects plug-in that ships with the program. Two effects:
//   kind 1, fade in: the element appears over P5 frames (1 to 120), its
//     alpha rising from 1/P5 to full;
//   kind 2, highlight: a box P1 pixels (0 to 100) around the element's
//     bounds, filled translucent and outlined in colour P8 (red when 0),
//     drawn behind the element.
// Any other kind is refused.

#include "model/effects/EffectPluginAbi.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

enum EffectKind { FadeIn = 1, Highlight = 2 };

constexpr int32_t kDefaultHighlightColor = 0x640000FF;
// Alpha percent 30 over the outline's colour.
constexpr int32_t kHighlightFillAlpha = 30 << 24;

// Everything the output points to, freed by Uninitialize.
struct EffectData
{
    std::vector<KvEffectPlacement> placements;
    std::vector<KvEffectFrame> frames;
    KvEffectTimeline timeline{};
    std::vector<KvEffectEdge> edges;
    std::vector<KvEffectShape> shapes;
    std::vector<KvEffectLineStyle> lineStyles;
    std::vector<KvEffectFillStyle> fillStyles;
};

KvEffectPlacement Place(int32_t kind, int32_t id)
{
    KvEffectPlacement p{};
    p.refKind = kind;
    p.refId = id;
    p.scaleX = p.scaleY = p.a = p.d = 1.0;
    for (int32_t& m : p.multipliers)
        m = 100;
    return p;
}

void MakeFadeIn(const KvEffectElement& element, EffectData& data)
{
    const int frames = std::clamp(element.settings.p5, 1, 120);
    data.placements.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        KvEffectPlacement p = Place(element.refKind, element.refId);
        p.colorOn = 1;
        p.multipliers[3] = 100 * (i + 1) / frames;
        data.placements.push_back(p);
    }
    for (int i = 0; i < frames; ++i)
        data.frames.push_back({1, &data.placements[i]});
}

void MakeHighlight(const KvEffectElement& element, EffectData& data, KvEffectOutput& output)
{
    const double pad = std::clamp(element.settings.p1, 0, 100);
    const double l = element.boundsLeft - pad, t = element.boundsTop - pad;
    const double r = element.boundsRight + pad, b = element.boundsBottom + pad;
    const int32_t color = element.settings.p8 != 0 ? element.settings.p8 : kDefaultHighlightColor;
    data.lineStyles.push_back({1, 2.0f, color});
    data.fillStyles.push_back({1, 1, (color & 0x00FFFFFF) | kHighlightFillAlpha});
    data.edges = {{KvEdgeLine, r, t, 0, 0}, {KvEdgeLine, r, b, 0, 0}, {KvEdgeLine, l, b, 0, 0}, {KvEdgeLine, l, t, 0, 0}};
    const int32_t shapeId = ++output.nextShapeId;
    data.shapes.push_back({shapeId, 1, 1, l, t, int32_t(data.edges.size()), data.edges.data()});
    data.placements = {Place(1, shapeId), Place(element.refKind, element.refId)};
    data.frames.push_back({int32_t(data.placements.size()), data.placements.data()});
}

} // namespace

extern "C" __attribute__((visibility("default"))) int CreateEffect(const KvEffectMovie* movie,
                                                                   const KvEffectElement* element,
                                                                   KvEffectOutput* output)
{
    if (!movie || !element || !output)
        return 0;
    auto data = std::make_unique<EffectData>();
    switch (element->settings.kind) {
    case FadeIn:
        MakeFadeIn(*element, *data);
        break;
    case Highlight:
        MakeHighlight(*element, *data, *output);
        break;
    default:
        return 0;
    }
    data->timeline = {++output->nextTimelineId, int32_t(data->frames.size()), data->frames.data()};
    output->effectTimeline = &data->timeline;
    output->shapeCount = int32_t(data->shapes.size());
    output->shapes = data->shapes.data();
    output->lineStyleCount = int32_t(data->lineStyles.size());
    output->lineStyles = data->lineStyles.data();
    output->fillStyleCount = int32_t(data->fillStyles.size());
    output->fillStyles = data->fillStyles.data();
    output->pluginData = data.release();
    return 1;
}

extern "C" __attribute__((visibility("default"))) void Uninitialize(KvEffectOutput* output)
{
    if (!output)
        return;
    delete static_cast<EffectData*>(output->pluginData);
    *output = KvEffectOutput{};
}
