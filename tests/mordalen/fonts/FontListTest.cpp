#include "mordalen/fonts/FTLibrary.h"
#include "mordalen/fonts/FontFace.h"
#include "mordalen/fonts/SystemFontList.h"

#include <gtest/gtest.h>

#include "support/RequireInstalled.h"

namespace {

const SystemFontInfo* DejaVuSans()
{
    return CSystemFontList::GetInstance()->FindFont("DejaVu Sans");
}

} // namespace

TEST(FontsList, IsOneRegisteredSingletonPerClass)
{
    CSystemFontList* list = CSystemFontList::GetInstance();
    EXPECT_EQ(list, CSystemFontList::GetInstance());
    EXPECT_EQ(list, CSingletonRegistry::Instance().Find("CSystemFontList"));
    EXPECT_EQ(nullptr, CSingletonRegistry::Instance().Find("csystemfontlist"));
    CFTLibrary* library = CFTLibrary::GetInstance();
    EXPECT_EQ(library, CSingletonRegistry::Instance().Find("CFTLibrary"));
    EXPECT_NE(nullptr, library->GetHandle());
}

TEST(FontsList, ListsFamiliesWithTheirStyledFiles)
{
    const SystemFontInfo* font = DejaVuSans();
    KESTRAVA_REQUIRE_INSTALLED(font, "DejaVu Sans is not installed");
    EXPECT_EQ(font, CSystemFontList::GetInstance()->FindFont("dejavu SANS"));
    EXPECT_EQ(nullptr, CSystemFontList::GetInstance()->FindFont("DejaVu Sans Nonesuch"));
    EXPECT_EQ(kCharsetWestern, font->m_charsetClass);
    EXPECT_GT(font->m_ascent, font->m_descent);
    EXPECT_GT(font->m_descent, 0);

    bool regular = false;
    bool bold = false;
    for (const FontFileInfo& file : font->m_files) {
        const CString name = file.m_path.Mid(file.m_path.ReverseFind('/') + 1);
        EXPECT_EQ(0, file.m_faceIndex);
        if (name == "DejaVuSans.ttf") {
            regular = true;
            EXPECT_EQ(0, file.m_style);
        } else if (name == "DejaVuSans-Bold.ttf") {
            bold = true;
            EXPECT_EQ(kFontStyleBold, file.m_style);
        }
    }
    EXPECT_TRUE(regular);
    EXPECT_TRUE(bold);
}

TEST(FontsList, KeepsWidthVariantsUnderTheirOwnFamily)
{
    // The condensed faces name "DejaVu Sans" as their typographic family but
    // are listed under their own family name, so they never stand in for the
    // regular face.
    const SystemFontInfo* font = DejaVuSans();
    KESTRAVA_REQUIRE_INSTALLED(font, "DejaVu Sans is not installed");
    for (const FontFileInfo& file : font->m_files)
        EXPECT_EQ(-1, file.m_path.Find("Condensed")) << file.m_path.GetString();
}

TEST(FontsList, DefaultFontPackageIsAnInstalledFamily)
{
    CSystemFontList* list = CSystemFontList::GetInstance();
    KESTRAVA_REQUIRE_INSTALLED(!list->GetFonts().empty(), "no outline font is installed");
    ASSERT_FALSE(list->GetFontPackage().IsEmpty());
    EXPECT_NE(nullptr, list->FindFont(list->GetFontPackage()));
}

TEST(FontsList, AddFontFileMergesFilesOfOneFamily)
{
    CSystemFontList list;
    SystemFontInfo font;
    font.m_faceName = "Test Face";
    font.m_ascent = 800;
    font.m_descent = 200;
    list.AddFontFile(font, {"/fonts/a.ttf", -1, 0});
    font.m_faceName = "TEST face";
    font.m_ascent = 1;
    list.AddFontFile(font, {"/fonts/b.ttf", -1, kFontStyleBold});
    ASSERT_EQ(1u, list.GetFonts().size());
    const SystemFontInfo* record = list.FindFont("test face");
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(CString("Test Face"), record->m_faceName);
    EXPECT_EQ(800, record->m_ascent);
    ASSERT_EQ(2u, record->m_files.size());
    EXPECT_EQ(CString("/fonts/b.ttf"), record->m_files[1].m_path);
    EXPECT_EQ(kFontStyleBold, record->m_files[1].m_style);
}

TEST(FontsList, EveryListedFileOpensWithMetricsOfOneEm)
{
    CSystemFontList* list = CSystemFontList::GetInstance();
    KESTRAVA_REQUIRE_INSTALLED(!list->GetFonts().empty(), "no outline font is installed");
    for (const SystemFontInfo& listed : list->GetFonts()) {
        SystemFontInfo font = listed;
        for (size_t i = 0; i < font.m_files.size(); ++i) {
            CFontFace face;
            ASSERT_EQ(1, face.OpenSystemFont(font, static_cast<int>(i))) << font.m_files[i].m_path.GetString();
            EXPECT_NEAR(1023, face.GetAscent() + face.GetDescent(), 1) << font.m_faceName.GetString();
        }
    }
}
