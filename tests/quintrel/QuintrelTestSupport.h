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
    int actionScriptVersion = 2;
    ScriptCodeKind kind = FrameScript;
    bool omitTrace = false;
    bool testMovie = false;
    int sceneNumber = 1;
    const TestMovie* movie = nullptr;
    std::string documentPath;
    // Answers ResolveIncludeFile with files of this folder when set.
    std::string includeFolder;
    // Class folders searched after the standard classes, in order.
    std::vector<std::string> classFolders;
    // Linkage classes loaded before the script is compiled: class name and
    // linkage identifier (empty for none).
    std::vector<std::pair<std::string, std::string>> loadClasses;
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

struct CompiledClass
{
    std::string name;
    int result = 0;
    bool hasCode = false;
    std::vector<uint8_t> code;
    std::vector<TestMessage> messages;
};

struct CompileOutput
{
    int result = 0;
    std::vector<uint8_t> bytes;
    std::vector<TestMessage> messages;
    // The compiled set after the compile, in build order.
    std::vector<CompiledClass> classes;

    // The bytes as upper-case hex pairs separated by spaces.
    std::string Hex() const;
    // Every message as "line: text", one per line, for failure output.
    std::string MessageText() const;
};

CompileOutput CompileScript(const std::string& text, const CompileOptions& options = {});
int CheckScript(const std::string& text, const CompileOptions& options = {});

std::string ToHex(const std::vector<uint8_t>& bytes);

// The standard class declarations of the program folder.
std::string StandardClassFolder();
// Writes a text file, making its folders.
void WriteTextFile(const std::string& path, const std::string& text);

// A class file of a test: its path within the class folder and its text.
struct ClassFile
{
    const char* path;
    const char* text;
};
// A fresh test folder holding the class files.
std::string WriteClassFolder(const std::vector<ClassFile>& files);
