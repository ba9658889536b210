#pragma once

// The frame delays of a GIF file as the file gives them. Qt's reader cannot
// tell a frame without a delay from one that has it, and reports delays
// under two hundredths as a tenth of a second, so the delays are read from
// the file's own graphic control extensions.

#include <QByteArray>

#include <optional>
#include <vector>

// One entry per image of the file, in file order: its delay in hundredths of
// a second, or none when no graphic control extension precedes the image.
// Reading stops at the trailer, at the end of the bytes or at a block that
// is not a GIF block; the entries found before are kept. Empty for bytes
// that are not a GIF.
std::vector<std::optional<int>> ReadGifFrameDelays(const QByteArray& bytes);
