#pragma once

// The texts of the SWF and sound imports, and the default names the importer
// gives what it makes.

#include "platform/StringList.h"

#define SWF_IMPORT_STRINGS(X) \
    X(IDS_FAILED_TO_IMPORT_FILE, 133, "Failed to import this file.") \
    X(IDS_IMPORT_SOUND, 132, "Import Sound") \
    X(IDS_IMPORT_SWF, 146, "Import SWF") \
    X(IDS_SELECT_DIRECTORY, 152, "Select Your Directory") \
    X(IDS_SELECT_A_FOLDER, 170, "Please select a folder.") \
    X(IDS_NOT_A_FLASH_MOVIE, 200, "'%s' is not a valid flash movie.") \
    X(IDS_FAILED_TO_READ_FILE, 201, "Failed to read the file '%s'.") \
    X(IDS_FAILED_CREATING_DIRECTORY, 202, "Failed in creating directory, please select a valid directory.") \
    X(IDD_SELECT_FOLDER, 399, "Select Folder") \
    X(IDS_SELECT_FOLDER_PROMPT, 20301, "This swf file contain one or more action class scriptes and they must be saved as seprated scipt files.Please select a folder for these files.") \
    X(IDS_BUILD_SOUND, 20302, "Build sound(%s).\n") \
    X(IDS_BUILD_IMAGE, 20303, "Build image(%s).\n") \
    X(IDS_BUILD_BUTTON, 20304, "Build button %d") \
    X(IDS_BUILD_LAYER, 20305, "Build layer %d") \
    X(IDS_BUILD_TEXT, 20306, "Build text") \
    X(IDS_CLASS_FILES_NOT_WRITTEN, 20307, "Failed to write these class files:\n%s") \
    X(IDS_BAD_CLASS_NAME, 20308, "The class name '%s' is not a dotted name of identifiers; its class file was not written.") \
    X(IDS_SOUND_LAYER_NAME, 20309, "Sound Layer") \
    X(IDS_MASKED_LAYER_NAME, 20310, "Masked Layer %d-%d") \
    X(IDS_MASK_LAYER_NAME, 20311, "Mask Layer %d") \
    X(IDS_BUTTON_SYMBOL_NAME, 20312, "symbol %d") \
    X(IDS_SOUND_ITEM_NAME, 20313, "Sound %d") \
    X(IDS_IMAGE_ITEM_NAME, 20314, "Image %d") \
    X(IDS_CLASS_FILES_EXIST, 20315, "These class files are already in the folder '%s':\n%s\nYes replaces them, No keeps them and writes only the other class files, Cancel lets you choose another folder.") \
    X(IDS_CLASS_FILES_KEPT, 20316, "The classes of these files could not be decompiled, so the files already in the folder were kept:\n%s") \
    X(IDS_SWF_PARTS_LEFT_OUT, 20317, "Parts of '%s' could not be read and were left out of the movie:\n%s") \
    X(IDS_SCRIPTS_LEFT_OUT, 20318, "These scripts of '%s' could not be turned into ActionScript of the same meaning; the movie keeps their own actions and runs them until the script is edited:\n%s") \
    X(IDS_SCRIPT_OF_FRAME, 20319, "%s, %s, frame %d") \
    X(IDS_SCRIPT_OF_CLIP, 20320, "%s, %s, frame %d: the clip events of %s") \
    X(IDS_SCRIPT_OF_INSTANCE, 20321, "the instance '%s'") \
    X(IDS_SCRIPT_OF_UNNAMED, 20322, "an instance of %s") \
    X(IDS_SCRIPT_OF_INIT, 20323, "%s: its init actions") \
    X(IDS_SCRIPT_OF_BUTTON, 20324, "%s: its button events") \
    X(IDS_SCRIPT_OF_CLASS, 20325, "the class %s: its class file")

KESTRAVA_STRING_TABLE(SwfImport, SWF_IMPORT_STRINGS)
