#include "swf/import/SwfImporter.h"

#include "model/document/ModelStrings.h"
#include "model/movie/MovieModel.h"
#include "mordalen/Mordalen.h"
#include "mordalen/decompiler/Decompiler.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/ProgressWork.h"
#include "platform/StringTable.h"
#include "swf/import/ImportSwfWork.h"
#include "swf/import/SwfImportFormats.h"
#include "swf/import/SwfUnclippedFrames.h"

#include <QImage>

#include <algorithm>
#include <cmath>

CString FormatSymbolName(int characterId)
{
    CString name;
    name.Format(GetNameFormat(IDS_SYMBOL_NAME).GetString(), characterId);
    return name;
}

CString LayerName(int id)
{
    CString name;
    name.Format(GetNameFormat(IDS_LAYER_NAME).GetString(), id);
    return name;
}

CSwfImporter::CSwfImporter(CImportSwfWork* work)
    : CSwfImporter(work->GetMovie(), work->GetPath(), work)
{
}

CSwfImporter::CSwfImporter(CMovieModel* movie, const CString& path, CProgressWork* work)
    : m_movie(movie), m_work(work), m_path(path)
{
}

CSwfImporter::~CSwfImporter() = default;

BOOL CSwfImporter::ReadSwf()
{
    CMovieDesc* description = nullptr;
    const int result = ReadMovieFile(&description, m_path.GetString(), m_work, &m_pointStorage);
    m_description.reset(description);
    if (result == 1 && m_description && m_description->m_header) {
        // The reasons belong to this thread: they are kept for the user's.
        m_readWarnings = GetLastMovieFileError();
        return TRUE;
    }
    m_description.reset();
    if (result == -2 || result == -1) {
        // The reader's reasons go with the message, so that the user learns
        // where the file went wrong.
        CString text = FormatResString(result == -2 ? IDS_NOT_A_FLASH_MOVIE : IDS_FAILED_TO_READ_FILE, m_path.GetString());
        const CString reasons = GetLastMovieFileError();
        if (!reasons.IsEmpty())
            text += "\n" + reasons;
        AfxMessageBox(text.GetString(), MB_OK | MB_ICONSTOP);
    }
    return FALSE;
}

void CSwfImporter::SetDescription(std::unique_ptr<CMovieDesc> description)
{
    m_description = std::move(description);
}

const CCharacterDesc* CSwfImporter::GetCharacter(int characterId) const
{
    const auto& dictionary = m_description->m_header->m_dictionary;
    if (characterId < 1 || static_cast<size_t>(characterId) > dictionary.size())
        return nullptr;
    return dictionary[static_cast<size_t>(characterId) - 1].get();
}

void CSwfImporter::Poll() const
{
    if (m_work && m_work->IsStopped())
        m_work->Cancel();
}

void CSwfImporter::Advance(int step) const
{
    if (m_work && step > 0)
        m_work->SetPos(std::min(m_work->GetPos() + step, m_work->GetMax()), TRUE);
}

void CSwfImporter::SetWorkText(const CString& text) const
{
    if (m_work)
        m_work->SetText(text);
}

CMovieModel* CSwfImporter::ConvertToMovie()
{
    if (!m_description || !m_description->m_header)
        return m_movie;
    // The scripts become texts here, on the import's worker, not while the
    // file is read.
    FillActionTexts(*m_description);
    MoveUnclippedFrames(*m_description);
    FindListedScripts();
    ConvertHeader();
    const int dictionarySize = static_cast<int>(m_description->m_header->m_dictionary.size());
    m_characterCount = dictionarySize;
    m_addedCount = 0;
    m_movie->m_lastTimelineId = dictionarySize + 1;
    // Placed elements take their character's id; every id handed out during
    // the import lies above them.
    m_movie->m_lastElementId += static_cast<uint32_t>(dictionarySize);
    const int range = m_work ? m_work->GetMax() - m_work->GetPos() : 0;
    CollectPlacedIds();
    CollectInitPlaces();
    ImportDictionary(range / 2);
    ImportScene(m_work ? m_work->GetMax() - m_work->GetPos() : 0);
    MoveTextsToOrigin();
    FinishCounters();
    return m_movie;
}

void CSwfImporter::ConvertHeader()
{
    const CMovieHeaderDesc& header = *m_description->m_header;
    // Untyped scripts fail the type checks of ActionScript 2; only a movie
    // that defines classes needs them.
    m_movie->m_actionScriptVersion = header.m_actionScriptVersion >= 2 && HasClassScripts() ? 2 : 1;
    m_movie->m_swfVersion = header.m_swfVersion == 6 || header.m_swfVersion == 7 ? header.m_swfVersion : 7;
    m_movie->m_compressMovie = header.m_compress;
    m_movie->m_frameRate = std::isfinite(header.m_frameRate) ? header.m_frameRate : 12.0f;
    m_movie->m_backgroundColor = header.m_backgroundColor;
    m_movie->m_stageWidth = header.m_width / 20;
    m_movie->m_stageHeight = header.m_height / 20;
    m_stageOriginX = 2000.0 - m_movie->m_stageWidth / 2 - header.m_originX * 0.05;
    m_stageOriginY = 2000.0 - m_movie->m_stageHeight / 2 - header.m_originY * 0.05;
    // Before the texts, which draw with these glyphs.
    for (const CEmbeddedFontDesc& font : header.m_embeddedFonts)
        m_movie->GetEmbeddedFonts().Add(font);
}

void CSwfImporter::ImportDictionary(int share)
{
    auto& dictionary = m_description->m_header->m_dictionary;
    const int size = static_cast<int>(dictionary.size());
    const int half = share / 2;
    const int firstStep = std::max(1, half / std::max(size, 1));
    std::vector<int> kept;
    std::vector<CShapeDesc*> shapes;
    for (const auto& record : dictionary)
        if (record && record->m_kind == kShapeCharacter)
            shapes.push_back(static_cast<CShapeDesc*>(record.get()));
    CShapeWalkers walkers(std::move(shapes), m_shapeWorkers, m_edges);
    size_t shapeIndex = 0;
    for (int i = 0; i < size; ++i) {
        Poll();
        const CCharacterDesc* record = dictionary[static_cast<size_t>(i)].get();
        if (!record)
            continue;
        const int id = i + 1;
        switch (record->m_kind) {
        case kShapeCharacter: {
            AddLibrarySymbol(CElementRef::Graphic, id, record->m_exportName);
            ImportShape(static_cast<const CShapeDesc&>(*record), id, walkers.Take(shapeIndex++));
            break;
        }
        case kTextCharacter:
            AddLibrarySymbol(CElementRef::Text, id, CString());
            ImportText(static_cast<const CTextDesc&>(*record), id, firstStep);
            break;
        case kSoundCharacter: ImportSound(i, firstStep); break;
        case kBitmapCharacter: ImportBitmap(static_cast<const CBitmapDesc&>(*record), id, firstStep); break;
        case kSpriteCharacter:
        case kButtonCharacter: kept.push_back(i); break;
        default: break;
        }
    }
    const int secondStep = std::max(1, half / std::max(int(kept.size()), 1));
    for (int i : kept) {
        Poll();
        const CCharacterDesc& record = *dictionary[static_cast<size_t>(i)];
        if (record.m_kind == kSpriteCharacter)
            ImportMovieClip(static_cast<const CSpriteDesc&>(record), i + 1, secondStep);
        else
            ImportButton(static_cast<const CButtonDesc&>(record), i + 1);
    }
    LinkClassSprites();
}

CElementInst* CSwfImporter::AddLibrarySymbol(int referenceKind, int characterId, const CString& exportName)
{
    auto made = std::make_unique<CElementInst>();
    made->AddRef(referenceKind, characterId);
    // "Symbol <id>" names differ by their character ids.
    made->m_itemName = FormatSymbolName(characterId);
    CElementInst* symbol = made.get();
    m_movie->AppendLibrarySymbol(std::move(made));
    symbol->m_elementId = characterId;
    if (!exportName.IsEmpty())
        symbol->m_linkage.SetFromImportName(exportName);
    return symbol;
}

CTimelineModel* CSwfImporter::NewSymbolTimeline(int kind, int characterId, const CString& name)
{
    // Symbols take their characters' ids, so the model's id checks and its
    // counter are not needed; ids beyond the model's range have no timeline.
    if (characterId > CMovieModel::MaxTimelineId)
        return nullptr;
    auto owned = std::make_unique<CTimelineModel>();
    CTimelineModel* timeline = owned.get();
    timeline->m_kind = kind;
    timeline->m_id = characterId;
    timeline->m_name = name;
    timeline->m_scrollX = timeline->m_scrollY = 2000.0;
    timeline->m_registrationX = timeline->m_registrationY = 2000.0;
    timeline->CreateFirstLayer(true);
    m_movie->m_lastTimelineId = characterId - 1;
    m_movie->AddTimeline(std::move(owned));
    if (kind == CTimelineModel::Graphic)
        m_graphicIds.insert(characterId);
    return timeline;
}

void CSwfImporter::ImportSound(int index, int step)
{
    auto& entry = m_description->m_header->m_dictionary[static_cast<size_t>(index)];
    const int id = index + 1;
    auto owned = std::make_unique<CSoundItem>();
    CSoundItem* item = owned.get();
    m_movie->AddSound(std::move(owned));
    item->m_id = id;
    item->SetNameAndPath(FormatResString(IDS_SOUND_ITEM_NAME, id), CString());
    item->m_linkage.SetFromImportName(entry->m_exportName);
    // The item owns the description's sound record from here on.
    item->SetInstance(static_cast<CSoundObject*>(entry.release()));
    item->SetFormat(44100, 96, 2);
    SetWorkText(FormatResString(IDS_BUILD_SOUND, item->m_name.GetString()));
    Advance(step);
}

void CSwfImporter::ImportBitmap(const CBitmapDesc& record, int characterId, int step)
{
    if (!record.m_image || record.m_image->isNull())
        return;
    const ImageFormat format = record.m_hasAlpha || record.m_compression == kBitmapLossless ? ImageFormat::PNG
                                                                                            : ImageFormat::JPEG;
    std::unique_ptr<CBitmapItem> owned = CreateBitmapItemFromImage(*record.m_image, format, format);
    if (!owned)
        return;
    CBitmapItem* item = owned.get();
    const CString name = FormatResString(IDS_IMAGE_ITEM_NAME, characterId);
    item->SetNameAndPath(name.GetString(), nullptr);
    m_movie->AddBitmap(std::move(owned));
    SetWorkText(FormatResString(IDS_BUILD_IMAGE, name.GetString()));
    item->m_id = characterId;
    item->BuildPixelBuffer(nullptr, 0);
    if (!record.m_exportName.IsEmpty())
        item->m_linkage.SetFromImportName(record.m_exportName);
    Advance(step);
}

void CSwfImporter::MoveTextsToOrigin()
{
    for (CTextField* text = m_movie->GetTexts().GetHead(); text; text = text->GetNext()) {
        text->m_right -= text->m_left;
        text->m_bottom -= text->m_top;
        text->m_left = text->m_top = 0;
    }
}

void CSwfImporter::FinishCounters()
{
    if (CTimelineModel* scene = m_movie->GetTimelineList(CTimelineModel::Scene)->GetHead()) {
        m_movie->SetCurrentTimeline(scene);
        // The scene's stage origin is where the file's (0, 0) was put, so
        // that the movie is exported again where it was; the stage shows it
        // with the stage's corner at the view's origin.
        scene->SetViewTransform(m_stageOriginX, m_stageOriginY, m_stageOriginX, m_stageOriginY, scene->m_zoom,
                                scene->m_rulerWidth);
    }
    const int n = m_characterCount;
    m_movie->m_lastTimelineId = n + 1;
    m_movie->m_lastShapeId = n;
    m_movie->m_symbolCount = n;
    m_movie->m_lastElementId += static_cast<uint32_t>(n);
    // Texts, bitmaps and sounds took their character ids: later items must
    // not be given those ids again.
    for (int* counter : {&m_movie->m_lastTextId, &m_movie->m_lastBitmapId, &m_movie->m_lastSoundId})
        *counter = std::max(*counter, n);
}
