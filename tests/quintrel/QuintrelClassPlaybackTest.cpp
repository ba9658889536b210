// Class programs compiled from class files on a class path and played in an
// independent player: each class in a class sprite's init actions, the
// script in the first frame, for SWF 6 and SWF 7.

#include "QuintrelTestSupport.h"
#include "QuintrelTestSwf.h"

#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ClassProgramCase
{
    const char* name;
    std::vector<ClassFile> files;
    const char* script;
    const char* expected;   // trace lines joined by '|'
    const char* swf6;       // the same for SWF 6 when it differs, else null
    // A linkage class attached to an exported symbol of this name.
    const char* linkageClass = nullptr;
    const char* linkage = nullptr;
    bool swf7Only = false;   // SWF 6 players have no such feature
};

void PrintTo(const ClassProgramCase& c, std::ostream* os)
{
    *os << c.name;
}

const ClassProgramCase kClassCases[] = {
    {"FunctionLiteralInAStaticFunction",
     {{"Maker.as", "class Maker {\n static function make(tag:String):Object {\n"
                   "  return {tag: tag, read: function () { return this.tag; }};\n }\n}\n"}},
     "trace(Maker.make('made').read());", "made", nullptr},
    {"InheritanceAndSuper",
     {{"Animal.as", "class Animal {\n var name:String;\n function Animal(n:String) { name = n == undefined ? 'Pup' : n; }\n"
                    " function speak():String { return name + ' makes a sound'; }\n}\n"},
      {"Dog.as", "class Dog extends Animal {\n function Dog(n:String) { super(n); }\n"
                 " function speak():String { return super.speak() + ' (woof)'; }\n}\n"},
      {"Puppy.as", "class Puppy extends Dog {\n function speak():String { return 'small ' + super.speak(); }\n}\n"}},
     "var d:Dog = new Dog('Rex'); trace(d.speak()); trace(d instanceof Animal); trace(d.name);\n"
     "var p:Animal = new Puppy(); trace(p.speak()); trace(p instanceof Dog);",
     "Rex makes a sound (woof)|true|Rex|small Pup makes a sound (woof)|true", nullptr},
    {"Statics",
     {{"Counter.as", "class Counter {\n static var count:Number = 0;\n var id:Number;\n"
                     " function Counter() { count++; id = count; }\n static function total():Number { return count * 10; }\n"
                     " static function get doubled():Number { return count * 2; }\n}\n"}},
     "new Counter(); var c:Counter = new Counter(); trace(c.id); trace(Counter.total()); trace(Counter.count);\n"
     "trace(Counter.doubled);",
     "2|20|2|4", nullptr},
    {"GettersAndSetters",
     {{"Temp.as", "class Temp {\n private var c:Number = 0;\n function get f():Number { return c * 9 / 5 + 32; }\n"
                  " function set f(v:Number):Void { c = (v - 32) * 5 / 9; }\n"
                  " function get celsius():Number { return c; }\n}\n"}},
     "var t:Temp = new Temp(); t.f = 212; trace(t.celsius); trace(t.f);\n"
     "var s = ''; for (var k in new Temp()) s += k; trace('[' + s + ']');",
     "100|212|[]", nullptr},
    {"InterfacesAndInstanceof",
     {{"IShape.as", "interface IShape {\n function area():Number;\n}\n"},
      {"ISolid.as", "interface ISolid extends IShape {\n function volume():Number;\n}\n"},
      {"Cube.as", "class Cube implements ISolid {\n var s:Number;\n function Cube(s:Number) { this.s = s; }\n"
                  " function area():Number { return 6 * s * s; }\n function volume():Number { return s * s * s; }\n}\n"}},
     "var c:IShape = new Cube(2); trace(c.area()); trace(c instanceof IShape); trace(c instanceof ISolid);\n"
     "trace(new Object() instanceof IShape);",
     "24|true|true|false",
     // SWF 6 players know no interfaces: instanceof finds none.
     "24|false|false|false"},
    // A cast gives the object itself when it is of the class or implements
    // the interface, else null, and never runs the constructor. SWF 6
    // players check no casts: the object passes unchanged. Array, Boolean,
    // Number, Object and String stay conversion functions.
    {"Casts",
     {{"IFly.as", "interface IFly {\n function fly():String;\n}\n"},
      {"Bird.as", "class Bird implements IFly {\n static var made:Number = 0;\n function Bird() { made++; }\n"
                  " function fly():String { return 'flap'; }\n static function from(o:Object):Bird { return Bird(o); }\n}\n"},
      {"Stone.as", "class Stone {\n}\n"}},
     "var b = new Bird(); var s = new Stone(); var f:IFly = IFly(b); trace(f.fly()); trace(Bird(b) === b);\n"
     "trace(IFly(s) === null); trace(Bird(s) === null); trace(Bird.from(s) === null); trace(Bird.from(b) === b);\n"
     "trace(Bird.made); trace(String(5) + Number('2') + Boolean(1) + Array(3).length);",
     "flap|true|true|true|true|true|1|52true3",
     "flap|true|false|false|false|true|1|52true3"},
    // super.p of a get/set property runs the superclass's accessors, also
    // through three levels that each use the one above.
    {"SuperProperties",
     {{"A.as", "class A {\n private var v:String = 'a';\n function get p():String { return v; }\n"
               " function set p(x:String):Void { v = x; }\n}\n"},
      {"B.as", "class B extends A {\n function get p():String { return super.p + 'b'; }\n"
               " function set p(x:String):Void { super.p = x + '!'; }\n}\n"},
      {"C.as", "class C extends B {\n function get p():String { return super.p + 'c'; }\n"
               " function set p(x:String):Void { super.p = x + '?'; }\n"
               " function grow():String { super.p += '+'; return super.p; }\n"
               " function put(x:String):String { return super.p = x; }\n}\n"}},
     "var c = new C(); trace(c.p); c.p = 'z'; trace(c.p); var b = new B(); b.p = 'y'; trace(b.p);\n"
     "trace(c.grow()); trace(c.put('w')); trace(c.p);",
     "abc|z?!bc|y!b|z?!b+!b|w|w!bc", nullptr},
    {"Packages",
     {{"com/kes/util/Point.as",
       "class com.kes.util.Point {\n var x:Number;\n var y:Number;\n"
       " function Point(x:Number, y:Number) { this.x = x; this.y = y; }\n"
       " function plus(p:Point):Point { return new Point(x + p.x, y + p.y); }\n"
       " function toString():String { return '(' + x + ',' + y + ')'; }\n}\n"},
      {"com/kes/Shape.as", "import com.kes.util.*;\nclass com.kes.Shape {\n var origin:Point;\n"
                           " function Shape() { origin = new Point(1, 2); }\n}\n"}},
     "import com.kes.util.Point;\nvar p:Point = new Point(3, 4); trace(p.plus(new Point(1, 1)));\n"
     "trace(new com.kes.Shape().origin); trace(typeof com.kes.util);",
     "(4,5)|(1,2)|object", nullptr},
    {"LinkageClassOnASymbol",
     {{"Ball.as", "class Ball extends MovieClip {\n var spin:Number = 3;\n"
                  " function roll():String { return 'rolling ' + _name + ' ' + spin; }\n}\n"}},
     "var b = _root.attachMovie('ball', 'b1', 1); trace(b instanceof Ball); trace(b.roll());",
     "true|rolling b1 3", nullptr, "Ball", "ball"},
    // A typed catch clause takes only instances of its type; the clauses
    // are tried in order, the untyped one last, and a value that none takes
    // is thrown on, after the finally block. In a method the caught value
    // hides a member of its name.
    {"TypedCatchClauses",
     {{"AppError.as", "class AppError extends Error {\n var code:Number;\n function AppError(c:Number) { code = c; }\n"
                      " function check():String { try { throw 'x'; } catch (code) { return 'caught ' + code; } }\n}\n"}},
     "function run(v) { try { try { throw v; } catch (e:AppError) { trace('app ' + e.code); } }\n"
     " catch (outer) { trace('outer ' + (outer instanceof Error ? outer.message : outer)); } }\n"
     "run(new AppError(7)); run(new Error('plain')); run('text');\n"
     "function chain(v) { try { throw v; } catch (a:AppError) { return 'AppError ' + a.code; }\n"
     " catch (b:Error) { return 'Error ' + b.message; } catch (c) { return 'other ' + c; } }\n"
     "trace(chain(new AppError(3))); trace(chain(new Error('x'))); trace(chain(5));\n"
     "function fin(v) { try { throw v; } catch (e:AppError) { trace('caught'); } finally { trace('finally'); } }\n"
     "try { fin(new AppError(1)); fin('miss'); } catch (x) { trace('rethrown ' + x); }\n"
     "function inRegisters(v) { var e; var f; try { throw v; } catch (e:AppError) { return 'reg ' + e.code; } catch (f) { return 'f ' + f; } }\n"
     "trace(inRegisters(new AppError(4))); trace(inRegisters('s')); trace(new AppError(9).check());\n"
     "for (var i = 0; i < 3; i++) { try { throw i; } catch (n:Number) { trace('never'); } catch (k) { if (k == 1) continue; if (k == 2) break; trace('k ' + k); } }",
     "app 7|outer plain|outer text|AppError 3|Error x|other 5|caught|finally|finally|rethrown miss|reg 4|f s|caught x|k 0", nullptr,
     nullptr, nullptr, true},
    // A setter ends by calling the getter, so a set runs both; a property
    // with only a setter has no getter to call.
    {"SetterRunsTheGetter",
     {{"Logged.as", "class Logged {\n private var v:Number = 0;\n function get p():Number { trace('get'); return v; }\n"
                    " function set p(x:Number):Void { trace('set ' + x); v = x; }\n"
                    " function set only(x:Number):Void { trace('only ' + x); }\n"
                    " static function get s():Number { trace('static get'); return 1; }\n"
                    " static function set s(x:Number):Void { trace('static set'); }\n}\n"}},
     "var o = new Logged(); o.p = 5; trace(o.p); trace(o.__set__p(6)); o.only = 2; Logged.s = 3;",
     "set 5|get|get|5|set 6|get|6|only 2|static set|static get", nullptr},
};

class QuintrelClassPlayback : public testing::TestWithParam<ClassProgramCase>
{
};

TEST_P(QuintrelClassPlayback, TracesWhatTheClassesDo)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    const ClassProgramCase& c = GetParam();
    std::string folder = WriteClassFolder(c.files);
    for (int version : {6, 7}) {
        if (version == 6 && c.swf7Only)
            continue;
        SCOPED_TRACE("SWF " + std::to_string(version));
        CompileOptions options;
        options.swfVersion = version;
        options.classFolders = {folder};
        if (c.linkageClass)
            options.loadClasses = {{c.linkageClass, c.linkage}};
        CompileOutput out = CompileScript(c.script, options);
        ASSERT_EQ(out.result, 0) << out.MessageText();
        CQuintrelTestSwf swf(version);
        if (c.linkage)
            swf.AddExportedSprite(c.linkage);
        for (const CompiledClass& cls : out.classes) {
            ASSERT_EQ(cls.result, 0) << cls.name << ": " << (cls.messages.empty() ? "" : cls.messages[0].text);
            if (cls.hasCode)
                swf.AddInitActions(cls.code);
        }
        swf.AddFrame(out.bytes);
        SwfPlayResult played = PlayTestSwf(swf, 1);
        EXPECT_EQ(Joined(played.traces), version == 6 && c.swf6 ? c.swf6 : c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, QuintrelClassPlayback, testing::ValuesIn(kClassCases),
                         [](const testing::TestParamInfo<ClassProgramCase>& info) { return info.param.name; });

} // namespace
