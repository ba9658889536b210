#pragma once

// Compiling scripts in tests: one call with the target and flags, the bytes
// and messages as plain values, and a small movie of scenes and labels that
// answers the compiler's frame questions.

#include "quintrel/Quintrel.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TestScene
{
    std::string name;
    int frameCount = 1;
    std::vector<std::pair<std::string, int>> labels;   // label, frame within the scene
};

// Answers FindSceneFrame, FindSceneIndexFrame and FindLabelFrame for its
// scenes, as the movie model does.
struct TestMovie
{
    std::vector<TestScene> scenes;
};

struct CompileOptions
{
    int swfVersion = 7;
    ScriptCodeKind kind = FrameScript;
    bool omitTrace = false;
    bool testMovie = false;
    int sceneNumber = 1;
    const TestMovie* movie = nullptr;
    std::string documentPath;
    // Answers ResolveIncludeFile with files of this folder when set.
    std::string includeFolder;
};

struct TestMessage
{
    int severity;
    int line;
    std::string file;
    std::string text;
    std::string sourceLine;
    bool fromInclude;
};

struct CompileOutput
{
    int result = 0;
    std::vector<uint8_t> bytes;
    std::vector<TestMessage> messages;

    // The bytes as upper-case hex pairs separated by spaces.
    std::string Hex() const;
    // Every message as "line: text", one per line, for failure output.
    std::string MessageText() const;
};

CompileOutput CompileScript(const std::string& text, const CompileOptions& options = {});
int CheckScript(const std::string& text, const CompileOptions& options = {});

std::string ToHex(const std::vector<uint8_t>& bytes);
