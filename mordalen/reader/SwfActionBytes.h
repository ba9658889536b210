#pragma once

// Action bytes of the description: malloc buffers of AVM1 action records
// that end with ActionEnd.

#include "mordalen/ActionRecords.h"
#include "mordalen/CharacterDesc.h"

#include <cstddef>
#include <cstdint>

// Appends raw bytes.
void AppendRaw(CActionBytes& bytes, int32_t& size, const uint8_t* data, size_t count);
// Appends an action list, adding the ActionEnd it lacks; a last record that
// runs past the list is left out.
void AppendClosedActions(CActionBytes& bytes, int32_t& size, const uint8_t* actions, size_t count);
void AppendClosedActions(CActionBytes& bytes, int32_t& size, const uint8_t* actions, size_t count,
                         const CActionsEnd& end);
// Appends the actions of one more tag of the same frame or sprite: the
// closing ActionEnd of the actions already held is dropped, so that the
// lists run one after the other. A list that runs nothing adds nothing.
void AppendActions(CActionBytes& bytes, int32_t& size, const uint8_t* actions, size_t count);
void AppendActions(CActionBytes& bytes, int32_t& size, const uint8_t* actions, size_t count, const CActionsEnd& end);
