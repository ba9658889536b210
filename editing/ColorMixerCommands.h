#pragma once

// How the colour mixer follows the workspace's current line and fill, the
// selection and the movie. Each does nothing to a mixer that is not there;
// the workspace changes they name happen in any case. The refreshers
// RefreshColorMixerFromSelection, RefreshColorMixerBitmaps and
// RefreshColorMixerForMovie are declared with the others in CommandLayer.h.

#include "platform/Types.h"

// Shows the line (width 0 when off) and, by fill kind, no fill (0), a solid
// fill (1), a linear (2) or radial (3) gradient of the stops, or the bitmap
// (4); other kinds leave the fill. Then the colour is located in the field.
void UpdateColorMixer(bool lineOn, float lineWidth, COLORREF lineColor, int lineAlpha, int fillKind,
                      COLORREF fillColor, int fillAlpha, int stopCount, const int ratios[], const COLORREF colors[],
                      int bitmapId);
// The workspace's current line and fill.
void SyncColorMixerFromFillState();
// The current movie's styles of these ids, which also become the workspace's
// current line (its on flag kept) and fill; an id that names no style shows a
// hidden white line and no fill.
void ShowStylesInColorMixer(int fillStyleId, int lineStyleId);
// The eyedropper's colour: the line's colour while the mixer edits the line,
// else a solid fill's; applied at once.
void SetColorMixerColor(COLORREF color);
// A solid fill of this colour in the mixer and as the workspace's fill colour.
void SetColorMixerFillColor(COLORREF color);
// The workspace's line on and its fill solid and opaque, shown in the mixer.
void ResetColorMixerToSolid();
void SelectBitmapFillInColorMixer(int bitmapId);
// The mixer's bitmap grid loses its selection and is rebuilt before its next
// paint (a new movie, another movie shown).
void ForgetColorMixerBitmap();
