/*
 * Builds a small movie in memory, a red 10 x 10 square placed at 50, 20 in the first frame, and
 * writes it to a path as an SWF. On request it first compiles a one-method class and hangs its
 * byte code on a sprite as init actions.
 */
#include "SwfFixture.h"

#include "../mordalen/writer/WriterFixtures.h"
#include "mordalen/Mordalen.h"
#include "quintrel/QuintrelTestSupport.h"

#include <gtest/gtest.h>

CString WriteSwf(const CString& path, bool withClass)
{
    auto movie = MakeMovie(200, 100);
    const int square = AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, SolidFill(255, 0, 0)));
    AddPlace(AddFrame(AddLayer(*movie->m_scenes[0]), 1), square, 50, 20);
    if (withClass) {
        auto sprite = std::make_unique<CSpriteDesc>();
        sprite->m_symbolFlag = kSymbolSprite;
        sprite->m_classFlag = 1;
        sprite->m_exportName = "1__Packages.pkg.Hello";
        // The import writes a class file only for the code of a class.
        CompileOptions options;
        options.classFolders = {WriteClassFolder({{"pkg/Hello.as", "class pkg.Hello { function hello() { trace('hello'); } }"}})};
        // The dotted name has to agree with the folder of the source, pkg/Hello.as, and with the
        // end of the sprite's export name.
        options.loadClasses = {{"pkg.Hello", ""}};
        const CompileOutput compiled = CompileScript("", options);
        EXPECT_EQ(compiled.result, 0) << compiled.MessageText();
        EXPECT_EQ(compiled.classes.size(), 1u);
        sprite->m_initActionBytes = MakeActionBytes(compiled.classes.at(0).code, sprite->m_initActionSize);
        AddCharacter(*movie, std::move(sprite));
    }
    // A failed write is recorded as a test failure but does not stop the caller, which gets the
    // path either way.
    EXPECT_EQ(WriteMovieFile(movie.get(), path.GetString(), nullptr), 1) << GetLastMovieFileError();
    return path;
}
