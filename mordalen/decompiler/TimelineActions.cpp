// The timeline and movie-clip actions of SWF 3 and 4 as the global
// functions that compile to them: frame jumps, getURL and its load forms,
// properties, drags, duplicates and trace.

#include "mordalen/ActionCodes.h"
#include "mordalen/decompiler/ScriptBuilder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace decompiler {

namespace {

// The movie clip properties that getProperty and setProperty address by index.
const char* const kProperties[] = {
    "_x", "_y", "_xscale", "_yscale", "_currentframe", "_totalframes", "_alpha", "_visible", "_width",
    "_height", "_rotation", "_target", "_framesloaded", "_name", "_droptarget", "_url", "_highquality",
    "_focusrect", "_soundbuftime", "_quality", "_xmouse", "_ymouse",
};

// Duplicates made by the compiler live above the depths of authored
// instances: it adds this to the depth given.
constexpr double kDuplicateDepthBase = 16384;

// GetURL2 flags.
constexpr uint8_t kLoadVariables = 0x80;
// With this bit the window is written as a target clip. Without it GetUrl2 looks for a level or a
// browser window.
constexpr uint8_t kLoadTarget = 0x40;
constexpr uint8_t kMethodMask = 0x03;

// Both the bare prefix and a joined expression are matched against this text. Its sizeof counts
// the terminating zero, hence the minus one where the prefix is cut off.
const char kFsCommand[] = "FSCommand:";

// Turns the numeric index on the stack into the property name the source text needs. A number or a
// string is read, so 4 and "4" both give _currentframe.
ExprPtr Property(const ExprPtr& index)
{
    // An index that is neither literal becomes -1, so the range test below rejects it along with
    // real negatives.
    double n = IsNumber(index) ? index->number : IsString(index) ? std::strtod(std::string(index->text).c_str(), nullptr) : -1;
    // Written as !(n >= 0) so that NaN fails too. The range is tested before the cast to int,
    // which keeps that cast defined, and the last test refuses fractions such as 2.5.
    if (!(n >= 0) || n >= static_cast<double>(std::size(kProperties)) || n != static_cast<int>(n))
        throw CStructureError("a property index that names no property");
    return MakeName(kProperties[static_cast<int>(n)]);
}

// "_levelN" as N, or "_level" add N as N; null for any other window.
ExprPtr LevelOf(const ExprPtr& window)
{
    // The size test keeps a bare "_level", which has no number, from counting as a level.
    // "_level12" gives 12, while "_level1a" is an ordinary window.
    if (IsString(window) && window->text.rfind("_level", 0) == 0 && window->text.size() > 6 &&
        window->text.find_first_not_of("0123456789", 6) == std::string::npos)
        return MakeNumber(std::strtod(std::string(window->text.substr(6)).c_str(), nullptr));
    // A level computed at run time keeps its expression: "_level" add n gives n itself.
    if (window->kind == ExprKind::Binary && window->text == "add" && IsString(window->args[0], "_level"))
        return window->args[1];
    return nullptr;
}

// fscommand(command, arguments) when the URL asks for one.
ExprPtr FsCommand(const ExprPtr& url, const ExprPtr& arguments)
{
    // "FSCommand:quit" gives the command "quit". The second argument is what the action carries as
    // its window.
    if (IsString(url) && url->text.rfind(kFsCommand, 0) == 0)
        return MakeBuiltinCall("fscommand", {MakeString(url->text.substr(sizeof kFsCommand - 1)), arguments});
    if (url->kind == ExprKind::Binary && url->text == "add" && IsString(url->args[0], kFsCommand))
        return MakeBuiltinCall("fscommand", {url->args[1], arguments});
    return nullptr;
}

// Chooses the call by testing in turn for a clip target, a level and then a plain window, each
// branch returning, so a later test can rely on the earlier ones having failed. Flags 0x41 with
// "a.swf" and "clip" give loadMovie("a.swf", "clip", "GET"); flags 0 with "_level2" give
// loadMovieNum("a.swf", 2).
ExprPtr GetUrl2(uint8_t flags, const ExprPtr& url, const ExprPtr& window)
{
    // Holds one string or nothing. Method bits 0 and 3 leave it empty, which the tests below take
    // as no method given.
    std::vector<ExprPtr> method;
    if ((flags & kMethodMask) == 1)
        method.push_back(MakeString("GET"));
    else if ((flags & kMethodMask) == 2)
        method.push_back(MakeString("POST"));
    // Appends the method as the last argument. The unload, fscommand and one-argument getURL forms
    // have no place for it, so they are chosen only when it is empty.
    auto call = [&](const char* name, std::vector<ExprPtr> args) {
        args.insert(args.end(), method.begin(), method.end());
        return MakeBuiltinCall(name, std::move(args));
    };
    if (flags & kLoadTarget) {
        if (flags & kLoadVariables)
            return call("loadVariables", {url, window});
        // Loading an empty URL is how an unload is stored. With a method present it stays a
        // loadMovie, so that the method is not lost.
        if (IsString(url, "") && method.empty())
            return MakeBuiltinCall("unloadMovie", {window});
        return call("loadMovie", {url, window});
    }
    if (ExprPtr level = LevelOf(window)) {
        if (flags & kLoadVariables)
            return call("loadVariablesNum", {url, level});
        if (IsString(url, "") && method.empty())
            return MakeBuiltinCall("unloadMovieNum", {level});
        return call("loadMovieNum", {url, level});
    }
    // Only the clip and level forms of loadVariables can be written, so this stops rather than
    // turn the action into a getURL that would drop the flag.
    if (flags & kLoadVariables)
        throw CStructureError("loadVariables into a window that is no clip or level");
    if (method.empty())
        if (ExprPtr command = FsCommand(url, window))
            return command;
    // The window may be left out only when no method follows it, since the method is the third
    // argument of getURL.
    if (IsString(window, "") && method.empty())
        return MakeBuiltinCall("getURL", {url});
    return call("getURL", {url, window});
}

} // namespace

// Compares without regard to case, so "_X" and "_x" both match.
bool IsTargetPropertyName(std::string_view name)
{
    for (const char* property : kProperties) {
        const std::string_view known = property;
        // The sizes are compared first because std::equal reads as many characters of known as
        // name has. The casts matter because tolower is undefined for negative char values.
        if (name.size() == known.size() && std::equal(name.begin(), name.end(), known.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return true;
    }
    return false;
}

// Tells whether the last statement is a bare gotoAndStop call, which a following play action can
// be folded into. In a call node args[0] is the function and the arguments start at args[1].
bool EndsInGotoAndStop(const StmtList& out)
{
    const Stmt* last = out.empty() ? nullptr : out.back();
    return last && last->kind == StmtKind::Expression && last->expr->kind == ExprKind::Call &&
           IsName(last->expr->args[0], "gotoAndStop");
}

// Handles one action: operands come off the stack last pushed first, and the result goes to out as
// a statement or, for getProperty, back on the stack. An action it does not know returns false
// with nothing popped or emitted.
bool CScriptBuilder::TimelineAction(size_t i, Stack& stack, StmtList& out)
{
    const CActionRecord& a = m_state.list[i];
    CPayloadReader payload(a, m_state.swfVersion);
    auto statement = [&](const char* name, std::vector<ExprPtr> args) {
        EmitExpression(stack, out, MakeBuiltinCall(name, std::move(args)));
    };
    switch (a.code) {
    case ActNextFrame: statement("nextFrame", {}); break;
    case ActPrevFrame: statement("prevFrame", {}); break;
    case ActStop: statement("stop", {}); break;
    case ActToggleQuality: statement("toggleHighQuality", {}); break;
    case ActStopSounds: statement("stopAllSounds", {}); break;
    case ActEndDrag: statement("stopDrag", {}); break;
    case ActPlay: {
        // A jump followed by play is one gotoAndPlay in the source. The statement already in out
        // is rewritten in place, so gotoAndStop(5) and play become gotoAndPlay(5) with no second
        // statement.
        if (EndsInGotoAndStop(out)) {
            Stmt* last = out.back();
            last->expr = MakeBuiltinCall("gotoAndPlay", {last->expr->args[1]});
            break;
        }
        statement("play", {});
        break;
    }
    // The action counts frames from 0 and the function from 1, so a stored 0 is written as
    // gotoAndStop(1).
    case ActGotoFrame: statement("gotoAndStop", {MakeNumber(payload.U16() + 1.0)}); break;
    case ActGoToLabel: statement("gotoAndStop", {MakeString(payload.String())}); break;
    case ActGotoFrame2: {
        uint8_t flags = payload.U8();
        // The two bias bytes are in the payload only when this flag is set, so they must not be
        // read otherwise.
        const int bias = (flags & 0x02) ? payload.U16() : 0;
        ExprPtr frame = Pop(stack);
        // Players add the scene bias to the frame that a number or a label
        // names. The text carries it only into a literal frame number: the
        // frame of a label, or of a value known only when the script runs,
        // is no number the text can add to.
        if (bias != 0 && IsNumber(frame) && IsFrameNumber(frame->number + bias))
            frame = MakeNumber(frame->number + bias);
        else if (bias != 0)
            m_state.lost.Add("a frame jump that a scene's start moves " + std::to_string(bias) + " frames on",
                             ClassFileMeaning::Kept);
        statement((flags & 0x01) ? "gotoAndPlay" : "gotoAndStop", {frame});
        break;
    }
    case ActGetURL: {
        // The URL is stored before the window. Two statements fix the order of the reads, which
        // would be unspecified if both were arguments of one call.
        ExprPtr url = MakeString(payload.String());
        ExprPtr window = MakeString(payload.String());
        EmitExpression(stack, out, GetUrl2(0, url, window));
        break;
    }
    case ActGetURL2: {
        uint8_t flags = payload.U8();
        // The window was pushed after the URL, so it comes off first.
        ExprPtr window = Pop(stack);
        ExprPtr url = Pop(stack);
        EmitExpression(stack, out, GetUrl2(flags, url, window));
        break;
    }
    case ActCall: statement("call", {Pop(stack)}); break;
    case ActTrace: statement("trace", {Pop(stack)}); break;
    case ActRemoveSprite: statement("removeMovieClip", {Pop(stack)}); break;
    case ActCloneSprite: {
        ExprPtr depth = Pop(stack);
        ExprPtr target = Pop(stack);
        ExprPtr source = Pop(stack);
        // Undoes the added base in three ways: n + 16384 becomes n, a literal 16389 becomes 5, and
        // anything else is written as the expression minus 16384, which gives the same depth once
        // the compiler adds the base again.
        if (depth->kind == ExprKind::Binary && depth->text == "+" && IsNumber(depth->args[1]) &&
            depth->args[1]->number == kDuplicateDepthBase)
            depth = depth->args[0];
        else if (IsNumber(depth))
            depth = MakeNumber(depth->number - kDuplicateDepthBase);
        else
            depth = MakeBinary("-", depth, MakeNumber(kDuplicateDepthBase));
        statement("duplicateMovieClip", {source, target, depth});
        break;
    }
    case ActStartDrag: {
        ExprPtr target = Pop(stack);
        ExprPtr lock = Pop(stack);
        ExprPtr constrain = Pop(stack);
        // The constraint decides whether four more values lie on the stack, so it must be known
        // here. If it is not a literal, the number of pops is unknown and the action is refused.
        bool constrained = (IsNumber(constrain) || constrain->kind == ExprKind::Boolean) ? constrain->number != 0
                           : IsString(constrain) ? std::strtod(std::string(constrain->text).c_str(), nullptr) != 0
                                                 : throw CStructureError("a drag whose constraint is not known");
        std::vector<ExprPtr> args{target, lock};
        if (constrained) {
            // The declarators are initialised from left to right, so bottom is popped first and
            // left last. The call takes them as left, top, right, bottom.
            ExprPtr bottom = Pop(stack), right = Pop(stack), top = Pop(stack), left = Pop(stack);
            args.insert(args.end(), {left, top, right, bottom});
        }
        statement("startDrag", std::move(args));
        break;
    }
    case ActGetProperty: {
        ExprPtr index = Pop(stack);
        ExprPtr target = Pop(stack);
        // The only case that yields a value, so it is pushed for a later action to use instead of
        // being emitted as a statement.
        Push(stack, out, MakeBuiltinCall("getProperty", {target, Property(index)}, true));
        break;
    }
    case ActSetProperty: {
        // Popped in reverse of the argument order: value, then index, then target.
        ExprPtr value = Pop(stack);
        ExprPtr index = Pop(stack);
        ExprPtr target = Pop(stack);
        statement("setProperty", {target, Property(index), value});
        break;
    }
    default:
        return false;
    }
    // One check covers the payload reads of all the cases, so none tests its own. It runs after
    // the case has acted, so stack and out may already be changed when it throws.
    if (payload.Failed())
        throw CStructureError("an action whose data is cut short");
    return true;
}

} // namespace decompiler
