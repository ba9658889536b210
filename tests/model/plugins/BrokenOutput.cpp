// An effects plug-in whose output claims a negative number of shapes.

#include "model/effects/EffectPluginAbi.h"

namespace {

KvEffectTimeline g_timeline{1, 0, nullptr};

} // namespace

extern "C" __attribute__((visibility("default"))) int CreateEffect(const KvEffectMovie*, const KvEffectElement*,
                                                                   KvEffectOutput* output)
{
    output->effectTimeline = &g_timeline;
    output->shapeCount = -3;
    return 1;
}

extern "C" __attribute__((visibility("default"))) void Uninitialize(KvEffectOutput* output)
{
    *output = KvEffectOutput{};
}
