/*
 * Runs one script through the parser, the checks and the code generator, and serves as the entry
 * point to the compiled classes. Compile and CheckSyntax both end in Run, which collects messages
 * in a Diagnostics object that lives for that one call. Settings and the class registry live as
 * long as the compiler, so classes brought in by LoadClass remain for the FirstCompiledClass and
 * NextCompiledClass iteration. The callbacks set by Initialize have to be in place before a script
 * with includes is compiled.
 */
#include "quintrel/Quintrel.h"

#include "quintrel/ClassModel.h"
#include "quintrel/CodeGenerator.h"
#include "quintrel/CompilerSettings.h"
#include "quintrel/Diagnostics.h"
#include "quintrel/Parser.h"
#include "quintrel/TypeChecker.h"

#include <cctype>


using namespace quintrel;

namespace {

// Room for a resolved include path.
constexpr int kMaxPath = 4096;

// Finds and reads an included file and returns its index in diag. On failure it reports an error
// at the directive and returns -1.
int LoadInclude(const CompilerSettings& settings, Diagnostics& diag, const std::string& path, SourcePos pos, int includingFile)
{
    const std::string& current = diag.File(includingFile).Name();
    char resolved[kMaxPath] = {};
    // Without a callback the file counts as not found. A script without a name of its own passes a
    // null current file.
    if (!settings.resolveIncludeFile ||
        !settings.resolveIncludeFile(path.c_str(), current.empty() ? nullptr : current.c_str(), resolved,
                                     settings.documentPath.GetString(), kMaxPath)) {
        diag.Error(pos, "The include file " + Quote(path) + " could not be found.");
        return -1;
    }
    // Ends the path inside the buffer even if the callback filled it completely.
    resolved[kMaxPath - 1] = 0;
    std::string text;
    if (!ReadScriptFile(resolved, text)) {
        diag.Error(pos, "The include file " + Quote(path) + " could not be read.");
        return -1;
    }
    return diag.AddFile(std::make_unique<SourceFile>(resolved, std::move(text), true));
}

// Names separated by dots, each a letter, '_' or '$' followed by those or digits.
bool IsClassName(const std::string& name)
{
    // True while a part still needs its first character. a.B1 passes; .a, a..b and 1a fail in the
    // loop, and a. and the empty name fail at the end because a part is still awaited. Bytes from
    // 0x80 up count as letters, which admits UTF-8 names.
    bool partStart = true;
    for (unsigned char c : name) {
        if (c == '.' && !partStart) {
            partStart = true;
            continue;
        }
        bool letter = std::isalpha(c) || c == '_' || c == '$' || c >= 0x80;
        if (!letter && (partStart || !std::isdigit(c)))
            return false;
        partStart = false;
    }
    return !partStart;
}

} // namespace

// The registry is constructed from the settings, so m_settings must stay declared before m_classes
// in the class.
CScriptCompiler::CScriptCompiler(int swfVersion, int actionScriptVersion, bool omitTrace, bool secondFlag, const char* documentPath)
    : m_settings(std::make_unique<CompilerSettings>()), m_classes(std::make_unique<ClassRegistry>(*m_settings))
{
    m_settings->swfVersion = swfVersion;
    m_settings->actionScriptVersion = actionScriptVersion;
    m_settings->omitTrace = omitTrace;
    m_settings->testMovie = secondFlag;
    m_settings->documentPath = documentPath ? documentPath : "";
}

// Defined here, where CompilerSettings and ClassRegistry are complete types; the header only
// declares them, and unique_ptr needs the full type to delete its object.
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

// A null code asks for the checks alone.
int CScriptCompiler::Run(ScriptCodeKind kind, const char* text, CByteCodeBuffer* code, CCompilerMessageList& messages,
                         int sceneNumber, void* location)
{
    Diagnostics diag(messages, location);
    // Only a script file is named after the document; other scripts have an empty name.
    std::string name = kind == ScriptFile ? m_settings->documentPath.Str() : std::string();
    int mainFile = diag.AddFile(std::make_unique<SourceFile>(name, text ? text : "", false));
    const CompilerSettings& settings = *m_settings;
    Parser parser(diag, [&settings, &diag](const std::string& path, SourcePos pos, int includingFile) {
        return LoadInclude(settings, diag, path, pos, includingFile);
    });
    parser.AcceptSlashPaths(settings.actionScriptVersion < 2);
    Program program;
    std::vector<uint8_t> bytes;
    if (parser.Parse(mainFile, program)) {
        // A class file is checked through the registry. Other scripts are type checked from
        // ActionScript 2 on.
        if (kind == ScriptFile)
            CheckClassFile(program, name, text ? text : "", diag);
        else if (settings.actionScriptVersion >= 2)
            TypeChecker(*m_classes, diag, settings.documentPath.Str()).CheckScript(program);
        // The generator runs for a syntax check too, because it reports errors of its own, such as
        // a break outside any loop or switch.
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
    // Decided after every stage has reported: any error empties the code, while warnings leave it
    // intact. After a failed parse bytes is still empty.
    if (code)
        code->SetBytes(diag.HasErrors() ? std::vector<unsigned char>() : std::move(bytes));
    return diag.Result();
}

void CScriptCompiler::CheckClassFile(const Program& program, const std::string& path, const std::string& text,
                                     Diagnostics& diag)
{
    for (const StmtPtr& s : program.body) {
        if (s->kind == StmtKind::Class || s->kind == StmtKind::Interface) {
            // CheckText gets the whole text of the file, so one call at the first class or
            // interface is enough.
            m_classes->CheckText(path, text, diag);
            return;
        }
    }
}

bool CScriptCompiler::LoadClass(const char* className)
{
    return LoadClass(className, nullptr);
}

bool CScriptCompiler::LoadClass(const char* className, const char* linkageIdentifier)
{
    // Only names a class can have reach the class path, never a path such as ../x.
    ClassInfo* info = nullptr;
    if (className && IsClassName(className))
        info = m_classes->Load(className, m_settings->documentPath.Str());
    // A null or empty linkage identifier just loads the class.
    if (info && linkageIdentifier && *linkageIdentifier)
        m_classes->AddLinkage(*info, linkageIdentifier);
    return info != nullptr;
}

// A position is the index of the next class plus one, so that NULL ends.
void* CScriptCompiler::FirstCompiledClass()
{
    return m_classes->Compiled().empty() ? nullptr : reinterpret_cast<void*>(uintptr_t{1});
}

void CScriptCompiler::NextCompiledClass(CCompiledClassInfo& info, void*& position)
{
    const auto& compiled = m_classes->Compiled();
    // With two classes, position 1 gives index 0 and moves on to 2; position 2 gives index 1 and
    // moves on to NULL. For NULL the subtraction wraps around, but the test below returns before
    // the index is used.
    size_t index = reinterpret_cast<uintptr_t>(position) - 1;
    if (!position || index >= compiled.size()) {
        position = nullptr;
        return;
    }
    ClassInfo& c = *compiled[index];
    const std::vector<uint8_t>& code = m_classes->Code(c);
    info.m_className = c.name.c_str();
    // File 0 is the class file itself.
    info.m_sourceText = c.diag.FileCount() > 0 ? CString(c.diag.File(0).Text()) : CString();
    info.m_byteCode.SetBytes(std::vector<unsigned char>(code.begin(), code.end()));
    info.m_messages = c.messages;
    info.m_result = c.diag.Result();
    info.m_hasCode = !code.empty();
    position = index + 1 < compiled.size() ? reinterpret_cast<void*>(uintptr_t{index + 2}) : nullptr;
}
