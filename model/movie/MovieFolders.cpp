/*
 * Creates, links, moves, deletes and walks the library folders under the movie's root folder, and
 * makes unused names for scenes, symbols and folders. A new folder comes back unlinked from
 * NewFolder and joins the tree through AddFolder. Moves and additions keep the stored parent id in
 * step with the links, and GetNextFolder gives the walk that counting and cloning use.
 */
#include "model/movie/MovieModel.h"

#include "model/document/ModelStrings.h"
#include "model/movie/IdCounters.h"

#include <vector>

std::unique_ptr<CLibFolder> CMovieModel::NewFolder()
{
    // The id is taken first because it also serves as the number in the default name.
    const int id = TakeNextId(*this, IdSpace::Folder);
    return std::make_unique<CLibFolder>(MakeFolderName(id), id);
}

CLibFolder* CMovieModel::AddFolder(std::unique_ptr<CLibFolder> folder)
{
    // A parent set beforehand chooses the place; without one the folder goes to the top level.
    CLibFolder* parent = folder->GetParent() ? folder->GetParent() : &m_rootFolder;
    // The saved tree is rebuilt from parent ids, so the id must name the
    // parent the folder is linked under.
    folder->SetParentId(parent->GetId());
    return parent->AppendChild(std::move(folder));
}

void CMovieModel::MoveFolder(CLibFolder* folder, CLibFolder* newParent)
{
    CLibFolder* parent = folder->GetParent();
    // Unlinking comes before linking, since a folder has a single sibling link. A folder without a
    // parent, such as the root, stays where it is.
    std::unique_ptr<CLibFolder> moved = parent ? parent->RemoveChild(folder) : nullptr;
    if (!moved)
        return;
    CLibFolder* target = newParent ? newParent : &m_rootFolder;
    moved->SetParentId(newParent ? newParent->GetId() : 0);
    target->AppendChild(std::move(moved));
}

void CMovieModel::DeleteFolder(CLibFolder* folder)
{
    folder->DeleteChildren();
    // The root is a member of the movie, so it is emptied but never deleted.
    if (folder == &m_rootFolder)
        return;
    // The returned unique_ptr is discarded, and that is what deletes the folder.
    if (CLibFolder* parent = folder->GetParent())
        parent->RemoveChild(folder);
}

CLibFolder* CMovieModel::GetNextFolder(const CLibFolder* folder) const
{
    if (!folder)
        return m_rootFolder.GetFirstChild();
    if (folder->GetFirstChild())
        return folder->GetFirstChild();
    // Without children, the walk climbs until a folder has a next sibling. If the root holds A and
    // B, and A holds C, the order is A, C, B: C has no sibling, so the climb reaches A and moves
    // on to B. From B it arrives at the root and ends.
    for (const CLibFolder* f = folder; f && f != &m_rootFolder; f = f->GetParent())
        if (f->GetNextSibling())
            return f->GetNextSibling();
    return nullptr;
}

int CMovieModel::GetFolderCount() const
{
    int count = 0;
    for (const CLibFolder* f = GetNextFolder(nullptr); f; f = GetNextFolder(f))
        ++count;
    return count;
}

bool CMovieModel::IsFolderNameUsed(const CString& name) const
{
    return IsFolderNameUsedBelow(&m_rootFolder, name);
}

bool CMovieModel::IsFolderNameUsedBelow(const CLibFolder* folder, const CString& name) const
{
    // The starting folder counts too, so the root's own name is taken as well; case is ignored.
    if (folder->GetName().CompareNoCase(name) == 0)
        return true;
    // Pre-order walk of the subtree without recursion.
    std::vector<const CLibFolder*> pending;
    for (const CLibFolder* child = folder->GetFirstChild(); child; child = child->GetNextSibling())
        pending.push_back(child);
    while (!pending.empty()) {
        const CLibFolder* f = pending.back();
        pending.pop_back();
        if (f->GetName().CompareNoCase(name) == 0)
            return true;
        for (const CLibFolder* child = f->GetFirstChild(); child; child = child->GetNextSibling())
            pending.push_back(child);
    }
    return false;
}

CString CMovieModel::MakeSceneName(int n) const
{
    // An n below 1 means no number was given, so the next one is worked out from the counter.
    return MakeUniqueName(IDS_SCENE_NAME, n < 1 ? NextNumber(m_sceneCount) : n,
                          [this](const CString& name) { return IsSceneNameUsed(name); });
}

CString CMovieModel::MakeSymbolName(int n) const
{
    return MakeUniqueName(IDS_SYMBOL_NAME, n < 1 ? NextNumber(m_symbolCount) : n,
                          [this](const CString& name) { return IsLibraryNameUsed(name); });
}

CString CMovieModel::MakeFolderName(int n) const
{
    return MakeUniqueName(IDS_FOLDER_NAME, n < 1 ? NextNumber(m_lastFolderId) : n,
                          [this](const CString& name) { return IsFolderNameUsed(name); });
}
