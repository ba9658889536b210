// Elements with an effect: the effects plug-in makes a timeline (with its
// own shapes, styles and symbols) that is placed as a sprite in the
// element's place. Equal effects on the same item share one sprite.

#include "swf/export/MovieBuilder.h"

#include "model/effects/EffectOutput.h"
#include "model/effects/EffectPlugin.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"

#include <memory>

namespace {

// The element as the plug-in takes it: untransformed and uncoloured; the
// placement of the effect's sprite carries the element's own transform.
std::unique_ptr<CElementInst> NeutralClone(const CElementInst& element)
{
    std::unique_ptr<CElementInst> clone(element.Clone());
    clone->m_scaleX = clone->m_scaleY = 1.0;
    clone->m_a = clone->m_d = 1.0;
    clone->m_b = clone->m_c = 0.0;
    clone->m_color = CColorValues();
    return clone;
}

} // namespace

int CMovieBuilder::DefineEffectSprite(CEffectOutput& output)
{
    CTimelineModel* timeline = output.GetEffectTimeline();
    if (!timeline)
        return 0;
    return AppendCharacter(BuildSymbolSprite(timeline, 0, &output));
}

bool CMovieBuilder::PlaceEffect(CElementInst* element, CPlaceDesc& place)
{
    const CElementRef* ref = element->GetFirstRef();
    const int kind = ref ? ref->m_kind : 0;
    const int id = ref ? ref->m_id : 0;
    int character = 0;
    for (auto it = m_effects.rbegin(); it != m_effects.rend(); ++it)
        if (it->kind == kind && it->id == id && it->settings.IsEqual(element->m_effect)) {
            character = it->characterId;
            break;
        }

    if (character == 0) {
        CEffectOutput output;
        output.SetNextShapeId(m_nextEffectShapeId ? m_nextEffectShapeId : m_movie->m_lastShapeId);
        output.SetNextTimelineId(m_nextEffectTimelineId ? m_nextEffectTimelineId : m_movie->m_lastTimelineId);
        CEffectPlugin plugin;
        CString error;
        const std::unique_ptr<CElementInst> clone = NeutralClone(*element);
        if (!plugin.Load(m_programFolder + "/Effects/Effects.so", &error)
            || !plugin.CreateEffect(*m_movie, *clone, output, &error)) {
            ReportProblem(error);
            return false;
        }
        character = DefineEffectSprite(output);
        m_effects.push_back({kind, id, character, element->m_effect});
        m_nextEffectShapeId = output.GetNextShapeId();
        m_nextEffectTimelineId = output.GetNextTimelineId();
        if (character == 0)
            return false;
    }
    place.m_characterId = character;
    place.m_matrix = BuildMatrix(*element);
    place.m_colorXform = BuildColorXform(*element);
    place.m_instanceName = element->m_instanceName;
    return true;
}
