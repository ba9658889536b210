#include "app/AboutDlg.h"

#include "support/TestData.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

TEST(About, VersionValuesComeFromTheBuild)
{
    CAboutDlg about;
    const CString build = CFileVersionInfo().GetSpecialBuild();
    EXPECT_FALSE(build.IsEmpty());
    EXPECT_EQ(about.GetBuildLabel()->text(), "Build " + build.ToQString());
    EXPECT_TRUE(about.GetLegalLabel()->text().startsWith("Copyright"));
    // A value the build does not set is empty, not a failure.
    EXPECT_EQ(CFileVersionInfo().GetString("Comments"), "");
}

TEST(About, NoticeFileIsReadWithoutPageBreaksAndUpToAZeroByte)
{
    const std::string folder = MakeTestFolder();
    struct Case
    {
        QByteArray bytes;
        const char* text;
    };
    const Case cases[] = {
        {"line one\n\fline two\f", "line one\nline two"},
        {QByteArray("before\0after", 12), "before"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromStdString(folder) + "/LGPL.txt";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(CThirdPartyInfDlg::ReadNoticeFile(CString::FromQString(path)), c.text);
    }
    const CString missing = CThirdPartyInfDlg::ReadNoticeFile(CString(folder.c_str()) + "/none/LGPL.txt");
    EXPECT_TRUE(missing.ToQString().startsWith("Failed to open the License file LGPL.txt: \r\n")) << missing.GetString();
    EXPECT_GT(missing.GetLength(), 45); // the reason follows
}

TEST(About, ProgramFolderNoticeAndComponentList)
{
    // The program folder's notice is the one the build copies from program/.
    const CString notice = CThirdPartyInfDlg::ReadNoticeFile(TestDataPath("../../program/LGPL.txt").c_str());
    EXPECT_TRUE(notice.ToQString().contains("GNU LESSER GENERAL PUBLIC LICENSE"));
    EXPECT_FALSE(notice.ToQString().contains('\f'));

    CThirdPartyInfDlg dialog;
    auto* list = dialog.findChild<QTreeWidget*>("Components");
    ASSERT_NE(list, nullptr);
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        names << list->topLevelItem(i)->text(0);
        EXPECT_FALSE(list->topLevelItem(i)->text(1).isEmpty()) << names.back().toStdString();
    }
    for (const char* component : {"Qt 6", "FreeType", "fontconfig", "zlib", "libdeflate", "LAME", "mpg123", "Ruffle"})
        EXPECT_TRUE(names.contains(component)) << component;
}

} // namespace
