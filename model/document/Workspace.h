#pragma once

// The editor-wide state: the open movies and the current one, the clipboard
// and the movie it came from, the default style tables, the current tool,
// line and fill, the stage grid and a shared buffer for curve flattening.

#include "model/document/ToolSettings.h"
#include "model/clipboard/ClipContents.h"
#include "model/movie/FillStyleTable.h"
#include "model/movie/GradientDef.h"
#include "model/movie/LineStyleTable.h"
#include "model/geometry/PointD.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>

class CElementInst;
class CMovieModel;

class CWorkspace
{
public:
    static constexpr int CurvePointCount = 4000;
    static constexpr int MaxGradientStops = 32;

    CWorkspace();
    virtual ~CWorkspace();
    CWorkspace(const CWorkspace&) = delete;
    CWorkspace& operator=(const CWorkspace&) = delete;

    // Forgets the clipboard source, deletes the clipboard contents, the curve
    // buffer and every movie still open.
    virtual void FreeAll();

    // Movies: newest first.
    CMovieModel* AddMovie(CMovieModel* movie);
    CMovieModel* AddMovieWithScene(CMovieModel* movie);
    bool RemoveMovie(CMovieModel* movie);
    bool ReplaceMovie(CMovieModel* oldMovie, CMovieModel* newMovie, bool takeOver);
    void SetCurrentMovie(CMovieModel* movie) { m_currentMovie = movie; }
    CMovieModel* GetCurrentMovie() const { return m_currentMovie; }
    CMovieModel* GetFirstMovie() const { return m_firstMovie; }

    // Clipboard. A Set takes ownership; a Clear deletes the content and
    // forgets the source movie.
    void SetElementClip(std::unique_ptr<CElementClip> clip, CMovieModel* movie);
    void ClearElementClip();
    void SetLibraryClip(std::unique_ptr<CClipBundle> bundle, CMovieModel* movie);
    void ClearLibraryClip();
    void SetLayerClip(std::unique_ptr<CLayerClip> clip, CMovieModel* movie);
    void ClearLayerClip();
    void SetFramesClip(std::unique_ptr<CFramesClip> clip, CMovieModel* movie);
    void ClearFramesClip();
    // Keeps the source movie as it is.
    void SetMoveFramesClip(std::unique_ptr<CFramesClip> clip, CMovieModel* movie);
    void ClearMoveFramesClip();
    CMovieModel* GetClipSourceMovie() const { return m_clipSourceMovie; }
    // A movie read again from its own undo snapshot stays the source.
    void RetargetClipSource(CMovieModel* from, CMovieModel* to)
    {
        if (m_clipSourceMovie == from)
            m_clipSourceMovie = to;
    }
    CElementClip* GetElementClip() const { return m_elementClip.get(); }
    CClipBundle* GetLibraryClip() const { return m_libraryClip.get(); }
    CLayerClip* GetLayerClip() const { return m_layerClip.get(); }
    CFramesClip* GetFramesClip() const { return m_framesClip.get(); }
    CFramesClip* GetMoveFramesClip() const { return m_moveFramesClip.get(); }

    // Tools, mirrored into the current movie.
    void SetCurrentTool(int tool, int option);
    void SetToolSubMode(int mode);
    bool SetToolLocked(bool locked);

    // Line and fill that new shapes get; applied to the selection when there
    // is one. Whether a selected element changed.
    bool SetCurrentLine(bool on, float width, COLORREF color, int alpha, bool recordUndo);
    bool SetCurrentFill(int type, COLORREF color, int alpha, int stopCount, const int ratios[],
                        const COLORREF colors[], int bitmapId, bool recordUndo);
    // The current fill or line onto the selection, as the timeline's
    // ApplyCurrent...ToSelection; whether a selected element changed.
    bool ApplyCurrentFill(void (*beforeWrite)(const CElementInst&) = nullptr);
    bool ApplyCurrentLine(void (*beforeWrite)(const CElementInst&) = nullptr);
    // The current fill's gradient stops (at most MaxGradientStops), nothing
    // applied.
    void SetGradientStops(int count, const int ratios[], const COLORREF colors[]);
    // The current timeline's selection is not empty: a change of the current
    // line or fill applies to it.
    bool HasSelection() const;

    CFillStyleTable& GetDefaultFillStyles() { return m_defaultFillStyles; }
    CLineStyleTable& GetDefaultLineStyles() { return m_defaultLineStyles; }
    CPointD* GetCurvePoints() const { return m_curvePoints.get(); }
    const CGradientStop* GetGradientStops() const { return m_gradientStops; }

    CToolSettings m_toolSettings;
    bool m_lineOn = true;
    float m_lineWidth = 1.0f;
    COLORREF m_lineColor = 0xFF00FF;
    uint8_t m_lineAlpha = 100;
    int m_fillType = 1;
    COLORREF m_fillColor = 0xFFFF00;
    uint8_t m_fillAlpha = 100;
    int m_gradientStopCount = 0;
    int m_fillBitmapId = 0;
    bool m_showGrid = false;
    COLORREF m_gridColor = 0xC0C0C0;
    uint8_t m_gridSpacingX = 24;
    uint8_t m_gridSpacingY = 24;
    uint8_t m_gridSnapMode = 0;
    uint8_t m_displayDepth = 32;

private:
    // A Set replaces the slot's content (the earlier content is deleted
    // rather than lost) and remembers the movie it came from.
    template <class Clip>
    void StoreClip(std::unique_ptr<Clip>& slot, std::unique_ptr<Clip> clip, CMovieModel* movie)
    {
        slot = std::move(clip);
        m_clipSourceMovie = movie;
    }
    template <class Clip>
    void DropClip(std::unique_ptr<Clip>& slot)
    {
        slot.reset();
        m_clipSourceMovie = nullptr;
    }

    CMovieModel* m_clipSourceMovie = nullptr;
    std::unique_ptr<CElementClip> m_elementClip;
    std::unique_ptr<CClipBundle> m_libraryClip;
    std::unique_ptr<CLayerClip> m_layerClip;
    std::unique_ptr<CFramesClip> m_framesClip;
    std::unique_ptr<CFramesClip> m_moveFramesClip;
    CMovieModel* m_firstMovie = nullptr;
    int m_lastMovieNumber = 0;
    CMovieModel* m_currentMovie = nullptr;
    CFillStyleTable m_defaultFillStyles;
    CLineStyleTable m_defaultLineStyles;
    std::unique_ptr<CPointD[]> m_curvePoints;
    CGradientStop m_gradientStops[MaxGradientStops];
};

// The one workspace of the process.
CWorkspace& GetWorkspace();
