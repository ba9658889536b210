#include "swf/import/SwfUnclippedFrames.h"

#include "mordalen/MovieDesc.h"
#include "mordalen/SpriteDesc.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr int kNothing = -1;

// The layer's last frame: it shows nothing after it.
int LayerEnd(const CLayerDesc& layer)
{
    int end = layer.m_frameCount;
    for (const CFrameDesc& record : layer.m_frames)
        end = std::max(end, record.m_frameNumber);
    return end;
}

// What a layer shows at each frame from 1 on (index 0 is not a frame): the
// record whose objects stand there, or kNothing; and the record made at that
// frame, or kNothing. A record out of frame order has no place, as in the
// import.
struct CLayerFrames
{
    std::vector<int> shown;
    std::vector<int> made;
};

CLayerFrames ReadFrames(const CLayerDesc& layer, int frames)
{
    CLayerFrames result{std::vector<int>(size_t(frames) + 1, kNothing), std::vector<int>(size_t(frames) + 1, kNothing)};
    const auto& records = layer.m_frames;
    int current = kNothing;
    int last = 0;
    size_t next = 0;
    const int end = std::min(frames, LayerEnd(layer));
    for (int frame = 1; frame <= end; ++frame) {
        for (; next < records.size() && records[next].m_frameNumber <= frame; ++next) {
            if (records[next].m_frameNumber <= last)
                continue;
            last = frame;
            result.made[size_t(frame)] = static_cast<int>(next);
            current = records[next].m_places.empty() ? kNothing : static_cast<int>(next);
        }
        result.shown[size_t(frame)] = current;
    }
    return result;
}

CPlaceDesc CopyPlace(const CPlaceDesc& place)
{
    CPlaceDesc copy;
    copy.m_characterId = place.m_characterId;
    copy.m_instanceName = place.m_instanceName;
    copy.m_matrix = place.m_matrix;
    copy.m_colorXform = place.m_colorXform;
    copy.m_actionText = place.m_actionText;
    if (place.m_actionBytes && place.m_actionSize > 0) {
        const size_t size = size_t(place.m_actionSize);
        copy.m_actionBytes.reset(static_cast<unsigned char*>(std::malloc(size)));
        if (!copy.m_actionBytes)
            throw std::bad_alloc();
        std::memcpy(copy.m_actionBytes.get(), place.m_actionBytes.get(), size);
        copy.m_actionSize = place.m_actionSize;
    }
    // The place among its frame's tags and the replacement belong to the
    // original's frame.
    copy.m_depth = place.m_depth;
    return copy;
}

// The records of a layer that shows wanted[f] at each frame f: one at each
// frame where that changes. The layer's own record made at that frame is
// moved there afterwards, once no copy of its objects is needed: `moves`
// says where each goes (moving the vector returned keeps its records
// where they are). Elsewhere a record shows copies of the objects.
std::vector<CFrameDesc> RecordsShowing(const std::vector<int>& wanted, const CLayerFrames& frames,
                                       const std::vector<CFrameDesc>& records,
                                       std::vector<std::pair<CFrameDesc*, int>>& moves)
{
    std::vector<CFrameDesc> result;
    std::vector<std::pair<size_t, int>> moved;
    int before = kNothing;
    for (size_t frame = 1; frame < wanted.size(); ++frame) {
        const int source = wanted[frame];
        if (source == before)
            continue;
        before = source;
        CFrameDesc& record = result.emplace_back();
        record.m_frameNumber = static_cast<int>(frame);
        const int made = frames.made[frame];
        if (made != kNothing && (source == made || (source == kNothing && records[size_t(made)].m_places.empty()))) {
            moved.emplace_back(result.size() - 1, made);
            continue;
        }
        if (source != kNothing)
            for (const CPlaceDesc& place : records[size_t(source)].m_places)
                record.m_places.push_back(CopyPlace(place));
    }
    for (const auto& [index, made] : moved)
        moves.emplace_back(&result[index], made);
    return result;
}

// The run of masked layers that follows the mask at `mask`; returns the
// layers made for their unclipped frames, lowest first.
std::vector<std::unique_ptr<CLayerDesc>> SplitRun(CSpriteDesc& sprite, size_t mask, size_t end)
{
    std::vector<std::unique_ptr<CLayerDesc>> unclippedLayers;
    int frames = 0;
    for (size_t i = mask; i < end; ++i)
        frames = std::max(frames, LayerEnd(*sprite.m_layers[i]));
    const std::vector<int> clipping = ReadFrames(*sprite.m_layers[mask], frames).shown;
    for (size_t i = mask + 1; i < end; ++i) {
        CLayerDesc& layer = *sprite.m_layers[i];
        const CLayerFrames shown = ReadFrames(layer, frames);
        std::vector<int> clipped(shown.shown.size(), kNothing);
        std::vector<int> unclipped(shown.shown.size(), kNothing);
        bool split = false;
        for (size_t f = 1; f < shown.shown.size(); ++f) {
            (clipping[f] != kNothing ? clipped : unclipped)[f] = shown.shown[f];
            split = split || unclipped[f] != kNothing;
        }
        if (!split)
            continue;
        std::vector<std::pair<CFrameDesc*, int>> moves;
        std::vector<CFrameDesc> kept = RecordsShowing(clipped, shown, layer.m_frames, moves);
        auto unclippedLayer = std::make_unique<CLayerDesc>();
        unclippedLayer->m_name = layer.m_name;
        unclippedLayer->m_frameCount = layer.m_frameCount;
        unclippedLayer->m_frames = RecordsShowing(unclipped, shown, layer.m_frames, moves);
        for (auto& [record, source] : moves)
            *record = std::move(layer.m_frames[size_t(source)]);
        // A layer whose every object shows unclipped stays, empty, under its
        // mask.
        if (kept.empty())
            kept.emplace_back();
        layer.m_frames = std::move(kept);
        unclippedLayers.push_back(std::move(unclippedLayer));
    }
    return unclippedLayers;
}

void MoveUnclippedFrames(CSpriteDesc& sprite)
{
    auto& layers = sprite.m_layers;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i]->m_flags != kLayerMask)
            continue;
        size_t end = i + 1;
        while (end < layers.size() && layers[end]->m_flags == kLayerMasked)
            ++end;
        std::vector<std::unique_ptr<CLayerDesc>> unclipped = SplitRun(sprite, i, end);
        layers.insert(layers.begin() + std::ptrdiff_t(end), std::make_move_iterator(unclipped.begin()),
                      std::make_move_iterator(unclipped.end()));
        i = end + unclipped.size() - 1;
    }
}

} // namespace

void MoveUnclippedFrames(CMovieDesc& movie)
{
    for (const auto& scene : movie.m_scenes)
        if (scene)
            MoveUnclippedFrames(*scene);
    if (!movie.m_header)
        return;
    for (const auto& character : movie.m_header->m_dictionary)
        if (character && character->m_kind == kSpriteCharacter)
            MoveUnclippedFrames(static_cast<CSpriteDesc&>(*character));
}
