#pragma once

// A minimal SWF file around compiled frame code: header, one DoAction per
// frame (with an optional frame label), ShowFrame and End. Written here, not
// by the SWF writer, so that frame code is played exactly as compiled.

#include "support/SwfPlayer.h"

#include <cstdint>
#include <string>
#include <vector>

class CQuintrelTestSwf
{
public:
    explicit CQuintrelTestSwf(int version);

    // An empty sprite whose init actions are the code (a class sprite); call
    // before AddFrame of the frame they belong to.
    void AddInitActions(const std::vector<uint8_t>& actions);
    // An empty sprite exported under the name, for attachMovie.
    void AddExportedSprite(const std::string& name);
    // Appends a frame; empty actions add no DoAction tag.
    void AddFrame(const std::vector<uint8_t>& actions, const std::string& label = {});
    std::vector<uint8_t> Finish() const;
    void Write(const std::string& path) const;

private:
    void AddTag(int code, const std::vector<uint8_t>& body);

    int m_version;
    int AddEmptySprite();

    int m_frameCount = 0;
    int m_lastId = 0;
    std::vector<uint8_t> m_tags;
};

// Writes the movie into a fresh test folder and plays that many frames.
SwfPlayResult PlayTestSwf(const CQuintrelTestSwf& swf, int frames);
// Trace or argument lines joined by '|', for comparing with one string.
std::string Joined(const QStringList& lines);
