#include "mordalen/decompiler/Decompiler.h"
#include "quintrel/QuintrelTestSupport.h"

#include <gtest/gtest.h>

namespace {

std::string Decompiled(const std::string& source, int version = 7)
{
    CompileOptions options;
    options.swfVersion = version;
    CompileOutput out = CompileScript(source, options);
    EXPECT_EQ(out.result, 0) << out.MessageText();
    return DecompileActions(out.bytes.data(), out.bytes.size(), version).Str();
}

TEST(Explore, Classes)
{
    std::string folder = WriteClassFolder({
        {"a/b/Base.as", "class a.b.Base { var name:String = 'base'; function Base(n:String) { if (n) name = n; } function hello():String { return 'hi ' + name; } }"},
        {"a/b/IThing.as", "interface a.b.IThing { function hello():String; }"},
        {"a/b/Item.as", "import a.b.*; class a.b.Item extends Base implements IThing { static var count:Number = 0; private var _w:Number;\n"
                        "function Item(w:Number) { super('item'); _w = w; count++; }\n"
                        "function get width():Number { return _w; } function set width(v:Number):Void { _w = v; }\n"
                        "static function make():Item { return new Item(3); } function hello():String { return super.hello() + '!'; } }"},
    });
    CompileOptions options;
    options.classFolders = {folder};
    options.loadClasses = {{"a.b.Item", "item"}};
    CompileOutput out = CompileScript("trace(1);", options);
    for (const CompiledClass& c : out.classes)
        std::printf("==== %s\n%s", c.name.c_str(), DecompileInitActions(c.code.data(), c.code.size(), 7, ("__Packages." + c.name).c_str()).GetString());
}

TEST(Explore, Print)
{
    const char* programs[] = {
        "var s = ''; for (var i = 0; i < 4; i++) { switch (i) { case 1: continue; case 2: s += 'two'; break; default: s += i; } s += ','; } trace(s);",
        "function g(v) { switch (v) { case 'a': return 1; case 'b': return 2; } return 0; }",
        "switch (2) { default: trace('def'); case 1: trace('one'); }",
    };
    for (const char* p : programs)
        std::printf("---- %s\n%s", p, Decompiled(p).c_str());
    CompileOptions options;
    options.kind = MovieClipHandler;
    CompileOutput out = CompileScript("onClipEvent (load) { _root.n = 0; trace('load ' + this._name); }\n"
    "onClipEvent (enterFrame) { _root.n++; trace('enter ' + _root.n); }\n"
    "on (press) { trace('press'); }\n"
    "on (keyPress \"<Space>\") { trace('space'); }\n", options);
    std::printf("%s", DecompileClipActions(out.bytes.data(), out.bytes.size(), 7).GetString());
    options.kind = ButtonHandler;
    out = CompileScript("on (release, rollOver) { trace('r'); }\non (keyPress \"a\") { trace('a'); }\n", options);
    std::printf("%s", DecompileButtonActions(out.bytes.data(), out.bytes.size(), 7).GetString());
}

} // namespace
