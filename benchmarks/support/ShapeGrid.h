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
        layerDesc->m_frames.reserve(size_t(frames));
        for (int frame = 1; frame <= frames; ++frame) {
            CFrameDesc& frameDesc = layerDesc->m_frames.emplace_back();
            frameDesc.m_frameNumber = frame;
            CPlaceDesc& place = frameDesc.m_places.emplace_back();
            place.m_characterId = (frame - 1) * layers + layer + 1;
            CMatrixDesc& matrix = place.m_matrix.emplace();
            matrix.m_scaleX = matrix.m_scaleY = 1.0f;
            matrix.m_translateX = frame * 7 % 8000;
            matrix.m_translateY = layer * layerHeight;
        }
        scene->m_layers.push_back(std::move(layerDesc));
    }
    return scene;
}
