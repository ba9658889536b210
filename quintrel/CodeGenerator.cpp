/*
 * Writes action bytes from a script's syntax tree and decides whether a local value lives in a
 * register or a named variable. FrameCode and HandlerCode set up a writer and one outer scope, and
 * GenFunction pushes a further scope while it writes a function's body. The last scope in m_scopes
 * owns the registers, so FindRegister, Scratch and AcquireTemp serve the code being written at
 * that moment. A temp has to be released in the scope it came from.
 */
#include "quintrel/CodeGenerator.h"

#include <algorithm>
#include <iterator>
#include <strings.h>

namespace quintrel {

namespace {

// Registers 1 to 3 of the four global registers hold values that live across
// a sub-expression in code that has no registers of its own; register 0 holds
// values that live only between two adjacent actions.
const uint8_t kGlobalTemps[] = {3, 2, 1};
// Registers are handed out below this number, so the highest is 254 and the count still fits the
// single byte that GenFunction writes.
constexpr int kMaxRegisters = 255;
// Locals beyond this stay variables, so that registers remain for temporaries.
constexpr int kMaxLocalRegisters = kMaxRegisters - 16;

} // namespace

CodeGenerator::CodeGenerator(const CompilerSettings& settings, Diagnostics& diagnostics, int sceneNumber, bool checkOnly)
    : m_settings(settings), m_diag(diagnostics), m_sceneNumber(sceneNumber), m_checkOnly(checkOnly)
{
}

bool CodeGenerator::NamesEqual(const std::string& a, const std::string& b) const
{
    if (m_settings.IsCaseSensitive())
        return a == b;
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

std::vector<uint8_t> CodeGenerator::FrameCode(const Program& program, ScriptCodeKind kind)
{
    m_kind = kind;
    ActionWriter writer;
    // The writer is local to this call, so m_out is cleared again once the body is written.
    m_out = &writer;
    m_scopes.assign(1, Scope{});
    m_scopes.back().freeTemps.assign(std::begin(kGlobalTemps), std::end(kGlobalTemps));
    GenBody(program.body);
    m_out = nullptr;
    // An error in the diagnostics, even one from before this call, gives empty code.
    if (m_diag.HasErrors() || writer.IsEmpty())
        return {};
    return writer.Finish(m_diag);
}

std::vector<uint8_t> CodeGenerator::HandlerCode(const Stmt& handler)
{
    ActionWriter writer;
    m_out = &writer;
    m_scopes.assign(1, Scope{});
    m_scopes.back().freeTemps.assign(std::begin(kGlobalTemps), std::end(kGlobalTemps));
    GenStatement(*handler.s1);
    m_out = nullptr;
    // An empty handler still needs its End action.
    return writer.Finish(m_diag);
}


bool CodeGenerator::FindRegister(const std::string& name, uint8_t& reg) const
{
    const Scope& scope = m_scopes.back();
    if (!scope.useRegisters || name == scope.unborn)
        return false;
    auto it = scope.registers.find(name);
    if (it == scope.registers.end())
        return false;
    reg = it->second;
    return true;
}

bool CodeGenerator::InTellTarget() const
{
    // Starting at breakBase leaves out a tellTarget that surrounds the function, which does not
    // count inside the function's body.
    for (size_t i = m_scopes.back().breakBase; i < m_breakables.size(); ++i) {
        if (m_breakables[i].isTellTarget)
            return true;
    }
    return false;
}

// A scope with registers takes its scratch register at first use and keeps it; other code uses
// global register 0.
uint8_t CodeGenerator::Scratch()
{
    Scope& scope = m_scopes.back();
    if (!scope.useRegisters)
        return 0;
    if (scope.scratch < 0)
        scope.scratch = AcquireTemp(scope.function ? scope.function->pos : SourcePos{});
    return static_cast<uint8_t>(scope.scratch);
}

// Released registers are reused before new ones are taken. Code without registers of its own
// starts with just 1, 2 and 3, handed out in that order, so a fourth value held at once is an
// error.
int CodeGenerator::AcquireTemp(SourcePos pos)
{
    Scope& scope = m_scopes.back();
    if (!scope.freeTemps.empty()) {
        int reg = scope.freeTemps.back();
        scope.freeTemps.pop_back();
        return reg;
    }
    if (scope.useRegisters && scope.nextRegister < kMaxRegisters)
        return scope.nextRegister++;
    Error(pos, "This expression is too complex to compile; split it into several simpler statements.");
    return 0;
}

void CodeGenerator::ReleaseTemp(int reg)
{
    if (reg >= 0)
        m_scopes.back().freeTemps.push_back(static_cast<uint8_t>(reg));
}

void CodeGenerator::GenFunction(const FunctionNode& f, bool declaration)
{
    bool useDefineFunction2 = m_settings.HasRegisterFunctions();
    Scope scope;
    scope.function = &f;
    scope.breakBase = m_breakables.size();
    scope.useRegisters = useDefineFunction2 && !f.needsScopeObject;
    std::vector<uint8_t> payload;
    AppendString(payload, declaration ? f.name : std::string());
    AppendU16(payload, static_cast<unsigned>(f.params.size()));
    size_t registerCountOffset = payload.size();
    if (useDefineFunction2) {
        // Holds the place of the register count, which is known only once the body has been
        // written.
        payload.push_back(0);
        unsigned flags = 0;
        // A bit is set for each of this, arguments and super that the function does not use, so
        // the player need not provide it. A function that needs a scope object sets none.
        if (!f.needsScopeObject) {
            flags |= f.usesThis ? 0 : 0x02;
            flags |= f.usesArguments ? 0 : 0x08;
            flags |= f.usesSuper ? 0 : 0x20;
        }
        AppendU16(payload, flags);
        for (const Parameter& p : f.params) {
            // Register 0 means that the parameter stays a named variable.
            uint8_t reg = 0;
            if (scope.useRegisters && scope.nextRegister < kMaxLocalRegisters) {
                auto [it, added] = scope.registers.emplace(p.name, static_cast<uint8_t>(scope.nextRegister));
                if (added)
                    ++scope.nextRegister;
                reg = it->second;
            }
            payload.push_back(reg);
            AppendString(payload, p.name);
            scope.declared.insert(p.name);
        }
        if (scope.useRegisters) {
            for (const std::string& local : f.locals) {
                if (scope.nextRegister >= kMaxLocalRegisters)
                    break;
                if (std::find(f.variableLocals.begin(), f.variableLocals.end(), local) != f.variableLocals.end())
                    continue;
                // A local with a parameter's name keeps the parameter's register, as emplace adds
                // nothing for a known name.
                if (scope.registers.emplace(local, static_cast<uint8_t>(scope.nextRegister)).second)
                    ++scope.nextRegister;
            }
        }
    } else {
        for (const Parameter& p : f.params)
            AppendString(payload, p.name);
    }
    ActionWriter::Label end = m_out->NewLabel();
    std::string what = f.name.empty() ? "function" : "function " + Quote(f.name);
    size_t record = m_out->BeginBlock(useDefineFunction2 ? ActDefineFunction2 : ActDefineFunction, std::move(payload), end, what);
    if (!scope.useRegisters)
        scope.freeTemps.assign(std::begin(kGlobalTemps), std::end(kGlobalTemps));
    m_scopes.push_back(std::move(scope));
    GenBody(f.body);
    // Temporaries taken in the body raise nextRegister, so the count is filled in afterwards,
    // while the scope still exists.
    if (useDefineFunction2)
        m_out->SetPayloadByte(record, registerCountOffset, static_cast<uint8_t>(m_scopes.back().nextRegister));
    m_scopes.pop_back();
    m_out->Bind(end);
}

} // namespace quintrel
