#pragma once

// The texts of the document/view framework's prompts and reports.

#include "platform/StringList.h"

#define PLATFORM_STRINGS(X) \
    X(IDS_DOC_ASK_TO_SAVE, 20101, "Save changes to %s?") \
    X(IDS_DOC_FAILED_TO_OPEN, 20102, "Cannot open \"%s\".\n%s") \
    X(IDS_DOC_FAILED_TO_SAVE, 20103, "Cannot save \"%s\"; the file on disk is unchanged.\n%s") \
    X(IDS_DOC_UNTITLED, 20104, "Untitled") \
    X(IDS_DOC_OPEN_IN_ANOTHER_WINDOW, 20105, \
      "Cannot save as \"%s\": that file is open in the window \"%s\".\nClose that window first, or save under " \
      "another name.")

KESTRAVA_STRING_TABLE(Platform, PLATFORM_STRINGS)
