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

namespace {

// Left, top, right and bottom of what an element shows, around its
// position.
struct Box
{
    double left = 0, top = 0, right = 0, bottom = 0;
};

class CElementMeasure
{
public:
    explicit CElementMeasure(const CMovieModel* movie) : m_movie(movie) {}

    // None for a symbol met again inside itself: it adds nothing, as the
    // builder leaves it out.
    std::optional<Box> Measure(CElementInst& element)
    {
        const int kind = element.GetKind();
        if (kind == CElementRef::Shape) {
            element.GetDisplayItem();
            const auto [left, right] = std::minmax_element(std::begin(element.m_cornerX), std::end(element.m_cornerX));
            const auto [top, bottom] = std::minmax_element(std::begin(element.m_cornerY), std::end(element.m_cornerY));
            return Box{*left, *top, *right, *bottom};
        }
        if (kind == CElementRef::Text) {
            element.GetDisplayItem();
            return Box{element.m_boundsTopLeft.x, element.m_boundsTopLeft.y, element.m_boundsBottomRight.x,
                       element.m_boundsBottomRight.y};
        }
        if (CElementRef::IsSymbolKind(kind))
            return MeasureSymbol(element.GetFirstRef()->m_id);
        return Box();
    }

private:
    // A symbol's box depends on its timeline alone, so each is measured
    // once however often it is placed.
    std::optional<Box> MeasureSymbol(int id)
    {
        if (const auto known = m_boxes.find(id); known != m_boxes.end())
            return known->second;
        CTimelineModel* timeline = m_movie ? m_movie->FindTimelineById(id) : nullptr;
        if (!timeline)
            return Box();
        if (!m_inProgress.insert(id).second)
            return std::nullopt;
        Box all{65535, 65535, -65535, -65535};
        bool any = false;
        for (CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext()) {
            CFrameModel* first = layer->GetFrame(1);
            if (!first)
                continue;
            for (CElementInst* child = first->GetElements().GetHead(); child; child = child->GetNext()) {
                const std::optional<Box> box = Measure(*child);
                if (!box)
                    continue;
                all.left = std::min(all.left, child->m_translateX + box->left);
                all.right = std::max(all.right, child->m_translateX + box->right);
                all.top = std::min(all.top, child->m_translateY + box->top);
                all.bottom = std::max(all.bottom, child->m_translateY + box->bottom);
                any = true;
            }
        }
        m_inProgress.erase(id);
        // The children stand on the symbol's own stage: the box is taken
        // around its registration point, where the symbol is placed from.
        const double x = timeline->m_registrationX, y = timeline->m_registrationY;
        const Box box = any ? Box{all.left - x, all.top - y, all.right - x, all.bottom - y} : Box();
        m_boxes.emplace(id, box);
        return box;
    }

    const CMovieModel* m_movie;
    std::set<int> m_inProgress;
    std::map<int, Box> m_boxes;
};

} // namespace

void MeasureElementBox(CElementInst& element, double* left, double* top, double* width, double* height)
{
    const Box box = CElementMeasure(GetCurrentMovie()).Measure(element).value_or(Box());
    *left = box.left;
    *top = box.top;
    *width = box.right - box.left;
    *height = box.bottom - box.top;
}

void MeasureElement(CElementInst& element, double* width, double* height)
{
    double left = 0, top = 0;
    MeasureElementBox(element, &left, &top, width, height);
}
