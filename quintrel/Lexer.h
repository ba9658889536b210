#pragma once

#include "quintrel/Diagnostics.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quintrel {

enum class Tok : uint8_t
{
    End, Identifier, Number, String, Directive,
    LParen, RParen, LBrace, RBrace, LBracket, RBracket, Semicolon, Comma, Dot, Colon, Question,
    Assign, PlusAssign, MinusAssign, StarAssign, SlashAssign, PercentAssign,
    ShlAssign, ShrAssign, UshrAssign, AndAssign, OrAssign, XorAssign,
    Plus, Minus, Star, Slash, Percent, PlusPlus, MinusMinus,
    Shl, Shr, Ushr, Amp, Pipe, Caret, Tilde, Not, AndAnd, OrOr,
    Eq, Ne, StrictEq, StrictNe, Lt, Gt, Le, Ge,
};

struct Token
{
    Tok type = Tok::End;
    int line = 1;
    // Identifier name, decoded string value or directive name.
    std::string text;
    double number = 0;
};

// How a token reads in a message.
std::string Describe(const Token& token);
const char* Spelling(Tok type);

// Splits one source file into tokens, ending with an End token. The first
// lexical error is reported and stops the split.
class Lexer
{
public:
    Lexer(Diagnostics& diagnostics, int file);
    // False when a lexical error was reported.
    bool Tokenize(std::vector<Token>& tokens);

private:
    bool Fail(const std::string& text);
    bool SkipSpaceAndComments();
    void NewLine();
    bool ReadNumber(Token& token);
    bool ReadString(Token& token, char quote);
    bool ReadPunctuator(Token& token);

    Diagnostics& m_diag;
    int m_file;
    const std::string& m_text;
    size_t m_pos = 0;
    int m_line = 1;
};

} // namespace quintrel
