// The rename dialog's checks, for each kind of name, driven through its edit
// and OK with the message boxes answered.

#include "library/RenameDlg.h"

#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Types names into the rename dialog and checks what OK answers. Fill gives the movie the two
// names for the kind under test, the test adds the layers, and each case then runs on a fresh
// dialog. SetMovie and SetTimeline come before OnOK, which looks there for names in use. A refusal
// of 0 means accepted; any other value is the string id of the one message expected.
struct Case
{
    const char* what;
    const char* typed;
    UINT refusal;
};

// Each kind holds "Alpha" (the renamed one) and "Beta".
void Fill(CMovieModel& movie, CNameKind kind)
{
    switch (kind) {
    case CNameKind::LibraryItem: {
        auto* symbol = new CElementInst;
        symbol->m_itemName = "Alpha";
        movie.AddLibrarySymbol(std::unique_ptr<CElementInst>(symbol));
        // Bitmaps and sounds share the symbols' names.
        auto sound = std::make_unique<CSoundItem>();
        sound->m_name = "Beta";
        movie.AddSound(std::move(sound));
        break;
    }
    case CNameKind::LibraryFolder:
        for (const char* name : {"Alpha", "Beta"}) {
            auto folder = movie.NewFolder();
            folder->SetName(name);
            movie.AddFolder(std::move(folder));
        }
        break;
    case CNameKind::Scene:
        movie.NewScene("Alpha");
        movie.NewScene("Beta");
        break;
    // Nothing to add: layer names belong to a timeline, which the test makes for every kind.
    case CNameKind::Layer:
        break;
    }
}

TEST(RenameDialog, ChecksTheNameAgainstEveryNameOfItsKind)
{
    // Only the exact old name passes as unchanged: "ALPHA" is refused even though the item itself
    // is the one holding it. Blanks alone count as empty, but a leading blank is kept.
    const Case cases[] = {
        {"unchanged", "Alpha", 0},
        {"only blanks", " \t ", IDS_ENTER_A_NAME},
        {"empty", "", IDS_ENTER_A_NAME},
        {"another name in other case", "bETA", IDS_NAME_IN_USE},
        {"a change of case only", "ALPHA", IDS_NAME_IN_USE},
        {"a leading blank", " Gamma", 0},
    };
    for (CNameKind kind : {CNameKind::LibraryItem, CNameKind::Layer, CNameKind::Scene, CNameKind::LibraryFolder}) {
        CMovieModel movie;
        Fill(movie, kind);
        CTimelineModel* timeline = movie.NewTimeline(CTimelineModel::MovieClip, "Clip");
        // A new timeline already has a layer, which takes the first name; only the second has to
        // be inserted.
        timeline->GetLayers().GetHead()->m_name = "Alpha";
        timeline->InsertLayer("Beta", 1, true);
        // The dialog only returns the name and renames nothing, so all cases of a kind meet the
        // same names.
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + ", kind " + std::to_string(int(kind));
            CMessageBoxCapture boxes;
            CRenameDlg dialog(kind, "Alpha", 0, nullptr);
            dialog.SetMovie(&movie);
            dialog.SetTimeline(timeline);
            EXPECT_EQ(dialog.windowTitle(), "Rename");
            EXPECT_EQ(dialog.GetEdit()->selectedText(), "Alpha") << what;
            dialog.GetEdit()->setText(c.typed);
            dialog.OnOK();
            if (c.refusal) {
                ASSERT_EQ(boxes.Texts().size(), 1u) << what;
                EXPECT_EQ(boxes.Texts()[0], LoadResString(c.refusal)) << what;
                // A QDialog that has not been closed also has this result, so the message above is
                // what proves the refusal.
                EXPECT_EQ(dialog.result(), QDialog::Rejected) << what;
                EXPECT_EQ(dialog.GetEdit()->selectedText(), QString(c.typed)) << what << ": the text is selected again";
            } else {
                EXPECT_TRUE(boxes.Texts().empty()) << what;
                EXPECT_EQ(dialog.result(), QDialog::Accepted) << what;
                EXPECT_EQ(dialog.GetNewName(), CString(c.typed)) << what << ": returned as typed";
            }
        }
    }
}

TEST(RenameDialog, RunChangedIsTrueOnlyForAChangedName)
{
    CMovieModel movie;
    for (const char* typed : {"Alpha", "Gamma"}) {
        CRenameDlg dialog(CNameKind::Scene, "Alpha", 0, nullptr);
        dialog.SetMovie(&movie);
        dialog.GetEdit()->setText(typed);
        // Queued so that OK runs inside the event loop RunChanged starts; called directly, it
        // would come before the dialog runs.
        QMetaObject::invokeMethod(&dialog, [&dialog] { dialog.OnOK(); }, Qt::QueuedConnection);
        // OK is pressed both times, so for "Alpha" the false comes from the unchanged name, not
        // from a cancel.
        EXPECT_EQ(dialog.RunChanged(), QString(typed) == "Gamma") << typed;
    }
    // No 51st character.
    CRenameDlg dialog(CNameKind::Scene, "Alpha", 0, nullptr);
    // A maximum length on a QLineEdit also cuts text set from code, so 60 characters become 50.
    dialog.GetEdit()->setText(QString(60, 'x'));
    EXPECT_EQ(dialog.GetEdit()->text().size(), CRenameDlg::MaxNameLength);
}

} // namespace
