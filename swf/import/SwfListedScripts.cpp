// Scripts whose text does not carry their actions (the decompiler could
// only list them, or their statements would run otherwise): the movie
// keeps and runs their own actions until they are edited, and the user
// learns where each one is.

#include "swf/import/SwfImporter.h"

#include "model/document/ModelStrings.h"
#include "model/movie/MovieModel.h"
#include "mordalen/decompiler/Decompiler.h"
#include "platform/StringTable.h"
#include "swf/import/SwfImportFormats.h"

void CSwfImporter::FindListedScripts()
{
    m_scriptWarnings.Empty();
    const auto& dictionary = m_description->m_header->m_dictionary;
    for (size_t index = 0; index < dictionary.size(); ++index) {
        const CCharacterDesc* character = dictionary[index].get();
        if (!character)
            continue;
        const CString name = FormatSymbolName(static_cast<int>(index) + 1);
        if (character->m_kind == kSpriteCharacter) {
            const auto& sprite = static_cast<const CSpriteDesc&>(*character);
            // A class sprite becomes no symbol but the class's file.
            if (NeedsOwnActions(sprite.m_initActionText))
                m_scriptWarnings += (IsClassSprite(&sprite)
                                         ? FormatResString(IDS_SCRIPT_OF_CLASS, ClassNameOf(sprite).GetString())
                                         : FormatResString(IDS_SCRIPT_OF_INIT, name.GetString()))
                                    + "\n";
            FindListedScripts(sprite, name);
        } else if (character->m_kind == kButtonCharacter &&
                   NeedsOwnActions(static_cast<const CButtonDesc&>(*character).m_actionText)) {
            m_scriptWarnings += FormatResString(IDS_SCRIPT_OF_BUTTON, name.GetString()) + "\n";
        }
    }
    if (!m_description->m_scenes.empty() && m_description->m_scenes.front()) {
        const CTimelineModel* scene = m_movie->GetTimelineList(CTimelineModel::Scene)->GetHead();
        CString name;
        if (scene)
            name = scene->m_name;
        else
            name.Format(GetNameFormat(IDS_SCENE_NAME).GetString(), 1);
        FindListedScripts(*m_description->m_scenes.front(), name);
    }
}

void CSwfImporter::FindListedScripts(const CSpriteDesc& sprite, const CString& timeline)
{
    for (size_t index = 0; index < sprite.m_layers.size(); ++index) {
        // Layer ids count from the bottom, as the import numbers them.
        const CString layer = LayerName(static_cast<int>(index) + 1);
        for (const auto& frame : sprite.m_layers[index]->m_frames) {
            if (NeedsOwnActions(frame.m_actionText))
                m_scriptWarnings += FormatResString(IDS_SCRIPT_OF_FRAME, timeline.GetString(), layer.GetString(),
                                                    frame.m_frameNumber) + "\n";
            for (const auto& place : frame.m_places) {
                if (!NeedsOwnActions(place.m_actionText))
                    continue;
                const CString instance =
                    place.m_instanceName.IsEmpty()
                        ? FormatResString(IDS_SCRIPT_OF_UNNAMED, FormatSymbolName(place.m_characterId).GetString())
                        : FormatResString(IDS_SCRIPT_OF_INSTANCE, place.m_instanceName.GetString());
                m_scriptWarnings += FormatResString(IDS_SCRIPT_OF_CLIP, timeline.GetString(), layer.GetString(),
                                                    frame.m_frameNumber, instance.GetString()) + "\n";
            }
        }
    }
}
