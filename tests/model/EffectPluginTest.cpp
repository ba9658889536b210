/*
 * Loads effect plug-ins and checks what they give back for one element. The EffectPlugins tests
 * share a fixture that loads the plug-in before each test; each one then sets up an element,
 * passes it with the movie to CreateEffect and reads timelines, shapes and styles out of a
 * CEffectOutput. The EffectPluginLoading tests use their own CEffectPlugin to check refused loads,
 * a refused result and the default path. The last test needs no plug-in: it turns settings into
 * the records that cross the boundary and back.
 */
#include "TestMovie.h"

#include "model/effects/EffectAbiRecords.h"
#include "model/effects/EffectOutput.h"
#include "model/effects/EffectPlugin.h"
#include "model/movie/ElementInst.h"
#include "platform/Paths.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An element showing graphic 3 with the effect's settings.
std::unique_ptr<CElementInst> ElementWithEffect(int kind)
{
    auto element = std::make_unique<CElementInst>();
    // The refusal test looks for this id in the error text.
    element->m_elementId = 12;
    element->AddRef(CElementRef::Graphic, 3);
    // Settings with a 0 for either argument count as empty, so both are non-zero here.
    element->m_effect = CEffectSettings(kind, 1);
    return element;
}

} // namespace

class EffectPlugins : public ModelWithCurrentMovie
{
protected:
    void SetUp() override
    {
        ModelWithCurrentMovie::SetUp();
        CString error;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // plug-in that did not load.
        ASSERT_TRUE(m_plugin.Load(KESTRAVA_EFFECTS_PLUGIN, &error)) << error.GetString();
    }

    CEffectPlugin m_plugin;
};

TEST_F(EffectPlugins, FadeInShowsTheElementWithRisingAlpha)
{
    auto element = ElementWithEffect(1);
    // Gives the number of frames: with 4, frame n shows alpha 100 * n / 4, which makes 25, 50, 75
    // and 100.
    element->m_effect.m_p5 = 4;
    CEffectOutput output;
    // The counters hold the last id given out, not the next free one: from 10 the new timeline
    // gets 11 and the counter stays at 11. The fade makes no shape, so the shape counter stays at
    // 20.
    output.SetNextTimelineId(10);
    output.SetNextShapeId(20);
    CString error;
    ASSERT_TRUE(m_plugin.CreateEffect(*m_movie, *element, output, &error)) << error.GetString();

    const CTimelineModel* effect = output.GetEffectTimeline();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->m_id, 11);
    EXPECT_EQ(output.GetNextTimelineId(), 11);
    EXPECT_EQ(output.GetNextShapeId(), 20);
    const CLayerModel* layer = effect->GetLayers().GetHead();
    ASSERT_EQ(layer->GetFrameCount(), 4);
    const int alphas[] = {25, 50, 75, 100};
    for (int i = 0; i < 4; ++i) {
        // Frames count from 1, the expected alphas from 0.
        const CFrameModel* frame = layer->GetFrame(i + 1);
        EXPECT_TRUE(frame->IsKeyFrame());
        ASSERT_EQ(frame->GetElementCount(), 1);
        const CElementInst* shown = frame->GetElements().GetHead();
        EXPECT_TRUE(shown->RefersTo(CElementRef::Graphic, 3));
        EXPECT_EQ(shown->m_colorEffectOn, 1);
        EXPECT_EQ(shown->m_color.alphaMultiplier, alphas[i]) << i;
    }
}

TEST_F(EffectPlugins, HighlightAddsABoxWithItsStylesBehindTheElement)
{
    auto element = ElementWithEffect(2);
    // Moves each side of the box out by 5: the bounds (0, 0)-(20, 10) become (-5, -5)-(25, 15).
    // The top left corner is not set here and counts as (0, 0).
    element->m_effect.m_p1 = 5;
    element->m_effect.m_p8 = 0x64FF0000;
    element->m_boundsBottomRight = CPointD(20, 10);
    CEffectOutput output;
    output.SetNextShapeId(40);
    CString error;
    ASSERT_TRUE(m_plugin.CreateEffect(*m_movie, *element, output, &error)) << error.GetString();

    EXPECT_EQ(output.GetNextShapeId(), 41);
    const CShapeModel* box = output.FindShape(41);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_left, -5);
    EXPECT_EQ(box->m_top, -5);
    EXPECT_EQ(box->m_right, 25);
    EXPECT_EQ(box->m_bottom, 15);
    ASSERT_NE(output.FindLineStyle(box->m_lineStyleId), nullptr);
    EXPECT_EQ(output.FindLineStyle(box->m_lineStyleId)->m_color, 0x64FF0000);
    ASSERT_NE(output.FindFillStyle(box->m_fillStyleId), nullptr);
    // The fill keeps the lower three bytes of the outline's colour, but its top byte drops from
    // 0x64 (100) to 0x1E (30).
    EXPECT_EQ(output.FindFillStyle(box->m_fillStyleId)->m_color, 0x1EFF0000);
    // 40 was only the counter's start, so no shape may carry it.
    EXPECT_EQ(output.FindShape(40), nullptr);

    const CFrameModel* frame = output.GetEffectTimeline()->GetLayers().GetHead()->GetFrame(1);
    ASSERT_EQ(frame->GetElementCount(), 2);
    // The list runs from back to front: the box must be at the head to lie behind the element.
    EXPECT_TRUE(frame->GetElements().GetHead()->RefersTo(CElementRef::Shape, 41));
    EXPECT_TRUE(frame->GetElements().GetTail()->RefersTo(CElementRef::Graphic, 3));
}

TEST_F(EffectPlugins, AnEffectThePlugInRefusesLeavesTheOutputEmpty)
{
    // The plug-in itself is loaded, so the failure comes from the effect kind alone.
    auto element = ElementWithEffect(99);
    CEffectOutput output;
    CString error;
    EXPECT_FALSE(m_plugin.CreateEffect(*m_movie, *element, output, &error));
    EXPECT_NE(std::string(error.GetString()).find("could not make effect 99 of element 12"), std::string::npos)
        << error.GetString();
    EXPECT_EQ(output.GetEffectTimeline(), nullptr);
}

TEST(EffectPluginLoading, MissingOrBrokenPlugInsAreReportedWithTheirReason)
{
    // This path has to be absolute, or the load would be refused for that reason before the file's
    // content matters.
    const std::string textFile = TestDataPath("model/element_record.hex");
    struct Case
    {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"/nonexistent/Effects/Effects.so", "could not be loaded"},
        {"Effects.so", "not an absolute path"},
        {textFile, "could not be loaded"},
        {KESTRAVA_NO_ENTRY_POINT_PLUGIN, "has no entry point \"CreateEffect\""},
    };
    for (const Case& c : cases) {
        CEffectPlugin plugin;
        CString error;
        EXPECT_FALSE(plugin.Load(c.path.c_str(), &error)) << c.path;
        // Holds for the library without the entry point too: finding the file is not enough to
        // count as loaded.
        EXPECT_FALSE(plugin.IsLoaded());
        const std::string text = error.GetString();
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_NE(text.find(c.path), std::string::npos) << text;
        // An effect asked of a plug-in that did not open is refused too.
        CMovieModel movie;
        CEffectOutput output;
        EXPECT_FALSE(plugin.CreateEffect(movie, *ElementWithEffect(1), output, &error));
    }
}

TEST(EffectPluginLoading, AnOutputThatDoesNotHoldTogetherIsRefused)
{
    CEffectPlugin plugin;
    CString error;
    // Loading succeeds, as the entry point is there; the negative count comes to light only when
    // the result is read.
    ASSERT_TRUE(plugin.Load(KESTRAVA_BROKEN_OUTPUT_PLUGIN, &error)) << error.GetString();
    CMovieModel movie;
    CEffectOutput output;
    EXPECT_FALSE(plugin.CreateEffect(movie, *ElementWithEffect(1), output, &error));
    EXPECT_NE(std::string(error.GetString()).find("gave a broken result: a negative count"), std::string::npos)
        << error.GetString();
    // A broken result is refused as a whole, so neither a timeline nor single shapes may be left
    // behind.
    EXPECT_EQ(output.GetEffectTimeline(), nullptr);
    EXPECT_TRUE(output.GetShapes().IsEmpty());
}

TEST(EffectPluginLoading, TheDefaultPlugInLiesInTheProgramFolder)
{
    const std::string path = CEffectPlugin::GetDefaultPath().GetString();
    EXPECT_EQ(path, std::string(GetAppDir().GetString()) + "/Effects/Effects.so");
}

// Settings cross to a plug-in and come back as they were; a stop count
// beyond the record's room is cut to what the record holds.
TEST(EffectAbiRecords, SettingsComeBackAsTheyWentAndTheStopCountStaysInTheRecord)
{
    CEffectSettings sent(2, 1);
    sent.m_p1 = 30;
    sent.m_p7 = 2.5f;
    sent.m_p23 = -4;
    sent.m_gradient = std::make_unique<CGradientDef>();
    const CGradientStop stops[] = {CGradientStop(0, 0x640000FF), CGradientStop(255, 0x6400FF00)};
    sent.m_gradient->SetStops(2, stops);
    // The record only points to this gradient, so it must live as long as abi is read.
    KvGradient gradient;
    KvEffectSettings abi = EffectSettingsToAbi(sent, &gradient);
    CEffectSettings back;
    EffectSettingsFromAbi(abi, &back);
    EXPECT_TRUE(back.IsEqual(sent));

    // Changes the gradient that abi points to, so the next conversion sees 200 stops.
    gradient.stopCount = 200;
    EffectSettingsFromAbi(abi, &back);
    ASSERT_NE(back.m_gradient, nullptr);
    EXPECT_EQ(back.m_gradient->GetStopCount(), CGradientDef::MaxStops);

    // A null pointer stands for no gradient, and must remove the one that back still holds from
    // the last conversion.
    abi.gradient = nullptr;
    EffectSettingsFromAbi(abi, &back);
    EXPECT_EQ(back.m_gradient, nullptr);
}
