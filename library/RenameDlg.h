#pragma once

// The one name dialog (CRenameDlg) for library items and folders, layers and
// scenes. It asks for a name and checks it against the names of its kind
// (CheckNewName); the caller applies it.
//
//   CRenameDlg dialog(CNameKind::Scene, scene->m_name, 0, this);
//   dialog.SetMovie(movie);
//   if (dialog.RunChanged())
//       ... apply dialog.GetNewName() in an edit scope ...

#include "editing/LibraryNameChecks.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <QDialog>

class QLineEdit;

class CRenameDlg : public QDialog
{
public:
    // A caption id of 0 keeps the caption "Rename".
    CRenameDlg(CNameKind kind, const CString& oldName, UINT captionId, QWidget* parent);

    // The names checked: the movie's for library items, folders and scenes,
    // the timeline's for layers.
    void SetMovie(const CMovieModel* movie) { m_movie = movie; }
    void SetTimeline(const CTimelineModel* timeline) { m_timeline = timeline; }

    // Runs the dialog; true when it ended with OK and the name changed
    // (letter case counts).
    bool RunChanged();
    // The name as typed, blanks included.
    const CString& GetNewName() const { return m_newName; }

    QLineEdit* GetEdit() const { return m_edit; }
    void OnOK();

    static constexpr int MaxNameLength = 50;

private:
    CNameKind m_kind;
    CString m_oldName;
    CString m_newName;
    const CMovieModel* m_movie = nullptr;
    const CTimelineModel* m_timeline = nullptr;
    QLineEdit* m_edit;
};
