/*
 * Turns a movie model into the description that the SWF writer takes: scene sprites made of
 * layers, frames and placements, and a dictionary of the characters they show. BuildMovie and
 * BuildScene make the header and walk scenes, layers, frames and elements; each placement defines
 * its character on demand, which may build a further timeline the same way. Stacks of the current
 * timelines, layers and frames give deeper calls their context, and finished characters are found
 * again by kind and key. Exported items and class sprites follow the scenes, and WriteSwf comes
 * after a build.
 */
#include "swf/export/MovieBuilder.h"

#include "model/effects/EffectOutput.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "mordalen/Mordalen.h"
#include "mordalen/decompiler/Decompiler.h"
#include "mordalen/fonts/SystemFontList.h"
#include "mordalen/writer/SwfBuffer.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "swf/CompilerSetup.h"
#include "swf/PluginChecks.h"
#include "swf/export/ASSourceLocation.h"
#include "swf/export/CompilerReports.h"
#include "swf/export/ExportMovieWork.h"
#include "swf/export/FrameLookahead.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Part i of a share split over n parts: the first share % n parts get one
// more than the others.
int SplitShare(int share, int count, int index)
{
    if (count <= 0)
        return 0;
    // A share of 10 over 4 parts gives 3, 3, 2 and 2, so the parts add up to the share. A share of
    // 2 over 5 gives 1, 1, 0, 0 and 0: later parts may not move the bar at all.
    return share / count + (index < share % count ? 1 : 0);
}

int32_t LayerFlagsOf(const CLayerModel& layer)
{
    switch (layer.m_type) {
    case CLayerModel::Mask:
        return kLayerMask;
    case CLayerModel::Masked:
        return kLayerMasked;
    case 6:
        return kLayerType6;
    default:
        return kLayerNormal;
    }
}

// Layers arrive top first; each goes in front, except that a masked layer
// goes right after the mask in front, so that the vector ends lowest first
// with every mask directly before its layers.
void InsertLayerRecord(CSpriteDesc& sprite, std::unique_ptr<CLayerDesc> layer)
{
    auto& layers = sprite.m_layers;
    // A mask carries both bits, a masked layer the group bit alone.
    const auto isMask = [](int32_t flags) { return (flags & kLayerMaskGroupBit) && (flags & kLayerMaskBit); };
    const bool masked = (layer->m_flags & kLayerMaskGroupBit) && !(layer->m_flags & kLayerMaskBit);
    // Mask M, its layers A and B and then a normal layer N arrive in that order: M, then M A, then
    // M B A, then N M B A. A masked layer with no mask in front is placed like a normal one.
    if (masked && !layers.empty() && isMask(layers.front()->m_flags))
        layers.insert(layers.begin() + 1, std::move(layer));
    else
        layers.insert(layers.begin(), std::move(layer));
}

int64_t CharacterKey(int kind, int key)
{
    // The kind fills the high word and the key the low one: kind 2 with key 5 gives 0x200000005.
    // Without the cast to unsigned a negative key would extend its sign over the kind.
    return (int64_t(kind) << 32) | uint32_t(key);
}

// The element's reference id (0 without a reference).
int RefId(const CElementInst& element)
{
    const CElementRef* ref = element.GetFirstRef();
    return ref ? ref->m_id : 0;
}

// Marks button timelines in m_inProgress. Finished buttons are not in m_characters under it: they
// have a map of their own, m_buttons.
constexpr int kButtonMapKind = 3;
// The map kind of the one shape that draws a graphic's shapes, keyed by
// the graphic: no item kind has it.
constexpr int kJoinedShapesKind = -1;

// The frame of a graphic that shows one still frame of plain shapes and
// nothing else; null for any other timeline.
const CFrameModel* StillShapesFrame(const CTimelineModel* timeline)
{
    // An init script needs a sprite to run in, so such a timeline cannot be reduced to its shapes.
    if (!timeline || !timeline->m_initScript.IsEmpty())
        return nullptr;
    const CFrameModel* still = nullptr;
    for (const CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext()) {
        if (!IsExportedLayer(*layer) || layer->GetFrames().IsEmpty())
            continue;
        const CFrameModel* frame = layer->GetFrames().GetHead();
        // A second written layer with frames ends the search as well, even one of plain shapes,
        // because still is set by then. So do a script, a label or a sound, which bare placements
        // could not carry.
        if (still || layer->m_type != CLayerModel::Normal || layer->GetFrameCount() != 1 || !frame->IsKeyFrame()
            || !frame->GetScript().IsEmpty() || !frame->GetLabel().IsEmpty() || !frame->GetSound().IsEmpty())
            return nullptr;
        // PlaceGraphicShapes gives the shapes the graphic's colour effect, which leaves no place
        // for one of their own. A frame without elements passes, and its graphic then places
        // nothing.
        for (const CElementInst* element = frame->GetElements().GetHead(); element; element = element->GetNext())
            if (element->GetKind() != CElementRef::Shape || !element->IsEffectEmpty() || element->m_colorEffectOn)
                return nullptr;
        still = frame;
    }
    return still;
}

} // namespace

int32_t ClampedTwips(double twips)
{
    // NaN compares false with both limits and would pass through the clamp. The clamp itself must
    // come before the cast, since converting a double outside the range of int32_t is undefined.
    if (std::isnan(twips))
        return 0;
    return int32_t(std::clamp(twips, double(kMinCoordinate), double(kMaxCoordinate)));
}

// The child's transform applies first, then the parent's. A child moved by 100 twips in a parent
// that scales by 2 and moves by 40 ends at 100 * 2 + 40 = 240. The sums are made in double and
// narrowed once at the end.
CMatrixDesc ComposeMatrix(const CMatrixDesc& child, const CMatrixDesc& parent)
{
    const double a = child.m_scaleX;
    const double b = child.m_rotateSkew0;
    const double c = child.m_rotateSkew1;
    const double d = child.m_scaleY;
    const double x = child.m_translateX;
    const double y = child.m_translateY;
    CMatrixDesc m;
    m.m_scaleX = float(a * parent.m_scaleX + b * parent.m_rotateSkew1);
    m.m_rotateSkew0 = float(a * parent.m_rotateSkew0 + b * parent.m_scaleY);
    m.m_rotateSkew1 = float(c * parent.m_scaleX + d * parent.m_rotateSkew1);
    m.m_scaleY = float(c * parent.m_rotateSkew0 + d * parent.m_scaleY);
    m.m_translateX = ClampedTwips(x * parent.m_scaleX + y * parent.m_rotateSkew1 + parent.m_translateX);
    m.m_translateY = ClampedTwips(x * parent.m_rotateSkew0 + y * parent.m_scaleY + parent.m_translateY);
    return m;
}

// A builder without a work serves previews: its compiler keeps trace calls and has no document
// path.
CMovieBuilder::CMovieBuilder(CMovieModel* movie, CExportMovieWork* work)
    : m_movie(movie), m_work(work), m_programFolder(GetAppDir())
{
    if (work)
        m_compiler = std::make_unique<CScriptCompiler>(movie->m_swfVersion, movie->m_actionScriptVersion,
                                                       work->m_omitTrace == 1, work->m_secondFlag == 1,
                                                       work->m_documentPath.GetString());
    else
        m_compiler = std::make_unique<CScriptCompiler>(movie->m_swfVersion, movie->m_actionScriptVersion, false,
                                                       false, "");
    m_compileContext.movie = movie;
    InitCompiler(*m_compiler, m_compileContext);
}

CMovieBuilder::~CMovieBuilder() = default;

// Starts a new description and drops the one before with its dictionary, so pointers into an
// earlier description end here.
void CMovieBuilder::BuildHeader(bool wholeMovie)
{
    m_description = std::make_unique<CMovieDesc>();
    m_description->m_header = std::make_unique<CMovieHeaderDesc>();
    CMovieHeaderDesc& header = *m_description->m_header;
    header.m_actionScriptVersion = uint8_t(m_movie->m_actionScriptVersion);
    // A whole movie is written as version 6 or 7, and any other setting becomes 7: 5 and 8 both
    // do. A single scene keeps the movie's own number.
    if (wholeMovie)
        header.m_swfVersion = m_movie->m_swfVersion == 6 || m_movie->m_swfVersion == 7 ? m_movie->m_swfVersion : 7;
    else
        header.m_swfVersion = uint8_t(m_movie->m_swfVersion);
    header.m_compress = uint8_t(m_movie->m_compressMovie);
    header.m_frameRate = m_movie->m_frameRate;
    header.m_backgroundColor = m_movie->m_backgroundColor;
    header.m_jpegQuality = m_movie->m_jpegQuality;
    // A pixel is 20 twips: a stage 550 wide becomes 11000.
    header.m_width = ClampedTwips(m_movie->m_stageWidth * 20.0);
    header.m_height = ClampedTwips(m_movie->m_stageHeight * 20.0);
    // Texts in a font an import kept write its glyphs again.
    header.m_embeddedFonts = m_movie->GetEmbeddedFonts().GetFonts();
}

int CMovieBuilder::Progress() const
{
    // The build takes half of the work's range: a range from 0 to 100 gives 50, the same as
    // without a work.
    return m_work ? (m_work->GetMax() - m_work->GetMin()) / 2 : (100 - 0) / 2;
}

void CMovieBuilder::SetStatus(UINT formatId, int number)
{
    // Formatted only for a work that shows it.
    if (m_work)
        m_work->SetPosText(m_work->GetPos(), FormatResString(formatId, number));
}

// The scene number is raised only after the scene is built, because CompileScript hands it to the
// compiler for the scripts met on the way.
void CMovieBuilder::FinishSceneBuild(CTimelineModel* scene, int share)
{
    m_description->m_scenes.push_back(BuildSceneSprite(scene, share));
    SetStatus(IDS_CREATE_SCENE_DONE, m_sceneNumber);
    ++m_sceneNumber;
}

// The description stays the builder's: the pointer is good until the builder goes or starts
// another build.
CMovieDesc* CMovieBuilder::BuildMovie()
{
    BuildHeader(true);
    const int budget = Progress();
    const CModelList<CTimelineModel>* scenes = m_movie->GetTimelineList(CTimelineModel::Scene);
    const int count = scenes->GetCount();
    m_sceneNumber = 1;
    int index = 0;
    for (CTimelineModel* scene = scenes->GetHead(); scene; scene = scene->GetNext())
        FinishSceneBuild(scene, SplitShare(budget, count, index++));
    // Comes after all the scenes, so that items they have placed are already in the dictionary and
    // are not defined for export again.
    FinishDefinitions();
    return m_description.get();
}

CMovieDesc* CMovieBuilder::BuildScene(CTimelineModel* scene)
{
    BuildHeader(false);
    m_sceneNumber = 1;
    FinishSceneBuild(scene, Progress());
    FinishDefinitions();
    return m_description.get();
}

// The order matters: defining an exported item can load its class and compile scripts that bring
// more classes, and AddClassSprites has to find them all.
void CMovieBuilder::FinishDefinitions()
{
    DefineExportedItems();
    AddClassSprites();
}

namespace {

// Pixels as twips, truncated; a value within rounding noise of a whole twip
// (an imported position, added up from its parts) is that twip.
int32_t TruncatedTwips(double pixels)
{
    const double twips = pixels * 20.0;
    const double nearest = std::round(twips);
    // 5.8 twips give 5 and -5.8 give -5, but 22.9999999 gives 23, where plain truncation would
    // lose a whole twip.
    return ClampedTwips(std::fabs(twips - nearest) < 1e-6 ? nearest : twips);
}

// The frames an imported timeline showed, while it has at most the one
// frame more that its file wrote after the last ShowFrame; -1 for all.
int ShownFrames(const CTimelineModel& timeline)
{
    const int shown = timeline.m_shownFrames;
    // Nothing is added to shown, which may stand at the top of its range.
    return shown >= 0 && timeline.GetFrameCount() - 1 <= shown ? shown : -1;
}

} // namespace

std::unique_ptr<CSpriteDesc> CMovieBuilder::BuildSceneSprite(CTimelineModel* scene, int share)
{
    // While the scene is on top of the stack, BuildMatrix measures from its stage origin and
    // scripts are located in it. The pop at the end gives the caller's timeline its place back.
    m_timelines.push_back(scene);
    auto sprite = std::make_unique<CSpriteDesc>();
    sprite->m_symbolFlag = kSceneSprite;
    sprite->m_name = scene->m_name;
    sprite->m_shownFrames = ShownFrames(*scene);
    const int count = scene->GetLayers().GetCount();
    int index = 0;
    for (CLayerModel* layer = scene->GetLayers().GetHead(); layer; layer = layer->GetNext()) {
        // Layers that are not exported or have no frames give no record, but they still count in
        // the split of the share and in the status text.
        if (auto record = BuildLayer(layer, SplitShare(share, count, index), nullptr))
            InsertLayerRecord(*sprite, std::move(record));
        SetStatus(IDS_CREATE_LAYER_DONE, ++index);
    }
    m_timelines.pop_back();
    return sprite;
}

// Builds the sprite of a group, graphic or movie clip. Groups and graphics come with plain set,
// which leaves out the class registration; output, when given, is where shapes and clips of an
// effect are looked up first.
std::unique_ptr<CSpriteDesc> CMovieBuilder::BuildSymbolSprite(CTimelineModel* timeline, int plain,
                                                              CEffectOutput* output)
{
    m_timelines.push_back(timeline);
    auto sprite = std::make_unique<CSpriteDesc>();
    sprite->m_symbolFlag = kSymbolSprite;
    sprite->m_name = timeline->m_name;
    sprite->m_shownFrames = ShownFrames(*timeline);
    // A copy, because the timeline's own script is replaced for a moment below.
    const CString initScript = timeline->m_initScript;
    CString script = initScript;
    if (!plain)
        if (const CElementInst* symbol = FindLibrarySymbol(CElementRef::MovieClip, timeline->m_id))
            if (symbol->m_linkage.GetKind() == CLinkageInfo::Export && !symbol->m_linkage.GetClassName().IsEmpty()) {
                CString registration;
                // The identifier hero with the class game.Hero adds Object.registerClass("hero",
                // game.Hero); after the symbol's own init script.
                registration.Format("Object.registerClass(\"%s\", %s);", symbol->m_linkage.GetIdentifier().GetString(),
                                    symbol->m_linkage.GetClassName().GetString());
                script += registration;
            }
    if (!script.IsEmpty()) {
        // The location takes the script from the timeline.
        timeline->m_initScript = script;
        // Kept actions stand for the script alone, not with a registration
        // added since.
        sprite->m_initActionBytes = ScriptBytes(timeline->m_keptInitScript.For(script), timeline, nullptr, nullptr,
                                                nullptr, sprite->m_initActionSize);
        // Put back as soon as the bytes are made, so that the registration does not stay in the
        // model and get added again by the next export.
        timeline->m_initScript = initScript;
        sprite->m_initActionFrame = timeline->m_initFrame;
        sprite->m_initActionOrder = timeline->m_initOrder;
    }
    for (CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext())
        if (auto record = BuildLayer(layer, 0, output))
            InsertLayerRecord(*sprite, std::move(record));
    const int symbolKind = plain ? CElementRef::Group : CElementRef::MovieClip;
    if (const CElementInst* symbol = FindLibrarySymbol(symbolKind, timeline->m_id))
        ApplyLinkage(*sprite, symbol->m_linkage);
    m_timelines.pop_back();
    return sprite;
}

// Null for a layer that is not exported or has no frames. The layer is on the stack while its
// frames are built, for script locations and for the keys of buttons.
std::unique_ptr<CLayerDesc> CMovieBuilder::BuildLayer(CLayerModel* layer, int share, CEffectOutput* output)
{
    if (!IsExportedLayer(*layer))
        return nullptr;
    m_layers.push_back(layer);
    std::unique_ptr<CLayerDesc> record;
    if (CFrameModel* first = layer->GetFrames().GetHead()) {
        record = std::make_unique<CLayerDesc>();
        record->m_flags = LayerFlagsOf(*layer);
        // The list keeps its count: walking the frames for it would cost a
        // cache miss a frame.
        const int count = layer->GetFrameCount();
        // Counts all frames, while m_frames gets a record only for keyframes and tweened frames: a
        // layer of 10 frames with keyframes at 1 and 5 and no tween has a count of 10 and two
        // records.
        record->m_frameCount = count;
        record->m_name = layer->m_name;
        record->m_frames.reserve(size_t(count));
        int index = 0;
        // The look-ahead prefetches straight from m_shapeIndex, and on an empty index that does
        // nothing, so the index has to be filled first.
        IndexMovie();
        CFrameLookahead lookahead(
            first, [this](int id) { m_shapeIndex.Prefetch(id); },
            [this, output](int id) -> const CShapeModel* { return FindShapeIn(id, output); });
        for (CFrameModel* frame = first; frame; frame = frame->GetNext()) {
            // Once for every frame, also those that give no record: the look-ahead moves on by one
            // frame a call and must keep step with this loop.
            lookahead.Advance();
            if (auto frameRecord = BuildFrame(frame, SplitShare(share, count, index), output))
                record->m_frames.push_back(std::move(*frameRecord));
            SetStatus(IDS_CREATE_FRAME_DONE, ++index);
        }
        // Needs all of the mask's frames, and the timeline on top of the stack is the one that
        // holds the layers it masks.
        if (layer->m_type == CLayerModel::Mask)
            JoinMaskFrames(*record, MaskedFrameCount(*m_timelines.back(), *layer));
    }
    m_layers.pop_back();
    return record;
}

namespace {

// The frame's script is still the join of the blocks an import kept.
bool KeepsActionBlocks(const CFrameModel& frame)
{
    if (frame.m_actionBlocks.empty())
        return false;
    std::vector<CString> texts;
    for (const CFrameModel::CActionBlock& block : frame.m_actionBlocks)
        texts.push_back(block.m_text);
    // Once the script has been edited the join differs, and the blocks no longer stand for it:
    // BuildFrame then takes the script as a whole.
    return JoinActionTexts(texts) == frame.m_actions;
}

} // namespace

std::optional<CFrameDesc> CMovieBuilder::BuildFrame(CFrameModel* record, int share, CEffectOutput* output)
{
    // A frame that only holds the one before it needs no record, but its share still moves the
    // bar, or the bar would fall short of the layer's share.
    if (!record->IsKeyFrame() && !record->IsTweened()) {
        if (m_work)
            m_work->StepTo(m_work->GetPos() + share);
        return std::nullopt;
    }
    m_frames.push_back(record);
    // Header makes the description when none is being built yet.
    Header();
    // The placements are allocated from the description's arena, so a frame must not outlive the
    // description.
    std::optional<CFrameDesc> frame(std::in_place, &m_description->m_placeArena);
    frame->m_inBetween = record->IsKeyFrame() ? 0 : 1;
    frame->m_frameNumber = record->m_number;
    if (record->IsEmpty())
        frame->m_removeOrder = record->m_removeOrder;
    // An in-between frame's copy of its keyframe's script does not run.
    const CString& script = record->GetScript();
    if (!script.IsEmpty() && KeepsActionBlocks(*record)) {
        // Each block compiles as the frame's script in turn.
        for (const CFrameModel::CActionBlock& block : record->m_actionBlocks) {
            CActionBlockDesc& compiled = frame->m_actionBlocks.emplace_back();
            compiled.m_after = block.m_after;
            // Passing null for a block without kept bytes makes ScriptBytes compile the block's
            // text, which stands in for the whole frame script at that location.
            compiled.m_actionBytes =
                ScriptBytes(block.m_keptBytes.empty() ? nullptr : &block.m_keptBytes, m_timelines.back(),
                            m_layers.back(), record, nullptr, compiled.m_actionSize, &block.m_text);
        }
    } else if (!script.IsEmpty()) {
        frame->m_actionBytes = ScriptBytes(record->m_keptActions.For(script), m_timelines.back(),
                                           m_layers.back(), record, nullptr, frame->m_actionSize);
        frame->m_actionsFirst = record->m_actionsFirst != 0;
    }
    frame->m_label = record->GetLabel();
    if (!record->GetSound().IsEmpty())
        frame->m_sound = BuildSoundInfo(record->GetSound());
    const int count = record->GetElementCount();
    // Elements come top first; the placements go lowest first.
    frame->m_places.reserve(size_t(count));
    int index = 0;
    for (CElementInst* element = record->GetElements().GetHead(); element; element = element->GetNext()) {
        const size_t placed = frame->m_places.size();
        // A flattened graphic may add several placements, one or none. Any other element adds
        // exactly one.
        if (!PlaceGraphicShapes(*element, frame->m_places))
            frame->m_places.push_back(BuildPlacement(element, output));
        // What a file said of the element's placement goes with it while it
        // is one placement still.
        if (frame->m_places.size() == placed + 1) {
            frame->m_places.back().m_depth = element->m_depth;
            frame->m_places.back().m_replace = element->m_replace != 0;
            frame->m_places.back().m_order = element->m_placeOrder;
        }
        // A text is seen only with a step of the bar: steps of 0 set none.
        if (const int step = SplitShare(share, count, index); m_work && step > 0) {
            CString text;
            text.Format(LoadResString(IDS_CREATE_ELEMENT_DONE).GetString(), index + 1);
            m_work->SetPosText(m_work->GetPos() + step, text);
        }
        ++index;
    }
    // Without elements the loop above took no steps, so the whole share is taken at once.
    if (count == 0 && m_work)
        m_work->SetPosText(m_work->GetPos() + share, LoadResString(IDS_CREATE_EMPTY_FRAME_DONE));
    // Turns the whole list at once, which works because PlaceGraphicShapes adds its shapes top
    // first too.
    std::reverse(frame->m_places.begin(), frame->m_places.end());
    m_frames.pop_back();
    return frame;
}

CPlaceDesc CMovieBuilder::BuildPlacement(CElementInst* element, CEffectOutput* output)
{
    CPlaceDesc place;
    // A stop request abandons the build; the export's job ends the work once
    // the builder is gone.
    if (m_work && m_work->IsStopped())
        throw CWorkCancel();
    // An effect that cannot be placed, or whose runtime check fails, falls through: the element is
    // then placed without it.
    if (!element->IsEffectEmpty() && CheckEffectsRuntimeIn(m_programFolder, FALSE) && PlaceEffect(element, place))
        return place;
    const int id = RefId(*element);
    switch (element->GetKind()) {
    case CElementRef::Shape:
        place.m_characterId = DefineShape(id, 1, output);
        break;
    case CElementRef::Group:
        place.m_characterId = DefineGroup(id, 1);
        break;
    case CElementRef::Graphic:
        place.m_characterId = DefineGraphic(id, 1);
        break;
    case CElementRef::Button:
        place.m_characterId = DefineButton(element, 1);
        break;
    case CElementRef::Text:
        place.m_characterId = DefineText(id, 1);
        break;
    case CElementRef::MovieClip:
        place.m_characterId = DefineMovieClip(id, 1, output);
        // Only a movie clip's instance script goes with the placement. A button's script is part
        // of the key in DefineButton, so it belongs to the character instead.
        if (!element->m_instanceScript.IsEmpty())
            place.m_actionBytes = ScriptBytes(element->m_keptScript.For(element->m_instanceScript), m_timelines.back(),
                                              m_layers.empty() ? nullptr : m_layers.back(),
                                              m_frames.empty() ? nullptr : m_frames.back(), element,
                                              place.m_actionSize);
        break;
    default:
        // Other kinds leave the character id at 0 and get no matrix; in a mask layer
        // JoinMaskFrames drops such placements.
        return place;
    }
    place.m_matrix = BuildMatrix(*element);
    place.m_colorXform = BuildColorXform(*element);
    if (element->GetKind() != CElementRef::Shape)
        place.m_instanceName = element->m_instanceName;
    return place;
}

// Places a graphic of still plain shapes as the shapes themselves, without a sprite around them.
// False leaves places untouched and the element to BuildPlacement; true may also mean that nothing
// was added, when the graphic's frame is empty.
bool CMovieBuilder::PlaceGraphicShapes(const CElementInst& element, std::pmr::vector<CPlaceDesc>& places)
{
    // A graphic that a file placed (it had a depth there) is a shape the
    // file placed: it goes out as that shape with the file's name, which
    // players give the shape's parent. A graphic named in the program is
    // a named clip.
    const bool placedByFile = element.m_depth != 0;
    if (element.GetKind() != CElementRef::Graphic || !element.IsEffectEmpty()
        || (!element.m_instanceName.IsEmpty() && !placedByFile))
        return false;
    const int graphicId = RefId(element);
    CTimelineModel* timeline = m_movie->FindTimeline(CTimelineModel::Graphic, graphicId);
    const CFrameModel* frame = StillShapesFrame(timeline);
    if (!frame)
        return false;
    // Must be taken before the graphic's timeline is pushed: BuildMatrix measures from the origin
    // of the timeline on top, which here is the one that holds the graphic. The shapes' own
    // matrices are built after the push, from the graphic's origin.
    const CMatrixDesc parent = BuildMatrix(element);
    const std::optional<CColorXformDesc> xform = BuildColorXform(element);
    m_timelines.push_back(timeline);
    // A single shape gains nothing from joining and uses its ordinary character. With 0 the shapes
    // are placed one by one.
    const int joined = frame->GetElementCount() > 1 ? DefineJoinedShapes(graphicId, *frame) : 0;
    const auto place = [&](int characterId, const CElementInst& shape) {
        CPlaceDesc& added = places.emplace_back();
        added.m_characterId = characterId;
        added.m_matrix = ComposeMatrix(BuildMatrix(shape), parent);
        added.m_colorXform = xform;
    };
    const size_t first = places.size();
    // The joined shape has the matrix that all its shapes share.
    if (joined)
        place(joined, *frame->GetElements().GetHead());
    else
        for (const CElementInst* shape = frame->GetElements().GetHead(); shape; shape = shape->GetNext())
            place(DefineShape(RefId(*shape), 1), *shape);
    // The elements go top first: the last placement is the lowest.
    if (places.size() > first)
        places.back().m_instanceName = element.m_instanceName;
    m_timelines.pop_back();
    return true;
}

// Defines one character that draws all the shapes of the frame, or answers 0 when they cannot be
// joined. The frame must have an element, which the caller makes sure of.
int CMovieBuilder::DefineJoinedShapes(int graphicId, const CFrameModel& frame)
{
    // A graphic that failed once is remembered, so its later placements skip the comparison of
    // matrices.
    if (m_unjoinedGraphics.count(graphicId))
        return 0;
    // The shapes share one matrix, or one character cannot hold them.
    std::vector<const CShapeModel*> shapes;
    const CElementInst* first = frame.GetElements().GetHead();
    const CMatrixDesc matrix = BuildMatrix(*first);
    for (const CElementInst* element = first; element; element = element->GetNext()) {
        const CMatrixDesc own = BuildMatrix(*element);
        const CShapeModel* shape = FindMovieShape(RefId(*element));
        if (!shape || !SameTransform(own, matrix)) {
            m_unjoinedGraphics.insert(graphicId);
            return 0;
        }
        shapes.push_back(shape);
    }
    // The elements were collected top first; the shapes are handed over lowest first, the order in
    // which BuildFrame leaves its placements.
    std::reverse(shapes.begin(), shapes.end());
    // Keyed by the graphic, so that its next placement gets the same character instead of building
    // it again.
    const int id = Define(kJoinedShapesKind, graphicId, 1, [&]() -> std::unique_ptr<CCharacterDesc> {
        return BuildJoinedShape(shapes, &Header().m_arena);
    });
    if (id == 0)
        m_unjoinedGraphics.insert(graphicId);
    return id;
}

// Positions are measured from the origin of the timeline on top of the stack: the stage origin in
// a scene, the registration point in a symbol, and 0, 0 with no timeline. The result therefore
// depends on what is pushed when it is called.
CMatrixDesc CMovieBuilder::BuildMatrix(const CElementInst& element) const
{
    double originX = 0.0;
    double originY = 0.0;
    if (!m_timelines.empty()) {
        const CTimelineModel& timeline = *m_timelines.back();
        if (timeline.m_kind == CTimelineModel::Scene) {
            timeline.GetStageOrigin(&originX, &originY);
        } else {
            originX = timeline.m_registrationX;
            originY = timeline.m_registrationY;
        }
    }
    const CSwfMatrix m = element.GetSwfMatrix(originX, originY);
    CMatrixDesc matrix;
    matrix.m_scaleX = float(m.scaleX);
    matrix.m_scaleY = float(m.scaleY);
    matrix.m_rotateSkew0 = float(m.rotateSkew0);
    matrix.m_rotateSkew1 = float(m.rotateSkew1);
    // Scales and skews are only narrowed to float, while the translation goes from pixels to whole
    // twips.
    matrix.m_translateX = TruncatedTwips(m.translateX);
    matrix.m_translateY = TruncatedTwips(m.translateY);
    return matrix;
}

std::optional<CColorXformDesc> CMovieBuilder::BuildColorXform(const CElementInst& element) const
{
    if (!element.m_colorEffectOn)
        return std::nullopt;
    const CColorValues& c = element.m_color;
    std::optional<CColorXformDesc> xform(std::in_place);
    // Multipliers are percentages in the model: 50 becomes 0.5. The offsets go over as they are.
    xform->m_redMult = c.redMultiplier * 0.01;
    xform->m_greenMult = c.greenMultiplier * 0.01;
    xform->m_blueMult = c.blueMultiplier * 0.01;
    xform->m_alphaMult = c.alphaMultiplier * 0.01;
    xform->m_redAdd = c.redOffset;
    xform->m_greenAdd = c.greenOffset;
    xform->m_blueAdd = c.blueOffset;
    xform->m_alphaAdd = c.alphaOffset;
    return xform;
}

// Answers 0 for a character not defined yet, which is free for that use because ids start at 1.
int CMovieBuilder::FindCharacter(int kind, int key) const
{
    const int* found = m_characters.Find(CharacterKey(kind, key));
    return found ? *found : 0;
}

// Makes a header when there is none, so that characters can be defined without a whole build.
CMovieHeaderDesc& CMovieBuilder::Header()
{
    if (!m_description)
        BuildHeader(false);
    return *m_description->m_header;
}

int CMovieBuilder::AppendCharacter(std::unique_ptr<CCharacterDesc> record)
{
    auto& dictionary = Header().m_dictionary;
    dictionary.push_back(std::move(record));
    // The id is the position plus one: the first character is 1 and lies at index 0. Nothing may
    // be taken out of the dictionary or moved in it, or ids already given would name other
    // characters.
    return int(dictionary.size());
}

// Finds or makes the character of a kind and key. With create 0 it only looks; with create 1 it
// runs build once and remembers the id. An answer of 0 means there is no such character.
template <class Build>
int CMovieBuilder::Define(int kind, int key, int create, Build build)
{
    if (const int id = FindCharacter(kind, key))
        return id;
    if (!create)
        return 0;
    // Only symbols show other items, so only they can show themselves.
    const bool symbol = CElementRef::IsSymbolKind(kind);
    // The insert fails while the same symbol is still being built further up the call chain, which
    // means it shows itself. Without this the build would recurse without end.
    if (symbol && !m_inProgress.insert({kind, key}).second) {
        ReportProblem(FormatResString(IDS_SYMBOL_SHOWS_ITSELF, m_movie->GetItemName(kind, key).GetString()));
        return 0;
    }
    std::unique_ptr<CCharacterDesc> record = build();
    if (symbol)
        m_inProgress.erase({kind, key});
    // A failed build is not remembered, so a later request runs it again.
    if (!record)
        return 0;
    // Appended only after its build, in which the characters it shows are appended: these get the
    // lower ids and stand before it in the dictionary.
    const int id = AppendCharacter(std::move(record));
    m_characters.Insert(CharacterKey(kind, key), id);
    return id;
}

CTimelineModel* CMovieBuilder::FindSymbolTimeline(int kind, int id, CEffectOutput* output) const
{
    // An effect's own timelines come first: its ids continue the movie's
    // counters and must not be taken for the movie's items.
    if (output)
        if (CTimelineModel* timeline = output->FindTimeline(id))
            return timeline;
    return m_movie->FindTimeline(kind, id);
}

CShapeModel* CMovieBuilder::FindShapeIn(int id, CEffectOutput* output)
{
    if (output)
        if (CShapeModel* shape = output->FindShape(id))
            return shape;
    return FindMovieShape(id);
}

// Fills the indexes once, at the first look-up. A shape, text or symbol added to the movie after
// that is not found through them.
void CMovieBuilder::IndexMovie()
{
    if (m_indexed)
        return;
    m_indexed = true;
    m_shapeIndex.Reserve(size_t(m_movie->GetShapes().GetCount()));
    m_textIndex.Reserve(size_t(m_movie->GetTexts().GetCount()));
    // A first guess at the number of characters; the index grows by itself when symbols and texts
    // take it further.
    m_characters.Reserve(size_t(m_movie->GetShapes().GetCount()));
    // The first of equal keys wins, as in the movie's own lookups.
    for (const CElementInst* symbol = m_movie->GetLibrarySymbols().GetHead(); symbol; symbol = symbol->GetNext())
        if (const CElementRef* ref = symbol->GetFirstRef())
            m_symbolIndex.Insert(CharacterKey(ref->m_kind, ref->m_id), symbol);
    for (CShapeModel* shape = m_movie->GetShapes().GetHead(); shape; shape = shape->GetNext())
        m_shapeIndex.Insert(shape->m_id, shape);
    for (const CTextField* text = m_movie->GetTexts().GetHead(); text; text = text->GetNext())
        m_textIndex.Insert(text->m_id, text);
}

// Symbols are keyed by the kind and id of their first reference, so the kind passed must be the
// element kind, not that of a timeline.
const CElementInst* CMovieBuilder::FindLibrarySymbol(int elementKind, int id)
{
    IndexMovie();
    const CElementInst* const* found = m_symbolIndex.Find(CharacterKey(elementKind, id));
    return found ? *found : nullptr;
}

CShapeModel* CMovieBuilder::FindMovieShape(int id)
{
    IndexMovie();
    CShapeModel* const* found = m_shapeIndex.Find(id);
    return found ? *found : nullptr;
}

const CTextField* CMovieBuilder::FindMovieText(int id)
{
    IndexMovie();
    const CTextField* const* found = m_textIndex.Find(id);
    return found ? *found : nullptr;
}

// The build runs only when the id is not defined yet. A missing shape gives null, and Define turns
// that into 0.
int CMovieBuilder::DefineShape(int id, int create, CEffectOutput* output)
{
    return Define(CElementRef::Shape, id, create, [&]() -> std::unique_ptr<CCharacterDesc> {
        const CShapeModel* shape = FindShapeIn(id, output);
        return shape ? BuildShape(*shape, output, &Header().m_arena) : nullptr;
    });
}

int CMovieBuilder::DefineGroup(int id, int create)
{
    return Define(CElementRef::Group, id, create, [&]() -> std::unique_ptr<CCharacterDesc> {
        CTimelineModel* timeline = m_movie->FindTimeline(CTimelineModel::Group, id);
        return timeline ? BuildSymbolSprite(timeline, 1, nullptr) : nullptr;
    });
}

// A clip is built with plain 0 and may come from an effect's output; groups and graphics are built
// plain and come from the movie alone.
int CMovieBuilder::DefineMovieClip(int id, int create, CEffectOutput* output)
{
    return Define(CElementRef::MovieClip, id, create, [&]() -> std::unique_ptr<CCharacterDesc> {
        CTimelineModel* timeline = FindSymbolTimeline(CTimelineModel::MovieClip, id, output);
        return timeline ? BuildSymbolSprite(timeline, 0, output) : nullptr;
    });
}

int CMovieBuilder::DefineGraphic(int id, int create)
{
    return Define(CElementRef::Graphic, id, create, [&]() -> std::unique_ptr<CCharacterDesc> {
        CTimelineModel* timeline = m_movie->FindTimeline(CTimelineModel::Graphic, id);
        return timeline ? BuildSymbolSprite(timeline, 1, nullptr) : nullptr;
    });
}

int CMovieBuilder::DefineSound(int id, int create)
{
    return Define(CElementRef::Sound, id, create, [&]() -> std::unique_ptr<CCharacterDesc> {
        const CSoundItem* item = m_movie->FindSound(id);
        return item ? BuildSound(*item) : nullptr;
    });
}

int CMovieBuilder::DefineBitmap(int id, int create)
{
    return Define(CElementRef::Bitmap, id, create, [&]() -> std::unique_ptr<CCharacterDesc> {
        const CBitmapItem* item = m_movie->FindBitmap(id);
        return item ? BuildBitmap(*item) : nullptr;
    });
}

int CMovieBuilder::DefineText(int id, int create)
{
    return Define(CElementRef::Text, id, create, [&]() -> std::unique_ptr<CCharacterDesc> {
        const CTextField* text = FindMovieText(id);
        return text ? BuildText(*text) : nullptr;
    });
}

// One button timeline can become several characters: the key also holds the instance script, the
// instance name and the layer. Two instances with different scripts get two buttons, while equal
// ones in one layer share one.
int CMovieBuilder::DefineButton(CElementInst* element, int create)
{
    const int timelineId = RefId(*element);
    const auto key = std::make_tuple(timelineId, std::string(element->m_instanceScript.GetString()),
                                     std::string(element->m_instanceName.GetString()),
                                     m_layers.empty() ? nullptr : static_cast<const CLayerModel*>(m_layers.back()));
    const auto found = m_buttons.find(key);
    if (found != m_buttons.end())
        return found->second;
    if (!create)
        return 0;
    // A button that shows itself is caught by its timeline.
    if (!m_inProgress.insert({kButtonMapKind, timelineId}).second) {
        ReportProblem(FormatResString(IDS_SYMBOL_SHOWS_ITSELF,
                                      m_movie->GetItemName(CElementRef::Button, timelineId).GetString()));
        return 0;
    }
    std::unique_ptr<CButtonDesc> button = BuildButton(element);
    // The mark goes before the result is tested, or a button that failed once would be reported as
    // showing itself the next time.
    m_inProgress.erase({kButtonMapKind, timelineId});
    if (!button)
        return 0;
    const int id = AppendCharacter(std::move(button));
    m_buttons.emplace(key, id);
    return id;
}

// Handles the kinds listed and answers -1 for others, which DefineExportedItems tells apart from
// the 0 of a character not defined yet.
int CMovieBuilder::DefineCharacter(CElementInst* element, int create)
{
    const int id = RefId(*element);
    switch (element->GetKind()) {
    case CElementRef::Shape:
        return DefineShape(id, create);
    case CElementRef::Group:
        return DefineGroup(id, create);
    case CElementRef::Button:
        return DefineButton(element, create);
    case CElementRef::MovieClip:
        return DefineMovieClip(id, create);
    default:
        return -1;
    }
}

// Compiles one script at its place in the movie and returns a copy of the byte code, or null with
// size 0 when there is none. Code that came with messages is returned as well as reported.
CActionBytes CMovieBuilder::CompileScript(CTimelineModel* timeline, CLayerModel* layer, CFrameModel* frame,
                                          CElementInst* element, int32_t& size, const CString* text)
{
    CByteCodeBuffer buffer;
    auto report = std::make_unique<CCompilerReport>();
    report->list = std::make_unique<CCompilerMessageList>();
    report->location = std::make_unique<CASSourceLocation>();
    report->location->Set(m_movie, timeline, layer, frame, element);
    // Used for the blocks of a frame: the location stays the frame's, but only this text is
    // compiled.
    if (text)
        report->location->ReplaceScriptText(*text);
    report->result = m_compiler->Compile(ScriptCodeKind(report->location->GetKind()),
                                         report->location->GetScriptText().GetString(), buffer, *report->list,
                                         m_sceneNumber, report->location.get());
    // The report is given away here and must not be used after. With result 0 it is freed at the
    // end, along with its messages.
    if (report->result != 0)
        PostReport(std::move(report));
    size = int32_t(buffer.GetSize());
    if (size == 0)
        return nullptr;
    CActionBytes bytes(static_cast<unsigned char*>(std::malloc(size_t(size))));
    if (!bytes) {
        size = 0;
        return nullptr;
    }
    std::memcpy(bytes.get(), buffer.GetBytes(), size_t(size));
    return bytes;
}

// Takes kept bytes when there are any and compiles the script otherwise. The caller decides
// whether the bytes still fit the script and passes null when they do not.
CActionBytes CMovieBuilder::ScriptBytes(const std::vector<uint8_t>* kept, CTimelineModel* timeline, CLayerModel* layer,
                                        CFrameModel* frame, CElementInst* element, int32_t& size, const CString* text)
{
    if (!kept)
        return CompileScript(timeline, layer, frame, element, size, text);
    // Compiling would have loaded the classes the script uses; copied bytes skip that step, so
    // their classes are loaded by name.
    LoadClassesNamedIn(*kept);
    size = int32_t(kept->size());
    CActionBytes bytes(static_cast<unsigned char*>(std::malloc(kept->size())));
    if (!bytes) {
        size = 0;
        return nullptr;
    }
    std::memcpy(bytes.get(), kept->data(), kept->size());
    return bytes;
}

void CMovieBuilder::PostReport(std::unique_ptr<CCompilerReport> report)
{
    // Without a work (previews) the messages are dropped.
    if (!m_work)
        return;
    // Read before the call, because release leaves report empty and the order in which arguments
    // are evaluated is not fixed.
    const int result = report->result;
    m_work->Report(result, report.release());
}

void CMovieBuilder::ReportProblem(const CString& text)
{
    // Kept apart from the report, so that a build without a work still has the text after
    // PostReport drops the message.
    m_problems.push_back(text);
    auto report = std::make_unique<CCompilerReport>();
    report->result = -1;
    report->list = std::make_unique<CCompilerMessageList>();
    CompilerMessageEntry entry;
    entry.severity = SeverityError;
    entry.messageText = text;
    report->list->Add(entry);
    PostReport(std::move(report));
}

// Writes the description of the last build, so BuildMovie or BuildScene has to run first. The
// answer is the writer's result, passed on unchanged.
int CMovieBuilder::WriteSwf(const char* path)
{
    if (m_work)
        m_work->SetUserPointer(CSystemFontList::GetInstance());
    return WriteMovieFile(m_description.get(), path, m_work);
}
