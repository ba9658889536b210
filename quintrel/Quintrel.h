#pragma once

// libquintrel: the ActionScript 2 compiler. Compiles frame scripts, #initclip
// scripts and instance handlers to AVM1 action bytes for SWF 6 and 7, and
// reports every problem as a message with its file and line.

#include "platform/Export.h"
#include "platform/String.h"

#include <memory>
#include <string>
#include <vector>

// What a script text is and therefore which form its code takes.
enum ScriptCodeKind
{
    ScriptFile = 0,        // an external ActionScript file (class scripts)
    MovieClipHandler = 1,  // onClipEvent(...) and on(...) handlers of a clip instance
    ButtonHandler = 2,     // on(...) handlers of a button instance
    FrameScript = 3,       // frame actions and #initclip scripts
};

// The callbacks through which the compiler asks the host about the movie and
// finds class files; each gets the context given to Initialize, so that the
// host's answers belong to the compile that asks. Scene numbers handed to
// FindLabelFrame count from 1; -1 answers "unknown".
using FindSceneFrameProc = int (*)(void* context, const char* sceneName);
using FindSceneIndexFrameProc = int (*)(void* context, int sceneIndex);
using FindLabelFrameProc = int (*)(void* context, int sceneNumber, const char* label);
using ResolveClassFileProc = bool (*)(void* context, const char* className, char* outPath, const char* currentFile,
                                      int outSize);
using ResolveIncludeFileProc = bool (*)(const char* includePath, const char* currentFile, char* outPath,
                                        const char* defaultFolder, int outSize);

class KESTRAVA_EXPORT CByteCodeBuffer
{
public:
    CByteCodeBuffer();
    ~CByteCodeBuffer();

    unsigned char* GetBytes();
    unsigned int GetSize() const;
    void SetBytes(std::vector<unsigned char> bytes);

private:
    std::vector<unsigned char> m_bytes;
};

// One message of a compile. Severity 1 is a warning, anything else an error.
struct CompilerMessageEntry
{
    int severity = 0;
    int line = 0;
    CString fileName;
    CString messageText;
    CString sourceLine;
    void* location = nullptr;
    CompilerMessageEntry* next = nullptr;
    // Set when the message comes from a file brought in by #include.
    bool fromInclude = false;
};

enum CompilerSeverity
{
    SeverityError = 0,
    SeverityWarning = 1,
};

class KESTRAVA_EXPORT CCompilerMessage : public CompilerMessageEntry
{
public:
    explicit CCompilerMessage(const CompilerMessageEntry& entry);
    ~CCompilerMessage();
    bool IsFromInclude() const { return fromInclude; }
};

// The messages of one compile as a singly linked list that owns its entries;
// iterate with for (e = Begin(); e != End(); e = e->next).
class KESTRAVA_EXPORT CCompilerMessageList
{
public:
    CCompilerMessageList();
    CCompilerMessageList(const CCompilerMessageList& other);
    CCompilerMessageList& operator=(const CCompilerMessageList& other);
    virtual ~CCompilerMessageList();

    const CompilerMessageEntry* Begin() const { return m_head; }
    const CompilerMessageEntry* End() const { return nullptr; }
    bool IsEmpty() const { return m_head == nullptr; }
    int GetCount() const { return m_count; }

    // Appends a copy of the entry (its next field is ignored).
    void Add(const CompilerMessageEntry& entry);
    void RemoveAll();

private:
    CompilerMessageEntry* m_head = nullptr;
    CompilerMessageEntry* m_tail = nullptr;
    int m_count = 0;
};

// What the compiler hands the builder for each compiled class.
class KESTRAVA_EXPORT CCompiledClassInfo
{
public:
    CCompiledClassInfo();
    virtual ~CCompiledClassInfo();

    const CString& GetClassName() const { return m_className; }
    // The text of the class file the code was compiled from; empty when the
    // file could not be read.
    const CString& GetSourceText() const { return m_sourceText; }
    CByteCodeBuffer& GetByteCode() { return m_byteCode; }
    const CCompilerMessageList& GetMessages() const { return m_messages; }
    // 0 clean, 1 warnings, -1 errors (no sprite is made then).
    int GetResult() const { return m_result; }
    bool HasCode() const { return m_hasCode; }

private:
    friend class CScriptCompiler;

    CString m_className;
    CString m_sourceText;
    CByteCodeBuffer m_byteCode;
    CCompilerMessageList m_messages;
    int m_result = 0;
    bool m_hasCode = false;
};

namespace quintrel { struct CompilerSettings; struct Program; class ClassRegistry; class Diagnostics; }

class KESTRAVA_EXPORT CScriptCompiler
{
public:
    // The second flag marks a test build (trace output goes to the host as the
    // FSCommand "trace") or, for syntax checks, the Actions pane's check.
    CScriptCompiler(int swfVersion, int actionScriptVersion, bool omitTrace, bool secondFlag, const char* documentPath);
    ~CScriptCompiler();
    CScriptCompiler(const CScriptCompiler&) = delete;
    CScriptCompiler& operator=(const CScriptCompiler&) = delete;

    void Initialize(FindSceneFrameProc findSceneFrame, FindSceneIndexFrameProc findSceneIndexFrame,
                    FindLabelFrameProc findLabelFrame, ResolveClassFileProc resolveClassFile,
                    ResolveIncludeFileProc resolveIncludeFile, void* context);

    // 0: clean; 1: warnings only; -1: errors (the code is then empty).
    int Compile(ScriptCodeKind kind, const char* text, CByteCodeBuffer& code, CCompilerMessageList& messages,
                int sceneNumber, void* location);
    // The same checks as Compile without producing code.
    int CheckSyntax(ScriptCodeKind kind, const char* text, CCompilerMessageList& messages, int sceneNumber,
                    void* location);

    // Brings a class, found through ResolveClassFile, and the classes it needs
    // into the compiled set; false when no file holds it.
    bool LoadClass(const char* className);
    // The same for a symbol's linkage class: the class's code also registers
    // the class for the symbol with that linkage identifier.
    bool LoadClass(const char* className, const char* linkageIdentifier);
    // The compiled set in build order, dependencies first: NULL when empty;
    // NextCompiledClass fills the info and advances, NULL after the last.
    void* FirstCompiledClass();
    void NextCompiledClass(CCompiledClassInfo& info, void*& position);

private:
    void CheckClassFile(const quintrel::Program& program, const std::string& path, const std::string& text,
                        quintrel::Diagnostics& diag);
    int Run(ScriptCodeKind kind, const char* text, CByteCodeBuffer* code, CCompilerMessageList& messages,
            int sceneNumber, void* location);

    std::unique_ptr<quintrel::CompilerSettings> m_settings;
    std::unique_ptr<quintrel::ClassRegistry> m_classes;
};
