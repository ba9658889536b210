#pragma once

// A preview player that takes the movie without starting a web engine, for
// tests that run Test Movie in the preview window.

#include "swf/ui/ShockwaveFlash.h"

class CStandInPlayer : public CShockwaveflash
{
public:
    using CShockwaveflash::CShockwaveflash;
    void SetMovie(const CString&) override {}
    void Play() override {}
    void Stop() override {}
};
