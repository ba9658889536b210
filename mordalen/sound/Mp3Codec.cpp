/*
 * Resolves the codec module's entry function and calls it for the codec table; a failed load
 * becomes a logged warning and null.
 */
#include "mordalen/sound/Mp3Codec.h"

#include "platform/Modules.h"

#include <QString>

const Mp3Codec* LoadMp3Codec()
{
    QString error;
    const auto get = reinterpret_cast<GetMp3CodecFunction>(LoadModuleEntryOnce(kMp3CodecModule, kMp3CodecEntry, &error));
    if (!get) {
        qWarning("%s", qUtf8Printable(error));
        return nullptr;
    }
    return get();
}
