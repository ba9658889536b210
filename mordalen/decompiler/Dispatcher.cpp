// The fallback for branches that no statement makes (hand-made or
// obfuscated code): the straight runs of actions become the cases of a
// switch in a loop, and a variable holds the offset of the run to go on
// with. Values left on the stack between runs travel in variables.

#include "mordalen/ActionCodes.h"
#include "mordalen/decompiler/ScriptBuilder.h"

#include <algorithm>
#include <deque>
#include <map>

namespace decompiler {

namespace {

const char kNext[] = "__next";

std::string StackName(size_t index)
{
    return kStackPrefix + std::to_string(index);
}

StmtPtr Assign(const std::string& name, ExprPtr value)
{
    auto s = NewStmt();
    s->expr = MakeAssign("=", MakeName(name), std::move(value));
    return s;
}

} // namespace

StmtList CScriptBuilder::Dispatch(size_t begin, size_t end)
{
    const CActionList& list = m_state.list;
    // Runs start at the body, at branch targets and after branches, returns
    // and throws; function literals are single actions here.
    std::map<size_t, long> heights{{begin, 0}};   // start of a run: stack height on entry (-1: not reached yet)
    auto lead = [&](size_t index) { heights.emplace(index, -1); };
    std::map<size_t, size_t> functionEnds;
    for (size_t i = begin; i < end;) {
        Spend(1);
        const CActionRecord& a = list[i];
        switch (a.code) {
        case ActWith: case ActTry: case ActWaitForFrame: case ActWaitForFrame2: case ActSetTarget: case ActSetTarget2:
        case ActEnumerate: case ActEnumerate2:
            throw CStructureError("a block action among branches that no statement makes");
        case ActDefineFunction: case ActDefineFunction2: {
            // The body size is the last field of both forms.
            if (a.length < 2)
                throw CStructureError("a function definition that is cut short");
            size_t size = a.data[a.length - 2] | (a.data[a.length - 1] << 8);
            functionEnds[i] = BlockEnd(i, size, end);
            i = functionEnds[i];
            continue;
        }
        case ActIf: case ActJump: {
            long t = Target(i);
            if (t < static_cast<long>(begin) || t > static_cast<long>(end))
                throw CStructureError("a branch out of its code");
            lead(static_cast<size_t>(t));
            lead(i + 1);
            break;
        }
        case ActReturn: case ActThrow: case ActEnd:
            lead(i + 1);
            break;
        default:
            break;
        }
        ++i;
    }
    heights.erase(end);
    for (const auto& [at, bodyEnd] : functionEnds) {
        auto inside = heights.upper_bound(at);
        if (inside != heights.end() && inside->first < bodyEnd)
            throw CStructureError("a branch into a function body");
    }

    std::map<size_t, StmtList> runs;
    size_t stackNames = 0;
    std::deque<size_t> work{begin};
    while (!work.empty()) {
        size_t start = work.front();
        work.pop_front();
        if (runs.count(start))
            continue;
        auto next = heights.upper_bound(start);
        size_t runEnd = next == heights.end() ? end : next->first;
        Stack stack;
        for (long k = 0; k < heights[start]; ++k)
            stack.push_back(MakeName(StackName(static_cast<size_t>(k))));
        StmtList out;
        size_t i = start;
        bool open = true;
        // Values are read before any variable is written, in the order the
        // actions pushed them; a value already in its own variable stays there.
        auto hold = [&](Stack& values, StmtList& into) {
            for (size_t k = 0; k < values.size(); ++k) {
                ExprPtr& value = values[k];
                if (IsName(value, StackName(k).c_str()) || value->kind == ExprKind::String ||
                    value->kind == ExprKind::Number || value->kind == ExprKind::Boolean ||
                    value->kind == ExprKind::Null || value->kind == ExprKind::Undefined)
                    continue;
                auto var = NewStmt(StmtKind::Var);
                var->name = NewTemp();
                var->expr = value;
                value = MakeName(var->name);
                into.push_back(std::move(var));
            }
        };
        // Leaving the run: the stack goes into its variables, then to the target.
        auto leave = [&](Stack values, long target, StmtList& into) {
            Spend(values.size() + 1);
            if (target >= 0 && static_cast<size_t>(target) < end) {
                long& height = heights[static_cast<size_t>(target)];
                if (height >= 0 && height != static_cast<long>(values.size()))
                    throw CStructureError("runs that meet with different stack heights");
                height = static_cast<long>(values.size());
                work.push_back(static_cast<size_t>(target));
            }
            hold(values, into);
            for (size_t k = 0; k < values.size(); ++k)
                if (!IsName(values[k], StackName(k).c_str()))
                    into.push_back(Assign(StackName(k), values[k]));
            stackNames = std::max(stackNames, values.size());
            if (target < 0 || static_cast<size_t>(target) >= end) {
                into.push_back(NewStmt(StmtKind::Break));
                return;
            }
            into.push_back(Assign(kNext, MakeNumber(static_cast<double>(list[static_cast<size_t>(target)].offset))));
            into.push_back(NewStmt(StmtKind::Continue));
        };
        while (i < runEnd && open) {
            Spend(1);
            uint8_t code = list[i].code;
            if (code == ActIf) {
                auto branch = NewStmt(StmtKind::If);
                branch->expr = Pop(stack);
                // What stays on the stack was computed before the condition.
                hold(stack, out);
                leave(stack, Target(i), branch->body);
                out.push_back(std::move(branch));
                ++i;
                continue;
            }
            if (code == ActJump) {
                leave(stack, Target(i), out);
                open = false;
                continue;
            }
            if (code == ActEnd) {
                leave(stack, -1, out);
                open = false;
                continue;
            }
            i = Step(i, functionEnds.count(i) ? functionEnds[i] : runEnd, stack, out);
            open = code != ActReturn && code != ActThrow;
        }
        if (open)
            leave(stack, static_cast<long>(runEnd), out);
        runs[start] = std::move(out);
    }

    StmtList body;
    auto pc = NewStmt(StmtKind::Var);
    pc->name = kNext;
    pc->expr = MakeNumber(static_cast<double>(list[begin].offset));
    body.push_back(std::move(pc));
    for (size_t k = 0; k < stackNames; ++k) {
        auto var = NewStmt(StmtKind::Var);
        var->name = StackName(k);
        body.push_back(std::move(var));
    }
    auto dispatch = NewStmt(StmtKind::Switch);
    dispatch->expr = MakeName(kNext);
    for (auto& [start, statements] : runs) {
        dispatch->cases.push_back({MakeNumber(static_cast<double>(list[start].offset)), std::move(statements)});
    }
    auto loop = NewStmt(StmtKind::While);
    loop->expr = MakeBoolean(true);
    loop->body.push_back(std::move(dispatch));
    loop->body.push_back(NewStmt(StmtKind::Break));
    body.push_back(std::move(loop));
    return body;
}

} // namespace decompiler
