/*
 * Runs the script compiler for the tests and copies its code, messages and compiled classes into
 * plain values they can compare. Each compile or check builds a fresh compiler and gives it lookup
 * functions: scenes and labels come from the test movie passed as the context pointer, include and
 * class files from two folder globals. Those globals are refilled for each compiler made, so a
 * second one would redirect the lookups of the first, and compiles must not overlap. The
 * file-writing helpers lay out folders that such lookups can search.
 */
#include "QuintrelTestSupport.h"

#include "support/TestData.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <cstring>
#include <strings.h>
#include <filesystem>
#include <memory>

namespace {

const TestMovie* Movie(void* context) { return static_cast<const TestMovie*>(context); }

// Returns the scene's first frame counted over the whole movie from 1. With scenes of 3 and 5
// frames the second starts at 1 + 3 = 4. Names match without regard to case, and -1 stands for not
// found or no movie.
int FindSceneFrame(void* context, const char* name)
{
    if (!context)
        return -1;
    int start = 1;
    for (const TestScene& scene : Movie(context)->scenes) {
        if (strcasecmp(scene.name.c_str(), name) == 0)
            return start;
        start += scene.frameCount;
    }
    return -1;
}

// index counts from 0, so index 0 gives frame 1; one past the last scene gives -1, which is how a
// missing next scene shows.
int FindSceneIndexFrame(void* context, int index)
{
    if (!context || index < 0 || index >= static_cast<int>(Movie(context)->scenes.size()))
        return -1;
    int start = 1;
    for (int i = 0; i < index; ++i)
        start += Movie(context)->scenes[static_cast<size_t>(i)].frameCount;
    return start;
}

// Unlike the index above, sceneNumber counts from 1. The result is the frame stored with the
// label, with no scene start added, and the label's case matters.
int FindLabelFrame(void* context, int sceneNumber, const char* label)
{
    if (!context || sceneNumber < 1 || sceneNumber > static_cast<int>(Movie(context)->scenes.size()))
        return -1;
    for (const auto& [name, frame] : Movie(context)->scenes[static_cast<size_t>(sceneNumber - 1)].labels) {
        if (name == label)
            return frame;
    }
    return -1;
}

// The include and class folders of the current compile; tests run one compile at a time.
std::string g_includeFolder;
std::vector<std::string> g_classFolders;

bool ResolveClassFile(void*, const char* className, char* outPath, const char*, int outSize)
{
    // Packages are folders: a.b.C is looked for as a/b/C.as.
    std::string relative = className;
    std::replace(relative.begin(), relative.end(), '.', '/');
    // The first hit wins, and the standard folder comes first, so a test's class of the same name
    // cannot replace a standard one.
    for (const std::string& folder : g_classFolders) {
        std::string candidate = folder + "/" + relative + ".as";
        if (std::filesystem::exists(candidate)) {
            snprintf(outPath, static_cast<size_t>(outSize), "%s", candidate.c_str());
            return true;
        }
    }
    return false;
}

bool ResolveIncludeFile(const char* includePath, const char*, char* outPath, const char*, int outSize)
{
    // Without an include folder nothing is found, not even an absolute path.
    if (g_includeFolder.empty())
        return false;
    // Absolute paths stand as they are, as with the program's resolver.
    std::string candidate = includePath[0] == '/' ? includePath : g_includeFolder + "/" + includePath;
    if (!std::filesystem::exists(candidate))
        return false;
    snprintf(outPath, static_cast<size_t>(outSize), "%s", candidate.c_str());
    return true;
}

std::unique_ptr<CScriptCompiler> MakeCompiler(const CompileOptions& options)
{
    auto compiler = std::make_unique<CScriptCompiler>(options.swfVersion, options.actionScriptVersion, options.omitTrace, options.testMovie,
                                                      options.documentPath.c_str());
    g_includeFolder = options.includeFolder;
    // assign drops the folders left by the previous compile.
    g_classFolders.assign(1, StandardClassFolder());
    g_classFolders.insert(g_classFolders.end(), options.classFolders.begin(), options.classFolders.end());
    compiler->Initialize(FindSceneFrame, FindSceneIndexFrame, FindLabelFrame, ResolveClassFile, ResolveIncludeFile,
                         const_cast<TestMovie*>(options.movie));
    return compiler;
}

std::vector<TestMessage> Messages(const CCompilerMessageList& list)
{
    std::vector<TestMessage> messages;
    for (const CompilerMessageEntry* e = list.Begin(); e != list.End(); e = e->next)
        messages.push_back({e->severity, e->line, e->fileName.Str(), e->messageText.Str(), e->sourceLine.Str(), e->fromInclude});
    return messages;
}

} // namespace

std::string StandardClassFolder() { return TestDataPath("../../program/Classes/FP7"); }

void WriteTextFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode keeps line endings as the test wrote them, so CR LF text reaches the file
    // unchanged.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string WriteClassFolder(const std::vector<ClassFile>& files)
{
    std::string folder = MakeTestFolder();
    for (const ClassFile& file : files)
        WriteTextFile(folder + "/" + file.path, file.text);
    return folder;
}

std::string ToHex(const std::vector<uint8_t>& bytes)
{
    std::string hex;
    char buffer[4];
    for (uint8_t b : bytes) {
        snprintf(buffer, sizeof buffer, "%02X", b);
        if (!hex.empty())
            hex += ' ';
        hex += buffer;
    }
    return hex;
}

std::string CompileOutput::Hex() const { return ToHex(bytes); }

std::string CompileOutput::MessageText() const
{
    std::string text;
    for (const TestMessage& m : messages)
        text += std::to_string(m.line) + ": " + m.text + "\n";
    return text;
}

CompileOutput CompileScript(const std::string& text, const CompileOptions& options)
{
    std::unique_ptr<CScriptCompiler> compiler = MakeCompiler(options);
    CByteCodeBuffer code;
    CCompilerMessageList list;
    CompileOutput out;
    for (const auto& [name, linkage] : options.loadClasses)
        compiler->LoadClass(name.c_str(), linkage.c_str());
    out.result = compiler->Compile(options.kind, text.c_str(), code, list, options.sceneNumber, nullptr);
    // Copied out because the code buffer is destroyed on return.
    out.bytes.assign(code.GetBytes(), code.GetBytes() + code.GetSize());
    out.messages = Messages(list);
    // NextCompiledClass moves position on by reference, so the loop has no step of its own and
    // ends when position turns null.
    for (void* position = compiler->FirstCompiledClass(); position;) {
        CCompiledClassInfo info;
        compiler->NextCompiledClass(info, position);
        CByteCodeBuffer& bytes = info.GetByteCode();
        out.classes.push_back({info.GetClassName().Str(), info.GetResult(), info.HasCode(),
                               std::vector<uint8_t>(bytes.GetBytes(), bytes.GetBytes() + bytes.GetSize()),
                               Messages(info.GetMessages())});
    }
    return out;
}

int CheckScript(const std::string& text, const CompileOptions& options)
{
    std::unique_ptr<CScriptCompiler> compiler = MakeCompiler(options);
    CCompilerMessageList list;
    return compiler->CheckSyntax(options.kind, text.c_str(), list, -1, nullptr);
}
