#pragma once

/* The entry points of the effect wizard plug-in, which lets the user choose
 * an effect for one element and set it up. Plain C, like the effects
 * plug-in's records it shares (EffectPluginAbi.h). A wizard exports
 *
 *   void Initialize(KvBuildPreviewFn buildPreview);
 *   int  CreateEffect(void* movieHandle, void* elementHandle, const KvEffectMovie* movie,
 *                     KvEffectElement* element);
 *   void Uninitialize(void);
 *
 * Initialize hands over the program's preview builder, which writes a SWF of
 * the element to a path (non-zero on success); the two handles of
 * CreateEffect are the program's own and mean something only to that
 * builder. CreateEffect shows the wizard's user interface, writes the chosen
 * effect into element->settings (a gradient it points to stays the
 * wizard's until Uninitialize) and returns the number of frames the effect
 * needs; 0 when the user made no effect. */

#include "model/effects/EffectPluginAbi.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*KvBuildPreviewFn)(void* movieHandle, void* elementHandle, const char* path);

typedef void (*KvWizardInitializeFn)(KvBuildPreviewFn buildPreview);
typedef int (*KvWizardCreateEffectFn)(void* movieHandle, void* elementHandle, const KvEffectMovie* movie,
                                      KvEffectElement* element);
typedef void (*KvWizardUninitializeFn)(void);

#ifdef __cplusplus
}
#endif
