#pragma once

// String-table ids of the model and the default-name helper.

#include "platform/String.h"
#include "platform/Types.h"

#include <functional>

constexpr UINT IDS_SCENE_NAME = 180;  // "Scene %d"
constexpr UINT IDS_FOLDER_NAME = 195; // "Folder %d"
constexpr UINT IDS_DELETE_FOLDER_QUESTION = 216;
constexpr UINT IDS_SYMBOL_NAME = 250; // "Symbol %d"
constexpr UINT IDS_LAYER_NAME = 252;  // "Layer %d"

// Messages of the model's limits and collisions.
constexpr UINT IDS_TIMELINE_ID_EXISTS = 20001;  // "Same id(%d) object has existed! failed."
constexpr UINT IDS_SCENE_NAME_EXISTS = 20002;   // "%s already exist!"
constexpr UINT IDS_TOO_MANY_SCENES = 20003;
constexpr UINT IDS_LAYER_NAME_EXISTS = 20004;
constexpr UINT IDS_TOO_MANY_LAYERS = 20005;
constexpr UINT IDS_TOO_MANY_SYMBOLS = 20006;
constexpr UINT IDS_TOO_MANY_FILL_STYLES = 20007;
constexpr UINT IDS_TOO_MANY_LINE_STYLES = 20008;

// Undo snapshots and project files.
constexpr UINT IDS_UNDO_STEP_NOT_SAVED = 20009;
constexpr UINT IDS_UNDO_STEP_NOT_RESTORED = 20010;
constexpr UINT IDS_FILE_TOO_OLD = 208;
constexpr UINT IDS_FILE_TOO_NEW = 210;

// Component files.
constexpr UINT IDS_COMPONENT_NOT_EXPORTED = 20016;
constexpr UINT IDS_COMPONENT_NOT_IMPORTED = 20017;
constexpr UINT IDS_COMPONENT_READ_FAILED = 20018;

// Tween spans.
constexpr UINT IDS_TWEEN_OUT_OF_MEMORY = 20011;

// Effect plug-ins.
constexpr UINT IDS_PLUGIN_NOT_LOADED = 20012;
constexpr UINT IDS_PLUGIN_NO_ENTRY_POINT = 20013;
constexpr UINT IDS_PLUGIN_EFFECT_FAILED = 20014;
constexpr UINT IDS_PLUGIN_BAD_OUTPUT = 20015;

// The format of a default name, loaded once; a built-in copy stands in when
// the table lacks the entry.
const CString& GetNameFormat(UINT id);

// The format applied to n; when that name is used, the name followed by
// "_1", "_2", ... until one is free.
CString MakeUniqueName(UINT formatId, int n, const std::function<bool(const CString&)>& isUsed);
