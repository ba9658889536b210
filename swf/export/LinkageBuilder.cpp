// Export linkage, the characters defined for export alone, and the sprites
// of the ActionScript 2 classes, with the classes that kept actions use.

#include "swf/export/MovieBuilder.h"

#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/LinkageInfo.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SoundItem.h"
#include "mordalen/decompiler/Decompiler.h"
#include "swf/export/CompilerReports.h"
#include "swf/export/ExportMovieWork.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

// Packs the first-frame flag and the identifier into one string: the identifier ball gives 1ball
// when exported in the first frame and 0ball otherwise. Items not marked for export keep an empty
// name.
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

// Asks for each item twice: with create 0 to see whether a placement has defined it already, then
// with create 1 to define it. Only items new to the dictionary are counted. A symbol kind that
// DefineCharacter does not handle answers -1, fails the test against 0 and is passed over.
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

// Kept actions are not compiled here, so the compiler does not learn from them which classes they
// use. The strings they push stand in for that: an imported class is loaded when every part of its
// name is among them, which a string of the same text satisfies too.
void CMovieBuilder::LoadClassesNamedIn(const std::vector<uint8_t>& actions)
{
    const std::vector<std::string> texts = PushedTexts(actions.data(), actions.size(), m_movie->m_swfVersion);
    // The views point into texts, which must stay unchanged while the set is used.
    const std::unordered_set<std::string_view> named(texts.begin(), texts.end());
    for (const CImportedClass& imported : m_movie->GetImportedClasses().Get()) {
        // The actions read a.b.C as a, then its b, then its C.
        const std::string& name = imported.m_name.Str();
        bool allNamed = true;
        // For a.b.C the parts run from 0 to 1, 2 to 3 and 4 to 5; start is then 6, past the size
        // of 5, and the loop ends. The min turns a failed find into the end of the name.
        for (size_t start = 0; allNamed && start <= name.size();) {
            const size_t end = std::min(name.find('.', start), name.size());
            allNamed = named.contains(std::string_view(name).substr(start, end - start));
            start = end + 1;
        }
        if (allNamed)
            m_compiler->LoadClass(name.c_str());
    }
}

// Null for a class that no import brought. For an imported one the current source text is what the
// kept actions are asked for by.
const std::vector<uint8_t>* CMovieBuilder::KeptClassActions(const CCompiledClassInfo& info) const
{
    const CImportedClass* imported = m_movie->GetImportedClasses().Find(info.GetClassName());
    return imported ? imported->m_kept.For(info.GetSourceText()) : nullptr;
}

int CMovieBuilder::AddClassSprites()
{
    // Classes that kept actions bring join the compiled set at its end:
    // walked again until a walk brings none.
    for (int count = -1, walked = 0; walked != count;) {
        // Walks that count 3, 4 and 4 classes end after the third. The -1 makes sure of a first
        // walk, and with no classes that one is enough.
        count = walked;
        walked = 0;
        for (void* position = m_compiler->FirstCompiledClass(); position; ++walked) {
            CCompiledClassInfo info;
            m_compiler->NextCompiledClass(info, position);
            if (const std::vector<uint8_t>* kept = KeptClassActions(info))
                LoadClassesNamedIn(*kept);
        }
    }
    // Sprites are made only now that the set has stopped growing. The answer counts the classes
    // walked, also those that get no sprite.
    int walked = 0;
    for (void* position = m_compiler->FirstCompiledClass(); position;) {
        CCompiledClassInfo info;
        m_compiler->NextCompiledClass(info, position);
        ++walked;
        // The kept actions stand for the file's code, and for what the
        // compiler said of it.
        if (const std::vector<uint8_t>* kept = KeptClassActions(info)) {
            BuildClassSprite(info.GetClassName(), kept->data(), kept->size());
            continue;
        }
        if (info.GetResult() != 0) {
            auto report = std::make_unique<CCompilerReport>();
            report->result = info.GetResult();
            report->list = std::make_unique<CCompilerMessageList>(info.GetMessages());
            PostReport(std::move(report));
        }
        // A result other than 0 and -1 is reported above, yet its code is still written.
        if (info.GetResult() != -1 && info.HasCode())
            BuildClassSprite(info.GetClassName(), info.GetByteCode().GetBytes(), info.GetByteCode().GetSize());
    }
    return walked;
}

void CMovieBuilder::BuildClassSprite(const CString& className, const uint8_t* code, size_t size)
{
    auto owned = std::make_unique<CSpriteDesc>();
    // The reference stays good after the move: the dictionary takes over the pointer, and the
    // sprite itself does not move. The id, which the name needs, is known only after appending.
    CSpriteDesc& sprite = *owned;
    const int id = AppendCharacter(std::move(owned));
    sprite.m_symbolFlag = kSymbolSprite;
    sprite.m_name.Format("Symbol %d MovieClip", id);
    if (size > 0) {
        sprite.m_initActionBytes.reset(static_cast<unsigned char*>(std::malloc(size)));
        if (sprite.m_initActionBytes) {
            std::memcpy(sprite.m_initActionBytes.get(), code, size);
            sprite.m_initActionSize = int32_t(size);
        }
    }
    sprite.m_classFlag = 1;
    // The leading 1 is the same first-frame flag that ApplyLinkage writes: class a.B is exported
    // as 1__Packages.a.B.
    sprite.m_exportName = "1__Packages.";
    sprite.m_exportName += className;
}
