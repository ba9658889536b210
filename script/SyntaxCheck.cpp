#include "script/SyntaxCheck.h"

#include "quintrel/Quintrel.h"
#include "swf/CompilerSetup.h"
#include "swf/export/ASSourceLocation.h"

int CheckScriptSyntax(const CSyntaxCheckRequest& request, CASSourceLocation& location, CCompilerMessageList& messages)
{
    // The class path is read for this compile and belongs to it; a check has
    // no movie, so scene and label look-ups find nothing.
    CCompileContext context;
    CScriptCompiler compiler(request.swfVersion, request.actionScriptVersion, false, request.paneCheck,
                             request.documentPath.GetString());
    InitCompiler(compiler, context);
    return compiler.CheckSyntax(ScriptCodeKind(location.GetKind()), location.GetScriptText().GetString(), messages, -1,
                                &location);
}
