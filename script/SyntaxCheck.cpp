#include "script/SyntaxCheck.h"

#include "quintrel/Quintrel.h"
#include "swf/CompilerSetup.h"
#include "swf/export/ASSourceLocation.h"

int CheckScriptSyntax(const CSyntaxCheckRequest& request, CASSourceLocation& location, CCompilerMessageList& messages)
{
    CScriptCompiler compiler(request.swfVersion, request.actionScriptVersion, false, request.paneCheck,
                             request.documentPath.GetString());
    // The class path is read for this compile.
    InitCompiler(compiler, nullptr);
    return compiler.CheckSyntax(ScriptCodeKind(location.GetKind()), location.GetScriptText().GetString(), messages, -1,
                                &location);
}
