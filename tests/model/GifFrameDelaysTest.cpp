#include "model/movie/GifFrameDelays.h"
#include "support/GifBytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Delays = std::vector<std::optional<int>>;

TEST(GifFrameDelays, EachImageGetsTheDelayOfTheControlBlockBeforeIt)
{
    const QByteArray two = AnimatedGif({{10, 0}, {std::nullopt, 1}});
    const QByteArray timed = AnimatedGif({{10, 0}, {20, 1}});
    // Header and screen without a global table, a comment, then a frame
    // with a control block and a local table of two colours.
    const QByteArray local = QByteArray::fromHex("474946383961" "0200" "0100" "000000")
        + QByteArray::fromHex("21FE" "026869" "00")
        + QByteArray::fromHex("21F904" "04" "2C01" "0000")
        + QByteArray::fromHex("2C" "0000" "0000" "0200" "0100" "80" "FF0000" "0000FF")
        + QByteArray::fromHex("0202040A00" "3B");
    // A control block of 3 bytes: too short to hold a delay.
    QByteArray shortBlock = AnimatedGif({{10, 0}});
    shortBlock.replace(QByteArray::fromHex("21F904040A000000"), QByteArray::fromHex("21F903040A0000"));
    // The first frame's descriptor (10 bytes) and its image data (5).
    const qsizetype firstFrameEnd = two.indexOf(QByteArray::fromHex("2C")) + 15;
    const struct
    {
        const char* what;
        QByteArray bytes;
        Delays delays;
    } cases[] = {
        {"frames with and without", two, {10, std::nullopt}},
        {"every frame", AnimatedGif({{0, 0}, {1, 1}, {65535, 0}}), {0, 1, 65535}},
        {"local colour table and a comment", local, {300}},
        {"short control block", shortBlock, {std::nullopt}},
        {"not a GIF", "\x89PNG\r\n", {}},
        {"cut in the screen descriptor", two.left(9), {}},
        {"cut in the first image's data", two.left(two.lastIndexOf(QByteArray::fromHex("2C")) - 3), {10}},
        {"cut inside the second control block", timed.left(timed.lastIndexOf(QByteArray::fromHex("21F904")) + 4), {10}},
        {"cut in the last image", two.left(two.size() - 3), {10, std::nullopt}},
        {"no trailer", two.left(two.size() - 1), {10, std::nullopt}},
        {"garbage after the first frame", two.left(firstFrameEnd) + "\x01\x02", {10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadGifFrameDelays(c.bytes), c.delays) << c.what;
}

} // namespace
