#pragma once

// String-table ids of the library (texts in resources/strings/library.inc).

#include "platform/Types.h"

constexpr UINT IDS_FAILED_TO_IMPORT_FILE = 133; // "Failed to import this file."
constexpr UINT IDS_IMPORT_IMAGE = 3109;         // "Import Image"
