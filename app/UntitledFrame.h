#pragma once

// The frame and view of a movie document. The view holds the stage; the
// timeline and layer views come with their own work.

#include "app/ChildFrame.h"

class CDrawView;
class CMovieModel;
class CUntitledDoc;

class CUntitledFrame : public CChildFrame
{
public:
    CUntitledFrame();

    CMovieModel* GetMovie() const;
    CUntitledDoc* GetMovieDocument() const;

    // The frame's movie becomes current, the panes are enabled and the stage
    // takes the tip options.
    void OnChildActivate() override;

    // Whether the stage shows tool tips, and above the mouse.
    void ShowDesignTips(bool show) { m_showDesignTips = show; }
    void SetTipsAtTopOfMouse(bool atTop) { m_tipsAtTopOfMouse = atTop; }
    bool AreDesignTipsShown() const { return m_showDesignTips; }
    bool AreTipsAtTopOfMouse() const { return m_tipsAtTopOfMouse; }

    void OnOptions();
    // Exports the movie as a test build and plays it in the preview window;
    // false when there is no movie or the export failed.
    bool TestMovie();
    // Undo or redo this many steps of the movie's history.
    void OnUndoSteps(unsigned steps);
    void OnRedoSteps(unsigned steps);

private:
    bool m_showDesignTips = true;
    bool m_tipsAtTopOfMouse = true;
};

// The main window's active frame when it is a movie frame, else null.
CUntitledFrame* GetActiveMovieFrame();

class CUntitledView : public CView
{
public:
    CUntitledView();
    CDrawView* GetStage() const { return m_stage; }

private:
    CDrawView* m_stage = nullptr;
};
