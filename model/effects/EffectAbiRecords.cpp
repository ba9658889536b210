/*
 * Translates the movie, an element and its effect settings into the plain records an effect
 * plug-in reads, and turns a settings record back into model settings. MakeEffectElement builds on
 * EffectSettingsToAbi, so one gradient record owned by the caller serves the whole element. Going
 * out, the result points at that record; coming in, the stops are copied and no pointer into the
 * record is kept.
 */
#include "model/effects/EffectAbiRecords.h"

#include "model/effects/EffectSettings.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"

#include <algorithm>

KvEffectMovie MakeEffectMovie(const CMovieModel& movie)
{
    return KvEffectMovie{movie.m_stageWidth, movie.m_stageHeight, movie.m_frameRate};
}

// Without a gradient the result's pointer stays null and the caller's record is not written at
// all, so a reader must go by the pointer and not by the record.
KvEffectSettings EffectSettingsToAbi(const CEffectSettings& s, KvGradient* gradient)
{
    KvEffectSettings r{};
    r.kind = s.m_kind, r.value = s.m_value, r.p1 = s.m_p1, r.p2 = s.m_p2, r.p3 = s.m_p3, r.p4 = s.m_p4;
    r.p5 = s.m_p5, r.p6 = s.m_p6, r.p7 = s.m_p7, r.p8 = s.m_p8, r.p9 = s.m_p9, r.p10 = s.m_p10, r.p11 = s.m_p11;
    r.p12 = s.m_p12, r.p13 = s.m_p13, r.p14 = s.m_p14, r.p15 = s.m_p15, r.p16 = s.m_p16, r.p17 = s.m_p17;
    r.p18 = s.m_p18, r.p19 = s.m_p19, r.p20 = s.m_p20, r.p21 = s.m_p21, r.p22 = s.m_p22, r.p23 = s.m_p23;
    if (s.m_gradient) {
        *gradient = KvGradient{};
        gradient->mode1 = s.m_gradient->m_mode1;
        gradient->mode2 = s.m_gradient->m_mode2;
        gradient->stopCount = uint8_t(s.m_gradient->GetStopCount());
        for (int i = 0; i < s.m_gradient->GetStopCount(); ++i)
            gradient->stops[i] = {s.m_gradient->GetStop(i).ratio, s.m_gradient->GetStop(i).color};
        r.gradient = gradient;
    }
    return r;
}

void EffectSettingsFromAbi(const KvEffectSettings& r, CEffectSettings* s)
{
    s->m_kind = r.kind, s->m_value = r.value, s->m_p1 = r.p1, s->m_p2 = r.p2, s->m_p3 = r.p3, s->m_p4 = r.p4;
    s->m_p5 = r.p5, s->m_p6 = r.p6, s->m_p7 = r.p7, s->m_p8 = r.p8, s->m_p9 = r.p9, s->m_p10 = r.p10;
    s->m_p11 = r.p11, s->m_p12 = r.p12, s->m_p13 = r.p13, s->m_p14 = r.p14, s->m_p15 = r.p15, s->m_p16 = r.p16;
    s->m_p17 = r.p17, s->m_p18 = r.p18, s->m_p19 = r.p19, s->m_p20 = r.p20, s->m_p21 = r.p21, s->m_p22 = r.p22;
    s->m_p23 = r.p23;
    // A null pointer means no gradient, so one the settings still hold from before has to go too.
    if (!r.gradient) {
        s->m_gradient.reset();
        return;
    }
    auto gradient = std::make_unique<CGradientDef>();
    gradient->m_mode1 = r.gradient->mode1;
    gradient->m_mode2 = r.gradient->mode2;
    // A count beyond the record's room is the plug-in's mistake, not a
    // reason to read past it.
    const int count = std::min<int>(r.gradient->stopCount, CGradientDef::MaxStops);
    CGradientStop stops[CGradientDef::MaxStops];
    for (int i = 0; i < count; ++i)
        stops[i] = CGradientStop(r.gradient->stops[i].ratio, r.gradient->stops[i].color);
    gradient->SetStops(count, stops);
    s->m_gradient = std::move(gradient);
}

KvEffectElement MakeEffectElement(const CElementInst& element, KvGradient* gradient)
{
    KvEffectElement abi{};
    abi.elementId = element.m_elementId;
    // Only the first reference is passed on; an element without one leaves refKind and refId at 0
    // from the zeroed record.
    if (const CElementRef* first = element.GetFirstRef()) {
        abi.refKind = first->m_kind;
        abi.refId = first->m_id;
    }
    abi.boundsLeft = element.m_boundsTopLeft.x;
    abi.boundsTop = element.m_boundsTopLeft.y;
    abi.boundsRight = element.m_boundsBottomRight.x;
    abi.boundsBottom = element.m_boundsBottomRight.y;
    // The settings carry the gradient's address along, so the caller's record must also live as
    // long as the returned element.
    abi.settings = EffectSettingsToAbi(element.m_effect, gradient);
    return abi;
}
