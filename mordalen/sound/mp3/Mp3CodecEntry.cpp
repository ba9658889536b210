#include "mordalen/sound/Mp3Codec.h"
#include "platform/Export.h"

extern "C" KESTRAVA_EXPORT const Mp3Codec* KestravaMp3Codec()
{
    static const Mp3Codec codec{&Mpg123DecodeMp3, &LameEncodeMp3};
    return &codec;
}
