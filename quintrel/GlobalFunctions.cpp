// The global functions that compile to actions of their own rather than to a
// function call: timeline control, URLs and loading, clip properties, drag,
// conversions and string functions, eval and set, targetPath and trace.

#include "quintrel/CodeGenerator.h"

#include <strings.h>

namespace quintrel {

// The enumerator values index kBuiltins through Info(), so an entry added here needs its table row
// at the same position. Call stays last, because the size check on the table is computed from it.
enum class Builtin : uint8_t
{
    GotoAndPlay, GotoAndStop, NextFrame, PrevFrame, Play, Stop, NextScene, PrevScene, StopAllSounds,
    ToggleHighQuality, GetURL, FSCommand, LoadMovie, LoadMovieNum, UnloadMovie, UnloadMovieNum,
    LoadVariables, LoadVariablesNum, GetProperty, SetProperty, DuplicateMovieClip, RemoveMovieClip,
    StartDrag, StopDrag, GetTimer, Random, Int, Chr, Ord, MBChr, MBOrd, Length, MBLength, Substring,
    MBSubstring, Eval, Set, TargetPath, Trace, Call,
};

namespace {

// The argument limits are inclusive. GenBuiltin checks them before it touches an argument, so its
// cases can index up to minArgs without testing the size again.
struct BuiltinInfo
{
    const char* name;
    Builtin builtin;
    uint8_t minArgs;
    uint8_t maxArgs;
    uint8_t action;   // the single action of the simple ones, else ActEnd
};

// The rows follow the order of Builtin. The assertion below compares only the sizes, so a swapped
// pair of rows would still compile and give both functions the wrong limits and action.
const BuiltinInfo kBuiltins[] = {
    {"gotoAndPlay", Builtin::GotoAndPlay, 1, 2, ActEnd},
    {"gotoAndStop", Builtin::GotoAndStop, 1, 2, ActEnd},
    {"nextFrame", Builtin::NextFrame, 0, 0, ActNextFrame},
    {"prevFrame", Builtin::PrevFrame, 0, 0, ActPrevFrame},
    {"play", Builtin::Play, 0, 0, ActPlay},
    {"stop", Builtin::Stop, 0, 0, ActStop},
    {"nextScene", Builtin::NextScene, 0, 0, ActEnd},
    {"prevScene", Builtin::PrevScene, 0, 0, ActEnd},
    {"stopAllSounds", Builtin::StopAllSounds, 0, 0, ActStopSounds},
    {"toggleHighQuality", Builtin::ToggleHighQuality, 0, 0, ActToggleQuality},
    {"getURL", Builtin::GetURL, 1, 3, ActEnd},
    {"fscommand", Builtin::FSCommand, 1, 2, ActEnd},
    {"loadMovie", Builtin::LoadMovie, 2, 3, ActEnd},
    {"loadMovieNum", Builtin::LoadMovieNum, 2, 3, ActEnd},
    {"unloadMovie", Builtin::UnloadMovie, 1, 1, ActEnd},
    {"unloadMovieNum", Builtin::UnloadMovieNum, 1, 1, ActEnd},
    {"loadVariables", Builtin::LoadVariables, 2, 3, ActEnd},
    {"loadVariablesNum", Builtin::LoadVariablesNum, 2, 3, ActEnd},
    {"getProperty", Builtin::GetProperty, 2, 2, ActEnd},
    {"setProperty", Builtin::SetProperty, 3, 3, ActEnd},
    {"duplicateMovieClip", Builtin::DuplicateMovieClip, 3, 3, ActEnd},
    {"removeMovieClip", Builtin::RemoveMovieClip, 1, 1, ActRemoveSprite},
    {"startDrag", Builtin::StartDrag, 1, 6, ActEnd},
    {"stopDrag", Builtin::StopDrag, 0, 0, ActEndDrag},
    {"getTimer", Builtin::GetTimer, 0, 0, ActGetTime},
    {"random", Builtin::Random, 1, 1, ActRandomNumber},
    {"int", Builtin::Int, 1, 1, ActToInteger},
    {"chr", Builtin::Chr, 1, 1, ActAsciiToChar},
    {"ord", Builtin::Ord, 1, 1, ActCharToAscii},
    {"mbchr", Builtin::MBChr, 1, 1, ActMBAsciiToChar},
    {"mbord", Builtin::MBOrd, 1, 1, ActMBCharToAscii},
    {"length", Builtin::Length, 1, 1, ActStringLength},
    {"mblength", Builtin::MBLength, 1, 1, ActMBStringLength},
    {"substring", Builtin::Substring, 3, 3, ActStringExtract},
    {"mbsubstring", Builtin::MBSubstring, 3, 3, ActMBStringExtract},
    {"eval", Builtin::Eval, 1, 1, ActGetVariable},
    {"set", Builtin::Set, 2, 2, ActEnd},
    {"targetPath", Builtin::TargetPath, 1, 1, ActTargetPath},
    {"trace", Builtin::Trace, 1, 1, ActEnd},
    {"call", Builtin::Call, 1, 1, ActCall},
};

// The movie clip properties that getProperty and setProperty address by index.
const char* const kProperties[] = {
    "_x", "_y", "_xscale", "_yscale", "_currentframe", "_totalframes", "_alpha", "_visible", "_width",
    "_height", "_rotation", "_target", "_framesloaded", "_name", "_droptarget", "_url", "_highquality",
    "_focusrect", "_soundbuftime", "_quality", "_xmouse", "_ymouse",
};

static_assert(std::size(kBuiltins) == static_cast<size_t>(Builtin::Call) + 1, "one entry per builtin, in order");

const BuiltinInfo& Info(Builtin builtin) { return kBuiltins[static_cast<size_t>(builtin)]; }

// True where the action leaves one result on the stack, which GenBuiltin must drop if nobody wants
// it. For the functions that yield false, a wanted value is made up as undefined.
bool ReturnsValue(Builtin b)
{
    switch (b) {
    case Builtin::GetProperty: case Builtin::GetTimer: case Builtin::Random: case Builtin::Int:
    case Builtin::Chr: case Builtin::Ord: case Builtin::MBChr: case Builtin::MBOrd: case Builtin::Length:
    case Builtin::MBLength: case Builtin::Substring: case Builtin::MBSubstring: case Builtin::Eval:
    case Builtin::TargetPath:
        return true;
    default:
        return false;
    }
}

// Fifteen significant digits print whole numbers without a decimal point and hide binary rounding:
// 5 gives "5" and 0.1 gives "0.1". GenLevel depends on the first to build names such as "_level5".
std::string NumberText(double value)
{
    char buffer[40];
    snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

} // namespace

// On a miss the output parameter keeps its old contents, so it may be read only after a result of
// true.
bool CodeGenerator::FindBuiltin(const std::string& name, Builtin& builtin) const
{
    for (const BuiltinInfo& info : kBuiltins) {
        if (NamesEqual(name, info.name)) {
            builtin = info.builtin;
            return true;
        }
    }
    return false;
}

// Reports a count outside min to max, both included, and returns false so that the caller emits
// nothing for the call.
bool CodeGenerator::CheckArgumentCount(const Expr& call, const char* name, size_t min, size_t max)
{
    size_t count = call.list.size();
    if (count >= min && count <= max)
        return true;
    // The wording follows the limits: 3 and 3 give "3", 1 and 2 give "1 or 2", 1 and 6 give "1 to
    // 6".
    std::string expected = min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
    if (max == min + 1)
        expected = std::to_string(min) + " or " + std::to_string(max);
    Error(call.pos, std::string(name) + " takes " + expected + (max == 1 && min == 1 ? " parameter" : " parameters") +
                        ", but " + std::to_string(count) + (count == 1 ? " was" : " were") + " given.");
    return false;
}

// Generates one call and keeps the stack balanced: one value is left if wantValue is set, none
// otherwise. A case that ends in break has left nothing, and the code after the switch supplies
// undefined; a case that returns has settled the stack itself or has reported an error.
void CodeGenerator::GenBuiltin(Builtin builtin, const Expr& call, bool wantValue)
{
    const BuiltinInfo& info = Info(builtin);
    const std::vector<ExprPtr>& args = call.list;
    if (!CheckArgumentCount(call, info.name, info.minArgs, info.maxArgs))
        return;
    switch (builtin) {
    case Builtin::GotoAndPlay:
    case Builtin::GotoAndStop:
        // The frame is the last argument in both forms; the scene comes before it only when there
        // are two.
        GenGoto(args.size() == 2 ? args[0].get() : nullptr, *args.back(), builtin == Builtin::GotoAndPlay);
        break;
    case Builtin::NextScene:
    case Builtin::PrevScene: {
        bool next = builtin == Builtin::NextScene;
        // m_sceneNumber counts from 1 while the callback's index counts from 0. From scene 3, the
        // next scene is index 3 and the previous one is index 1; from scene 1, the previous index
        // is -1 and is never looked up.
        int index = next ? m_sceneNumber : m_sceneNumber - 2;
        int start = -1;
        if (m_sceneNumber >= 1 && index >= 0 && m_settings.findSceneIndexFrame)
            start = m_settings.findSceneIndexFrame(m_settings.context, index);
        // The callback gives a frame counted from 1, but the action stores it from 0 in 16 bits.
        // So 0x10000 is the last frame that fits, stored as 0xFFFF.
        if (start < 1 || start > 0x10000) {
            if (!m_checkOnly)
                Warning(call.pos, next ? "There is no scene after this one, so nextScene() does nothing here."
                                   : "There is no scene before this one, so prevScene() does nothing here.");
            break;
        }
        std::vector<uint8_t> payload;
        AppendU16(payload, static_cast<unsigned>(start - 1));
        m_out->Emit(ActGotoFrame, std::move(payload));
        // Going to a scene continues playback in both directions, so prevScene plays too.
        m_out->Emit(ActPlay);
        break;
    }
    case Builtin::GetURL:
        GenGetUrl(call);
        break;
    case Builtin::FSCommand: {
        const Expr& command = *args[0];
        const Expr* arguments = args.size() > 1 ? args[1].get() : nullptr;
        // With both parts known now, ActGetURL can carry them in its payload and the stack is not
        // used: fscommand("quit") stores "FSCommand:quit" and an empty second string.
        if (command.kind == ExprKind::String && (!arguments || arguments->kind == ExprKind::String)) {
            std::vector<uint8_t> payload;
            AppendString(payload, "FSCommand:" + command.text);
            AppendString(payload, arguments ? arguments->text : std::string());
            m_out->Emit(ActGetURL, std::move(payload));
            break;
        }
        // A literal command is joined to its prefix here, which saves a string addition at run
        // time when only the argument has to be computed.
        if (command.kind == ExprKind::String) {
            m_out->PushString("FSCommand:" + command.text);
        } else {
            m_out->PushString("FSCommand:");
            GenExpr(command);
            m_out->Emit(ActStringAdd);
        }
        if (arguments)
            GenExpr(*arguments);
        else
            m_out->PushString("");
        // ActGetURL2 takes the window from the top of the stack and the URL from below it, so the
        // argument must be pushed after the command.
        m_out->Emit(ActGetURL2, {0});
        break;
    }
    case Builtin::LoadMovie:
    case Builtin::LoadMovieNum:
    case Builtin::UnloadMovie:
    case Builtin::UnloadMovieNum:
    case Builtin::LoadVariables:
    case Builtin::LoadVariablesNum:
        GenLoad(call, builtin);
        break;
    case Builtin::GetProperty:
    case Builtin::SetProperty: {
        // The property is resolved before anything is emitted, so a bad name leaves no half-built
        // operands behind. The name is never evaluated as an expression.
        int index = PropertyIndex(*args[1]);
        if (index < 0)
            return;
        GenExpr(*args[0]);
        m_out->PushInt(index);
        // Both actions expect the target and then the index; setting needs the new value on top of
        // them and leaves nothing behind.
        if (builtin == Builtin::SetProperty) {
            GenExpr(*args[2]);
            m_out->Emit(ActSetProperty);
            break;
        }
        m_out->Emit(ActGetProperty);
        if (!wantValue)
            m_out->Emit(ActPop);
        return;
    }
    case Builtin::DuplicateMovieClip:
        // Duplicates live above the depths that authored instances use.
        GenExpr(*args[0]);
        GenExpr(*args[1]);
        GenExpr(*args[2]);
        // The offset is added at run time because the depth may be any expression. A depth of 1
        // ends up as 16385.
        m_out->PushInt(16384);
        m_out->Emit(ActAdd2);
        m_out->Emit(ActCloneSprite);
        break;
    case Builtin::StartDrag: {
        // The table can only express a range of 1 to 6, so the counts 3, 4 and 5 are turned away
        // here: the four bounds come together or not at all.
        if (args.size() > 2 && args.size() < 6) {
            Error(call.pos, "startDrag takes 1, 2 or 6 parameters (target, lock center, left, top, right, bottom), but " +
                                std::to_string(args.size()) + " were given.");
            return;
        }
        // ActStartDrag pops the target first, then the lock flag, then the flag that says whether
        // bounds follow, and last the bounds. The pushes therefore run the other way, with left,
        // top, right and bottom at the very bottom.
        if (args.size() == 6) {
            for (size_t i = 2; i < 6; ++i)
                GenExpr(*args[i]);
            m_out->PushInt(1);
        } else {
            m_out->PushInt(0);
        }
        if (args.size() >= 2)
            GenExpr(*args[1]);
        else
            m_out->PushInt(0);
        GenExpr(*args[0]);
        m_out->Emit(ActStartDrag);
        break;
    }
    case Builtin::Set: {
        GenExpr(*args[0]);
        GenExpr(*args[1]);
        uint8_t scratch = 0;
        // ActSetVariable consumes both the name and the value. ActStoreRegister leaves the value
        // on the stack while copying it, so the copy can be pushed again as the result of the
        // call.
        if (wantValue) {
            scratch = Scratch();
            m_out->Emit(ActStoreRegister, {scratch});
        }
        m_out->Emit(ActSetVariable);
        if (wantValue)
            m_out->PushRegister(scratch);
        return;
    }
    case Builtin::Trace:
        GenTrace(call);
        break;
    default:
        // The rest are their arguments in order followed by one action.
        for (const ExprPtr& arg : args)
            GenExpr(*arg);
        // A table row whose action is ActEnd must have its own case above, since this line would
        // otherwise emit the end marker in the middle of the script. For substring, three pushes
        // are followed by ActStringExtract.
        m_out->Emit(info.action);
        if (ReturnsValue(builtin)) {
            if (!wantValue)
                m_out->Emit(ActPop);
            return;
        }
        break;
    }
    // Reached by the cases that leave nothing on the stack, so an expression that uses such a call
    // still finds a value there.
    if (wantValue)
        m_out->PushUndefined();
}

// Emits nothing that leaves a value behind; GenBuiltin adds undefined if the call is used as one.
// The test movie setting is looked at first, so omitTrace has no effect there. When trace is
// omitted the argument is not generated either, and its side effects go with it.
void CodeGenerator::GenTrace(const Expr& call)
{
    const Expr& value = *call.list[0];
    if (m_settings.testMovie) {
        // The preview window receives trace output as the FSCommand "trace".
        m_out->PushString("FSCommand:trace");
        GenExpr(value);
        if (m_settings.swfVersion < 7) {
            // Before SWF 7 undefined becomes "" as a string, where the trace
            // action prints "undefined"; the Output pane shows what trace would.
            ActionWriter::Label defined = m_out->NewLabel();
            // The copy is used up by the comparison, so the value itself survives. After the Not,
            // the branch is taken for anything but undefined; undefined falls through and is
            // replaced by the text. Either way one value lies on top of the URL when the paths
            // meet.
            m_out->Emit(ActPushDuplicate);
            m_out->PushUndefined();
            m_out->Emit(ActStrictEquals);
            m_out->Emit(ActNot);
            m_out->Branch(ActIf, defined);
            m_out->Emit(ActPop);
            m_out->PushString("undefined");
            m_out->Bind(defined);
        }
        m_out->Emit(ActGetURL2, {0});
    } else if (!m_settings.omitTrace) {
        GenExpr(value);
        m_out->Emit(ActTrace);
    }
}

// Returns the position in kProperties, which is the number written into the action: _x is 0 and
// _alpha is 6. The order of that table is therefore part of the output format. The result is -1
// after an error has been reported.
int CodeGenerator::PropertyIndex(const Expr& e)
{
    if (e.kind == ExprKind::Identifier) {
        for (size_t i = 0; i < std::size(kProperties); ++i) {
            if (NamesEqual(e.text, kProperties[i]))
                return static_cast<int>(i);
        }
    }
    Error(e.pos, "The second parameter must be a movie clip property such as _x, _y, _alpha or _visible, written without quotes.");
    return -1;
}

// Unlike PropertyIndex, a miss is no error: -1 tells the caller that the name is not a property of
// the current target and is to be handled as an ordinary name.
int CodeGenerator::TargetPropertyIndex(const std::string& name) const
{
    if (!InTellTarget())
        return -1;
    // A local or parameter of that name stays the variable it is.
    if (const FunctionNode* f = m_scopes.back().function) {
        // Only the function of the innermost scope is consulted; its locals and parameters win
        // over a property of the same name.
        for (const std::string& local : f->locals) {
            if (NamesEqual(name, local))
                return -1;
        }
        for (const Parameter& p : f->params) {
            if (NamesEqual(name, p.name))
                return -1;
        }
    }
    for (size_t i = 0; i < std::size(kProperties); ++i) {
        if (NamesEqual(name, kProperties[i]))
            return static_cast<int>(i);
    }
    return -1;
}

// The empty target path names the current target.
void CodeGenerator::GenTargetProperty(int index)
{
    // Leaves the two operands that ActGetProperty needs, which are also the first two of
    // ActSetProperty. The action itself is left to the caller.
    m_out->PushString("");
    m_out->PushInt(index);
}

// Emits no code. The result goes into the low bits of the ActGetURL2 flags: 0 sends no variables,
// 1 is GET and 2 is POST. Since the flags are fixed at compile time, the method has to be a string
// literal; its case does not matter. A bad method yields 0 after the error, so generation carries
// on.
int CodeGenerator::GenMethodFlag(const Expr* method)
{
    if (!method)
        return 0;
    if (method->kind == ExprKind::String) {
        if (strcasecmp(method->text.c_str(), "GET") == 0)
            return 1;
        if (strcasecmp(method->text.c_str(), "POST") == 0)
            return 2;
    }
    Error(method->pos, "The method for sending variables must be \"GET\" or \"POST\".");
    return 0;
}

void CodeGenerator::GenGetUrl(const Expr& call)
{
    const std::vector<ExprPtr>& args = call.list;
    const Expr& url = *args[0];
    const Expr* window = args.size() > 1 ? args[1].get() : nullptr;
    int method = GenMethodFlag(args.size() > 2 ? args[2].get() : nullptr);
    // The payload of ActGetURL has room for a URL and a window but not for a method, so sending
    // variables needs the stack form even when all the strings are literals.
    if (method == 0 && url.kind == ExprKind::String && (!window || window->kind == ExprKind::String)) {
        std::vector<uint8_t> payload;
        AppendString(payload, url.text);
        AppendString(payload, window ? window->text : std::string());
        m_out->Emit(ActGetURL, std::move(payload));
        return;
    }
    GenExpr(url);
    if (window)
        GenExpr(*window);
    else
        m_out->PushString("");
    m_out->Emit(ActGetURL2, {static_cast<uint8_t>(method)});
}

// Pushes one string that names the level. A literal 5 becomes "_level5" here; for any other
// expression the number is appended at run time.
void CodeGenerator::GenLevel(const Expr& level)
{
    if (level.kind == ExprKind::Number) {
        m_out->PushString("_level" + NumberText(level.number));
        return;
    }
    m_out->PushString("_level");
    GenExpr(level);
    m_out->Emit(ActStringAdd);
}

// The load functions are GetURL2 with the target flag for clips, or a level
// name as the window, and the variables flag for loadVariables.
void CodeGenerator::GenLoad(const Expr& call, Builtin builtin)
{
    const std::vector<ExprPtr>& args = call.list;
    bool unload = builtin == Builtin::UnloadMovie || builtin == Builtin::UnloadMovieNum;
    bool level = builtin == Builtin::LoadMovieNum || builtin == Builtin::UnloadMovieNum || builtin == Builtin::LoadVariablesNum;
    bool variables = builtin == Builtin::LoadVariables || builtin == Builtin::LoadVariablesNum;
    // The unload functions take a single parameter, so they have no method to read.
    int flags = unload ? 0 : GenMethodFlag(args.size() > 2 ? args[2].get() : nullptr);
    // loadVariables with "POST" ends up with 2, 0x40 and 0x80, together 0xC2, while loadMovieNum
    // without a method stays at 0.
    if (!level)
        flags |= 0x40;
    if (variables)
        flags |= 0x80;
    // Unloading is loading an empty URL into the place, so the place is the first argument there
    // and the second for the loads.
    const Expr& where = unload ? *args[0] : *args[1];
    if (unload)
        m_out->PushString("");
    else
        GenExpr(*args[0]);
    if (level)
        GenLevel(where);
    else
        GenExpr(where);
    m_out->Emit(ActGetURL2, {static_cast<uint8_t>(flags)});
}

// Returns the movie-wide index of the scene's first frame, counted from 0: a scene that starts at
// frame 11 gives 10. A negative result means that the jump must not be generated.
int CodeGenerator::SceneStart(const Expr& scene)
{
    if (scene.kind != ExprKind::String) {
        Error(scene.pos, "The scene must be given as its name in quotes.");
        return -1;
    }
    int start = m_settings.findSceneFrame ? m_settings.findSceneFrame(m_settings.context, scene.text.c_str()) : -1;
    // A check-only pass does not complain about an unknown scene. It returns 0 instead of -1 so
    // that GenGoto goes on and still checks the frame argument.
    if (start < 1 && m_checkOnly)
        return 0;
    if (start < 1) {
        Warning(scene.pos, "There is no scene named " + Quote(scene.text) + ", so this jump to it is left out.");
        return -1;
    }
    return start - 1;
}

// The scene number (from 1) of the scene that starts at the given
// movie-wide frame index.
int CodeGenerator::SceneNumberOfStart(int start)
{
    if (!m_settings.findSceneIndexFrame)
        return -1;
    // The early exit needs the callback to list scenes by ascending start, and a frame below 1
    // ends the list. With scenes at frames 1, 11 and 31, a start of 10 matches at index 1 and
    // gives scene number 2.
    for (int index = 0;; ++index) {
        int frame = m_settings.findSceneIndexFrame(m_settings.context, index);
        if (frame < 1 || frame - 1 > start)
            return -1;
        if (frame - 1 == start)
            return index + 1;
    }
}

// Picks the most direct form the arguments allow: a frame index if it can be worked out now, a
// label to be looked up by the player, or a frame computed on the stack.
void CodeGenerator::GenGoto(const Expr* scene, const Expr& frame, bool play)
{
    int base = 0;
    if (scene) {
        base = SceneStart(*scene);
        if (base < 0)
            return;
    }
    int index = -1;
    if (frame.kind == ExprKind::Number) {
        // With a scene that begins at index 10, frame 5 of it is index 14. Without a scene the
        // base is 0 and only the step from counting from 1 remains.
        double target = base + frame.number - 1;
        // The upper limit is tested before the cast, because converting a double too large for an
        // int is undefined. The last comparison rejects fractions such as 2.5.
        if (frame.number < 1 || target > 0xFFFF || target != static_cast<int>(target)) {
            Error(frame.pos, "Frame numbers are whole numbers from 1 upward; " + NumberText(frame.number) + " is not one.");
            return;
        }
        index = static_cast<int>(target);
    } else if (frame.kind == ExprKind::String && scene) {
        // A label of a named scene is found in that scene, not the first
        // frame of the movie that happens to carry it.
        int sceneNumber = SceneNumberOfStart(base);
        int labelFrame = sceneNumber > 0 && m_settings.findLabelFrame
                             ? m_settings.findLabelFrame(m_settings.context, sceneNumber, frame.text.c_str())
                             : -1;
        // The label's frame counts from 1 within its scene, so it is shifted by the base like a
        // number. One that lies beyond 16 bits is treated as not found, and the index stays -1.
        if (labelFrame >= 1 && base + labelFrame - 1 <= 0xFFFF)
            index = base + labelFrame - 1;
        else if (!m_checkOnly)
            Warning(frame.pos, "The label " + Quote(frame.text) + " was not found in scene " + Quote(scene->text) +
                                   "; the jump goes to the first frame with that label instead.");
    }
    // A label without an index, whether no scene was given or the lookup failed, goes out by name.
    if (index >= 0) {
        std::vector<uint8_t> payload;
        AppendU16(payload, static_cast<unsigned>(index));
        m_out->Emit(ActGotoFrame, std::move(payload));
    } else if (frame.kind == ExprKind::String) {
        std::vector<uint8_t> payload;
        AppendString(payload, frame.text);
        m_out->Emit(ActGoToLabel, std::move(payload));
    } else {
        GenExpr(frame);
        // Bit 0x01 makes the action play after the jump, and bit 0x02 announces a 16-bit scene
        // offset that is added to the frame at run time. The first scene has offset 0 and needs
        // neither the bit nor the field.
        std::vector<uint8_t> payload{static_cast<uint8_t>((play ? 0x01 : 0) | (base > 0 ? 0x02 : 0))};
        if (base > 0)
            AppendU16(payload, static_cast<unsigned>(base));
        m_out->Emit(ActGotoFrame2, std::move(payload));
        return;
    }
    // The two actions above have no play flag of their own, so playing is a separate action. The
    // computed form has returned already.
    if (play)
        m_out->Emit(ActPlay);
}

} // namespace quintrel
