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

// The format of a default name, loaded once; a built-in copy stands in when
// the table lacks the entry.
const CString& GetNameFormat(UINT id);

// The format applied to n; when that name is used, the name followed by
// "_1", "_2", ... until one is free.
CString MakeUniqueName(UINT formatId, int n, const std::function<bool(const CString&)>& isUsed);
