#include "swf/export/MovieBuilder.h"

#include "mordalen/MovieDesc.h"
#include "mordalen/ShapeDesc.h"

#include <algorithm>
#include <cstdint>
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

bool HasActions(const CActionBytes& bytes, int32_t size)
{
    return bytes && size > 0;
}

} // namespace

bool CMovieBuilder::DrawsNothing(const CPlaceDesc& place)
{
    // Handlers may draw into the clip or attach clips to it, and so may
    // scripts that find it by its name.
    if (HasActions(place.m_actionBytes, place.m_actionSize) || !place.m_instanceName.IsEmpty())
        return false;
    return place.m_characterId == 0 || CharacterDrawsNothing(place.m_characterId);
}

bool CMovieBuilder::CharacterDrawsNothing(int id)
{
    const auto& dictionary = Header().m_dictionary;
    if (id < 1 || size_t(id) > dictionary.size())
        return false;
    if (m_drawing.size() < dictionary.size())
        m_drawing.resize(dictionary.size(), Drawing::Unknown);
    const size_t index = size_t(id - 1);
    // A character met again while it is decided shows itself: it counts
    // as drawing, which keeps the placements that show it.
    if (m_drawing[index] == Drawing::Unknown) {
        m_drawing[index] = Drawing::Deciding;
        m_drawing[index] = DecideDrawsNothing(*dictionary[index]) ? Drawing::Nothing : Drawing::Something;
    }
    return m_drawing[index] == Drawing::Nothing;
}

bool CMovieBuilder::DecideDrawsNothing(const CCharacterDesc& character)
{
    if (character.m_kind == kShapeCharacter) {
        const auto& points = static_cast<const CShapeDesc&>(character).m_points;
        return std::all_of(points.begin(), points.end(),
                           [](const CPathPointDesc& point) { return point.m_kind == kPointMoveTo; });
    }
    // Texts, bitmaps and buttons draw; so may any script a sprite runs.
    if (character.m_kind != kSpriteCharacter)
        return false;
    const auto& sprite = static_cast<const CSpriteDesc&>(character);
    if (HasActions(sprite.m_initActionBytes, sprite.m_initActionSize))
        return false;
    for (const auto& layer : sprite.m_layers)
        for (const CFrameDesc& frame : layer->m_frames) {
            if (HasActions(frame.m_actionBytes, frame.m_actionSize) || !frame.m_actionBlocks.empty())
                return false;
            for (const CPlaceDesc& place : frame.m_places)
                if (!DrawsNothing(place))
                    return false;
        }
    return true;
}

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
        CPlaceDesc clip;
        clip.m_order = frame.m_removeOrder;
        if (!frame.m_places.empty()) {
            depth = frame.m_places.front().m_depth;
            clip.m_order = frame.m_places.front().m_order;
        }
        // Players take a clip that draws nothing for no mask, where the
        // stage hides what it masks; the frame masks with what draws.
        std::erase_if(frame.m_places, [this](const CPlaceDesc& place) { return DrawsNothing(place); });
        if (frame.m_places.size() == 1) {
            depth = frame.m_places.front().m_depth;
            continue;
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
