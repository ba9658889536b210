#pragma once

// Turns a range of decoded actions into statements: a stack of expressions
// follows the actions, and the branches are matched against the shapes that
// statements compile to. Code that matches no statement is not guessed at:
// the builder throws CStructureError and the caller shows the actions as a
// listing instead. Work and nesting are bounded, so no input can make it
// loop, run long or exhaust the stack.

#include "mordalen/decompiler/ActionDecoder.h"
#include "mordalen/decompiler/AsTree.h"
#include "platform/Export.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace decompiler {

struct CStructureError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The head of the comment that lists actions which did not decompile.
inline constexpr char kListingHead[] = "These actions could not be decompiled";
// The head of the comment of a script whose statements would not run as its
// actions do: the movie keeps the actions and runs them in its stead.
inline constexpr char kKeptHead[] = "The movie keeps this script's own actions, which this text does not carry";

// Whether the name is that of a movie clip property (_x, _target...), in
// any case: in a tellTarget block the compiler reads and sets such a bare
// name as the target's property, not as a variable.
bool IsTargetPropertyName(std::string_view name);

// The literal frame numbers that the compiler takes in a frame jump or an
// ifFrameLoaded, which it compiles to a record of the same frame; players
// read others their own way.
bool IsFrameNumber(double frame);

// The last statement is a gotoAndStop, which a play after it makes a
// gotoAndPlay: it is not final yet.
bool EndsInGotoAndStop(const StmtList& out);

class CScriptText;

// Why statements would not run as their actions do.
struct CLostMeaning
{
    std::string reason;   // empty: they would
    ClassFileMeaning inClass = ClassFileMeaning::Carried;

    // The first reason is given, unless a later one leaves a class file
    // less of the actions.
    void Add(std::string why, ClassFileMeaning classFile)
    {
        if (!reason.empty() && inClass >= classFile)
            return;
        reason = std::move(why);
        inClass = classFile;
    }
};

// What the builders of one action list share.
struct CDecompileState
{
    CDecompileState(const CActionList& list, int swfVersion);

    const CActionList& list;
    int swfVersion;
    std::vector<std::string> pool;
    // The last index whose branch goes back to each index (-1: none).
    CScratchVector<long, 0> backEdge;
    // The index each If and Jump goes to (-1: none, or no record boundary).
    CScratchVector<long, 1> branchTarget;
    // Units of work left; CStructureError when spent.
    size_t budget;
    int tempCount = 0;
    // Bytes of code copied to give loops entered in their middle one entry.
    size_t copiedBytes = 0;
    // Blocks open now, function bodies included.
    int depth = 0;
    // Where the script's own code ends (its first ActionEnd, as a rule).
    size_t scriptEnd = 0;
    // The code runs on a clip that has a parent: only there does a
    // function's preloaded _parent take a register.
    bool childClip = false;
    // Where the script's top-level statements are printed once they are
    // final; null: they all stay in the tree.
    CScriptText* text = nullptr;
    // Why the statements would not run as the actions do.
    CLostMeaning lost;
};

// Why the statements of the actions would not run as the actions do,
// found in the actions: no reason when nothing shows it.
CLostMeaning LostMeaning(const CDecompileState& state);

// The registers of one function body.
struct CRegisterScope
{
    std::map<int, std::string> names;
    std::set<int> declared;
    // The registers whose function values are called without a method
    // name, by the names their text calls them: it calls them as values
    // only while the compiler gives the function registers and keeps each
    // name in one.
    std::set<std::string, std::less<>> valueCalls;
};

// Whether the compiler gives a function of the body no registers: it holds
// a function, a with block, eval or set, which need its locals as
// variables.
bool GetsNoRegisters(const StmtList& body);
// Whether the compiler keeps each of the names in a register of the
// function: it gives the function registers, and the name is one of its
// parameters or a local that its text declares with var. Every other name
// is a variable.
bool KeepsInRegisters(const FunctionDef& function, const std::set<std::string, std::less<>>& names);

// The statements of one body, or a listing of its actions when they do not
// structure. Nesting counts the function literals around it.
StmtList BuildBody(CDecompileState& state, CRegisterScope& registers, size_t begin, size_t end, int nesting);
// The whole action list as a script.
StmtList BuildScript(CDecompileState& state);
// The statements of action records ending with ActionEnd, with their arena
// and the made-up names that the code outside functions sets; the code
// starts with the constant pool given (players keep a pool from one script
// to the next). The code runs on a child clip or on a movie's main
// timeline. Function statements that other code comes before in their
// scope are variables given the function where the statement stood: the
// actions defined the name there, while a function statement defines it
// before its scope's code runs.
// The statements start with a comment headed kKeptHead when they would
// not run as the actions do.
KESTRAVA_EXPORT CDecompiledTree DecompileStatements(const uint8_t* bytes, size_t size, int swfVersion,
                                                    const std::vector<std::string>* pool = nullptr, bool childClip = false);
// The text of the same statements with their made-up names hidden, printed
// at the indentation: the tree is never whole, so a large script's nodes
// stay in the cache.
std::string DecompileText(const uint8_t* bytes, size_t size, int swfVersion, const std::vector<std::string>* pool,
                          bool childClip, int indent);
// Outside functions a variable belongs to the timeline that runs the
// script, where for-in lists it; the actions kept the values that the
// decompiler names (registers, stack values, loop state) out of sight.
// Declares the made-up names that the script sets (listed when the tree
// was made) and hides them from for-in at its start, and deletes them at
// its end: for a script that runs on a timeline.
KESTRAVA_EXPORT void HideMadeUpNames(CDecompiledTree& tree);
// The actions of a range as comment lines, one per action.
std::string ListActions(const CDecompileState& state, size_t begin, size_t end);

// A script's text, made a batch of top-level statements at a time while
// the builder goes on: a statement that the builder has gone past is final,
// and printed while its nodes are still in the cache. Functions are placed
// and made-up names listed as for the whole tree.
class CScriptText
{
public:
    // actionBytes: the size of the script's actions, from which the text's
    // room is reserved once instead of grown line by line.
    CScriptText(int indent, size_t actionBytes) : m_indent(indent) { m_text.reserve(2 * actionBytes + 32); }

    // The next top-level statements, in their order.
    void Add(StmtList& statements);
    // Drops what was added: the script is built anew.
    void Clear();
    // The text with the made-up names hidden around it; the arena that the
    // statements were made in is current.
    std::string Finish();

private:
    int m_indent;
    std::string m_text;
    // Only comments and function statements so far.
    bool m_leading = true;
    std::vector<std::string> m_names;
};

class CScriptBuilder
{
public:
    CScriptBuilder(CDecompileState& state, CRegisterScope& registers, int nesting);

    StmtList Build(size_t begin, size_t end);
    // The same code as a loop over a switch of its straight runs, for
    // branches that no statement makes.
    StmtList Dispatch(size_t begin, size_t end);

private:
    using Stack = std::vector<ExprPtr>;
    struct Breakable
    {
        long breakTarget;
        std::vector<long> continueTargets;   // empty for a switch
    };

    // Runs the actions of [begin, end) on the stack; statements go to out.
    // A loop whose head is begin is the caller's, not a new one.
    void Block(size_t begin, size_t end, Stack& stack, StmtList& out, bool headHandled = false);
    // The value of a range that must make no statement and push one value.
    ExprPtr Value(size_t begin, size_t end, const Stack& stack, bool headHandled = false);
    void Spend(size_t units);
    // Prints the top-level statements so far when their nodes take enough
    // room, and makes the room free.
    void PrintBatch(StmtList& out);
    void Enter();
    void Leave() { --m_state.depth; }

    // Stack work.
    ExprPtr Pop(Stack& stack);
    void Push(Stack& stack, StmtList& out, ExprPtr value);
    // Stores the value in a new temporary and gives its name.
    ExprPtr Hoist(Stack& stack, StmtList& out, ExprPtr value);
    std::vector<ExprPtr> PopArguments(Stack& stack);
    // Statements keep their place among the values still on the stack:
    // those are stored in temporaries first.
    void Emit(Stack& stack, StmtList& out, StmtPtr statement);
    void EmitExpression(Stack& stack, StmtList& out, ExprPtr value);
    std::string NewTemp();
    std::string RegisterName(int reg) const;

    // One action; returns the index to go on with.
    size_t Step(size_t i, size_t end, Stack& stack, StmtList& out);
    bool ExpressionAction(size_t i, Stack& stack, StmtList& out);
    bool TimelineAction(size_t i, Stack& stack, StmtList& out);
    void PushValues(size_t i, Stack& stack, StmtList& out);
    void StoreVariable(ExprPtr name, ExprPtr value, Stack& stack, StmtList& out);
    void StoreMember(ExprPtr object, ExprPtr key, ExprPtr value, Stack& stack, StmtList& out);
    ExprPtr Assignment(ExprPtr target, ExprPtr value);
    // How the text of a call without a method name calls its callee once
    // compiled: as a value again, as a value only while the function gets
    // registers, or as a variable or member, with another `this`.
    enum class TextCall { AsValue, AsValueInRegisters, Otherwise };
    TextCall TextCallOf(const Expr& callee) const;
    void LoseThisOfValueCall();

    // Control flow.
    // A statement whose body is the block [begin, end), which must leave
    // the stack as it found it.
    void BlockStatement(StmtPtr statement, size_t begin, size_t end, Stack& stack, StmtList& out);
    size_t Loop(size_t head, size_t end, Stack& stack, StmtList& out);
    // A branch at i into the middle of a loop that starts after it: the
    // loop runs from the entry, and the code from the loop's head to the
    // entry is copied before it for the way in through the head. Null
    // condition: a jump, which leaves no way in through the head. Returns
    // i for branches of another shape.
    size_t LoopEnteredInside(size_t i, size_t end, ExprPtr condition, Stack& stack, StmtList& out);
    size_t If(size_t i, size_t end, Stack& stack, StmtList& out);
    size_t Jump(size_t i, size_t end, Stack& stack, StmtList& out);
    size_t Logical(size_t i, size_t end, Stack& stack, StmtList& out);
    size_t Switch(size_t i, size_t end, Stack& stack, StmtList& out);
    size_t ForIn(size_t i, size_t end, Stack& stack, StmtList& out);
    // The loop that an enumeration at i starts: its head (where each key is
    // taken), its back jump, where it exits and where a break goes.
    struct ForInShape
    {
        size_t head;
        size_t back;
        long exit;
        long breakTarget;
    };
    ForInShape ForInLoop(size_t i, size_t end) const;
    size_t Function(size_t i, size_t end, Stack& stack, StmtList& out);
    size_t Try(size_t i, size_t end, Stack& stack, StmtList& out);
    size_t With(size_t i, size_t end, Stack& stack, StmtList& out);
    size_t TellTarget(size_t i, size_t end, Stack& stack, StmtList& out);
    // SetTarget "": back to the timeline that runs the code.
    bool IsTargetReset(size_t k) const;
    // The reset that ends the tellTarget starting at i, or end when none does.
    size_t TargetEnd(size_t i, size_t end);
    // Where the statement of the block action at i ends (with, try,
    // ifFrameLoaded, for-in, tellTarget): branches among other code take
    // it as one action. i itself for a target that no reset ends, or a
    // reset: they open no block.
    size_t UnitEnd(size_t i, size_t end);
    // A branch in [begin, end) that leaves the range.
    bool BranchesOut(size_t begin, size_t end);
    // Where the straight runs of the loop over a switch start, with the
    // stack height on entry (-1: not reached yet); the block actions that
    // run as one action, to where they end; whether a target holds from
    // run to run.
    struct RunPlan
    {
        std::map<size_t, long> heights;
        std::map<size_t, size_t> unitEnds;
        bool targeted;
    };
    RunPlan PlanRuns(size_t begin, size_t end);
    size_t IfFrameLoaded(size_t i, size_t end, Stack& stack, StmtList& out);
    // Where continue jumps in a loop whose back jump is at backJump: the
    // start of a straight run that makes the given number of statements
    // (a for loop's update, a do-while's condition); -1 when there is none.
    long ContinuePoint(size_t first, size_t backJump, int statements);
    // A jump to a break or continue target; Return counts as well.
    bool IsExitStub(long index) const;
    long Target(size_t i) const;
    // A block of bytes after the action at index: the index where it ends.
    size_t BlockEnd(size_t i, size_t bytes, size_t end) const;
    bool IsBreak(long target) const;
    bool IsContinue(long target) const;
    bool IsBranch(size_t i) const;

    // Counts a tellTarget block while the code in it is read.
    class CInTarget
    {
    public:
        explicit CInTarget(int& count) : m_count(count) { ++m_count; }
        ~CInTarget() { --m_count; }
        CInTarget(const CInTarget&) = delete;
        CInTarget& operator=(const CInTarget&) = delete;

    private:
        int& m_count;
    };

    CDecompileState& m_state;
    CRegisterScope& m_registers;
    int m_nesting;
    // The tellTarget blocks the code being read is in: there a variable of
    // a property's name is read and set through eval and set, which the
    // compiler keeps as variables.
    int m_targets = 0;
    std::vector<Breakable> m_breakables;
    // The depth of the script's top-level block, when its statements are
    // printed in batches (never a depth otherwise), and where its nodes
    // start in the arena.
    int m_batchDepth = -1;
    CTreeArena::Mark m_batchStart{};
};

} // namespace decompiler
