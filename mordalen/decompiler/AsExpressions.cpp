#include "mordalen/decompiler/AsTree.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <unordered_set>

namespace decompiler {

namespace {

const char* const kReserved[] = {
    "add", "and", "break", "case", "catch", "class", "continue", "default", "delete", "do", "dynamic", "else",
    "eq", "extends", "false", "finally", "for", "function", "ge", "gt", "if", "ifFrameLoaded",
    "implements", "import", "in", "instanceof", "interface", "intrinsic", "le", "lt", "ne", "new", "not",
    "null", "on", "onClipEvent", "or", "private", "public", "return", "static", "super", "switch",
    "tellTarget", "this", "throw", "true", "try", "typeof", "undefined", "var", "void", "while", "with",
};

// Values are compared by their text, up to this many characters.
constexpr uint16_t kMaxComparedWeight = 4096;

uint16_t Saturated(size_t value)
{
    return static_cast<uint16_t>(std::min<size_t>(value, UINT16_MAX));
}

// A node over operands already in the arena, with its text copied there.
Expr* NodeOver(CTreeArena& arena, ExprKind kind, std::span<const ExprPtr> args, bool pure, std::string_view text)
{
    Expr* e = arena.NewExpr();
    e->kind = kind;
    e->pure = pure;
    size_t depth = 0;
    size_t weight = 1 + text.size();
    for (ExprPtr a : args) {
        depth = std::max<size_t>(depth, a->depth);
        weight += a->weight;
        e->pure = e->pure && a->pure;
        e->setsMadeUpName = e->setsMadeUpName || a->setsMadeUpName;
    }
    e->depth = Saturated(depth + 1);
    e->weight = Saturated(weight);
    e->args = args;
    e->text = arena.Text(text);
    return e;
}

// A node with its operands and its text copied into the arena (one look-up
// of the thread's arena per node).
Expr* Node(ExprKind kind, std::span<const ExprPtr> args = {}, bool pure = true, std::string_view text = {})
{
    CTreeArena& arena = CurrentTreeArena();
    return NodeOver(arena, kind, arena.Exprs(args), pure, text);
}

// A call or new: the callee and then the arguments, put together in the
// arena instead of in a list of their own.
Expr* CalleeNode(ExprKind kind, ExprPtr callee, std::span<const ExprPtr> arguments, bool pure)
{
    CTreeArena& arena = CurrentTreeArena();
    auto* args = static_cast<ExprPtr*>(arena.Allocate((arguments.size() + 1) * sizeof(ExprPtr)));
    args[0] = callee;
    std::copy(arguments.begin(), arguments.end(), args + 1);
    return NodeOver(arena, kind, {args, arguments.size() + 1}, pure, {});
}

Expr* Node(ExprKind kind, std::initializer_list<ExprPtr> args, bool pure = true, std::string_view text = {})
{
    return Node(kind, std::span<const ExprPtr>(args.begin(), args.size()), pure, text);
}

// An assignment or increment of the target: across changes of target a
// made-up name is a member of this.
void NoteTarget(Expr& e, ExprPtr target)
{
    if ((target->kind == ExprKind::Name ||
         (target->kind == ExprKind::Member && IsName(target->args[0], "this"))) &&
        IsMadeUpName(target->text)) {
        e.setsMadeUpName = true;
        CurrentTreeArena().NoteMadeUpNameSet();
    }
}

int8_t BinaryPrecedence(std::string_view op)
{
    static constexpr struct { std::string_view op; int8_t prec; } table[] = {
        {"||", kPrecOr}, {"&&", kPrecAnd}, {"|", kPrecBitOr}, {"^", kPrecBitXor}, {"&", kPrecBitAnd},
        {"==", kPrecEquality}, {"!=", kPrecEquality}, {"===", kPrecEquality}, {"!==", kPrecEquality},
        {"eq", kPrecEquality}, {"ne", kPrecEquality},
        {"<", kPrecRelational}, {">", kPrecRelational}, {"<=", kPrecRelational}, {">=", kPrecRelational},
        {"instanceof", kPrecRelational}, {"lt", kPrecRelational}, {"gt", kPrecRelational},
        {"le", kPrecRelational}, {"ge", kPrecRelational},
        {"<<", kPrecShift}, {">>", kPrecShift}, {">>>", kPrecShift},
        {"+", kPrecAdditive}, {"-", kPrecAdditive}, {"add", kPrecAdditive},
        {"*", kPrecMultiplicative}, {"/", kPrecMultiplicative}, {"%", kPrecMultiplicative},
    };
    for (const auto& entry : table)
        if (op == entry.op)
            return entry.prec;
    return kPrecPrimary;
}

bool IsWordOperator(std::string_view op)
{
    return !op.empty() && std::isalpha(static_cast<unsigned char>(op[0]));
}

void AppendWrapped(std::string& out, const ExprPtr& e, int minimum, int indent)
{
    bool parenthesised = PrecedenceOf(*e) < minimum;
    if (parenthesised)
        out += '(';
    AppendExpr(out, e, indent);
    if (parenthesised)
        out += ')';
}

void AppendArguments(std::string& out, std::span<const ExprPtr> args, size_t first, int indent)
{
    for (size_t i = first; i < args.size(); ++i) {
        if (i > first)
            out += ", ";
        AppendWrapped(out, args[i], kPrecAssign, indent);
    }
}

// Puts parentheses around what was appended from start on.
void Parenthesise(std::string& out, size_t start)
{
    out.insert(start, 1, '(');
    out += ')';
}

void AppendHex(std::string& out, unsigned value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02X", value);
    out += buffer;
}

} // namespace

ExprPtr MakeString(std::string_view text)
{
    return Node(ExprKind::String, {}, true, text);
}

ExprPtr MakeNumber(double value)
{
    auto e = Node(ExprKind::Number);
    e->number = value;
    return e;
}

ExprPtr MakeBoolean(bool value)
{
    auto e = Node(ExprKind::Boolean);
    e->number = value ? 1 : 0;
    return e;
}

ExprPtr MakeNull() { return Node(ExprKind::Null); }
ExprPtr MakeUndefined() { return Node(ExprKind::Undefined); }

ExprPtr MakeName(std::string_view name)
{
    return Node(ExprKind::Name, {}, true, name);
}

ExprPtr MakeMember(ExprPtr object, std::string_view name)
{
    return Node(ExprKind::Member, {object}, true, name);
}

ExprPtr MakeIndex(ExprPtr object, ExprPtr key)
{
    return Node(ExprKind::Index, {object, key});
}

ExprPtr MakeMemberAccess(ExprPtr object, ExprPtr key)
{
    if (IsString(key) && IsIdentifier(key->text))
        return MakeMember(std::move(object), key->text);
    return MakeIndex(std::move(object), std::move(key));
}

ExprPtr MakeCall(ExprPtr callee, std::span<const ExprPtr> arguments)
{
    return CalleeNode(ExprKind::Call, callee, arguments, false);
}

ExprPtr MakeBuiltinCall(std::string_view name, std::span<const ExprPtr> arguments, bool pure)
{
    return CalleeNode(ExprKind::Call, MakeName(name), arguments, pure);
}

ExprPtr MakeNew(ExprPtr callee, std::span<const ExprPtr> arguments)
{
    return CalleeNode(ExprKind::New, callee, arguments, false);
}

ExprPtr MakeUnary(std::string_view op, ExprPtr operand)
{
    auto e = Node(ExprKind::Unary, {operand}, op != "delete", op);
    return e;
}

ExprPtr MakeBinary(std::string_view op, ExprPtr left, ExprPtr right)
{
    auto e = Node(ExprKind::Binary, {left, right}, true, op);
    e->precedence = BinaryPrecedence(op);
    return e;
}

ExprPtr MakeTernary(ExprPtr condition, ExprPtr yes, ExprPtr no)
{
    return Node(ExprKind::Ternary, {condition, yes, no});
}

ExprPtr MakeAssign(std::string_view op, ExprPtr target, ExprPtr value)
{
    auto e = Node(ExprKind::Assign, {target, value}, false, op);
    NoteTarget(*e, target);
    return e;
}

ExprPtr MakePostfix(std::string_view op, ExprPtr target)
{
    auto e = Node(ExprKind::Postfix, {target}, false, op);
    NoteTarget(*e, target);
    return e;
}

ExprPtr MakeArray(std::span<const ExprPtr> elements)
{
    return Node(ExprKind::Array, elements);
}

ExprPtr MakeObject(std::vector<std::string> keys, std::vector<ExprPtr> values)
{
    auto e = Node(ExprKind::Object, values);
    e->keys = CurrentTreeArena().Texts(keys).data();
    return e;
}

ExprPtr MakeFunction(const FunctionDef* function, size_t actionBytes)
{
    auto e = Node(ExprKind::Function);
    e->function = function;
    e->weight = Saturated(e->weight + actionBytes);
    return e;
}

ExprPtr Negate(const ExprPtr& condition)
{
    if (condition->kind == ExprKind::Unary && condition->text == "!")
        return condition->args[0];
    if (condition->kind == ExprKind::Binary) {
        static const char* const pairs[][2] = {
            {"==", "!="}, {"===", "!=="}, {"eq", "ne"}, {"<", ">="}, {">", "<="}, {"lt", "ge"}, {"gt", "le"},
        };
        // Only the forms the compiler writes as a comparison and a Not are
        // folded: a < b negated is a >= b, which compiles to exactly that.
        for (const auto& pair : pairs) {
            for (int side = 0; side < 2; ++side) {
                if (condition->text == pair[side])
                    return MakeBinary(pair[1 - side], condition->args[0], condition->args[1]);
            }
        }
    }
    if (condition->kind == ExprKind::Boolean)
        return MakeBoolean(condition->number == 0);
    return MakeUnary("!", condition);
}

bool IsString(const ExprPtr& e, const char* text)
{
    return e && e->kind == ExprKind::String && (!text || e->text == text);
}

bool IsNumber(const ExprPtr& e)
{
    return e && e->kind == ExprKind::Number;
}

bool IsConstant(const ExprPtr& e)
{
    return e && (e->kind == ExprKind::String || e->kind == ExprKind::Number || e->kind == ExprKind::Boolean ||
                 e->kind == ExprKind::Null || e->kind == ExprKind::Undefined);
}

bool IsName(const ExprPtr& e, const char* name)
{
    return e && e->kind == ExprKind::Name && (!name || e->text == name);
}

bool IsMadeUpName(std::string_view name)
{
    for (std::string_view own : {kForInKey, kNext, kTarget})
        if (name == own)
            return true;
    for (std::string_view prefix : {kTempPrefix, kStackPrefix, kRegisterPrefix})
        if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix &&
            name.find_first_not_of("0123456789", prefix.size()) == std::string_view::npos)
            return true;
    return false;
}

bool IsIdentifier(std::string_view text)
{
    // ASCII letters, digits, '_' and '$': the characters the locale's
    // classification accepts in the C and UTF-8 locales, without a call per
    // character.
    static constexpr std::array<bool, 256> kNameChar = [] {
        std::array<bool, 256> r{};
        for (int c = 0; c < 256; ++c)
            r[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
        return r;
    }();
    if (text.empty() || (text[0] >= '0' && text[0] <= '9'))
        return false;
    for (char c : text) {
        if (!kNameChar[static_cast<unsigned char>(c)])
            return false;
    }
    // The lengths and first letters of the reserved words: most names have
    // neither, and need no look-up.
    struct Shape
    {
        size_t shortest = SIZE_MAX;
        size_t longest = 0;
        std::array<bool, 256> first{};
    };
    static const Shape shape = [] {
        Shape r;
        for (std::string_view word : kReserved) {
            r.shortest = std::min(r.shortest, word.size());
            r.longest = std::max(r.longest, word.size());
            r.first[static_cast<unsigned char>(word[0])] = true;
        }
        return r;
    }();
    if (text.size() < shape.shortest || text.size() > shape.longest || !shape.first[static_cast<unsigned char>(text[0])])
        return true;
    static const std::unordered_set<std::string_view> reserved(std::begin(kReserved), std::end(kReserved));
    return reserved.count(text) == 0;
}

bool SameValue(const ExprPtr& a, const ExprPtr& b)
{
    if (a == b)
        return a->pure;
    if (!(a->pure && b->pure && a->depth < 32 && b->depth < 32 && a->weight < kMaxComparedWeight &&
          b->weight < kMaxComparedWeight))
        return false;
    // Buffers of the thread, so that the comparison allocates nothing.
    thread_local std::string left, right;
    left.clear();
    right.clear();
    AppendExpr(left, a, 0);
    AppendExpr(right, b, 0);
    return left == right;
}

int PrecedenceOf(const Expr& e)
{
    switch (e.kind) {
    case ExprKind::Number:
        return e.number < 0 || (e.number == 0 && std::signbit(e.number)) ? kPrecUnary : kPrecPrimary;
    case ExprKind::Member: case ExprKind::Index: case ExprKind::Call: case ExprKind::New:
        return kPrecCall;
    case ExprKind::Unary: return kPrecUnary;
    case ExprKind::Binary: return e.precedence;
    case ExprKind::Ternary: return kPrecTernary;
    case ExprKind::Assign: return kPrecAssign;
    case ExprKind::Postfix: return kPrecPostfix;
    case ExprKind::Function: return kPrecAssign;
    default: return kPrecPrimary;
    }
}

namespace {

void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (u < 0x20 || u == 0x7F)
                AppendHex(out, u);
            else
                out += c;
        }
    }
    out += '"';
}

void AppendNumber(std::string& out, double value)
{
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    if (value == 0) {
        out += std::signbit(value) ? "-0" : "0";
        return;
    }
    char buffer[40];
    if (value == std::trunc(value) && std::fabs(value) < 1e18) {
        // The integer's digits, as %.0f writes them, without the formatter.
        const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
        out.append(buffer, end.ptr);
        return;
    }
    if (value == std::trunc(value) && std::fabs(value) < 1e21) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        out += buffer;
        return;
    }
    // The shortest form that reads back as the same double.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value)
            break;
    }
    out += buffer;
}

} // namespace

std::string QuoteString(std::string_view text)
{
    std::string out;
    AppendQuoted(out, text);
    return out;
}

std::string NumberText(double value)
{
    std::string out;
    AppendNumber(out, value);
    return out;
}

void AppendExpr(std::string& out, const ExprPtr& e, int indent)
{
    const std::span<const ExprPtr> a = e->args;
    size_t start = out.size();
    switch (e->kind) {
    case ExprKind::String: AppendQuoted(out, e->text); return;
    case ExprKind::Number: AppendNumber(out, e->number); return;
    case ExprKind::Boolean: out += e->number != 0 ? "true" : "false"; return;
    case ExprKind::Null: out += "null"; return;
    case ExprKind::Undefined: out += "undefined"; return;
    case ExprKind::Name:
    case ExprKind::Raw:
        out += e->text;
        return;
    case ExprKind::Member:
        AppendWrapped(out, a[0], kPrecCall, indent);
        // 5.x would read as a number.
        if (a[0]->kind == ExprKind::Number && PrecedenceOf(*a[0]) == kPrecPrimary)
            Parenthesise(out, start);
        out += '.';
        out += e->text;
        return;
    case ExprKind::Index:
        AppendWrapped(out, a[0], kPrecCall, indent);
        out += '[';
        AppendExpr(out, a[1], indent);
        out += ']';
        return;
    case ExprKind::Call:
        // A function literal called at once needs its own parentheses.
        if (a[0]->kind == ExprKind::Function || a[0]->kind == ExprKind::New) {
            out += '(';
            AppendExpr(out, a[0], indent);
            out += ')';
        } else {
            AppendWrapped(out, a[0], kPrecCall, indent);
        }
        out += '(';
        AppendArguments(out, a, 1, indent);
        out += ')';
        return;
    case ExprKind::New: {
        // The callee may not hold a call of its own: new (f())(). Plain is a
        // chain of members that starts at a name.
        const Expr* part = a[0];
        while (part->kind == ExprKind::Member || part->kind == ExprKind::Index)
            part = part->args[0];
        bool plain = part->kind == ExprKind::Name;
        out += "new ";
        size_t callee = out.size();
        AppendExpr(out, a[0], indent);
        if (!plain)
            Parenthesise(out, callee);
        out += '(';
        AppendArguments(out, a, 1, indent);
        out += ')';
        return;
    }
    case ExprKind::Unary: {
        out += e->text;
        if (IsWordOperator(e->text))
            out += ' ';
        size_t operand = out.size();
        AppendWrapped(out, a[0], kPrecUnary, indent);
        // "- -x" and "+ +x" must not become a decrement or increment.
        char first = operand < out.size() ? out[operand] : '\0';
        if (!IsWordOperator(e->text) && first == e->text.back() && (first == '-' || first == '+'))
            out.insert(operand, 1, ' ');
        return;
    }
    case ExprKind::Binary: {
        int prec = e->precedence;
        AppendWrapped(out, a[0], prec, indent);
        out += ' ';
        out += e->text;
        out += ' ';
        // Left-associative: the right operand needs parentheses at equal precedence.
        size_t right = out.size();
        AppendWrapped(out, a[1], prec + 1, indent);
        char first = right < out.size() ? out[right] : '\0';
        if ((first == '-' || first == '+') && (e->text == "-" || e->text == "+"))
            Parenthesise(out, right);
        return;
    }
    case ExprKind::Ternary:
        AppendWrapped(out, a[0], kPrecOr, indent);
        out += " ? ";
        AppendWrapped(out, a[1], kPrecAssign, indent);
        out += " : ";
        AppendWrapped(out, a[2], kPrecAssign, indent);
        return;
    case ExprKind::Assign:
        AppendWrapped(out, a[0], kPrecCall, indent);
        out += ' ';
        out += e->text;
        out += ' ';
        AppendWrapped(out, a[1], kPrecAssign, indent);
        return;
    case ExprKind::Postfix:
        AppendWrapped(out, a[0], kPrecCall, indent);
        out += e->text;
        return;
    case ExprKind::Array:
        out += '[';
        AppendArguments(out, a, 0, indent);
        out += ']';
        return;
    case ExprKind::Object:
        out += '{';
        for (size_t i = 0; i < a.size(); ++i) {
            if (i > 0)
                out += ", ";
            if (IsIdentifier(e->keys[i]))
                out += e->keys[i];
            else
                AppendQuoted(out, e->keys[i]);
            out += ": ";
            AppendWrapped(out, a[i], kPrecAssign, indent);
        }
        out += '}';
        return;
    case ExprKind::Function: AppendFunction(out, *e->function, indent); return;
    }
}

void AppendFunction(std::string& out, const FunctionDef& f, int indent)
{
    out += "function ";
    if (!f.name.empty())
        out += f.name;
    out += '(';
    for (size_t i = 0; i < f.params.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += f.params[i];
    }
    out += ") {\n";
    PrintStatements(f.body, indent + 1, out);
    out.append(static_cast<size_t>(indent) * 4, ' ');
    out += '}';
}

std::string PrintExpr(const ExprPtr& e, int indent)
{
    std::string out;
    AppendExpr(out, e, indent);
    return out;
}

} // namespace decompiler
