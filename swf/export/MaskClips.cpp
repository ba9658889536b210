#include "swf/export/MovieBuilder.h"

#include "mordalen/MovieDesc.h"
#include "mordalen/ShapeDesc.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

template <class T>
void AppendValue(std::string& key, const T& value)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// What the placements show, as bytes: equal keys show alike.
std::string ClipKey(const std::pmr::vector<CPlaceDesc>& places)
{
    std::string key;
    for (const CPlaceDesc& place : places) {
        AppendValue(key, place.m_characterId);
        key += place.m_matrix ? 'm' : '-';
        if (const std::optional<CMatrixDesc>& m = place.m_matrix) {
            for (const float f : {m->m_scaleX, m->m_rotateSkew0, m->m_rotateSkew1, m->m_scaleY})
                AppendValue(key, f);
            AppendValue(key, m->m_translateX);
            AppendValue(key, m->m_translateY);
        }
        key += place.m_colorXform ? 'x' : '-';
        if (place.m_colorXform)
            AppendValue(key, *place.m_colorXform);
        const int32_t actions = place.m_actionBytes ? place.m_actionSize : 0;
        AppendValue(key, actions);
        if (actions > 0)
            key.append(reinterpret_cast<const char*>(place.m_actionBytes.get()), size_t(actions));
        key += place.m_instanceName.Str();
        key += '\0';
    }
    return key;
}

} // namespace

void CMovieBuilder::JoinMaskFrames(CLayerDesc& mask, int maskedFrames)
{
    Header();
    std::pmr::memory_resource* arena = &m_description->m_placeArena;
    // From the mask's end on the stage hides what it masks, as it does
    // where the mask shows nothing.
    if (maskedFrames > mask.m_frameCount) {
        mask.m_frames.emplace_back(arena).m_frameNumber = mask.m_frameCount + 1;
        mask.m_frameCount = maskedFrames;
    }
    // The depth a file gave the mask's object, which its frames that show
    // nothing keep.
    int32_t depth = 0;
    for (CFrameDesc& frame : mask.m_frames) {
        // An element that exports as nothing (a sound) does not mask.
        std::erase_if(frame.m_places, [](const CPlaceDesc& place) { return place.m_characterId == 0; });
        if (frame.m_places.size() == 1) {
            depth = frame.m_places.front().m_depth;
            continue;
        }
        CPlaceDesc clip;
        if (!frame.m_places.empty()) {
            depth = frame.m_places.front().m_depth;
            clip.m_order = frame.m_places.front().m_order;
        } else {
            clip.m_order = frame.m_removeOrder;
        }
        clip.m_depth = depth;
        clip.m_characterId = DefineMaskClip(frame.m_places);
        frame.m_places.clear();
        frame.m_places.push_back(std::move(clip));
    }
}

int CMovieBuilder::DefineMaskClip(std::pmr::vector<CPlaceDesc>& places)
{
    std::string key = ClipKey(places);
    if (const auto found = m_maskClips.find(key); found != m_maskClips.end())
        return found->second;
    // Players take an empty sprite for no mask at all: a mask that shows
    // nothing is a shape of no outline.
    if (places.empty()) {
        const int id = AppendCharacter(std::make_unique<CShapeDesc>(&Header().m_arena));
        m_maskClips.emplace(std::move(key), id);
        return id;
    }
    auto sprite = std::make_unique<CSpriteDesc>();
    sprite->m_symbolFlag = kSymbolSprite;
    auto layer = std::make_unique<CLayerDesc>();
    layer->m_frameCount = 1;
    CFrameDesc& frame = layer->m_frames.emplace_back(&m_description->m_placeArena);
    for (CPlaceDesc& place : places) {
        // Depths and order were the mask layer's; inside the sprite the
        // writer lays them out afresh.
        place.m_depth = 0;
        place.m_replace = false;
        place.m_order = 0;
        frame.m_places.push_back(std::move(place));
    }
    sprite->m_layers.push_back(std::move(layer));
    const int id = AppendCharacter(std::move(sprite));
    m_maskClips.emplace(std::move(key), id);
    return id;
}
