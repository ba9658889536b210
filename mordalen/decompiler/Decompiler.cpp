#include "mordalen/decompiler/Decompiler.h"

#include "mordalen/MovieDesc.h"
#include "mordalen/decompiler/ClassRecognizer.h"
#include "mordalen/decompiler/ScriptBuilder.h"

namespace {

CString Text(const decompiler::StmtList& statements)
{
    std::string out;
    decompiler::PrintStatements(statements, 0, out);
    return CString(std::move(out));
}

size_t Size(int32_t size)
{
    return size > 0 ? static_cast<size_t>(size) : 0;
}

void FillTimeline(CSpriteDesc& sprite, int swfVersion)
{
    for (auto& layer : sprite.m_layers) {
        for (auto& frame : layer->m_frames) {
            frame->m_actionText = DecompileActions(frame->m_actionBytes.get(), Size(frame->m_actionSize), swfVersion);
            for (auto& place : frame->m_places)
                place->m_actionText = DecompileClipActions(place->m_actionBytes.get(), Size(place->m_actionSize), swfVersion);
        }
    }
}

} // namespace

CString DecompileActions(const uint8_t* bytes, size_t size, int swfVersion)
{
    if (!bytes || size == 0)
        return CString();
    return Text(decompiler::DecompileStatements(bytes, size, swfVersion));
}

CString DecompileInitActions(const uint8_t* bytes, size_t size, int swfVersion, const CString& exportName)
{
    if (!bytes || size == 0)
        return CString();
    decompiler::StmtList statements = decompiler::DecompileStatements(bytes, size, swfVersion);
    // The export name is "1" or "0" and the linkage name.
    std::string className;
    const std::string& name = exportName.Str();
    const std::string prefix = "__Packages.";
    if (name.size() > prefix.size() + 1 && name.compare(1, prefix.size(), prefix) == 0)
        className = name.substr(prefix.size() + 1);
    if (!className.empty()) {
        std::string classText;
        if (decompiler::RecognizeClass(statements, className, classText))
            return CString(std::move(classText));
    }
    return Text(statements);
}

void FillActionTexts(CMovieDesc& movie)
{
    int version = movie.m_header ? movie.m_header->m_swfVersion : 0;
    if (movie.m_header) {
        for (auto& character : movie.m_header->m_dictionary) {
            if (character->m_kind == kSpriteCharacter) {
                auto& sprite = static_cast<CSpriteDesc&>(*character);
                sprite.m_initActionText = DecompileInitActions(sprite.m_initActionBytes.get(), Size(sprite.m_initActionSize),
                                                               version, sprite.m_exportName);
                FillTimeline(sprite, version);
            } else if (character->m_kind == kButtonCharacter) {
                auto& button = static_cast<CButtonDesc&>(*character);
                button.m_actionText = DecompileButtonActions(button.m_actionBytes.get(), Size(button.m_actionSize), version);
            }
        }
    }
    for (auto& scene : movie.m_scenes)
        FillTimeline(*scene, version);
}
