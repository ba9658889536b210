// The tokenizer and the auto-formatter: the layout rules on a table, and on
// the compiler tests' programs the promises that matter to the user:
// formatting twice gives what formatting once gave, and the formatted script
// compiles to the same action bytes as the original.

#include "quintrel/Quintrel.h"
#include "script/ASFormatter.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

std::string Format(const std::string& text)
{
    return FormatActionScript(CString(text)).Str();
}

struct TokenCase
{
    const char* text;
    std::vector<std::string> tokens;
};

TEST(ASTokenizer, SplitsAsTheFormatterReadsIt)
{
    const TokenCase cases[] = {
        {"a  =  b+c*d ;", {"a", "=", "b", "+", "c", "*", "d", ";"}},
        {"a===b!==c>>>=d", {"a", "===", "b", "!==", "c", ">>>=", "d"}},
        {"x=-1", {"x", "=", "-", "1"}},
        {"a&&b||c++", {"a", "&&", "b", "||", "c", "++"}},
        {"f(a,b)", {"f", "(", "a,", "b", ")"}},
        {"arr[0]=1", {"arr[0]", "=", "1"}},
        {"import mx.controls.*;", {"import", "mx.controls.*", ";"}},
        {"s = \"a b // c\";", {"s", "=", "\"a b // c\"", ";"}},
        {"k[\"x y\"]", {"k[\"x y\"", "]"}},
        {"s='a b';", {"s", "=", "'a b'", ";"}},
        {"s=\"a\\\"b c\";", {"s", "=", "\"a\\\"b c\"", ";"}},
        {"s=\"C:\\\\\"; t=\"x y\";", {"s", "=", "\"C:\\\\\"", ";", "t", "=", "\"x y\"", ";"}},
        {"a=1; // tail\nb", {"a", "=", "1", ";", "// tail", "b"}},
        {"/* c1\n c2 */a", {"/* c1\n c2 */", "a"}},
        {"x = 1.5e-3;", {"x", "=", "1.5e-3", ";"}},
        {"a ^= b^c", {"a", "^=", "b", "^", "c"}},
        {"s = \"unclosed rest", {"s", "=", "\"unclosed rest"}},
        {"a /* unclosed", {"a", "/* unclosed"}},
        {"#include \"lib.as\"", {"#include", "\"lib.as\""}},
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(TokenizeActionScript(c.text), c.tokens) << c.text;
}

struct LayoutCase
{
    const char* input;
    std::string output;
};

TEST(ASFormatter, LaysOutByItsRules)
{
    const LayoutCase cases[] = {
        {"a  =  b+c*d ;", Lines({"a = b + c *d;"})},
        {"trace(a);", Lines({"trace ( a ) ;"})},
        {"x = (a+b)*c;", Lines({"x = ( a + b ) *c;"})},
        {"if(a==1){b=2;}", Lines({"if ( a == 1 ) ", "{", "\tb = 2;", "}"})},
        {"if (a) { b=1; } else { b=2; }", Lines({"if ( a ) ", "{", "\tb = 1;", "}", "else", "{", "\tb = 2;", "}"})},
        {"if(a){b();}else if(c){d();}", Lines({"if ( a ) ", "{", "\tb ( ) ;", "}", "else if ( c ) ", "{", "\td ( ) ;", "}"})},
        {"for(i=0;i<10;i++){trace(i);}", Lines({"for ( i = 0; i < 10; i++) ", "{", "\ttrace ( i ) ;", "}"})},
        {"function f(a:Number):Void{return;}", Lines({"function f ( a : Number ) : Void ", "{", "\treturn;", "}"})},
        {"if(a)b();c();", Lines({"if ( a ) ", "\tb ( ) ;", "c ( ) ;"})},
        {"if(a)b();else c();", Lines({"if ( a ) ", "\tb ( ) ;", "else", "\tc ( ) ;"})},
        {"if(a)if(b)c();d();", Lines({"if ( a ) ", "\tif ( b ) ", "\t\tc ( ) ;", "d ( ) ;"})},
        {"do{i++;}while(i<10);", Lines({"do", "{", "\ti++;", "}while ( i < 10 );"})},
        {"while(++i){x();}", Lines({"while ( ++i ) ", "{", "\tx ( ) ;", "}"})},
        {"switch(x){case 1:a();break;default:c();}",
         Lines({"switch ( x ) ", "{", "\tcase 1 :", "\ta ( ) ;", "\tbreak;", "\tdefault :", "\tc ( ) ;", "}"})},
        {"switch(x){case 1:{a();break;}}",
         Lines({"switch ( x ) ", "{", "\tcase 1 :\t", "\t{", "\t\ta ( ) ;", "\t\tbreak;", "\t}", "}"})},
        {"o={a:1,b:2};", Lines({"o = { a : 1, b : 2 };"})},
        {"f({a:1,b:2});", Lines({"f ( {a : 1, b : 2 }) ;"})},
        {"a=[1,2,3];", Lines({"a = [1, 2, 3];"})},
        {"mc.onPress=function(){trace(1);};", Lines({"mc.onPress = function ( ) ", "{", "\ttrace ( 1 ) ;", "};"})},
        {"setInterval(function(){trace(1);},100);",
         Lines({"setInterval ( function ( ) ", "{", "\ttrace ( 1 ) ;", "}", ", 100 ) ;"})},
        {"x=-1;", Lines({"x = - 1;"})},
        {"x=!y;", Lines({"x = ! y;"})},
        // Never glued into "+++", which would read back as other tokens.
        {"x=i++ + ++j;", Lines({"x = i++ + ++j;"})},
        {"var a:Number=5;", Lines({"var a : Number = 5;"})},
        {"import mx.controls.*;", Lines({"import mx.controls.*;"})},
        {"a=1;\r\n\r\n\r\n    b=2;", Lines({"a = 1;", "b = 2;"})},
        {"a=1; // tail", Lines({"a = 1; // tail"}) + " "},
        {"a=1;// b;", Lines({"a = 1; ", "// b;"}) + " "},
        {"/* c1\r\n c2 */\r\na=1;", Lines({"/* c1", " c2 */a = 1;"})},
        {"if(a){\r\nb(); // c\r\n}", Lines({"if ( a ) ", "{", "\tb ( ) ; // c", "}"})},
        {"f() // c\r\nx();", Lines({"f ( ) // c", "x ( ) ;"})},
        // Kept meaning: quoted text of either kind stays as written.
        {"s='a b';", Lines({"s = 'a b';"})},
        {"s=\"{ a  ;b }\";", Lines({"s = \"{ a  ;b }\";"})},
        // A comment in a condition does not swallow the rest of it.
        {"if (a // why\r\n && b) c();", Lines({"if ( a // why", "\t&& b ) ", "\tc ( ) ;"})},
        // Consecutive comments keep their own lines.
        {"// one\r\n// two", Lines({"// one", "// two"}) + " "},
        // #include keeps its line.
        {"#include \"a.as\"\r\ntrace(1);", Lines({"#include \"a.as\"", "trace ( 1 ) ;"})},
        // Nothing after an unclosed string is lost.
        {"a=1; s=\"open to the end; b=2;", Lines({"a = 1;"}) + "s = \"open to the end; b=2; "},
    };
    for (const LayoutCase& c : cases)
        EXPECT_EQ(Format(c.input), c.output) << c.input;
}

TEST(ASFormatter, HasNoTokenLimitAndAppendsNothing)
{
    std::string script;
    for (int i = 0; i < 3000; ++i)
        script += "a" + std::to_string(i) + " = b + c;\n";
    script += "   \t\n";
    const std::string formatted = Format(script);
    EXPECT_EQ(formatted.substr(formatted.size() - 16), "a2999 = b + c;\r\n");
    EXPECT_EQ(Format(script), formatted);
}

// The programs of the compiler's playback tests, read from their table: each
// entry is {"Name", "script" "continued" ...}.
std::vector<std::string> CompilerTestPrograms()
{
    std::ifstream file(TestDataPath("../quintrel/QuintrelPlaybackTest.cpp"));
    std::stringstream buffer;
    buffer << file.rdbuf();
    const std::string source = buffer.str();
    std::vector<std::string> programs;
    size_t at = source.find("kCases[] = {");
    // A C string literal at pos, unescaped; pos moves past it.
    auto literal = [&source](size_t& pos, std::string& out) {
        out.clear();
        for (++pos; pos < source.size() && source[pos] != '"'; ++pos) {
            if (source[pos] != '\\') {
                out += source[pos];
                continue;
            }
            const char e = source[++pos];
            out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        }
        ++pos;
    };
    while (at != std::string::npos && (at = source.find("{\"", at)) != std::string::npos) {
        size_t pos = at + 1;
        std::string name, part, script;
        literal(pos, name);
        pos = source.find_first_not_of(" \n,", pos);
        while (pos < source.size() && source[pos] == '"') {
            literal(pos, part);
            script += part;
            pos = source.find_first_not_of(" \n", pos);
        }
        if (!script.empty())
            programs.push_back(script);
        at = pos;
    }
    return programs;
}

std::vector<unsigned char> Compile(const std::string& script)
{
    CScriptCompiler compiler(7, 2, false, false, "");
    compiler.Initialize(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    CByteCodeBuffer code;
    CCompilerMessageList messages;
    compiler.Compile(FrameScript, script.c_str(), code, messages, 1, nullptr);
    return std::vector<unsigned char>(code.GetBytes(), code.GetBytes() + code.GetSize());
}

TEST(ASFormatter, KeepsWhatCompilerTestProgramsDo)
{
    const std::vector<std::string> programs = CompilerTestPrograms();
    ASSERT_GT(programs.size(), 10u);
    int compared = 0;
    for (const std::string& program : programs) {
        const std::string once = Format(program);
        EXPECT_EQ(Format(once), once) << program;
        const std::vector<unsigned char> original = Compile(program);
        if (original.empty())
            continue;
        EXPECT_EQ(Compile(once), original) << program << "\n---\n" << once;
        ++compared;
    }
    EXPECT_GT(compared, 10);
}

} // namespace
