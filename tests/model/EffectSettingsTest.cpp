/*
 * Checks the value behaviour of effect settings: when they are empty or equal, and how they are
 * copied, reset, stored and loaded. The gradient gets the most care, since it is optional and held
 * by pointer: it has to be compared by content, and dropped when the source has none.
 */
#include "ArchiveBytes.h"

#include "model/effects/EffectSettings.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The first stop is fixed, so two of these gradients differ in the end colour alone.
std::unique_ptr<CGradientDef> TwoStopGradient(int endColor)
{
    auto gradient = std::make_unique<CGradientDef>();
    const CGradientStop stops[] = {{0, 0x64000000}, {255, endColor}};
    gradient->SetStops(2, stops);
    return gradient;
}

} // namespace

TEST(EffectSettings, NewSettingsAreEmptyAndEqual)
{
    CEffectSettings a, b;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_TRUE(CEffectSettings(3, 0).IsEmpty());
    EXPECT_TRUE(CEffectSettings(0, 3).IsEmpty());
    EXPECT_FALSE(CEffectSettings(3, 1).IsEmpty());
}

TEST(EffectSettings, EveryParameterAndTheGradientCount)
{
    // Each entry changes one field to something other than its default; for m_p2 that is 0, as its
    // default is not 0.
    const std::function<void(CEffectSettings&)> changes[] = {
        [](CEffectSettings& s) { s.m_kind = 1; },   [](CEffectSettings& s) { s.m_p2 = 0; },
        [](CEffectSettings& s) { s.m_p7 = 0.5f; },  [](CEffectSettings& s) { s.m_p11 = 1; },
        [](CEffectSettings& s) { s.m_p12 = 1; },    [](CEffectSettings& s) { s.m_p23 = 1; },
        [](CEffectSettings& s) { s.m_gradient = TwoStopGradient(0x64FFFFFF); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        CEffectSettings changed;
        changes[i](changed);
        EXPECT_FALSE(changed.IsEqual(CEffectSettings())) << i;
        // Compared both ways round, as only one side has a gradient in the last case.
        EXPECT_FALSE(CEffectSettings().IsEqual(changed)) << i;
    }
    CEffectSettings red, blue;
    red.m_gradient = TwoStopGradient(0x640000FF);
    blue.m_gradient = TwoStopGradient(0x64FF0000);
    // Both sides have a gradient here, so comparing only whether one is present would wrongly find
    // them equal.
    EXPECT_FALSE(red.IsEqual(blue));
}

TEST(EffectSettings, CopyResetAndRoundTripKeepTheGradient)
{
    CEffectSettings source(4, 2);
    source.m_p3 = 17, source.m_p6 = 1, source.m_p7 = -1.25f, source.m_p19 = 9;
    source.m_gradient = TwoStopGradient(0x64FF0000);

    // Copying into a setting that has a gradient reuses it; from one without
    // a gradient removes it.
    CEffectSettings target;
    target.m_gradient = TwoStopGradient(0x12345678);
    target.CopyFrom(source);
    EXPECT_TRUE(target.IsEqual(source));
    target.CopyFrom(CEffectSettings(4, 2));
    EXPECT_EQ(target.m_gradient, nullptr);

    const Bytes withGradient = StoreBytes(source);
    EXPECT_EQ(withGradient.size(), CEffectSettings::RecordBytes + CGradientDef::RecordBytes);
    CEffectSettings read;
    // Starts with another end colour, so the load has to replace the old stops to come out equal.
    read.m_gradient = TwoStopGradient(0x64FFFFFF);
    LoadBytes(read, withGradient);
    EXPECT_TRUE(read.IsEqual(source));

    source.Reset();
    EXPECT_TRUE(source.IsEqual(CEffectSettings()));
    const Bytes plain = StoreBytes(source);
    // The literal pins the stored size: a changed layout fails here even if RecordBytes changes
    // along with it.
    EXPECT_EQ(plain.size(), 89u);
    // The gradient of the load before is still in read, so this shows that a record without one
    // clears it.
    LoadBytes(read, plain);
    EXPECT_EQ(read.m_gradient, nullptr);
    EXPECT_TRUE(read.IsEqual(CEffectSettings()));
}
