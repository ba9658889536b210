// Export linkage, the characters defined for export alone, and the sprites
// of the ActionScript 2 classes.

#include "swf/export/MovieBuilder.h"

#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/LinkageInfo.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SoundItem.h"
#include "swf/export/CompilerReports.h"
#include "swf/export/ExportMovieWork.h"

#include <cstring>

void CMovieBuilder::ApplyLinkage(CCharacterDesc& record, const CLinkageInfo& linkage)
{
    if (linkage.GetKind() != CLinkageInfo::Export)
        return;
    record.m_exportName = linkage.GetExportInFirstFrame() ? "1" : "0";
    record.m_exportName += linkage.GetIdentifier();
    // The class's own code registers it for the symbol.
    if (!linkage.GetClassName().IsEmpty())
        m_compiler->LoadClass(linkage.GetClassName().GetString(), linkage.GetIdentifier().GetString());
}

int CMovieBuilder::DefineExportedItems()
{
    int defined = 0;
    for (CElementInst* symbol = m_movie->GetLibrarySymbols().GetHead(); symbol; symbol = symbol->GetNext())
        if (symbol->m_linkage.GetKind() == CLinkageInfo::Export && DefineCharacter(symbol, 0) == 0
            && DefineCharacter(symbol, 1) > 0)
            ++defined;
    for (const CBitmapItem* item = m_movie->GetBitmaps().GetHead(); item; item = item->GetNext())
        if (item->m_linkage.GetKind() == CLinkageInfo::Export && DefineBitmap(item->m_id, 0) == 0
            && DefineBitmap(item->m_id, 1) > 0)
            ++defined;
    for (const CSoundItem* item = m_movie->GetSounds().GetHead(); item; item = item->GetNext())
        if (item->m_linkage.GetKind() == CLinkageInfo::Export && DefineSound(item->m_id, 0) == 0
            && DefineSound(item->m_id, 1) > 0)
            ++defined;
    return defined;
}

int CMovieBuilder::AddClassSprites()
{
    int walked = 0;
    for (void* position = m_compiler->FirstCompiledClass(); position;) {
        CCompiledClassInfo info;
        m_compiler->NextCompiledClass(info, position);
        ++walked;
        if (info.GetResult() != 0) {
            auto report = std::make_unique<CCompilerReport>();
            report->result = info.GetResult();
            report->list = std::make_unique<CCompilerMessageList>(info.GetMessages());
            PostReport(std::move(report));
        }
        if (info.GetResult() != -1 && info.HasCode())
            BuildClassSprite(info);
    }
    return walked;
}

void CMovieBuilder::BuildClassSprite(CCompiledClassInfo& info)
{
    auto owned = std::make_unique<CSpriteDesc>();
    CSpriteDesc& sprite = *owned;
    const int id = AppendCharacter(std::move(owned));
    sprite.m_symbolFlag = kSymbolSprite;
    sprite.m_name.Format("Symbol %d MovieClip", id);
    CByteCodeBuffer& code = info.GetByteCode();
    if (code.GetSize() > 0) {
        sprite.m_initActionBytes.reset(static_cast<unsigned char*>(std::malloc(code.GetSize())));
        if (sprite.m_initActionBytes) {
            std::memcpy(sprite.m_initActionBytes.get(), code.GetBytes(), code.GetSize());
            sprite.m_initActionSize = int32_t(code.GetSize());
        }
    }
    sprite.m_classFlag = 1;
    sprite.m_exportName = "1__Packages.";
    sprite.m_exportName += info.GetClassName();
}
