#pragma once

// Whether the optional modules of the program folder are installed, tested
// only by the presence of their files (nothing is loaded). With report set,
// a missing module is told to the user.

#include "platform/String.h"
#include "platform/Types.h"
#include "swf/SwfStrings.h"

// The template wizard: Wizard.so and the Templates folder.
BOOL CheckTemplatesModule(BOOL report);
// The effects: Effects/EffectWizard.so, Effects/Effects.so and
// Effects/EffectsConfig.xml.
BOOL CheckEffectsModules(BOOL report);
// What the SWF builder needs of the effects: Effects/Effects.so and
// Effects/EffectsConfig.xml.
BOOL CheckEffectsRuntime(BOOL report);

// The same checks in another folder than the program folder.
BOOL CheckTemplatesModuleIn(const CString& folder, BOOL report);
BOOL CheckEffectsModulesIn(const CString& folder, BOOL report);
BOOL CheckEffectsRuntimeIn(const CString& folder, BOOL report);
