#pragma once

// The string-table ids of the SWF and sound imports, and the default names
// the importer gives what it makes.

#include "platform/String.h"
#include "platform/Types.h"

constexpr UINT IDS_IMPORT_SOUND = 132;           // "Import Sound"
constexpr UINT IDS_SOUND_IMPORT_FAILED = 133;    // "Failed to import this file." (the library's text)
constexpr UINT IDS_IMPORT_SWF = 146;             // "Import SWF"
constexpr UINT IDS_SELECT_DIRECTORY = 152;       // "Select Your Directory"
constexpr UINT IDS_SELECT_A_FOLDER = 170;        // "Please select a folder."
constexpr UINT IDS_NOT_A_FLASH_MOVIE = 200;      // "'%s' is not a valid flash movie."
constexpr UINT IDS_FAILED_TO_READ_FILE = 201;    // "Failed to read the file '%s'."
constexpr UINT IDS_FAILED_CREATING_DIRECTORY = 202;
constexpr UINT IDD_SELECT_FOLDER = 399;          // caption "Select Folder"
constexpr UINT IDS_SELECT_FOLDER_PROMPT = 20301;
constexpr UINT IDS_BUILD_SOUND = 20302;          // "Build sound(%s).\n"
constexpr UINT IDS_BUILD_IMAGE = 20303;          // "Build image(%s).\n"
constexpr UINT IDS_BUILD_BUTTON = 20304;         // "Build button %d"
constexpr UINT IDS_BUILD_LAYER = 20305;          // "Build layer %d"
constexpr UINT IDS_BUILD_TEXT = 20306;           // "Build text"
constexpr UINT IDS_CLASS_FILES_NOT_WRITTEN = 20307;
constexpr UINT IDS_BAD_CLASS_NAME = 20308;
constexpr UINT IDS_SOUND_LAYER_NAME = 20309;     // "Sound Layer"
constexpr UINT IDS_MASKED_LAYER_NAME = 20310;    // "Masked Layer %d-%d"
constexpr UINT IDS_MASK_LAYER_NAME = 20311;      // "Mask Layer %d"
constexpr UINT IDS_BUTTON_SYMBOL_NAME = 20312;   // "symbol %d"
constexpr UINT IDS_SOUND_ITEM_NAME = 20313;      // "Sound %d"
constexpr UINT IDS_IMAGE_ITEM_NAME = 20314;      // "Image %d"
constexpr UINT IDS_CLASS_FILES_EXIST = 20315;    // folder, the files
constexpr UINT IDS_CLASS_FILES_KEPT = 20316;     // the files
constexpr UINT IDS_SWF_PARTS_LEFT_OUT = 20317;   // path, the reader's reasons

// "Symbol %d" with the character id.
CString FormatSymbolName(int characterId);
