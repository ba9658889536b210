/*
 * Runs an effect through a shared library and copies its result into model objects. Load opens the
 * library and keeps its two entry points; CreateEffect then passes records of the movie and the
 * element to the plug-in, lets EffectOutputReader copy the answer, and hands the records back to
 * be freed. The reader checks counts and pointers before it follows them, and builds whatever can
 * still fail before it changes the output. The order create, read, uninitialize must hold, because
 * the lists belong to the plug-in.
 */
#include "model/effects/EffectPlugin.h"

#include "model/effects/EffectAbiRecords.h"
#include "model/effects/EffectOutput.h"
#include "model/effects/EffectPluginAbi.h"
#include "model/effects/PluginLibrary.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"
#include "model/document/ModelStrings.h"
#include "model/geometry/PathContour.h"
#include "model/geometry/ShapeEdge.h"
#include "model/geometry/ShapePart.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"

#include <dlfcn.h>

#include <memory>

namespace {

constexpr const char* kCreateEffectName = "CreateEffect";
constexpr const char* kUninitializeName = "Uninitialize";

// Why the list cannot be read, or null: a negative count, or items without
// their array.
template <class T>
const char* CheckEffectList(int32_t count, const T* items)
{
    if (count < 0)
        return "a negative count";
    // An empty list may come without an array: count 0 with null passes, count 3 with null is
    // refused.
    if (count > 0 && !items)
        return "a list without items";
    return nullptr;
}

// The plug-in's result as model objects, or the reason it cannot be read.
class EffectOutputReader
{
public:
    explicit EffectOutputReader(CEffectOutput& output) : m_output(output) {}

    // Returns null on success, otherwise the reason. Everything that can be refused is checked or
    // built in locals first, so a refusal leaves m_output as it was.
    const char* Read(const KvEffectOutput& abi)
    {
        for (const char* problem : {CheckEffectList(abi.timelineCount, abi.timelines),
                                    CheckEffectList(abi.shapeCount, abi.shapes),
                                    CheckEffectList(abi.lineStyleCount, abi.lineStyles),
                                    CheckEffectList(abi.fillStyleCount, abi.fillStyles)})
            if (problem)
                return problem;
        if (!abi.effectTimeline)
            return "no effect timeline";
        // This looks inside the shapes array, so it may only run once the list itself has passed
        // the check above.
        for (int i = 0; i < abi.shapeCount; ++i)
            if (const char* problem = CheckEffectList(abi.shapes[i].edgeCount, abi.shapes[i].edges))
                return problem;
        std::unique_ptr<CTimelineModel> effect = ReadTimeline(*abi.effectTimeline);
        if (!effect)
            return m_problem;
        // Timelines are gathered here because a later one may still be refused; adding them to the
        // output one by one would leave the earlier ones behind.
        auto timelines = std::make_unique<CModelList<CTimelineModel>>();
        for (int i = 0; i < abi.timelineCount; ++i) {
            std::unique_ptr<CTimelineModel> timeline = ReadTimeline(abi.timelines[i]);
            if (!timeline)
                return m_problem;
            timelines->Append(std::move(timeline));
        }
        // Nothing fails from here on. The effect timeline replaces the one the output held, while
        // the lists are added to what is already there.
        m_output.SetEffectTimeline(std::move(effect));
        m_output.GetTimelines().AppendList(*timelines);
        for (int i = 0; i < abi.shapeCount; ++i)
            m_output.GetShapes().Append(ReadShape(abi.shapes[i]));
        for (int i = 0; i < abi.lineStyleCount; ++i) {
            auto* style = m_output.GetLineStyles().Append(std::make_unique<CLineStyle>());
            style->m_id = abi.lineStyles[i].id;
            style->m_width = abi.lineStyles[i].width;
            style->m_color = abi.lineStyles[i].color;
        }
        for (int i = 0; i < abi.fillStyleCount; ++i) {
            auto* style = m_output.GetFillStyles().Append(std::make_unique<CFillStyle>());
            style->m_id = abi.fillStyles[i].id;
            style->m_type = abi.fillStyles[i].type;
            style->m_color = abi.fillStyles[i].color;
        }
        // CreateEffect sends these counters to the plug-in, so a further effect made into the same
        // output continues the numbering instead of reusing ids.
        m_output.SetNextTimelineId(abi.nextTimelineId);
        m_output.SetNextShapeId(abi.nextShapeId);
        m_output.m_word = abi.word;
        return nullptr;
    }

private:
    // A movie clip of one layer with a keyframe per frame; null with
    // m_problem set when the frames cannot be read.
    std::unique_ptr<CTimelineModel> ReadTimeline(const KvEffectTimeline& abi)
    {
        // The assignment inside the condition is intended: it keeps the reason for Read, and sets
        // null when the list is sound.
        if ((m_problem = CheckEffectList(abi.frameCount, abi.frames)))
            return nullptr;
        for (int f = 0; f < abi.frameCount; ++f)
            if ((m_problem = CheckEffectList(abi.frames[f].placementCount, abi.frames[f].placements)))
                return nullptr;
        auto timeline = std::make_unique<CTimelineModel>();
        timeline->m_kind = CTimelineModel::MovieClip;
        timeline->m_id = abi.id;
        auto* layer = timeline->GetLayers().Append(std::make_unique<CLayerModel>());
        layer->m_id = 1;
        layer->SetTimeline(timeline.get());
        // Element ids run on through the whole timeline and do not restart per frame: two frames
        // with two placements each get 1, 2 and then 3, 4.
        int elementId = 0;
        for (int f = 0; f < abi.frameCount; ++f) {
            CFrameModel* frame = layer->AppendFrame(true);
            for (int p = 0; p < abi.frames[f].placementCount; ++p) {
                CElementInst* element = frame->GetElements().Append(ReadPlacement(abi.frames[f].placements[p]));
                element->m_elementId = ++elementId;
                element->m_layerId = layer->m_id;
                element->m_frameNumber = frame->m_number;
            }
        }
        return timeline;
    }

    static std::unique_ptr<CElementInst> ReadPlacement(const KvEffectPlacement& p)
    {
        auto element = std::make_unique<CElementInst>();
        element->AddRef(p.refKind, p.refId);
        element->m_scaleX = p.scaleX, element->m_scaleY = p.scaleY;
        element->m_a = p.a, element->m_b = p.b, element->m_c = p.c, element->m_d = p.d;
        // The matrix is switched on only when it differs from the identity 1, 0, 0, 1. Scales and
        // translation have no say: scaleX 2 with an identity matrix leaves it off, while a quarter
        // turn with a 0, b 1, c -1, d 0 turns it on.
        element->m_matrixOn = p.a != 1 || p.b != 0 || p.c != 0 || p.d != 1;
        element->m_translateX = p.translateX, element->m_translateY = p.translateY;
        element->m_colorEffectOn = p.colorOn != 0;
        // The channel pointers lead into the element's own colour, four multipliers followed by
        // four offsets, so i = 3 fills channels 3 and 7.
        const auto channels = CColorValues::Channels(element->m_color);
        for (int i = 0; i < 4; ++i) {
            *channels[i] = p.multipliers[i];
            *channels[4 + i] = p.offsets[i];
        }
        return element;
    }

    static std::unique_ptr<CShapeModel> ReadShape(const KvEffectShape& abi)
    {
        auto shape = std::make_unique<CShapeModel>();
        shape->m_id = abi.id;
        shape->m_fillStyleId = abi.fillStyleId;
        shape->m_lineStyleId = abi.lineStyleId;
        CShapePart* part = shape->AddPart(std::make_unique<CShapePart>());
        part->m_start = CPointD(abi.startX, abi.startY);
        part->m_filled = abi.fillStyleId != 0;
        part->m_stroked = abi.lineStyleId != 0;
        CPointD pen = part->m_start;
        for (int i = 0; i < abi.edgeCount; ++i) {
            const KvEffectEdge& e = abi.edges[i];
            if (e.kind == KvEdgeMoveTo)
                part->AddEdge(CShapeEdge::NewMoveTo(e.x, e.y));
            else if (e.kind == KvEdgeCurve)
                part->AddEdge(CShapeEdge::NewCurve(e.cx, e.cy, e.x, e.y));
            else
                part->AddEdge(CShapeEdge::NewLine(pen.x, pen.y, e.x, e.y));
            pen = CPointD(e.x, e.y);
        }
        // The bounds come with the first contour build.
        CModelList<CPathContour> contours;
        int allowance = 0;
        // Called for its effect on the shape; the contours and the allowance are dropped.
        shape->BuildContours(contours, &allowance);
        return shape;
    }

    CEffectOutput& m_output;
    // Set by ReadTimeline and read by Read when it gets a null timeline.
    const char* m_problem = nullptr;
};

} // namespace

CEffectPlugin::~CEffectPlugin()
{
    Unload();
}

CString CEffectPlugin::GetDefaultPath()
{
    return MakeAppPath("Effects.so", MakeAppPath("Effects").GetString());
}

void CEffectPlugin::Unload()
{
    if (m_handle)
        dlclose(m_handle);
    // The entry points lie inside the library and are dead once it is closed, so they are cleared
    // with the handle; a second Unload then does nothing.
    m_handle = m_createEffect = m_uninitialize = nullptr;
}

bool CEffectPlugin::Load(const CString& path, CString* error)
{
    Unload();
    // Kept even if opening fails, so that CreateEffect can still name the plug-in in its message.
    m_path = path;
    // The entries are used in the order of the names passed below: 0 is CreateEffect, 1 is
    // Uninitialize.
    void* entries[2] = {};
    m_handle = OpenPluginLibrary(path, {kCreateEffectName, kUninitializeName}, entries, error);
    m_createEffect = entries[0];
    m_uninitialize = entries[1];
    return m_handle != nullptr;
}

bool CEffectPlugin::CreateEffect(const CMovieModel& movie, const CElementInst& element, CEffectOutput& output,
                                 CString* error)
{
    if (!m_handle) {
        *error = FormatResString(IDS_PLUGIN_NOT_LOADED, m_path.GetString(), "it is not open");
        return false;
    }
    const KvEffectMovie abiMovie = MakeEffectMovie(movie);
    // Stays in this scope until the plug-in has returned, since abiElement may point at it.
    KvGradient gradient;
    const KvEffectElement abiElement = MakeEffectElement(element, &gradient);
    // Zeroed so that a list the plug-in does not fill reads as empty.
    KvEffectOutput abiOutput{};
    abiOutput.nextTimelineId = output.GetNextTimelineId();
    abiOutput.nextShapeId = output.GetNextShapeId();

    const auto create = reinterpret_cast<KvCreateEffectFn>(m_createEffect);
    const auto uninitialize = reinterpret_cast<KvUninitializeFn>(m_uninitialize);
    if (!create(&abiMovie, &abiElement, &abiOutput)) {
        // A refused effect is handed back as well, so each call of create is paired with one
        // uninitialize.
        uninitialize(&abiOutput);
        *error = FormatResString(IDS_PLUGIN_EFFECT_FAILED, m_path.GetString(), element.m_effect.m_kind,
                                 element.m_elementId);
        return false;
    }
    // Reading must come before uninitialize, which frees the lists. The reason outlives that call
    // because it is a string literal of this program, not plug-in memory.
    const char* problem = EffectOutputReader(output).Read(abiOutput);
    uninitialize(&abiOutput);
    if (problem) {
        *error = FormatResString(IDS_PLUGIN_BAD_OUTPUT, m_path.GetString(), problem);
        return false;
    }
    return true;
}
