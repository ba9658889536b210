// The fallback for branches that no statement makes (hand-made or
// obfuscated code): the straight runs of actions become the cases of a
// switch in a loop, and a variable holds the offset of the run to go on
// with. Values left on the stack between runs travel in variables.

#include "mordalen/ActionCodes.h"
#include "mordalen/decompiler/ScriptBuilder.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <map>
#include <set>

namespace decompiler {

namespace {

std::string StackName(size_t index)
{
    return kStackPrefix + std::to_string(index);
}

StmtPtr Assign(ExprPtr variable, ExprPtr value)
{
    auto s = NewStmt();
    s->expr = MakeAssign("=", variable, value);
    return s;
}

StmtPtr Assign(const std::string& name, ExprPtr value)
{
    return Assign(MakeName(name), value);
}

} // namespace

bool CScriptBuilder::BranchesOut(size_t begin, size_t end)
{
    Spend(end - begin);
    for (size_t k = begin; k < end; ++k)
        if (IsBranch(k) && (Target(k) < static_cast<long>(begin) || Target(k) > static_cast<long>(end)))
            return true;
    return false;
}

CScriptBuilder::RunPlan CScriptBuilder::PlanRuns(size_t begin, size_t end)
{
    const CActionList& list = m_state.list;
    // Runs start at the body, at branch targets and after branches, returns
    // and throws; function literals and the statements of block actions are
    // single actions here.
    RunPlan plan;
    auto lead = [&](size_t index) { plan.heights.emplace(index, -1); };
    // SetTargets whose tellTarget blocks a branch enters or leaves: their
    // targets hold from run to run instead.
    std::set<size_t> freeTargets;
    for (bool again = true; again;) {
        plan = RunPlan{{{begin, 0}}, {}, false};
        for (size_t i = begin; i < end;) {
            Spend(1);
            const CActionRecord& a = list[i];
            switch (a.code) {
            case ActWith: case ActTry: case ActWaitForFrame: case ActWaitForFrame2: case ActSetTarget:
            case ActSetTarget2: case ActEnumerate: case ActEnumerate2: {
                size_t unitEnd = UnitEnd(i, end);
                if (unitEnd != i && (a.code == ActSetTarget || a.code == ActSetTarget2) && BranchesOut(i + 1, unitEnd))
                    freeTargets.insert(i);
                if (unitEnd == i || freeTargets.count(i)) {
                    // Resets alone change nothing.
                    plan.targeted = plan.targeted || !IsTargetReset(i);
                    break;
                }
                plan.unitEnds[i] = unitEnd;
                i = unitEnd;
                continue;
            }
            case ActDefineFunction: case ActDefineFunction2: {
                // The body size is the last field of both forms.
                if (a.length < 2)
                    throw CStructureError("a function definition that is cut short");
                size_t size = a.data[a.length - 2] | (a.data[a.length - 1] << 8);
                plan.unitEnds[i] = BlockEnd(i, size, end);
                i = plan.unitEnds[i];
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
        plan.heights.erase(end);
        again = false;
        for (const auto& [at, unitEnd] : plan.unitEnds) {
            auto inside = plan.heights.upper_bound(at);
            if (inside == plan.heights.end() || inside->first >= unitEnd)
                continue;
            if (list[at].code != ActSetTarget && list[at].code != ActSetTarget2)
                throw CStructureError("a branch into a block");
            again = freeTargets.insert(at).second || again;
        }
    }
    return plan;
}

StmtList CScriptBuilder::Dispatch(size_t begin, size_t end)
{
    const CActionList& list = m_state.list;
    RunPlan plan = PlanRuns(begin, end);
    std::map<size_t, long>& heights = plan.heights;
    const std::map<size_t, size_t>& unitEnds = plan.unitEnds;
    const bool targeted = plan.targeted;

    // A target that SetTarget sets holds across runs: a variable holds it
    // ("" for the timeline that runs the code) and every run runs inside a
    // tellTarget of it. tellTarget moves the variables of a script's top
    // level to the target, so there what crosses a change of target is kept
    // in members of this; inside a function, locals stay where they are.
    auto fixed = [&](const std::string& name) {
        return m_nesting == 0 ? MakeMember(MakeName("this"), name) : MakeName(name);
    };
    auto keep = [&](const std::string& name, ExprPtr value, StmtList& into) {
        if (m_nesting == 0) {
            into.push_back(Assign(fixed(name), value));
        } else {
            auto var = NewStmt(StmtKind::Var);
            var->name = KeepText(name);
            var->expr = value;
            into.push_back(var);
        }
        return fixed(name);
    };
    const ExprPtr targetVariable = targeted ? fixed(kTarget) : nullptr;
    // Every run is in a tellTarget block then.
    std::optional<CInTarget> inTarget;
    if (targeted)
        inTarget.emplace(m_targets);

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
        // Where the statements go: the run itself, or the tellTarget block
        // of the target it is in.
        StmtList* into = &out;
        auto retarget = [&] {
            auto block = NewStmt(StmtKind::TellTarget);
            block->expr = targetVariable;
            out.push_back(block);
            into = &block->body;
        };
        if (targeted)
            retarget();
        size_t i = start;
        bool open = true;
        // Values are read before any variable is written, in the order the
        // actions pushed them; a value already in its own variable stays there.
        auto hold = [&](Stack& values, StmtList& into) {
            for (size_t k = 0; k < values.size(); ++k) {
                ExprPtr& value = values[k];
                if (IsName(value, StackName(k).c_str()) || IsConstant(value))
                    continue;
                auto var = NewStmt(StmtKind::Var);
                var->name = KeepText(NewTemp());
                var->expr = value;
                value = MakeName(var->name);
                into.push_back(std::move(var));
            }
        };
        // Leaving the run: the stack goes into its variables, then to the target.
        auto leave = [&](Stack values, long to, StmtList& into) {
            Spend(values.size() + 1);
            if (to >= 0 && static_cast<size_t>(to) < end) {
                long& height = heights[static_cast<size_t>(to)];
                if (height >= 0 && height != static_cast<long>(values.size()))
                    throw CStructureError("runs that meet with different stack heights");
                height = static_cast<long>(values.size());
                work.push_back(static_cast<size_t>(to));
            }
            hold(values, into);
            for (size_t k = 0; k < values.size(); ++k)
                if (!IsName(values[k], StackName(k).c_str()))
                    into.push_back(Assign(StackName(k), values[k]));
            stackNames = std::max(stackNames, values.size());
            if (to < 0 || static_cast<size_t>(to) >= end) {
                into.push_back(NewStmt(StmtKind::Break));
                return;
            }
            ExprPtr offset = MakeNumber(static_cast<double>(list[static_cast<size_t>(to)].offset));
            into.push_back(Assign(targeted ? fixed(kNext) : MakeName(kNext), offset));
            into.push_back(NewStmt(StmtKind::Continue));
        };
        while (i < runEnd && open) {
            Spend(1);
            uint8_t code = list[i].code;
            if (code == ActIf) {
                auto branch = NewStmt(StmtKind::If);
                branch->expr = Pop(stack);
                // What stays on the stack was computed before the condition.
                hold(stack, *into);
                leave(stack, Target(i), branch->body);
                into->push_back(std::move(branch));
                ++i;
                continue;
            }
            if (code == ActJump) {
                leave(stack, Target(i), *into);
                open = false;
                continue;
            }
            if (code == ActEnd) {
                leave(stack, -1, *into);
                open = false;
                continue;
            }
            auto unit = unitEnds.find(i);
            if (targeted && (code == ActSetTarget || code == ActSetTarget2) && unit == unitEnds.end()) {
                ExprPtr to;
                if (code == ActSetTarget2) {
                    to = Pop(stack);
                } else {
                    CPayloadReader payload(list[i], m_state.swfVersion);
                    to = MakeString(payload.String());
                }
                // The values on the stack were read in the old target.
                for (size_t k = 0; k < stack.size(); ++k)
                    if (!IsConstant(stack[k]))
                        stack[k] = keep(NewTemp(), stack[k], *into);
                into->push_back(Assign(targetVariable, to));
                retarget();
                ++i;
                continue;
            }
            i = Step(i, unit != unitEnds.end() ? unit->second : runEnd, stack, *into);
            // A tellTarget ends in the timeline that runs the code.
            if (targeted && unit != unitEnds.end() && (code == ActSetTarget || code == ActSetTarget2)) {
                into->push_back(Assign(targetVariable, MakeString("")));
                retarget();
            }
            open = code != ActReturn && code != ActThrow;
        }
        if (open)
            leave(stack, static_cast<long>(runEnd), *into);
        runs[start] = std::move(out);
    }

    StmtList body;
    auto pc = NewStmt(StmtKind::Var);
    pc->name = kNext;
    pc->expr = MakeNumber(static_cast<double>(list[begin].offset));
    body.push_back(std::move(pc));
    if (targeted)
        keep(kTarget, MakeString(""), body);
    for (size_t k = 0; k < stackNames; ++k) {
        auto var = NewStmt(StmtKind::Var);
        var->name = KeepText(StackName(k));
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
