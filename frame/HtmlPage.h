#pragma once

// The page that publishing writes beside the SWF: a fixed sixteen-line
// XHTML 1.0 page that embeds the movie with the player's object and embed
// elements at the movie's size, on a white body with the movie's background
// colour behind the player.

#include "platform/String.h"
#include "platform/Types.h"

// The page for the SWF at swfPath, which it names by file name alone (the
// page and the SWF lie in one folder). Lines end in CR LF, the last without
// one. Names are escaped for the markup, and in the addresses of the movie
// also for the address, so that any file name reaches the player intact.
CString BuildHtmlPageText(const CString& swfPath, int width, int height, COLORREF background);
