/*
 * Gathers what one user action changed and which refreshers it needs, and settles it all when the
 * outermost scope closes. A thread-local pointer holds that scope; one opened meanwhile keeps a
 * pointer to it and passes its reports outward, so its own close does nothing. The close goes in a
 * fixed order: groups shared again if nothing was written, tweens rebuilt, refreshers run, the
 * step recorded, the item index fetched. A static mark of the last keyed step decides whether the
 * next step is merged into it.
 */
#include "editing/EditScope.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/document/UntitledDoc.h"
#include "model/movie/ItemIndex.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"

#include <algorithm>

namespace {

thread_local CEditScope* t_outermost = nullptr;

// The step the last merging scope recorded: merging goes on while it is the
// newest step of its document.
struct MergeMark
{
    std::string key;
    const CUntitledDoc* document = nullptr;
    unsigned long long serial = 0;
};
MergeMark& LastMerge()
{
    static MergeMark mark;
    return mark;
}

} // namespace

CEditScope::CEditScope(int captionId, std::string mergeKey)
    : m_outer(t_outermost), m_captionId(captionId), m_mergeKey(std::move(mergeKey))
{
    // A nested scope takes no movie and owns no groups, since the outermost has already done both.
    if (m_outer)
        return;
    t_outermost = this;
    m_movie = GetCurrentMovie();
    if (m_movie)
        m_ownedGroups = OwnEditedGroups(*m_movie);
}

CEditScope::~CEditScope()
{
    Close();
}

CEditScope* CEditScope::Current()
{
    return t_outermost;
}

void CEditScope::Changed(unsigned refresh)
{
    if (m_outer) {
        m_outer->Changed(refresh);
        return;
    }
    m_changed = m_written = true;
    m_refresh |= refresh;
}

void CEditScope::Moved(unsigned refresh)
{
    if (m_outer) {
        m_outer->Moved(refresh);
        return;
    }
    m_changed = true;
    m_refresh |= refresh;
}

void CEditScope::Refresh(unsigned refresh)
{
    if (m_outer)
        m_outer->Refresh(refresh);
    else
        m_refresh |= refresh;
}

void CEditScope::SetCaption(int captionId)
{
    // Not passed outward, unlike the reports: a nested scope records no step, so a caption set on
    // it has no effect.
    m_captionId = captionId;
}

bool CEditScope::HasChanged() const
{
    return m_outer ? m_outer->HasChanged() : m_changed;
}

void CEditScope::RebuildTweens(CLayerModel& layer)
{
    if (m_outer) {
        m_outer->RebuildTweens(layer);
        return;
    }
    if (std::find(m_tweenLayers.begin(), m_tweenLayers.end(), &layer) == m_tweenLayers.end())
        m_tweenLayers.push_back(&layer);
}

void CEditScope::Close()
{
    if (m_outer)
        return;
    // Cleared before the work below, so that a scope opened by a refresher is an outermost one
    // with its own step, not folded into this closing one.
    t_outermost = nullptr;
    // The movie may have been closed inside the scope.
    if (!m_written && !m_ownedGroups.copies.empty() && (m_movie == GetCurrentMovie() || FindMovieDocument(m_movie)))
        ShareOwnedGroupsAgain(*m_movie, m_ownedGroups);
    for (CLayerModel* layer : m_tweenLayers)
        layer->UpdateTweens();
    RunRefreshers(m_refresh);
    if (m_changed)
        RecordStep();
    // The next edit finds the item index as this action left the movie.
    if (const CMovieModel* movie = GetCurrentMovie())
        ItemIndexOf(*movie);
}

void CEditScope::RecordStep()
{
    MergeMark& mark = LastMerge();
    CUntitledDoc* document = FindMovieDocument(GetCurrentMovie());
    // MergeIntoLastHistory stands last because it acts: it is reached only when key, document and
    // serial all match. If it returns false, a new step is added.
    const bool merge = !m_mergeKey.empty() && document && mark.key == m_mergeKey && mark.document == document &&
                       mark.serial == document->GetHistorySerial() && document->MergeIntoLastHistory();
    if (!merge)
        AddHistory(m_captionId);
    // A step without a key clears the mark and so ends the run. The serial is read after the merge
    // or the add, so it names the step as it now stands.
    mark = MergeMark{};
    if (!m_mergeKey.empty() && document)
        mark = MergeMark{m_mergeKey, document, document->GetHistorySerial()};
}

void CEditScope::RunRefreshers(unsigned refresh)
{
    using namespace EditRefresh;
    if (refresh & Display)
        InvalidateCurrentTimeline();
    if (refresh & StageAll)
        RedrawStageAll(true);
    else if (refresh & Stage)
        RedrawStage(true);
    if (refresh & Layers)
        RedrawLayers();
    if (refresh & Timeline)
        RedrawTimeline();
    if (refresh & Library)
        RefreshLibraryPane();
    if (refresh & Explorer)
        RebuildMovieExplorer();
    if (refresh & Scenes)
        RefreshScenePanel();
    if (refresh & MoviesBar)
        UpdateMoviesBar(0);
    if (refresh & MixerBitmaps)
        RefreshColorMixerBitmaps();
    if (refresh & Mixer)
        RefreshColorMixerFromSelection();
    // The selection panes' refresh takes in the movie panel.
    if (refresh & SelectionPanes)
        SetActionContext(ActionContextKind::Stage);
    else if (refresh & MovieProperties)
        UpdateMoviePropertiesPane();
}
