#pragma once

// One user action on the current movie. Open a scope at the start of the
// action, change the model inside it and say what changed and what must be
// refreshed; when the scope closes it records exactly one undo step (none
// when nothing changed) with its caption, marks the movie's document
// modified and runs each refresher once, in the order of the edit road.
//
//   CEditScope scope(UNDO_CAPTION_MOVE);
//   ... change the model ...
//   scope.Changed(EditRefresh::Display | EditRefresh::Stage);
//
// Scopes nest: a command run inside another user action (a shared command,
// a pane's apply inside a dialog's OK) folds its changes and refreshes into
// the outermost scope, which alone records. A scope opened with a merge key
// folds into the step recorded by the previous scope of the same key while
// that step is still the newest of the same document (arrow-key nudges, a
// slider dragged live): a run of them undoes as one step.
//
// Inside a group opened from the stage, the outermost scope first makes the
// groups on the edit path the opened elements' own, since any write into
// the group must change only what the opened element shows; a scope that
// closes without writing (a click that only selects, a move of the
// playhead or the edit path) shares them again.
//
// An element changed where it stands goes through KeepChangedFrames
// (ChangedFrames.h), which marks its keyframe's span for a rebuild that the
// scope makes when it closes, once per layer for the whole action.

#include "model/movie/ItemToEdit.h"

#include <string>
#include <vector>

class CLayerModel;
class CMovieModel;
class CUntitledDoc;

namespace EditRefresh {
enum : unsigned {
    None = 0,
    // Drop the current timeline's cached displays.
    Display = 1u << 0,
    // Repaint the stage (rebuilding its display), or the stage and every
    // view of the movie.
    Stage = 1u << 1,
    StageAll = 1u << 2,
    Layers = 1u << 3,
    Timeline = 1u << 4,
    Library = 1u << 5,
    Explorer = 1u << 6,
    Scenes = 1u << 7,
    MoviesBar = 1u << 8,
    Mixer = 1u << 9,
    MixerBitmaps = 1u << 10,
    // The panes that show the selection (Transform, Actions, mixer, the
    // Properties panel).
    SelectionPanes = 1u << 11,
    MovieProperties = 1u << 12,
    // A change of frames or layers: the displays, the stage and both rows.
    Frames = Display | Stage | Layers | Timeline,
};
}

class CEditScope
{
public:
    explicit CEditScope(int captionId, std::string mergeKey = {});
    // Closes the scope (see above); it never throws.
    ~CEditScope();
    CEditScope(const CEditScope&) = delete;
    CEditScope& operator=(const CEditScope&) = delete;

    // The model changed: the scope records its step; refresh adds refreshers.
    void Changed(unsigned refresh = EditRefresh::None);
    // The action went elsewhere in the movie (the playhead, a scene, the
    // edit path): its step is recorded as for a change, but it wrote no
    // timeline, so the groups it opened in stay shared.
    void Moved(unsigned refresh = EditRefresh::None);
    // Refreshers that run at the close without a step (a change of the
    // selection only).
    void Refresh(unsigned refresh);
    // The caption of the step, when the action learns late what it was.
    void SetCaption(int captionId);
    bool HasChanged() const;
    // The layer's dirty keyframes get their spans built again when the scope
    // closes, before the refreshers; the layer must outlive the scope.
    void RebuildTweens(CLayerModel& layer);

    // The scope open on this thread (the outermost); null outside any.
    static CEditScope* Current();

private:
    void Close();
    void RecordStep();
    static void RunRefreshers(unsigned refresh);

    CEditScope* m_outer;
    int m_captionId;
    std::string m_mergeKey;
    bool m_changed = false;
    bool m_written = false;
    CMovieModel* m_movie = nullptr;
    COwnedGroups m_ownedGroups;
    unsigned m_refresh = EditRefresh::None;
    std::vector<CLayerModel*> m_tweenLayers;
};
