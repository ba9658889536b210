/*
 * Decides whether a typed name or linkage identifier may be taken. A name is tested for being
 * unchanged, blank and in use, in that order; an identifier is compared with the linkages of the
 * movie's symbols, bitmaps and sounds.
 */
#include "editing/LibraryNameChecks.h"

#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

UINT CheckNewName(CNameKind kind, const CString& oldName, const CString& newName, const CMovieModel* movie,
                  const CTimelineModel* timeline)
{
    if (newName == oldName)
        return 0;
    CString trimmed = newName;
    // Only the copy is trimmed: two spaces give IDS_ENTER_A_NAME, while a name with a leading
    // space goes on as typed.
    trimmed.Trim(" \t\r\n");
    if (trimmed.IsEmpty())
        return IDS_ENTER_A_NAME;
    bool used = false;
    switch (kind) {
    case CNameKind::LibraryItem:
        used = movie && movie->IsLibraryNameUsed(newName);
        break;
    case CNameKind::LibraryFolder:
        used = movie && movie->IsFolderNameUsed(newName);
        break;
    case CNameKind::Scene:
        used = movie && movie->IsSceneNameUsed(newName);
        break;
    case CNameKind::Layer:
        used = timeline && timeline->HasLayerNamed(newName);
        break;
    }
    return used ? IDS_NAME_IN_USE : 0;
}

bool IsLinkageIdentifierUnique(const CMovieModel& movie, const CLinkageInfo* own, const CString& identifier)
{
    if (identifier.IsEmpty())
        return false;
    // The item's own identifier too: another item may have taken it while
    // the item was not linked.
    auto clashes = [&](const CLinkageInfo& linkage) {
        // own is compared by address, so it must point at the linkage inside the movie; a copy
        // would clash with its original. An unlinked item's leftover identifier blocks nobody.
        return &linkage != own && linkage.GetKind() != CLinkageInfo::None && linkage.GetIdentifier() == identifier;
    };
    return !movie.GetLibrarySymbols().FindIf([&](const CElementInst& e) { return clashes(e.m_linkage); })
        && !movie.GetBitmaps().FindIf([&](const CBitmapItem& b) { return clashes(b.m_linkage); })
        && !movie.GetSounds().FindIf([&](const CSoundItem& s) { return clashes(s.m_linkage); });
}
