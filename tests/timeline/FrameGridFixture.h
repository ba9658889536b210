#pragma once

// The frame grid and the layer list on real widgets over a movie document
// with three layers, and the mouse on the grid's cells.

#include "BlockText.h"
#include "editing/EditingFixture.h"
#include "model/LayerBuilder.h"
#include "model/ShapeBuilder.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "timeline/TimeLineView.h"
#include "veltharn/UndoCaptionIds.h"

#include <QTest>

#include <memory>

class FrameGrid : public EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        GetWorkspace().ClearFramesClip();
        m_grid = std::make_unique<CTimeLineView>();
        m_grid->resize(600, 200);
        m_layerView = std::make_unique<CLayerView>();
        SetCurrentViews(&m_stage, m_grid.get(), m_layerView.get());
        Scene()->InsertLayer("", 1, true);
        Scene()->InsertLayer("", 1, true);
        Layout().Rebuild(Scene());
    }
    void TearDown() override
    {
        GetWorkspace().ClearFramesClip();
        GetWorkspace().ClearLayerClip();
        SetCurrentViews(nullptr, nullptr, nullptr);
        m_grid.reset();
        m_layerView.reset();
        EditingFixture::TearDown();
    }

    static CMovieModel* Movie() { return GetCurrentMovie(); }
    static CTimelineModel* Scene() { return GetCurrentTimeline(); }
    static CTimelineLayout& Layout() { return Scene()->GetLayout(); }
    static CLayerModel* Row(int row)
    {
        Layout().Rebuild(Scene());
        return FindLayer(Layout().GetRowLayerId(row));
    }
    QPoint Cell(int row, int frame) const { return m_grid->CellRect(row, frame).center(); }

    void Click(int row, int frame, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(m_grid.get(), Qt::LeftButton, keys, Cell(row, frame));
    }
    void Drag(int row, int frame, int toRow, int toFrame)
    {
        QTest::mousePress(m_grid.get(), Qt::LeftButton, {}, Cell(row, frame));
        QTest::mouseMove(m_grid.get(), Cell(toRow, toFrame));
        QTest::mouseRelease(m_grid.get(), Qt::LeftButton, {}, Cell(toRow, toFrame));
    }
    bool Run(UINT id) { return m_grid->OnCmdMsg(id, nullptr); }
    // The movie as built so far is the state an undo returns to.
    void Baseline()
    {
        AddHistory(UNDO_CAPTION_INSERT_LAYER);
        m_journal.clear();
    }
    // The selection is left empty, whatever the restored layout held.
    void UndoLastStep()
    {
        UndoAndRefresh(m_document.get(), 1);
        Layout().ClearFrameSelection();
    }
    // A real shape shown on the record; its id.
    int ShowNewShape(CFrameModel& record)
    {
        const int id = Movie()->AddShape(MakeRectShape(0, 0, 10, 10, 0));
        PlaceShape(record, id);
        return id;
    }

    std::unique_ptr<CTimeLineView> m_grid;
    std::unique_ptr<CLayerView> m_layerView;
};
