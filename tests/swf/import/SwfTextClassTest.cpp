#include "ImportFixtures.h"

#include "../../mordalen/writer/WriterFixtures.h"
#include "mordalen/decompiler/Decompiler.h"
#include "swf/import/SwfHtmlText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <string>

namespace {

struct CGlyphView
{
    std::string characters;   // one byte per glyph, "|" for a paragraph break
    std::vector<const CTextGlyph*> glyphs;
};

CGlyphView ViewOf(const CModelList<CTextGlyph>& list)
{
    CGlyphView view;
    for (const CTextGlyph* g = list.GetHead(); g; g = g->GetNext()) {
        view.characters += g->IsParagraphBreak() ? '|' : g->m_character[0];
        view.glyphs.push_back(g);
    }
    return view;
}

CGlyphView ParseHtml(const char* html, CModelList<CTextGlyph>& list)
{
    CTextGlyph base(kHtmlDefaultFace, kHtmlDefaultSize);
    base.m_weight = 400;
    base.m_italic = 0;
    ParseHtmlText(html, base, CGlyphParagraphValues{1, 2, 3, 4}, list);
    return ViewOf(list);
}

// Action bytes of Object.registerClass("<identifier>", a.b.C).
std::vector<uint8_t> RegisterClassActions(const std::string& identifier)
{
    std::vector<uint8_t> bytes;
    auto push = [&](const std::string& text) {
        const size_t length = text.size() + 2;
        bytes.insert(bytes.end(), {0x96, uint8_t(length), uint8_t(length >> 8), 0x00});
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    };
    push("_global");
    bytes.push_back(0x1C);
    for (const char* member : {"a", "b", "C"}) {
        push(member);
        bytes.push_back(0x4E);
    }
    push(identifier);
    bytes.insert(bytes.end(), {0x96, 5, 0, 7, 2, 0, 0, 0});
    push("Object");
    bytes.push_back(0x1C);
    push("registerClass");
    bytes.insert(bytes.end(), {0x52, 0x17, 0x00});
    return bytes;
}

std::unique_ptr<CSpriteDesc> ClassSprite(const char* exportName, const char* text)
{
    auto sprite = std::make_unique<CSpriteDesc>();
    sprite->m_symbolFlag = kSymbolSprite;
    sprite->m_exportName = exportName;
    sprite->m_initActionText = text;
    return sprite;
}

CString ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return CString("<missing>");
    return CString(file.readAll().toStdString());
}

} // namespace

TEST(SwfHtmlText, TagsStyleTheTextBetweenThem)
{
    CModelList<CTextGlyph> list;
    const CGlyphView v =
        ParseHtml("<p align=\"center\"><font face=\"Verdana\" size=\"12\" color=\"#FF0000\">Hi</font></p>", list);
    EXPECT_EQ(v.characters, "Hi");
    for (const CTextGlyph* g : v.glyphs) {
        EXPECT_STREQ(g->GetFontName(), "Verdana");
        EXPECT_EQ(g->m_size, 12);
        EXPECT_EQ(g->m_color, 0x0000FFu);
        EXPECT_EQ(g->m_alignment, 2);
        EXPECT_EQ(g->m_lineSpacing, 1);
        EXPECT_EQ(g->m_indent, 2);
        EXPECT_EQ(g->m_leftMargin, 3);
        EXPECT_EQ(g->m_rightMargin, 4);
    }
}

TEST(SwfHtmlText, TextPiecesEntitiesAndStyles)
{
    struct Case
    {
        const char* html;
        std::string characters;
    };
    // Text before the first tag is text; an "&" without a near ";" is text;
    // an unknown entity is one glyph of character 0.
    const Case cases[] = {{"<p>a &lt; b</p>", "a < b"},
                          {"Hello<b>x</b>", "Hellox"},
                          {"<p>x</p><p>y</p>", "x|y"},
                          {"&copy;!", std::string("\0!", 2)},
                          {"R&D and more text; here", "R&D and more text; here"},
                          {"&amp;&QUOT;&apos;&gt;&nbsp;", "&\"'> "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        CModelList<CTextGlyph> list;
        EXPECT_EQ(ParseHtml(c.html, list).characters, c.characters);
    }
    CModelList<CTextGlyph> bold;
    const CGlyphView b = ParseHtml("<b>A</b>B<i>C</i>", bold);
    ASSERT_EQ(b.characters, "ABC");
    EXPECT_EQ(b.glyphs[0]->m_weight, 700);
    EXPECT_EQ(b.glyphs[1]->m_weight, 400);
    EXPECT_EQ(b.glyphs[1]->m_italic, 0);
    EXPECT_EQ(b.glyphs[2]->m_italic, 1);
}

TEST(SwfHtmlText, AClosedFontAndANewParagraphEndTheirStyle)
{
    // The text after a closed font tag is in the font around it again; a
    // paragraph without an alignment of its own is aligned as the field.
    CModelList<CTextGlyph> list;
    const CGlyphView v = ParseHtml("<p align=\"right\"><font face=\"Verdana\" size=\"20\"><font color=\"#FF0000\">"
                                   "a</font>b</font>c</p><p>d</p>",
                                   list);
    ASSERT_EQ(v.characters, "abc|d");
    const struct
    {
        const char* face;
        int size;
        COLORREF color;
        int alignment;
    } expected[] = {{"Verdana", 20, 0x0000FF, 4}, {"Verdana", 20, 0, 4}, {kHtmlDefaultFace, kHtmlDefaultSize, 0, 4},
                    {kHtmlDefaultFace, kHtmlDefaultSize, 0, 4}, {kHtmlDefaultFace, kHtmlDefaultSize, 0, 1}};
    for (size_t i = 0; i < v.glyphs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(v.glyphs[i]->GetFontName(), expected[i].face);
        EXPECT_EQ(v.glyphs[i]->m_size, expected[i].size);
        EXPECT_EQ(v.glyphs[i]->m_color, expected[i].color);
        EXPECT_EQ(v.glyphs[i]->m_alignment, expected[i].alignment);
    }
}

TEST(SwfHtmlText, LinkCoversOnlyItsOwnText)
{
    CModelList<CTextGlyph> list;
    const CGlyphView v = ParseHtml("<a href=\"http://x.org\" target=\"_top\">link</a> more", list);
    ASSERT_EQ(v.characters, "link more");
    for (size_t i = 0; i < v.glyphs.size(); ++i) {
        EXPECT_EQ(v.glyphs[i]->m_url, CString(i < 4 ? "http://x.org" : ""));
        EXPECT_EQ(v.glyphs[i]->m_linkTarget, i < 4 ? 3 : -1);
    }
}

TEST_F(CImportTest, EditTextOptionsAlignmentAndMarginsMapLikeToLike)
{
    struct Case
    {
        uint8_t alignment;
        int expected;
    };
    auto movie = MakeMovie(400, 300);
    const Case cases[] = {{kAlignLeft, 1}, {kAlignCenter, 2}, {kAlignRight, 4}, {kAlignJustify, 1}};
    for (const Case& c : cases) {
        auto text = std::make_unique<CTextDesc>();
        text->m_textKind = kPlainEditText;
        text->m_text = "ab\rc";
        text->m_alignment = c.alignment;
        text->m_selectable = 0;
        text->m_editable = 1;
        text->m_lineType = kMultiline;
        text->m_leftMargin = 20;
        text->m_rightMargin = 40;
        text->m_indent = 60;
        text->m_lineSpacing = 80;
        text->m_fontHeight = 240;
        text->m_red = 0x11;
        text->m_blue = 0x33;
        text->m_xMax = 2000;
        text->m_yMax = 400;
        AddCharacter(*movie, std::move(text));
    }
    // A static text whose paragraphs have margins of their own.
    auto label = std::make_unique<CTextDesc>();
    for (int16_t margin : {100, 200}) {
        CTextParagraphDesc paragraph;
        paragraph.m_alignment = kAlignRight;
        paragraph.m_leftMargin = margin;
        paragraph.m_rightMargin = static_cast<int16_t>(margin + 20);
        CTextRunDesc run;
        run.m_fontName = "Arial";
        run.m_fontSize = 400;
        run.m_text = "p";
        paragraph.m_runs.push_back(run);
        label->m_paragraphs.push_back(paragraph);
    }
    const int labelId = AddCharacter(*movie, std::move(label));
    Import(std::move(movie));

    for (int id = 1; id <= 4; ++id) {
        SCOPED_TRACE(id);
        const CTextField* field = m_movie->FindText(id);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->m_alignment, cases[id - 1].expected);
        EXPECT_EQ(field->m_selectable, 0);
        EXPECT_EQ(field->m_editable, 1);
        EXPECT_EQ(field->m_lineType, kMultiline);
        EXPECT_EQ(field->m_fontSize, 12);
        EXPECT_EQ(field->m_color, 0x330011u);
        const CGlyphView v = ViewOf(field->GetGlyphs());
        ASSERT_EQ(v.characters, "ab|c");
        EXPECT_EQ(v.glyphs[0]->m_leftMargin, 1);
        EXPECT_EQ(v.glyphs[0]->m_rightMargin, 2);
        EXPECT_EQ(v.glyphs[0]->m_indent, 3);
        EXPECT_EQ(v.glyphs[0]->m_lineSpacing, 4);
        EXPECT_EQ(v.glyphs[0]->m_alignment, cases[id - 1].expected);
    }
    const CGlyphView paragraphs = ViewOf(m_movie->FindText(labelId)->GetGlyphs());
    ASSERT_EQ(paragraphs.characters, "p|p");
    EXPECT_EQ(paragraphs.glyphs[0]->m_leftMargin, 5);
    EXPECT_EQ(paragraphs.glyphs[0]->m_rightMargin, 6);
    EXPECT_EQ(paragraphs.glyphs[2]->m_leftMargin, 10);
    EXPECT_EQ(paragraphs.glyphs[2]->m_alignment, 4);
    EXPECT_EQ(paragraphs.glyphs[2]->m_size, 20);
}

TEST_F(CImportTest, AnHtmlFieldKeepsItsOwnAlignmentAndFont)
{
    // Its paragraphs align by their tags; the field keeps its own
    // alignment and regular font for text that a script sets.
    auto movie = MakeMovie(400, 300);
    auto text = std::make_unique<CTextDesc>();
    text->m_textKind = kHtmlEditText;
    text->m_text = "<p align=\"center\"><b>x</b></p>";
    text->m_alignment = kAlignRight;
    text->m_fontName = "Verdana";
    text->m_fontStyle = 0;
    text->m_xMax = 2000;
    text->m_yMax = 400;
    const int id = AddCharacter(*movie, std::move(text));
    Import(std::move(movie));
    const CTextField* field = m_movie->FindText(id);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->m_alignment, 4);
    EXPECT_EQ(field->m_fontName, "Verdana");
    EXPECT_EQ(field->m_weight, 400);
    const CGlyphView v = ViewOf(field->GetGlyphs());
    ASSERT_EQ(v.characters, "x");
    EXPECT_EQ(v.glyphs[0]->m_alignment, 2);
    EXPECT_EQ(v.glyphs[0]->m_weight, 700);
}

TEST_F(CImportTest, ClassSpritesAreRecognisedAndWrittenInsideTheFolder)
{
    auto movie = MakeMovie(400, 300);
    AddCharacter(*movie, ClassSprite("1__Packages.a.b.C", "class a.b.C {}\n"));
    AddCharacter(*movie, ClassSprite("1__Packages.", "class X {}"));   // twelve characters: no class
    AddCharacter(*movie, ClassSprite("1__Packages.R", "Object.registerClass(\"r\", R);"));
    AddCharacter(*movie, ClassSprite("1__Packages.../../evil", "class evil {}"));
    AddCharacter(*movie, ClassSprite("1__Packages./abs", "class abs {}"));
    auto withLayers = ClassSprite("1__Packages.L", "class L {}");
    AddLayer(*withLayers);
    AddCharacter(*movie, std::move(withLayers));
    Import(std::move(movie));

    EXPECT_TRUE(m_importer->HasClassScripts());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    m_importer->SetClassFolder(CString::FromQString(folder.path() + "/classes"));
    // Names that are no dotted identifiers are refused, and said so.
    EXPECT_FALSE(m_importer->WriteClassScripts());
    EXPECT_EQ(m_importer->GetClassFileErrors().size(), 2u);
    EXPECT_EQ(ReadFile(folder.path() + "/classes/a/b/C.as"), CString("class a.b.C {}\n"));
    EXPECT_FALSE(QFile::exists(folder.path() + "/evil.as"));
    EXPECT_FALSE(QFile::exists(folder.path() + "/classes/L.as"));
    EXPECT_FALSE(QFile::exists(folder.path() + "/classes/R.as"));
    // Only the three sprites that define no class became movie clips.
    EXPECT_EQ(m_movie->GetTimelineList(CTimelineModel::MovieClip)->GetCount(), 3);
}

TEST_F(CImportTest, ClassFileThatCannotBeWrittenIsReported)
{
    auto movie = MakeMovie(400, 300);
    AddCharacter(*movie, ClassSprite("1__Packages.a.C", "class a.C {}"));
    Import(std::move(movie));
    QTemporaryDir folder;
    // A file where the package folder should go.
    QFile blocker(folder.path() + "/a");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_importer->SetClassFolder(CString::FromQString(folder.path()));
    EXPECT_FALSE(m_importer->WriteClassScripts());
    ASSERT_EQ(m_importer->GetClassFileErrors().size(), 1u);
    EXPECT_NE(m_importer->GetClassFileErrors()[0].Find("C.as"), -1);
}

TEST_F(CImportTest, ClassFilesAlreadyInTheFolderAreReplacedOnlyWhenAskedAndNeverByAListing)
{
    using Existing = CSwfImporter::ExistingClassFile;
    const char* const listing = "// These actions could not be decompiled (a jump outside the code):\n// Push 1\n";
    struct Case
    {
        Existing existing;
        const char* text;    // what the import has for the class
        const char* written; // the file afterwards
        bool kept;           // told as kept in spite of a replace
    };
    const Case cases[] = {
        {Existing::Keep, "class a.C {}\n", "class a.C { var mine; }\n", false},
        {Existing::Replace, "class a.C {}\n", "class a.C {}\n", false},
        {Existing::Replace, listing, "class a.C { var mine; }\n", false},
        {Existing::Keep, listing, "class a.C { var mine; }\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto movie = MakeMovie(400, 300);
        AddCharacter(*movie, ClassSprite("1__Packages.a.C", c.text));
        AddCharacter(*movie, ClassSprite("1__Packages.a.New", "class a.New {}\n"));
        // Class files come from the description alone.
        m_importer = std::make_unique<CSwfImporter>(m_movie.get(), CString("test.swf"), nullptr);
        m_importer->SetDescription(std::move(movie));
        QTemporaryDir folder;
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("a")));
        QFile mine(folder.path() + "/a/C.as");
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("class a.C { var mine; }\n");
        mine.close();
        m_importer->SetClassFolder(CString::FromQString(folder.path()));
        // A text that is no class definition makes no class file at all, so
        // the file of that name is not even in question.
        const bool isClass = CString(c.text) != listing;
        EXPECT_EQ(m_importer->FindExistingClassFiles(),
                  isClass ? std::vector<CString>{CString::FromQString(mine.fileName())} : std::vector<CString>{});

        EXPECT_TRUE(m_importer->WriteClassScripts(c.existing));
        EXPECT_EQ(ReadFile(mine.fileName()), CString(c.written));
        EXPECT_EQ(ReadFile(folder.path() + "/a/New.as"), CString("class a.New {}\n")) << "a new file is written";
        EXPECT_EQ(m_importer->GetKeptClassFiles().size(), c.kept ? 1u : 0u);
    }
}

TEST_F(CImportTest, RegisterClassGivesTheLinkageClass)
{
    struct Case
    {
        const char* identifier;
        const char* script;
        const char* className;
        const char* rest;
    };
    // The identifier comes from the file and is matched literally.
    const Case cases[] = {
        {"hero", "#initclip\nObject.registerClass(\"hero\", a.b.C);\n", "a.b.C", "#initclip\n\n"},
        {"x+(y", "Object . registerClass ( \"x+(y\" , a . B ) ;", "a.B", ""},
        {"h.o", "Object.registerClass(\"hero\", a.b.C);", "", "Object.registerClass(\"hero\", a.b.C);"},
    };
    auto movie = MakeMovie(400, 300);
    for (const Case& c : cases) {
        auto clip = std::make_unique<CSpriteDesc>();
        clip->m_symbolFlag = kSymbolSprite;
        clip->m_exportName = CString("0") + c.identifier;
        clip->m_initActionText = c.script;
        AddCharacter(*movie, std::move(clip));
    }
    // A class sprite whose own init actions register the class for "hero2".
    auto linked = std::make_unique<CSpriteDesc>();
    linked->m_symbolFlag = kSymbolSprite;
    linked->m_exportName = "0hero2";
    AddCharacter(*movie, std::move(linked));
    const std::vector<uint8_t> actions = RegisterClassActions("hero2");
    auto classSprite = ClassSprite("1__Packages.a.b.C", "class a.b.C {}");
    classSprite->m_initActionBytes = MakeActionBytes(actions, classSprite->m_initActionSize);
    AddCharacter(*movie, std::move(classSprite));
    Import(std::move(movie));

    for (int id = 1; id <= 3; ++id) {
        const Case& c = cases[id - 1];
        SCOPED_TRACE(c.identifier);
        const CElementInst* symbol = m_movie->FindLibrarySymbolByRef(CElementRef::MovieClip, id);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->m_linkage.GetClassName(), CString(c.className));
        EXPECT_EQ(m_movie->FindTimeline(CTimelineModel::MovieClip, id)->m_initScript, CString(c.rest));
    }
    const CElementInst* registered = m_movie->FindLibrarySymbolByRef(CElementRef::MovieClip, 4);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->m_linkage.GetClassName(), CString("a.b.C"));
}

TEST_F(CImportTest, LongHostileScriptIsSearchedQuickly)
{
    std::string script = "Object.registerClass(\"id\", a";
    for (int i = 0; i < 20000; ++i)
        script += " . a";
    auto movie = MakeMovie(400, 300);
    auto clip = std::make_unique<CSpriteDesc>();
    clip->m_symbolFlag = kSymbolSprite;
    clip->m_exportName = "0id";
    clip->m_initActionText = CString(script);
    AddCharacter(*movie, std::move(clip));
    const auto start = std::chrono::steady_clock::now();
    Import(std::move(movie));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(m_movie->FindLibrarySymbolByRef(CElementRef::MovieClip, 1)->m_linkage.GetClassName(), CString());
}
