/*
 * Makes a deep copy of a movie. Plain settings and counters go first, then the folder tree, the
 * item lists and the style tables, and last the pointers into the movie's own timelines. Those
 * pointers are looked up again in the copy, which is why they have to wait until the timelines are
 * cloned.
 */
#include "model/movie/MovieModel.h"

#include <unordered_map>
#include <vector>

void CMovieModel::CopySettingsTo(CMovieModel& copy) const
{
    copy.m_name = m_name;
    copy.m_movieNumber = m_movieNumber;
    copy.m_actionScriptVersion = m_actionScriptVersion;
    copy.m_swfVersion = m_swfVersion;
    copy.m_soundSampleRate = m_soundSampleRate;
    copy.m_soundBitRate = m_soundBitRate;
    copy.m_stereo = m_stereo;
    copy.m_jpegQuality = m_jpegQuality;
    copy.m_compressMovie = m_compressMovie;
    copy.m_stageWidth = m_stageWidth;
    copy.m_stageHeight = m_stageHeight;
    copy.m_frameRate = m_frameRate;
    copy.m_backgroundColor = m_backgroundColor;
    copy.m_showStageBorder = m_showStageBorder;
    copy.m_stageBorderColor = m_stageBorderColor;
    copy.m_toolSettings = m_toolSettings;
    // Just the id is copied here; the matching pointer would lead into the source movie, so Clone
    // finds its own.
    copy.m_currentTimelineId = m_currentTimelineId;
    copy.m_timelinePaneHeight = m_timelinePaneHeight;
    copy.m_layerColumnWidth = m_layerColumnWidth;
    // The counters go along so that numbering in the copy goes on from the same point, rather than
    // reusing ids that the cloned folders carry.
    copy.m_lastTimelineId = m_lastTimelineId;
    copy.m_sceneCount = m_sceneCount;
    copy.m_symbolCount = m_symbolCount;
    copy.m_lastShapeId = m_lastShapeId;
    copy.m_lastTextId = m_lastTextId;
    copy.m_lastBitmapId = m_lastBitmapId;
    copy.m_lastSoundId = m_lastSoundId;
    copy.m_lastFolderId = m_lastFolderId;
    copy.m_lastElementId = m_lastElementId;
    copy.m_spareCounter = m_spareCounter;
    copy.m_loopPlayback = m_loopPlayback;
    copy.m_playAllScenes = m_playAllScenes;
    copy.m_showFrameLabels = m_showFrameLabels;
}

CMovieModel* CMovieModel::Clone() const
{
    CMovieModel* copy = new CMovieModel;
    CopySettingsTo(*copy);

    // Folders in pre-order, so that every parent is copied before its children.
    std::unordered_map<const CLibFolder*, CLibFolder*> copies;
    // The root is a member that exists in both movies, so it is paired by hand to give top-level
    // folders a parent to look up.
    copies[&m_rootFolder] = &copy->m_rootFolder;
    for (const CLibFolder* f = GetNextFolder(nullptr); f; f = GetNextFolder(f)) {
        copies[f] = copies[f->GetParent()]->AppendChild(f->Clone());
    }

    for (size_t i = 0; i < m_timelines.size(); ++i)
        for (const CTimelineModel* t = m_timelines[i].GetHead(); t; t = t->GetNext())
            copy->m_timelines[i].Append(t->Clone());
    for (const CElementInst* e = m_librarySymbols.GetHead(); e; e = e->GetNext())
        copy->m_librarySymbols.Append(e->Clone());
    for (const CShapeModel* s = m_shapes.GetHead(); s; s = s->GetNext())
        copy->m_shapes.Append(s->Clone());
    for (const CTextField* t = m_texts.GetHead(); t; t = t->GetNext())
        copy->m_texts.Append(t->Clone());
    for (const CSoundItem* s = m_sounds.GetHead(); s; s = s->GetNext())
        copy->m_sounds.Append(s->Clone());
    for (const CBitmapItem* b = m_bitmaps.GetHead(); b; b = b->GetNext())
        copy->m_bitmaps.Append(b->Clone());

    copy->m_fillStyles.CopyFrom(m_fillStyles);
    copy->m_lineStyles.CopyFrom(m_lineStyles);
    copy->m_embeddedFonts = m_embeddedFonts;
    copy->m_importedClasses = m_importedClasses;

    // Each level refers to a timeline of the source, so it is matched by id in the copy; a level
    // without a match is dropped and the rest keep their order.
    std::vector<CEditPathLevel> path;
    for (const CEditPathLevel& level : GetEditPathLevels())
        if (CTimelineModel* found = copy->FindTimelineById(level.timeline->m_id))
            path.push_back({found, level.openedFrom});
    copy->SetEditPathLevels(path);
    copy->m_currentTimeline =
        m_currentTimeline ? copy->FindTimeline(m_currentTimeline->m_kind, m_currentTimeline->m_id) : nullptr;
    // The caller takes ownership of the raw pointer.
    return copy;
}
