/*
 * Lays a script out again from its tokens alone. Run calls Cycle until the tokens are used up; a
 * cycle first writes whatever keywords, condition heads, labels and line comments stand at m_i,
 * then one further piece, chosen by the token there and its neighbours. What is written passes
 * through Emit, which parts tokens that would merge, while Tabs adds the indentation. The steps
 * share m_level and m_k, whose sum less one is the usual number of tabs, so a step that writes an
 * opening brace must leave m_level as ClosingBrace expects it.
 */
#include "script/ASFormatter.h"

#include <string_view>

namespace {

constexpr std::string_view kNewLine = "\r\n";

bool StartsWith(std::string_view token, std::string_view prefix)
{
    // substr cuts its length to what is there, so a token shorter than the prefix just compares
    // unequal.
    return token.substr(0, prefix.size()) == prefix;
}

bool IsLineComment(std::string_view token)
{
    return StartsWith(token, "//");
}

bool IsIncrement(std::string_view token)
{
    return token == "++" || token == "--";
}

// The token list laid out by the rules of the formatter, one cycle per call
// of Cycle. Blanks and line breaks are the only things it adds, and it adds
// a blank wherever two tokens written together would read back as other
// tokens, so the token list of its output is the token list of its input.
class CScriptLayout
{
public:
    explicit CScriptLayout(std::vector<std::string> tokens) : m_tokens(std::move(tokens)) {}

    // Works once per object: the text is moved out and m_i stays at the end. Each path through
    // Cycle moves m_i on by at least one, which is what ends the loop.
    std::string Run()
    {
        m_out.reserve(m_tokens.size() * 6);
        while (m_i < m_tokens.size())
            Cycle();
        return std::move(m_out);
    }

private:
    // Past the last token this gives an empty view, which Emit ignores and which matches no prefix
    // used here, so looking ahead and stepping by two need no bounds check.
    std::string_view At(size_t i) const { return i < m_tokens.size() ? std::string_view(m_tokens[i]) : std::string_view(); }
    std::string_view Cur() const { return At(m_i); }
    std::string_view Next() const { return At(m_i + 1); }
    std::string_view Prev() const { return m_i == 0 ? std::string_view() : At(m_i - 1); }

    // Writes text after the last token written. A line comment runs to the
    // end of its line, so code never follows one on the same line; and two
    // tokens written together are kept apart when they would read as one.
    void Emit(std::string_view text)
    {
        if (text.empty())
            return;
        const bool blank = text[0] == ' ' || text[0] == '\t' || text[0] == '\r' || text[0] == '\n';
        if (!blank) {
            if (m_inLineComment) {
                m_out += kNewLine;
                Tabs(m_level);
            } else if (m_glued && !m_lastToken.empty() && !ReadsApart(m_lastToken, text)) {
                m_out += ' ';
            }
        }
        m_out += text;
        if (text == kNewLine)
            m_inLineComment = false;
        m_glued = false;
    }
    // Writes a token; the next text written may stand right after it.
    void EmitToken(std::string_view token)
    {
        // Emit must run first: it compares the token with the previous m_lastToken and clears
        // m_glued, which is set again below.
        Emit(token);
        m_lastToken = token;
        m_glued = true;
        if (IsLineComment(token))
            m_inLineComment = true;
    }
    void NewLine() { Emit(kNewLine); }
    void Blank() { Emit(" "); }
    void Tabs(int n)
    {
        if (n <= 0)
            return;
        m_out.append(static_cast<size_t>(n), '\t');
        // Tabs part two tokens as well as a blank does.
        m_glued = false;
    }
    bool AtLineStart() const
    {
        const size_t last = m_out.find_last_not_of('\t');
        return last == std::string::npos || m_out[last] == '\n';
    }
    // Asks the tokenizer itself, so the answer follows its joining rules. "x" and "++" come back
    // as two tokens and may touch; "+" and "++" come back as the single token "+++" and need a
    // blank.
    static bool ReadsApart(std::string_view left, std::string_view right)
    {
        std::string joined(left);
        joined += right;
        const std::vector<std::string> tokens = TokenizeActionScript(joined);
        return tokens.size() == 2 && tokens[0] == left;
    }
    // The indentation after a statement: none at the outer level.
    void StatementIndent()
    {
        // Back at the outer level no brace-less body is open any more, so m_k returns to its base
        // of 1.
        if (m_level == 0)
            m_k = 1;
        else
            Tabs(m_level + m_k - 1);
    }
    // The indentation before a closing brace that follows.
    void ClosingIndent()
    {
        // m_level still counts the block about to close, hence one tab less than its statements
        // have: at m_level 2 and m_k 1 they have two tabs and the brace one.
        Tabs(m_k + m_level - 2);
        if (m_level == 1)
            m_k = 1;
    }

    // The order matters. An #include goes first because it takes its file name along; the heads
    // after it fall through, so that "else if (a) x" is handled in one cycle up to its body.
    void Cycle()
    {
        if (StartsWith(Cur(), "#include")) {
            Directive();
            return;
        }
        BlockKeywords();
        ConditionHeads();
        CaseLabels();
        if (Cur() == "default") {
            EmitToken("default");
            Blank();
            EmitToken(Next());
            m_i += 2;
            NewLine();
            Tabs(m_level);
        }
        LineComments();
        const std::string_view p = Cur();
        if (StartsWith(p, "/*")) {
            BlockComment();
            return;
        }
        if (p == "=") {
            Assignment();
            return;
        }
        if (Punctuation())
            return;
        Plain();
    }

    // An #include stands on a line of its own with its file name.
    void Directive()
    {
        if (!AtLineStart())
            NewLine();
        EmitToken(Cur());
        Blank();
        EmitToken(Next());
        m_i += 2;
        NewLine();
        StatementIndent();
    }

    void BlockKeywords()
    {
        // An opening brace is left to OpeningBrace, which breaks the line itself, and an "if"
        // stays on the line for ConditionHeads. Any other body goes one tab deeper on a new line.
        for (std::string_view p = Cur(); p == "do" || p == "try" || p == "finally" || p == "else"; p = Cur()) {
            EmitToken(p);
            if (StartsWith(Next(), "{")) {
                ++m_i;
            } else if (Next() == "if") {
                Blank();
                ++m_i;
            } else {
                ++m_i;
                NewLine();
                Tabs(m_level + 1);
            }
        }
    }

    void CountParenthesis(std::string_view p, int& depth) const
    {
        if (StartsWith(p, "("))
            ++depth;
        else if (StartsWith(p, ")"))
            --depth;
    }

    // Writes a whole head up to its closing parenthesis, so the semicolons of a "for" never reach
    // Punctuation and break no line. These parentheses stay out of m_open and m_close too. At the
    // outer level "if(a==b)x;" gives "if ( a == b )", then "x;" on the next line after one tab.
    void ConditionHeads()
    {
        for (std::string_view p = Cur(); p == "if" || p == "for" || p == "while" || p == "with"; p = Cur()) {
            EmitToken(p);
            Blank();
            EmitToken(Next());
            Blank();
            m_i += 2;
            // The opening parenthesis written above is already counted. If its partner is missing,
            // the loop runs to the last token.
            int depth = 1;
            while (m_i < m_tokens.size()) {
                std::string_view q = Cur();
                CountParenthesis(q, depth);
                // A prefix increment is written against its operand; the token after the two is
                // then read afresh and counted, since it may be the parenthesis that ends the
                // head.
                if (IsIncrement(q)) {
                    EmitToken(q);
                    EmitToken(Next());
                    Blank();
                    m_i += 2;
                    q = Cur();
                    CountParenthesis(q, depth);
                }
                const std::string_view next = Next();
                if (IsLineComment(q)) {
                    // The rest of the condition goes on below the comment.
                    EmitToken(q);
                    NewLine();
                    Tabs(m_level + m_k);
                    ++m_i;
                } else if (q != "*" && !StartsWith(next, ";") && !StartsWith(next, ",") && !StartsWith(next, "~") &&
                           next != "!") {
                    if (!IsIncrement(next)) {
                        EmitToken(q);
                        Blank();
                        ++m_i;
                    } else {
                        EmitIncrementPair(q, next);
                    }
                } else {
                    EmitToken(q);
                    ++m_i;
                }
                if (depth <= 0)
                    break;
            }
            if (IsLineComment(Cur())) {
                EmitToken(Cur());
                ++m_i;
            }
            const std::string_view body = Cur();
            // A brace breaks the line itself, and a semicolon is an empty body, or the end of a
            // "do" loop, that stays on the line.
            if (!StartsWith(body, "{") && !StartsWith(body, ";")) {
                NewLine();
                Tabs(m_level + m_k);
                // The nested head's own body must go one tab deeper: in "if(a)if(b)x;" at the
                // outer level the second "if" gets one tab and "x" two.
                if (body == "for" || body == "if" || body == "while")
                    ++m_k;
            }
        }
    }

    // p followed by "++" or "--": together, with a blank between when p is
    // an operator.
    void EmitIncrementPair(std::string_view p, std::string_view increment)
    {
        EmitToken(p);
        // "i" and "++" become "i++", while "+" and "++" become "+ ++".
        if (ContainsOperatorChar(std::string(p)))
            Blank();
        EmitToken(increment);
        m_i += 2;
    }

    void CaseLabels()
    {
        while (Cur() == "case") {
            EmitToken("case");
            Blank();
            ++m_i;
            // The label may be several tokens long, so all of them up to the colon are written
            // here; the loop around it takes labels that follow one another directly.
            while (m_i < m_tokens.size() && !StartsWith(Cur(), ":")) {
                EmitToken(Cur());
                Blank();
                ++m_i;
            }
            EmitToken(Cur());
            if (!StartsWith(Next(), "{"))
                NewLine();
            Tabs(m_level);
            ++m_i;
        }
    }

    void LineComments()
    {
        while (IsLineComment(Cur())) {
            const std::string_view comment = Cur();
            const size_t size = comment.size();
            // A comment that ends in a semicolon, or has one character after it, is given a line
            // of its own, as a statement would be.
            const bool endsStatement = comment[size - 1] == ';' || (size >= 3 && comment[size - 2] == ';');
            const bool webAddress = size > 5 && comment.substr(2, 3) == "www";
            if (size >= 2 && endsStatement && !webAddress)
                NewLine();
            EmitToken(comment);
            ++m_i;
            // Every comment ends its line, a run of them included.
            NewLine();
            if (StartsWith(Cur(), "}")) {
                ClosingIndent();
            } else if (m_level == 0) {
                m_k = 1;
            } else {
                Tabs(m_level + m_k - 1);
            }
        }
    }

    void BlockComment()
    {
        const std::string_view comment = Cur();
        EmitToken(comment);
        ++m_i;
        if (comment.size() >= 5 && comment.substr(comment.size() - 2) == "*/") {
            const char before = comment[comment.size() - 3];
            if (before == ';' || before == '\n' || before == '\r')
                NewLine();
        }
    }

    void Assignment()
    {
        EmitToken("=");
        Blank();
        // An object literal stays on the line, so "a={x:1};" becomes "a = { x : 1 };". The level
        // is raised here because ClosingBrace lowers it for this brace as for others.
        if (StartsWith(Next(), "{")) {
            EmitToken(Next());
            Blank();
            m_i += 2;
            ++m_level;
        } else {
            ++m_i;
        }
    }

    // Parentheses, statement ends and braces; false when p is none of them
    // (an opening parenthesis is counted here and written as a plain token).
    bool Punctuation()
    {
        const std::string_view p = Cur();
        const std::string_view next = Next();
        switch (p.empty() ? '\0' : p[0]) {
        case '(':
            // Holds for a function without parameters when exactly one parenthesis is open around
            // it, as in "f(function(){...})".
            if (Prev() == "function" && next == ")" && m_open == m_close + 1 && !m_inArgument) {
                // An anonymous function passed as an argument.
                m_inArgument = true;
                m_argumentLevel = m_level;
            }
            ++m_open;
            return false;
        case ')':
            if (m_inArgument && m_open == m_close + 1) {
                // The body's closing brace stood before this parenthesis, where ClosingBrace
                // raises the level again as if for an object literal. The saved level undoes that.
                m_level = m_argumentLevel;
                m_inArgument = false;
            }
            ++m_close;
            EmitToken(")");
            // A method call chained to the result stays attached, as in "a().b".
            if (!StartsWith(next, "."))
                Blank();
            ++m_i;
            return true;
        case ';':
            EmitToken(";");
            if (StartsWith(next, "}")) {
                NewLine();
                ClosingIndent();
                ++m_i;
            } else if (IsLineComment(next)) {
                Blank();
                ++m_i;
            } else if (IsIncrement(next)) {
                NewLine();
                Tabs(m_k + m_level - 1);
                EmitToken(next);
                m_i += 2;
            } else {
                // OpeningBrace writes this line break itself; a second one would leave an empty
                // line.
                if (!StartsWith(next, "{"))
                    NewLine();
                StatementIndent();
                ++m_i;
            }
            return true;
        case '{':
            OpeningBrace();
            return true;
        case '}':
            ClosingBrace();
            return true;
        default:
            return false;
        }
    }

    void OpeningBrace()
    {
        const std::string_view previous = Prev();
        // A brace right after "(" or a comma opens an object literal passed as an argument. The
        // comma is searched for anywhere because the tokenizer leaves it on the name before it, as
        // in "a,".
        const bool inlineBrace = !IsLineComment(previous) &&
                                 (StartsWith(previous, "(") || previous.find(',') != std::string_view::npos);
        if (!inlineBrace && !m_out.empty())
            NewLine();
        // Inside an open parenthesis the brace gets no tabs, unless it is the body of a function
        // passed as an argument.
        if (m_open == m_close || m_inArgument)
            Tabs(m_k + m_level - 1);
        EmitToken("{");
        if (!inlineBrace) {
            NewLine();
            ++m_level;
            // With an empty body the next token is the closing brace, which belongs one tab
            // further left.
            Tabs(StartsWith(Next(), "}") ? m_k + m_level - 2 : m_k + m_level - 1);
        }
        ++m_i;
    }

    void ClosingBrace()
    {
        --m_level;
        EmitToken("}");
        const std::string_view next = Next();
        // The level has already gone down, so ClosingIndent places the next brace for the block
        // around this one.
        if (StartsWith(next, "}")) {
            NewLine();
            ClosingIndent();
        } else if (StartsWith(next, ")")) {
            // The brace closed an object written inside parentheses.
            ++m_level;
        } else if (StartsWith(next, ";") || next == "while") {
        } else {
            NewLine();
            Tabs(m_level + m_k - 1);
        }
        ++m_i;
    }

    void Plain()
    {
        const std::string_view p = Cur();
        const std::string_view next = Next();
        // No blank is written after these tokens or before these followers, though Emit may still
        // add one. Thus "a && !b" becomes "a &&! b".
        if (p == "*" || IsIncrement(p) || StartsWith(next, ";") || StartsWith(next, ",") || StartsWith(next, "~") ||
            next == "!") {
            EmitToken(p);
        } else if (p == "::") {
            EmitToken(p);
            EmitToken(next);
            ++m_i;
        } else if (IsIncrement(next)) {
            EmitIncrementPair(p, next);
            return;
        } else {
            EmitToken(p);
            Blank();
        }
        ++m_i;
    }

    std::vector<std::string> m_tokens;
    std::string m_out;
    size_t m_i = 0;
    // Open braces around the current token, leaving out inline argument objects.
    int m_level = 0;
    // The depth of brace-less bodies that are themselves if, for or while.
    int m_k = 1;
    // Running totals over the script, not reset per statement; they are equal when no parenthesis
    // outside a condition head is open.
    int m_open = 0;
    int m_close = 0;
    bool m_inArgument = false;
    int m_argumentLevel = 0;
    // Views a string in m_tokens or a literal, so m_tokens must not change during a run.
    std::string_view m_lastToken;
    bool m_glued = false;
    bool m_inLineComment = false;
};

} // namespace

CString FormatActionScript(const CString& text)
{
    return CString(CScriptLayout(TokenizeActionScript(text.Str())).Run());
}
