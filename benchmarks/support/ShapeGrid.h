#pragma once

// The scene of the large-movie benchmarks: each layer shows a new shape in
// every frame, moving across the stage; shape ids run frame by frame.

#include "mordalen/MovieDesc.h"

#include <memory>

inline std::unique_ptr<CSpriteDesc> MakeShapeGrid(int layers, int frames, int layerHeight)
{
    auto scene = std::make_unique<CSpriteDesc>();
    for (int layer = 0; layer < layers; ++layer) {
        auto layerDesc = std::make_unique<CLayerDesc>();
        layerDesc->m_frameCount = frames;
        for (int frame = 1; frame <= frames; ++frame) {
            auto frameDesc = std::make_unique<CFrameDesc>();
            frameDesc->m_frameNumber = frame;
            auto place = std::make_unique<CPlaceDesc>();
            place->m_characterId = (frame - 1) * layers + layer + 1;
            place->m_matrix = std::make_unique<CMatrixDesc>();
            place->m_matrix->m_scaleX = place->m_matrix->m_scaleY = 1.0f;
            place->m_matrix->m_translateX = frame * 7 % 8000;
            place->m_matrix->m_translateY = layer * layerHeight;
            frameDesc->m_places.push_back(std::move(place));
            layerDesc->m_frames.push_back(std::move(frameDesc));
        }
        scene->m_layers.push_back(std::move(layerDesc));
    }
    return scene;
}
