#pragma once

// What the player control answers about a clip of the movie it shows,
// read from the movie's own bytes: the web player offers no way to ask.

#include <QByteArray>
#include <QString>

// The number of frames of the clip placed on the root timeline under the
// target's name ("/symbol" or "symbol"): a sprite's frame count, 1 for any
// other character; 0 when the movie has no such clip or cannot be read.
int CountTargetFrames(const QByteArray& movie, const QString& target);
