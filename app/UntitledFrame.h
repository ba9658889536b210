#pragma once

// The frame and view of a movie document. The stage, timeline and layer
// views that the frame holds come with the editing subsystems; until then
// the view is an empty stage area.

#include "app/ChildFrame.h"

class CMovieModel;
class CUntitledDoc;

class CUntitledFrame : public CChildFrame
{
public:
    CMovieModel* GetMovie() const;
    CUntitledDoc* GetMovieDocument() const;

    // The frame's movie becomes current and the panes are enabled.
    void OnChildActivate() override;
};

class CUntitledView : public CView
{
public:
    CUntitledView();
};
