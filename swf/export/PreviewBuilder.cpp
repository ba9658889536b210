#include "swf/export/PreviewBuilder.h"

#include "model/geometry/ElementMeasure.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "swf/export/MovieBuilder.h"

#include <memory>

CMovieDesc* CMovieBuilder::BuildPreviewMovie(CElementInst* element, double width, double height)
{
    BuildHeader(false);
    CMovieHeaderDesc& header = *m_description->m_header;
    header.m_backgroundColor = 0xFFFFFF;
    header.m_width = ClampedTwips(width * 20.0);
    header.m_height = ClampedTwips(height * 20.0);

    // A scene of its own holds the element while it is built; the element
    // stays the caller's.
    CTimelineModel scene;
    scene.m_kind = CTimelineModel::Scene;
    scene.m_name = element->m_itemName;
    scene.m_originX = kPreviewOriginX;
    scene.m_originY = kPreviewOriginY;
    CLayerModel* layer = scene.GetLayers().Append(std::make_unique<CLayerModel>());
    layer->SetTimeline(&scene);
    CFrameModel* frame = layer->AppendFrame(true);
    frame->GetElements().Append(element);
    m_sceneNumber = 1;
    try {
        FinishSceneBuild(&scene, Progress());
    } catch (...) {
        frame->GetElements().Unlink(element);
        throw;
    }
    frame->GetElements().Unlink(element);
    return m_description.get();
}

int BuildPreviewSwf(CMovieModel* movie, CElementInst* element, const char* path)
{
    const std::unique_ptr<CElementInst> clone(element->Clone());
    // Its items are looked up in the current movie, the one previews show.
    double left = 0, top = 0, width = 0, height = 0;
    MeasureElementBox(*clone, &left, &top, &width, &height);
    // One origin for the placement and the scene: the element's box fills
    // the stage, wherever its content lies around its registration point.
    const double x = kPreviewOriginX - left;
    const double y = kPreviewOriginY - top;
    if (clone->GetKind() != CElementRef::Text && clone->GetKind() != CElementRef::Shape)
        clone->m_instanceName = "symbol";
    clone->m_translateX = clone->m_transformPointX = x;
    clone->m_translateY = clone->m_transformPointY = y;
    CMovieBuilder builder(movie, nullptr);
    builder.BuildPreviewMovie(clone.get(), width, height);
    return builder.WriteSwf(path);
}

int BuildPreviewSwfCallback(CMovieModel* movie, CElementInst* element, const char* path)
{
    return BuildPreviewSwf(movie, element, path);
}
