#pragma once

// What the clipboard holds: elements copied on the stage, library items,
// layers and frames. The copy and paste code fills them; the workspace only
// holds and deletes them.

class CElementClip
{
public:
    virtual ~CElementClip() = default;
};

class CClipBundle
{
public:
    virtual ~CClipBundle() = default;
};

class CLayerClip
{
public:
    virtual ~CLayerClip() = default;
};

class CFramesClip
{
public:
    virtual ~CFramesClip() = default;
};
