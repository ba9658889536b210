#pragma once

#include "CountingViews.h"
#include "LayerBuilder.h"
#include "ShapeBuilder.h"
#include "TestMovie.h"

#include "model/document/CurrentMovie.h"
#include "model/document/HistoryRecorder.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// Boxes on frame 1 of a two-layer scene, drawn as the stage draws them, and
// the selection made of them; undo steps go to a journal.
class StageShapes : public ModelTwoLayerScene
{
protected:
    void SetUp() override
    {
        ModelTwoLayerScene::SetUp();
        SetCurrentViews(&m_stage, nullptr, nullptr);
        m_previous = SetHistoryRecorder([this](int captionId) {
            m_journal.push_back("AddHistory" + std::to_string(captionId));
            return 1;
        });
    }
    void TearDown() override
    {
        SetHistoryRecorder(m_previous);
        SetCurrentViews(nullptr, nullptr, nullptr);
        ModelTwoLayerScene::TearDown();
    }

    // A filled box (l, t)-(r, b) placed in front of the record's elements.
    CElementInst* Box(CLayerModel* layer, double l, double t, double r, double b, int frame = 1)
    {
        auto shape = MakeRectShape(l, t, r, b, m_movie->GetFillStyles().AddSolid(0x123456, 100));
        return PlaceShape(*layer->GetFrame(frame), m_movie->AddShape(std::move(shape)));
    }
    // Selects the elements (the first one primary) and builds the display
    // lists of the frame, as a click on the stage leaves them.
    void Select(const std::vector<CElementInst*>& elements, int frame = 1)
    {
        GoToFrame(frame);
        m_scene->ClearSelection();
        bool primary = true;
        for (CElementInst* element : elements) {
            m_scene->AddSelection(std::make_unique<CSelEntry>(element->m_layerId, frame, element->m_elementId, primary));
            primary = false;
        }
    }
    CElementInst* Resolve(CLayerModel* layer, int id, int frame = 1) const
    {
        return layer->GetFrame(frame)->FindElement(id);
    }
    // The record's elements, front to back, by the names given to their ids.
    std::string Order(CLayerModel* layer, const std::map<int, char>& names) const
    {
        std::string order;
        for (const CElementInst* e = layer->GetFrame(1)->GetElements().GetHead(); e; e = e->GetNext())
            order += names.at(e->m_elementId);
        return order;
    }

    Journal m_journal;
    FakeStage m_stage{m_journal};
    HistoryRecorder m_previous;
};

