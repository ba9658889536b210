// The Linkage dialog: which fields each kind uses, and what OK stores or
// refuses.

#include "library/LinkagePane.h"

#include "editing/LibraryNameChecks.h"
#include "model/movie/MovieModel.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the linkage dialog on a bare movie model, clicking its radio buttons, filling its edits
// and calling OnOK directly, then reads the outcome from the dialog. The dialog edits a linkage of
// its own: the one passed to the constructor stays as it was, and a caller copies GetLinkage back
// once result() is Accepted. Identifiers are checked against the symbols the movie holds, so those
// are added before OK.
TEST(LinkageDialog, EachKindEnablesItsFields)
{
    CMovieModel movie;
    CLinkageInfo linkage;
    CLinkagePane dialog(&movie, linkage, nullptr);
    // A default CLinkageInfo opens as None, so the None row below needs another kind clicked
    // before it to prove anything.
    EXPECT_TRUE(dialog.GetNone()->isChecked());
    struct Case
    {
        QRadioButton* radio;
        bool firstFrame, identifier, url, className;
    };
    // The order matters: Export turns all four fields on, so Import has to turn the first frame
    // and the class off again, and None the identifier and the URL.
    const Case cases[] = {
        {dialog.GetExport(), true, true, true, true},
        {dialog.GetImport(), false, true, true, false},
        {dialog.GetNone(), false, false, false, false},
    };
    for (const Case& c : cases) {
        c.radio->click();
        EXPECT_EQ(dialog.GetFirstFrame()->isEnabled(), c.firstFrame) << c.radio->text().toStdString();
        EXPECT_EQ(dialog.GetIdentifier()->isEnabled(), c.identifier) << c.radio->text().toStdString();
        EXPECT_EQ(dialog.GetUrl()->isEnabled(), c.url) << c.radio->text().toStdString();
        EXPECT_EQ(dialog.GetClass()->isEnabled(), c.className) << c.radio->text().toStdString();
    }
}

TEST(LinkageDialog, ItsTitleShowsWhole)
{
    CMovieModel movie;
    CLinkageInfo linkage;
    CLinkagePane dialog(&movie, linkage, nullptr);
    dialog.show();
    // The width counts only once the window has been laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A window manager's bar: a bold title beside the icon and three buttons
    // as wide as the bar is high.
    QFont bold = dialog.font();
    bold.setBold(true);
    const int button = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
    // Four bar heights stand for the icon and the three buttons: with a bar of 24 pixels and a
    // bold title of 100, the dialog must be at least 196 wide.
    EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 4 * button);
}

TEST(LinkageDialog, OkStoresTheLinkageOrRefusesAnIdentifierInUse)
{
    CMovieModel movie;
    auto* other = new CElementInst;
    other->m_linkage.Set(CLinkageInfo::Export, "taken", "", "", 1);
    // The movie owns the symbol from here on; the raw pointer must not be deleted.
    movie.AddLibrarySymbol(std::unique_ptr<CElementInst>(other));
    CLinkageInfo linkage;
    // This linkage belongs to no item of the movie, so "mine" is in use nowhere.
    linkage.Set(CLinkageInfo::Export, "mine", "", "Mine", 1);
    struct Case
    {
        const char* what;
        int kind;
        const char* identifier;
        bool refused;
    };
    // "TAKEN" passes beside "taken", so letter case counts here. An import with no identifier gets
    // the same message as a duplicate, and None is not checked at all.
    const Case cases[] = {
        {"unchanged", CLinkageInfo::Export, "mine", false},
        {"another item's identifier", CLinkageInfo::Export, "taken", true},
        {"import without an identifier", CLinkageInfo::Import, "", true},
        {"another letter case", CLinkageInfo::Import, "TAKEN", false},
        {"none keeps the texts", CLinkageInfo::None, "taken", false},
    };
    for (const Case& c : cases) {
        CLinkagePane dialog(&movie, linkage, nullptr);
        // Taken before OK, yet it shows what OK stores, since it refers to the dialog's own
        // linkage.
        const CLinkageInfo& edited = dialog.GetLinkage();
        EXPECT_EQ(dialog.GetIdentifier()->text(), "mine") << c.what;
        EXPECT_EQ(dialog.GetClass()->text(), "Mine") << c.what;
        (c.kind == CLinkageInfo::Export ? dialog.GetExport()
         : c.kind == CLinkageInfo::Import ? dialog.GetImport()
                                          : dialog.GetNone())
            ->click();
        dialog.GetIdentifier()->setText(c.identifier);
        CMessageBoxCapture boxes;
        dialog.OnOK();
        if (c.refused) {
            EXPECT_EQ(boxes.Texts(), std::vector<CString>{LoadResString(IDS_LINKAGE_NOT_UNIQUE)}) << c.what;
            EXPECT_TRUE(edited.IsEqual(linkage)) << c.what << ": nothing stored";
        } else {
            EXPECT_TRUE(boxes.Texts().empty()) << c.what;
            EXPECT_EQ(edited.GetKind(), c.kind) << c.what;
            EXPECT_EQ(edited.GetIdentifier(), CString(c.identifier)) << c.what;
            // The class name survives Import and None too, although both disable its field.
            EXPECT_EQ(edited.GetClassName(), CString("Mine")) << c.what;
        }
    }
}

// The dialog's OK stored by the caller, as the Library pane's Linkage does;
// whether OK took it.
bool Link(CMovieModel& movie, CElementInst& item, int kind, const char* identifier)
{
    CLinkagePane dialog(&movie, item.m_linkage, nullptr);
    (kind == CLinkageInfo::Export ? dialog.GetExport() : dialog.GetNone())->click();
    // Setting the text from code works on a disabled edit too, which the None calls rely on.
    dialog.GetIdentifier()->setText(identifier);
    CMessageBoxCapture boxes;
    dialog.OnOK();
    if (dialog.result() != QDialog::Accepted)
        return false;
    item.m_linkage = dialog.GetLinkage();
    return true;
}

TEST(LinkageDialog, AnItemKeepsItsOwnIdentifierOnlyWhileNoOtherLinkedItemHoldsIt)
{
    CMovieModel movie;
    auto* a = new CElementInst;
    movie.AddLibrarySymbol(std::unique_ptr<CElementInst>(a));
    auto* b = new CElementInst;
    movie.AddLibrarySymbol(std::unique_ptr<CElementInst>(b));

    EXPECT_TRUE(Link(movie, *a, CLinkageInfo::Export, "hero"));
    EXPECT_TRUE(Link(movie, *a, CLinkageInfo::Export, "hero")) << "its own, held by no other";
    EXPECT_TRUE(Link(movie, *a, CLinkageInfo::None, "hero"));
    EXPECT_EQ(a->m_linkage.GetIdentifier(), CString("hero")) << "None keeps the text";
    EXPECT_TRUE(Link(movie, *b, CLinkageInfo::Export, "hero")) << "a is not linked";
    // The text is the one the dialog opened with, yet it is refused: being unchanged does not help
    // once b exports it.
    EXPECT_FALSE(Link(movie, *a, CLinkageInfo::Export, "hero")) << "b holds it now";
    EXPECT_EQ(a->m_linkage.GetKind(), CLinkageInfo::None);
}

} // namespace
