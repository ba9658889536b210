/*
 * Defines the mixer's texts as one list of rows, each with an identifier, a number and the text,
 * and hands that list to the string table macro at the end.
 */
#pragma once

// The texts of the colour mixer.

#include "platform/StringList.h"

// Each row but the last ends in a backslash, so a line comment inside the list would swallow the
// rows after it. Placeholders must match the arguments the callers format with: the delete
// question takes one name. In the file filter, descriptions and patterns alternate between bars.
#define COLOR_MIXER_STRINGS(X) \
    X(IDS_MIXER_IMAGE_FILTER, 157, \
      "All Image Files (*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png)|*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png|Bitmap Files " \
      "(*.bmp)|*.bmp|JPEG Files (*.jpg;*.jpe;*.jpeg)|*.jpg;*.jpe;*.jpeg|GIF Files (*.gif)|*.gif|Portable Network " \
      "Graphics (*.png)|*.png|All Files (*.*)|*.*||") \
    X(IDS_BITMAP_TIP, 232, "%s\r\nDimensions: %d x %d\r\nDepth: %d bpp\r\nSize: %.1f kb") \
    X(IDS_TIP_RED, 3102, "Red") \
    X(IDS_TIP_GREEN, 3103, "Green") \
    X(IDS_TIP_BLUE, 3104, "Blue") \
    X(IDS_TIP_ALPHA, 3105, "Alpha") \
    X(IDS_TIP_HEX, 3106, "Hex") \
    X(IDS_TIP_LINE_WIDTH, 3107, "Line Width") \
    X(IDS_TIP_FILL_STYLE, 3108, "Fill Style") \
    X(IDS_TIP_DELETE_BITMAP, 3110, "Delete") \
    X(IDS_TIP_LINE_COLOR, 3111, "Line Color") \
    X(IDS_TIP_FILL_COLOR, 3112, "Fill Color") \
    X(IDS_TIP_HUE, 3113, "Hue") \
    X(IDS_TIP_SATURATION_VALUE, 3114, "Saturation, Value") \
    X(IDS_TIP_GRADIENT_BAR, 3115, "Click to add Gradient Pointer.Right click to remove. ") \
    X(IDS_TIP_IMPORT_BITMAP, 20681, "Import Image") \
    X(IDS_DELETE_BITMAP_QUESTION, 20682, "Delete the image '%s'?") \
    X(IDS_FILL_NONE, 20683, "None") \
    X(IDS_FILL_SOLID, 20684, "Solid") \
    X(IDS_FILL_LINEAR, 20685, "Linear") \
    X(IDS_FILL_RADIAL, 20686, "Radial") \
    X(IDS_FILL_BITMAP, 20687, "Bitmap") \
    X(IDS_TILED, 20688, "Tile&d")

KESTRAVA_STRING_TABLE(ColorMixer, COLOR_MIXER_STRINGS)
