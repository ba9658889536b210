#pragma once

// The model's side of the plug-in records: the movie and the element as the
// effect plug-ins read them, and an element's effect settings both ways.

#include "model/effects/EffectPluginAbi.h"

class CEffectSettings;
class CElementInst;
class CMovieModel;

KvEffectMovie MakeEffectMovie(const CMovieModel& movie);
// The gradient of the settings goes into the caller's record, which must
// outlive the result.
KvEffectSettings EffectSettingsToAbi(const CEffectSettings& settings, KvGradient* gradient);
void EffectSettingsFromAbi(const KvEffectSettings& abi, CEffectSettings* settings);
KvEffectElement MakeEffectElement(const CElementInst& element, KvGradient* gradient);
