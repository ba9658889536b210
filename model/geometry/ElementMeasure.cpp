#include "model/geometry/ElementMeasure.h"

#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace {

using Size = std::pair<double, double>;

class CElementMeasure
{
public:
    explicit CElementMeasure(const CMovieModel* movie) : m_movie(movie) {}

    Size Measure(CElementInst& element)
    {
        const int kind = element.GetKind();
        if (kind == CElementRef::Shape) {
            element.GetDisplayItem();
            const auto [left, right] = std::minmax_element(std::begin(element.m_cornerX), std::end(element.m_cornerX));
            const auto [top, bottom] = std::minmax_element(std::begin(element.m_cornerY), std::end(element.m_cornerY));
            return {*right - *left, *bottom - *top};
        }
        if (kind == CElementRef::Text) {
            element.GetDisplayItem();
            return {element.m_boundsBottomRight.x - element.m_boundsTopLeft.x,
                    element.m_boundsBottomRight.y - element.m_boundsTopLeft.y};
        }
        if (CElementRef::IsSymbolKind(kind))
            return MeasureSymbol(element.GetFirstRef()->m_id).value_or(Size(0, 0));
        return {0, 0};
    }

private:
    // A symbol's size depends on its timeline alone, so each is measured
    // once however often it is placed. None for a symbol met again inside
    // itself: it adds nothing, as the builder leaves it out.
    std::optional<Size> MeasureSymbol(int id)
    {
        if (const auto known = m_sizes.find(id); known != m_sizes.end())
            return known->second;
        CTimelineModel* timeline = m_movie ? m_movie->FindTimelineById(id) : nullptr;
        if (!timeline)
            return Size(0, 0);
        if (!m_inProgress.insert(id).second)
            return std::nullopt;
        double left = 65535, top = 65535, right = -65535, bottom = -65535;
        bool any = false;
        for (CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext()) {
            CFrameModel* first = layer->GetFrame(1);
            if (!first)
                continue;
            for (CElementInst* child = first->GetElements().GetHead(); child; child = child->GetNext()) {
                const int kind = child->GetKind();
                const std::optional<Size> size = CElementRef::IsSymbolKind(kind)
                    ? MeasureSymbol(child->GetFirstRef()->m_id)
                    : Measure(*child);
                if (!size)
                    continue;
                const auto [w, h] = *size;
                left = std::min(left, child->m_translateX - w / 2);
                right = std::max(right, child->m_translateX + w / 2);
                top = std::min(top, child->m_translateY - h / 2);
                bottom = std::max(bottom, child->m_translateY + h / 2);
                any = true;
            }
        }
        m_inProgress.erase(id);
        const Size size = any ? Size(right - left, bottom - top) : Size(0, 0);
        m_sizes.emplace(id, size);
        return size;
    }

    const CMovieModel* m_movie;
    std::set<int> m_inProgress;
    std::map<int, Size> m_sizes;
};

} // namespace

void MeasureElement(CElementInst& element, double* width, double* height)
{
    std::tie(*width, *height) = CElementMeasure(GetCurrentMovie()).Measure(element);
}
