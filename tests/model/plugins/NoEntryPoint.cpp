// A shared object that looks like an effects plug-in but exports only
// Uninitialize.

#include "model/effects/EffectPluginAbi.h"

extern "C" __attribute__((visibility("default"))) void Uninitialize(KvEffectOutput*)
{
}
