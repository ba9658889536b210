#pragma once

// The shapes and the scene of the movie benchmarks: rings (a curved outline
// with a hole, filled and stroked), and a scene where each layer shows a new
// shape in every frame, moving across the stage; shape ids run frame by frame.

#include "mordalen/MovieDesc.h"

#include <cmath>
#include <memory>

inline void AddRingPoint(CShapeDesc& shape, double x, double y, uint8_t kind, uint16_t change = 0)
{
    CPathPointDesc point;
    point.m_x = static_cast<int32_t>(x);
    point.m_y = static_cast<int32_t>(y);
    point.m_kind = kind;
    point.m_styleChange = change;
    shape.m_points.push_back(point);
}

// A closed curved outline of n arcs around the origin.
inline void AddRingOutline(CShapeDesc& shape, int n, double radius, uint16_t change)
{
    for (int i = 0; i <= n; ++i) {
        const double angle = 2 * M_PI * i / n;
        const double r = radius * (i % 2 ? 0.9 : 1.0);
        if (i > 0) {
            const double middle = angle - M_PI / n;
            AddRingPoint(shape, r * 1.1 * std::cos(middle), r * 1.1 * std::sin(middle), kPointControl);
        }
        AddRingPoint(shape, r * std::cos(angle), r * std::sin(angle), i == 0 ? kPointMoveTo : kPointLineTo,
                     i == 0 ? change : 0);
    }
}

// A ring of `arcs` curves outside and half as many around its hole.
inline std::unique_ptr<CShapeDesc> MakeRing(int index, int arcs)
{
    auto shape = std::make_unique<CShapeDesc>();
    CFillStyleDesc fill;
    fill.m_red = static_cast<uint8_t>(index % 7 * 30);
    shape->m_fillStyles.push_back(fill);
    shape->m_lineStyles.push_back({20, 0, 0, 0, 255});
    shape->m_styleChanges.push_back({1, 1, 0});
    const double radius = 600 + index % 500;
    AddRingOutline(*shape, arcs, radius, 1);
    AddRingOutline(*shape, arcs / 2, radius / 3, 0);   // a bare move-to: the hole
    return shape;
}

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
