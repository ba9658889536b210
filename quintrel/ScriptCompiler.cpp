#include "quintrel/Quintrel.h"

#include "quintrel/CodeGenerator.h"
#include "quintrel/CompilerSettings.h"
#include "quintrel/Diagnostics.h"
#include "quintrel/Parser.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace quintrel;

namespace {

// Room for a resolved include path.
constexpr int kMaxPath = 4096;

int LoadInclude(const CompilerSettings& settings, Diagnostics& diag, const std::string& path, SourcePos pos, int includingFile)
{
    const std::string& current = diag.File(includingFile).Name();
    char resolved[kMaxPath] = {};
    if (!settings.resolveIncludeFile ||
        !settings.resolveIncludeFile(path.c_str(), current.empty() ? nullptr : current.c_str(), resolved,
                                     settings.documentPath.GetString(), kMaxPath)) {
        diag.Error(pos, "The include file " + Quote(path) + " could not be found.");
        return -1;
    }
    resolved[kMaxPath - 1] = 0;
    // Devices and pipes are no script files: reading one may never end.
    std::error_code error;
    std::ifstream in;
    if (std::filesystem::is_regular_file(resolved, error))
        in.open(resolved, std::ios::binary);
    if (!in.is_open()) {
        diag.Error(pos, "The include file " + Quote(path) + " could not be read.");
        return -1;
    }
    std::ostringstream text;
    // An empty file copies nothing, which is not an error.
    text << in.rdbuf();
    return diag.AddFile(std::make_unique<SourceFile>(resolved, text.str(), true));
}

} // namespace

CScriptCompiler::CScriptCompiler(int swfVersion, int actionScriptVersion, bool omitTrace, bool secondFlag, const char* documentPath)
    : m_settings(std::make_unique<CompilerSettings>())
{
    m_settings->swfVersion = swfVersion;
    m_settings->actionScriptVersion = actionScriptVersion;
    m_settings->omitTrace = omitTrace;
    m_settings->testMovie = secondFlag;
    m_settings->documentPath = documentPath ? documentPath : "";
}

CScriptCompiler::~CScriptCompiler() = default;

void CScriptCompiler::Initialize(FindSceneFrameProc findSceneFrame, FindSceneIndexFrameProc findSceneIndexFrame,
                                 FindLabelFrameProc findLabelFrame, ResolveClassFileProc resolveClassFile,
                                 ResolveIncludeFileProc resolveIncludeFile, void* context)
{
    m_settings->findSceneFrame = findSceneFrame;
    m_settings->findSceneIndexFrame = findSceneIndexFrame;
    m_settings->findLabelFrame = findLabelFrame;
    m_settings->resolveClassFile = resolveClassFile;
    m_settings->resolveIncludeFile = resolveIncludeFile;
    m_settings->context = context;
}

int CScriptCompiler::Compile(ScriptCodeKind kind, const char* text, CByteCodeBuffer& code, CCompilerMessageList& messages,
                             int sceneNumber, void* location)
{
    return Run(kind, text, &code, messages, sceneNumber, location);
}

int CScriptCompiler::CheckSyntax(ScriptCodeKind kind, const char* text, CCompilerMessageList& messages, int sceneNumber,
                                 void* location)
{
    return Run(kind, text, nullptr, messages, sceneNumber, location);
}

int CScriptCompiler::Run(ScriptCodeKind kind, const char* text, CByteCodeBuffer* code, CCompilerMessageList& messages,
                         int sceneNumber, void* location)
{
    Diagnostics diag(messages, location);
    std::string name = kind == ScriptFile ? m_settings->documentPath.Str() : std::string();
    int mainFile = diag.AddFile(std::make_unique<SourceFile>(name, text ? text : "", false));
    const CompilerSettings& settings = *m_settings;
    Parser parser(diag, [&settings, &diag](const std::string& path, SourcePos pos, int includingFile) {
        return LoadInclude(settings, diag, path, pos, includingFile);
    });
    Program program;
    std::vector<uint8_t> bytes;
    if (parser.Parse(mainFile, program)) {
        CodeGenerator generator(settings, diag, sceneNumber, code == nullptr);
        switch (kind) {
        case MovieClipHandler:
            bytes = generator.ClipActions(program);
            break;
        case ButtonHandler:
            bytes = generator.ButtonActions(program);
            break;
        case ScriptFile:
            // A script file's code is its classes, which the class compiler builds.
            generator.FrameCode(program, ScriptFile);
            break;
        case FrameScript:
        default:
            bytes = generator.FrameCode(program, FrameScript);
            break;
        }
    }
    if (code)
        code->SetBytes(diag.HasErrors() ? std::vector<unsigned char>() : std::move(bytes));
    return diag.Result();
}

bool CScriptCompiler::LoadClass(const char*) { return false; }

void* CScriptCompiler::FirstCompiledClass() { return nullptr; }

void CScriptCompiler::NextCompiledClass(CCompiledClassInfo&, void*& position) { position = nullptr; }
