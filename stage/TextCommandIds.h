#pragma once

// Command ids of the stage's in-place text editing: the text pop-up menu
// (menu 332) and the commands of the stage's rich-edit control.

#include "platform/Types.h"

constexpr UINT ID_TEXT_CUT = 33088;
constexpr UINT ID_TEXT_COPY = 33091;
constexpr UINT ID_TEXT_PASTE = 33092;
constexpr UINT ID_TEXT_DELETE = 33118;
constexpr UINT ID_TEXT_UNDO = 33269;
constexpr UINT ID_TEXT_REDO = 33270;

constexpr UINT ID_RICHEDIT_UNDO = 401;
constexpr UINT ID_RICHEDIT_CUT = 402;
constexpr UINT ID_RICHEDIT_COPY = 403;
constexpr UINT ID_RICHEDIT_PASTE = 404;
constexpr UINT ID_RICHEDIT_CLEAR = 405;
constexpr UINT ID_RICHEDIT_SELECT_ALL = 406;
