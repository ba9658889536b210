/*
 * Checks how fonts that a movie names but the system lacks are found and replaced, and how the
 * embedding pane counts and collects characters. AddText fills a movie in memory with characters
 * of chosen faces. CMissingFontsCheck then gathers the missing faces, the characters and the
 * texts, and its dialog maps each face to a replacement. Some tests call Collect and work on a
 * dialog built by hand; others call Run, which shows the dialog itself and rewrites the texts
 * after OK. The embedding test needs no installed font.
 */
#include "app/EmbedFontPane.h"
#include "app/MissingFonts.h"
#include "model/movie/MovieModel.h"
#include "model/text/TextField.h"
#include "model/text/TextGlyph.h"
#include "mordalen/fonts/SystemFontList.h"
#include "platform/MessageBox.h"
#include "support/RequireInstalled.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

constexpr char kInstalled[] = "DejaVu Sans";
constexpr char kMissingA[] = "Kestrava Missing Face";
constexpr char kMissingB[] = "Another Absent Face";

// A text of the given kind whose characters use the faces in turn.
CTextField* AddText(CMovieModel& movie, int kind, const char* text, std::initializer_list<const char*> faces,
                    const char* fieldFont = kInstalled)
{
    // The movie takes the field over at the end. The raw pointer stays good, because moving a
    // unique_ptr does not move the object it owns.
    auto ownedField = std::make_unique<CTextField>();
    CTextField* field = ownedField.get();
    field->m_kind = kind;
    field->m_fontName = fieldFont;
    field->m_right = 200;
    field->m_bottom = 40;
    auto face = faces.begin();
    // The last face repeats once the list runs out: "ab" with two faces uses one each, "ok" with a
    // single face uses it twice. A text with characters therefore needs at least one face.
    for (const char* c = text; *c; ++c) {
        auto* glyph = new CTextGlyph(*face, 20);
        glyph->m_character[0] = *c;
        if (*c == '\r')
            glyph->m_glyphKind = CTextGlyph::ParagraphBreak;
        field->GetGlyphs().Append(glyph);
        if (std::next(face) != faces.end())
            ++face;
    }
    movie.AddText(std::move(ownedField));
    return field;
}

class FontDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSystemFontList* fonts = CSystemFontList::GetInstance();
        KESTRAVA_REQUIRE_INSTALLED(fonts && fonts->FindFont(kInstalled), "needs the DejaVu fonts (fonts-dejavu-core)");
    }
};

TEST_F(FontDialogs, CollectListsEachMissingFaceOnceWithEveryCharacterAndText)
{
    CMovieModel movie;
    // By position, a and the space get kMissingA, b the installed face and c kMissingB.
    CTextField* mixed = AddText(movie, CTextField::Static, "ab c", {kMissingA, kInstalled, kMissingA, kMissingB});
    AddText(movie, CTextField::Static, "ok", {kInstalled});
    // This name differs from kMissingA in case only, so it adds no third substitution; the list
    // keeps the spelling it met first.
    CTextField* again = AddText(movie, CTextField::Static, "x", {"kestrava MISSING face"});
    // Texts without characters: an edit text with a missing field font is
    // listed, a static one is not.
    CTextField* emptyEdit = AddText(movie, CTextField::Dynamic, "", {kInstalled}, kMissingB);
    AddText(movie, CTextField::Static, "", {kInstalled}, "Never Looked At");

    CMissingFontsCheck check(&movie);
    check.Collect();
    ASSERT_EQ(check.GetSubstitutions().size(), 2u);
    EXPECT_EQ(check.GetSubstitutions()[0].m_missingFace, kMissingA);
    EXPECT_EQ(check.GetSubstitutions()[1].m_missingFace, kMissingB);
    EXPECT_EQ(check.GetMissingGlyphs().size(), 4u); // a, c, the space in B, x
    EXPECT_EQ(check.GetTexts(), (std::vector<CTextField*>{mixed, again, emptyEdit}));
}

TEST_F(FontDialogs, DialogMapsSelectedRowsAndOkAppliesCancelKeepsTheNames)
{
    CMovieModel movie;
    CTextField* text = AddText(movie, CTextField::Static, "ab", {kMissingA, kMissingB});
    CTextField* emptyEdit = AddText(movie, CTextField::Dynamic, "", {kInstalled}, kMissingA);
    {
        CMissingFontsCheck check(&movie);
        check.Collect();
        CDlgMissingFonts dialog(&check);
        QTreeWidget* list = dialog.GetList();
        ASSERT_EQ(list->topLevelItemCount(), 2);
        // Rows start with the face each text is drawn with meanwhile.
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(list->topLevelItem(row)->text(1),
                      CSystemFontList::GetInstance()->GetSubstitute(row == 0 ? kMissingA : kMissingB).ToQString());
        const QString defaultFace = dialog.GetDefaultFace().ToQString();
        EXPECT_GE(dialog.GetFontCombo()->findText(defaultFace), 0);
        // One choice sets every selected row; System Default sets them back.
        list->selectAll();
        dialog.GetFontCombo()->setCurrentIndex(dialog.GetFontCombo()->findText(kInstalled));
        dialog.ApplySelectedFont();
        EXPECT_EQ(list->topLevelItem(1)->text(1), kInstalled);
        // With row 1 no longer selected, System Default changes row 0 alone.
        list->topLevelItem(1)->setSelected(false);
        dialog.OnSystemDefault();
        EXPECT_EQ(list->topLevelItem(0)->text(1), defaultFace);
        EXPECT_EQ(list->topLevelItem(1)->text(1), kInstalled);
        // OK stores the rows' faces in the check and leaves the texts as they are: the next block
        // still finds kMissingA in them.
        dialog.OnOkButton();
        EXPECT_EQ(check.FindSubstitution(kMissingB)->m_replacementFace, kInstalled);
    }
    // Cancel: nothing is rewritten.
    {
        CMissingFontsCheck check(&movie);
        // Run blocks in the modal dialog's own event loop, so the answer is queued beforehand. The
        // zero timer fires inside that loop, when the dialog is the active modal widget.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        EXPECT_EQ(check.Run(false), 0);
        EXPECT_STREQ(text->GetGlyphs().GetHead()->GetFontName(), kMissingA);
        EXPECT_EQ(emptyEdit->m_fontName, kMissingA);
    }
    // OK with every row mapped to the installed face.
    CMissingFontsCheck check(&movie);
    QTimer::singleShot(0, [] {
        auto* dialog = static_cast<CDlgMissingFonts*>(QApplication::activeModalWidget());
        dialog->GetList()->selectAll();
        dialog->GetFontCombo()->setCurrentIndex(dialog->GetFontCombo()->findText(kInstalled));
        dialog->ApplySelectedFont();
        dialog->OnOkButton();
    });
    EXPECT_EQ(check.Run(false), 1);
    for (const CTextGlyph* glyph = text->GetGlyphs().GetHead(); glyph; glyph = glyph->GetNext()) {
        EXPECT_STREQ(glyph->GetFontName(), kInstalled);
        EXPECT_GT(glyph->GetCubicCount(), 0); // its outline was loaded
    }
    // A text without characters has only its field font to rewrite.
    EXPECT_EQ(emptyEdit->m_fontName, kInstalled);
}

// A character that the movie's embedded font holds draws from it: it is not
// missing, and the layout after a mapping keeps its glyph and advance.
TEST_F(FontDialogs, CharactersTheMovieEmbeddedAreNotMissingAndKeepTheirGlyphs)
{
    CMovieModel movie;
    CEmbeddedFontDesc font;
    // The embedded font bears the missing face's name but holds only the character a, so b still
    // counts as missing.
    font.m_name = kMissingA;
    font.m_ascent = 800;
    font.m_descent = 224;
    CEmbeddedFontDesc::CGlyph& a = font.m_glyphs.emplace_back();
    a.m_code = u'a';
    a.m_advance = 2000;
    for (const auto& [x, y] : {std::pair{0, -500}, {1500, -500}, {1500, 0}}) {
        CPathPointDesc point;
        point.m_x = x;
        point.m_y = y;
        // The first point starts the outline, and the two after it draw lines.
        point.m_kind = a.m_outline.empty() ? kPointMoveTo : kPointLineTo;
        a.m_outline.push_back(point);
    }
    movie.GetEmbeddedFonts().Add(font);
    CTextField* text = AddText(movie, CTextField::Static, "ab", {kMissingA});
    for (CTextGlyph* glyph = text->GetGlyphs().GetHead(); glyph; glyph = glyph->GetNext())
        glyph->m_italic = 0;

    CMissingFontsCheck check(&movie);
    QTimer::singleShot(0, [] {
        auto* dialog = static_cast<CDlgMissingFonts*>(QApplication::activeModalWidget());
        ASSERT_EQ(dialog->GetList()->topLevelItemCount(), 1);
        dialog->GetList()->selectAll();
        dialog->GetFontCombo()->setCurrentIndex(dialog->GetFontCombo()->findText(kInstalled));
        dialog->ApplySelectedFont();
        dialog->OnOkButton();
    });
    EXPECT_EQ(check.Run(false), 1);
    ASSERT_EQ(check.GetMissingGlyphs().size(), 1u);
    const CTextGlyph* first = text->GetGlyphs().GetHead();
    EXPECT_EQ(check.GetMissingGlyphs()[0], first->GetNext());
    // Replacement goes by collected character, not by face name: a keeps kMissingA although that
    // face was mapped in the dialog.
    EXPECT_STREQ(first->GetFontName(), kMissingA);
    // Whole-number arithmetic with the 20 that AddText gives each glyph: 40000 / 1024 is 39, plus
    // 1 makes 40.
    EXPECT_EQ(first->m_advance, 20 * 2000 / 1024 + 1);
    EXPECT_EQ(first->GetQuadraticCount(), 3);
    EXPECT_STREQ(first->GetNext()->GetFontName(), kInstalled);
}

TEST_F(FontDialogs, ReplacementsTooLongForACharactersFontNameAreNotCut)
{
    CMovieModel movie;
    CTextField* text = AddText(movie, CTextField::Static, "a", {kMissingA});
    CMissingFontsCheck check(&movie);
    check.Collect();
    const CString tooLong("A Face Name Of Forty Characters Or So...");
    ASSERT_FALSE(CMissingFontsCheck::FitsGlyphFontName(tooLong));
    // The name is set without the dialog, so ApplySubstitutions has to refuse its 40 characters
    // itself. The character then keeps its old name whole.
    check.GetSubstitutions()[0].m_replacementFace = tooLong;
    check.ApplySubstitutions();
    EXPECT_STREQ(text->GetGlyphs().GetHead()->GetFontName(), kMissingA);
    // Nor does the dialog offer such a face.
    CDlgMissingFonts dialog(&check);
    for (int i = 0; i < dialog.GetFontCombo()->count(); ++i)
        EXPECT_TRUE(CMissingFontsCheck::FitsGlyphFontName(CString::FromQString(dialog.GetFontCombo()->itemText(i))));
}

TEST_F(FontDialogs, NothingMissingReportsOnlyWhenAsked)
{
    CMovieModel movie;
    AddText(movie, CTextField::Static, "ok", {kInstalled});
    CMessageBoxCapture capture;
    // Neither run finds anything to map, so no dialog opens and no timer has to answer one. The
    // capture spans both runs, so the single text at the end comes from the second.
    EXPECT_EQ(CMissingFontsCheck(&movie).Run(false), 0);
    EXPECT_TRUE(capture.Texts().empty());
    EXPECT_EQ(CMissingFontsCheck(&movie).Run(true), 0);
    ASSERT_EQ(capture.Texts().size(), 1u);
    EXPECT_EQ(capture.Texts()[0], "No missing fonts found!");
}

TEST(EmbedFont, RangesCountsAndInsertUsed)
{
    uint8_t flags[kTextRangeCount] = {};
    flags[0] = flags[2] = flags[4] = 1; // 26 + 11 + 95
    CMovieModel movie;
    CTextField* used = AddText(movie, CTextField::Static, "ab a\rb!", {"Any"});
    CEmbedFontPane pane("xy", flags, nullptr, [used] { return used; });
    // The extra characters x and y given to the pane are not part of this count.
    EXPECT_EQ(pane.GetCountLabel()->text(), "132 characters were selected");
    pane.GetRangeList()->item(2)->setCheckState(Qt::Unchecked);
    pane.GetRangeList()->item(5)->setCheckState(Qt::Checked);
    // Range 2 takes its 11 off the 132, and range 5 adds 13746, which makes 13867.
    EXPECT_EQ(pane.GetCountLabel()->text(), QString("%1 characters were selected").arg(121 + 13746));

    pane.OnInsertUsed();
    // From "ab a\rb!" each character is collected once, in the order of first use and without the
    // space and the paragraph break. That gives ab!, put after the xy already there.
    EXPECT_EQ(pane.GetEdit()->toPlainText(), "xyab!");
    pane.OnInsertUsed(); // the collection is appended again
    EXPECT_EQ(pane.GetEdit()->toPlainText(), "xyab!ab!");
    pane.OnOkButton();
    EXPECT_EQ(pane.GetAdditionalChars(), "xyab!ab!");
    EXPECT_EQ(pane.GetRangeFlags()[0], 1);
    EXPECT_EQ(pane.GetRangeFlags()[2], 0);
    EXPECT_EQ(pane.GetRangeFlags()[5], 1);
    EXPECT_STREQ(pane.GetRangeKey(5), "SimplifiedChinese");
}

} // namespace
