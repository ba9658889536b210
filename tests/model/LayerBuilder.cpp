/*
 * Turns pattern strings into layers through the layer's own edit calls, and turns layers and layer
 * orders back into text, so that tests can compare whole structures as strings. When building,
 * only K and E are told apart from the rest; whether a plain frame reads back as '.' or '_'
 * follows from the elements it holds.
 */
#include "LayerBuilder.h"

#include "model/movie/TimelineModel.h"

void BuildLayer(CLayerModel& layer, const std::string& pattern, int perKeyframe)
{
    for (int n = layer.GetFrameCount() + 1; n <= static_cast<int>(pattern.size()); ++n)
        layer.InsertFrame(n);
    // Starts at 2 because the layer's first record is a keyframe already.
    for (int n = 2; n <= static_cast<int>(pattern.size()); ++n)
        if (pattern[n - 1] == 'K' || pattern[n - 1] == 'E')
            layer.ConvertToBlankKeyFrame(n);
    // The shape ids tell frame and position: frame 4 with two elements gets 400 and 401. No shapes
    // are added to the movie for them.
    for (int n = 1; n <= static_cast<int>(pattern.size()); ++n)
        if (pattern[n - 1] == 'K')
            for (int i = 0; i < perKeyframe; ++i)
                PlaceShape(*layer.GetFrame(n), 100 * n + i);
    // Has to follow the placing, since plain frames hold copies of their keyframe's elements.
    layer.UpdateTweens();
}

std::string Pattern(const CLayerModel& layer)
{
    std::string text;
    for (const CFrameModel* f = layer.GetFrames().GetHead(); f; f = f->GetNext())
        text += f->IsKeyFrame() ? (f->IsEmpty() ? 'E' : 'K') : (f->IsEmpty() ? '_' : '.');
    return text;
}

CElementInst* PlaceShape(CFrameModel& record, int shapeId)
{
    auto element = std::make_unique<CElementInst>();
    element->AddRef(CElementRef::Shape, shapeId);
    return record.AddElement(std::move(element));
}

std::string LayerOrder(const CTimelineModel& timeline)
{
    // The id must belong to a layer of this timeline, as the result of the lookup is used without
    // a test.
    const auto nameOf = [&](int id) { return std::string(timeline.FindLayer(id)->m_name.GetString()); };
    std::string text;
    for (const CLayerModel* p = timeline.GetLayers().GetHead(); p; p = p->GetNext()) {
        text += text.empty() ? "" : " ";
        text += p->m_name.GetString();
        if (p->m_parentId > 0)
            text += "/" + nameOf(p->m_parentId) + "@" + std::to_string(p->m_depth);
        if (p->m_type == CLayerModel::Guided)
            text += ">" + nameOf(p->m_guideId);
        if (p->m_type == CLayerModel::Masked)
            text += ">" + nameOf(p->m_maskId);
        if (p->m_hidden)
            text += "~";
    }
    return text;
}
