#pragma once

// Turns a movie model into a movie description: the header from the movie's
// settings, one sprite per scene, one layer record per exported layer, one
// frame record per keyframe and per tweened frame, one placement per element,
// and every character a placement shows, defined in the dictionary the first
// time it is needed (a character is appended only when complete, so nested
// characters get smaller ids). Every script is compiled on the way; compiler
// messages and progress go through the work when there is one.

#include "mordalen/MovieDesc.h"
#include "model/effects/EffectSettings.h"
#include "platform/String.h"
#include "platform/Types.h"
#include "quintrel/Quintrel.h"
#include "swf/CompilerSetup.h"
#include "swf/SwfStrings.h"
#include "swf/export/ExportedLayers.h"
#include "swf/export/FlatIndex.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory_resource>
#include <optional>
#include <map>
#include <string>
#include <tuple>
#include <memory>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

class CBitmapItem;
struct CCompilerReport;
class CEffectOutput;
class CElementInst;
class CFillStyle;
class CFrameModel;
class CFrameSound;
class CLayerModel;
class CLinkageInfo;
class CMovieModel;
class CExportMovieWork;
class CShapeModel;
class CSoundItem;
class CSoundObject;
class CTextField;
struct CGlyphPlace;
class CTimelineModel;
struct CSoundInfoDesc;

// Twips as the records hold them: truncated, clamped to the coordinates a
// record can write (a damaged file may hold any number); not a number is 0.
int32_t ClampedTwips(double twips);
// The same in a record's 16-bit field (Field int16_t or uint16_t), clamped
// to it.
template <class Field>
Field FieldTwips(double twips)
{
    return Field(std::clamp<int32_t>(ClampedTwips(twips), std::numeric_limits<Field>::min(),
                                     std::numeric_limits<Field>::max()));
}

// The matrix that places through child and then through parent.
CMatrixDesc ComposeMatrix(const CMatrixDesc& child, const CMatrixDesc& parent);

// The HTML that the export writes of an HTML text's glyphs.
CString WrittenHtml(const CTextField& text);
// Where the export places a static text's glyphs as laid out, paragraph
// breaks left out.
std::vector<CGlyphPlace> LaidGlyphPlaces(const CTextField& text);

class CMovieBuilder
{
public:
    CMovieBuilder(CMovieModel* movie, CExportMovieWork* work);
    virtual ~CMovieBuilder();
    CMovieBuilder(const CMovieBuilder&) = delete;
    CMovieBuilder& operator=(const CMovieBuilder&) = delete;

    CMovieDesc* BuildMovie();
    CMovieDesc* BuildScene(CTimelineModel* scene);
    // A movie of one element alone on a stage of width × height pixels.
    CMovieDesc* BuildPreviewMovie(CElementInst* element, double width, double height);
    // Writes the description built; the result of WriteMovieFile.
    int WriteSwf(const char* path);

    CMovieDesc* GetDescription() const { return m_description.get(); }
    // The folder whose Effects plug-in makes the effects; the program
    // folder unless set.
    void SetProgramFolder(const CString& folder) { m_programFolder = folder; }
    CMovieModel* GetMovie() const { return m_movie; }

    std::unique_ptr<CSpriteDesc> BuildSceneSprite(CTimelineModel* scene, int share);
    std::unique_ptr<CSpriteDesc> BuildSymbolSprite(CTimelineModel* timeline, int plain, CEffectOutput* output);
    std::unique_ptr<CLayerDesc> BuildLayer(CLayerModel* layer, int share, CEffectOutput* output);
    // Nothing for a frame that is neither a keyframe nor tweened.
    std::optional<CFrameDesc> BuildFrame(CFrameModel* record, int share, CEffectOutput* output);
    CPlaceDesc BuildPlacement(CElementInst* element, CEffectOutput* output);
    // A graphic of one still frame of shapes goes in as its shapes, top
    // first: as a sprite it would be an instance to players, taking an
    // automatic instanceN name and showing in a for-in over its parent.
    // Shapes that one character draws alike go in as that one, taking one
    // depth as the shape they were imported from did. Returns whether the
    // element went in so.
    bool PlaceGraphicShapes(const CElementInst& element, std::pmr::vector<CPlaceDesc>& places);
    // A mask layer's record as players clip with it: each frame that shows
    // other than one object shows one clipping object of what it shows, as
    // objects that each clip clip one another and the masked layers would
    // show only where all of them cover, and a frame that shows nothing
    // still clips, as the stage then hides the masked layers. Objects that
    // draw nothing are left out of a frame, so that a frame of only such
    // objects shows nothing. Where the masked layers (maskedFrames long) go
    // on past the mask, it shows nothing from there.
    void JoinMaskFrames(CLayerDesc& mask, int maskedFrames);
    // Whether a placement of the description being built surely draws
    // nothing: it shows nothing, a shape of no edges, or a sprite whose
    // frames place only such, and no script can reach it (it has no name and
    // no handlers, and the sprites run no actions).
    bool DrawsNothing(const CPlaceDesc& place);
    // The sprite that shows the placements, lowest first, in one frame, or
    // a shape of no outline for none; the placements go into a new sprite.
    int DefineMaskClip(std::pmr::vector<CPlaceDesc>& places);
    // The character that draws the shapes of the graphic's still frame as
    // one; 0 when one cannot draw them alike.
    int DefineJoinedShapes(int graphicId, const CFrameModel& frame);
    CMatrixDesc BuildMatrix(const CElementInst& element) const;
    std::optional<CColorXformDesc> BuildColorXform(const CElementInst& element) const;

    // The definition family: the character id of an item, built and
    // appended when absent and create is set; 0 when absent otherwise, and
    // for a symbol that would show itself.
    int DefineShape(int id, int create, CEffectOutput* output = nullptr);
    int DefineGroup(int id, int create);
    int DefineMovieClip(int id, int create, CEffectOutput* output = nullptr);
    int DefineSound(int id, int create);
    int DefineBitmap(int id, int create);
    int DefineText(int id, int create);
    int DefineGraphic(int id, int create);
    int DefineButton(CElementInst* element, int create);
    // By the element's reference kind: shape, group, button or movie clip;
    // -1 for other kinds.
    int DefineCharacter(CElementInst* element, int create);

    // The arrays of the shape come from the arena: that of the description
    // whose dictionary takes the shape, or the heap for a shape of its own.
    std::unique_ptr<CShapeDesc> BuildShape(const CShapeModel& shape, CEffectOutput* output,
                                           std::pmr::memory_resource* arena = std::pmr::get_default_resource());
    // The shapes, given lowest first, as one; null where one shape would
    // draw them otherwise (a fill above a line).
    std::unique_ptr<CShapeDesc> BuildJoinedShape(const std::vector<const CShapeModel*>& shapes,
                                                 std::pmr::memory_resource* arena);
    CFillStyleDesc BuildFillStyle(const CFillStyle& style, const CShapeModel& shape);
    std::unique_ptr<CTextDesc> BuildText(const CTextField& text);
    std::unique_ptr<CBitmapDesc> BuildBitmap(const CBitmapItem& item);
    // Null when the sound cannot be converted (reported).
    std::unique_ptr<CSoundObject> BuildSound(const CSoundItem& item);
    std::unique_ptr<CSoundInfoDesc> BuildSoundInfo(const CFrameSound& sound);
    std::unique_ptr<CButtonDesc> BuildButton(CElementInst* element);
    void FlattenHitArea(const CElementInst& element, std::vector<CButtonRecordDesc>& records,
                        const CMatrixDesc& parent);
    void ApplyLinkage(CCharacterDesc& record, const CLinkageInfo& linkage);
    int DefineExportedItems();
    // The sprites of the compiled classes; an imported class whose file is
    // unedited gets the init actions the import kept for it, and brings the
    // classes those actions name.
    int AddClassSprites();
    void BuildClassSprite(const CString& className, const uint8_t* code, size_t size);
    int DefineEffectSprite(CEffectOutput& output);

    // Problems that are not the compiler's, with their reason, also sent to
    // the compiler pane through the work.
    const std::vector<CString>& GetProblems() const { return m_problems; }

private:
    struct EffectEntry
    {
        int kind;
        int id;
        int characterId;
        CEffectSettings settings;
    };

    void BuildHeader(bool wholeMovie);
    // The header of the description being built; a character asked for
    // outside a whole build starts a description.
    CMovieHeaderDesc& Header();
    int Progress() const;
    void SetStatus(UINT formatId, int number);
    int FindCharacter(int kind, int key) const;
    int AppendCharacter(std::unique_ptr<CCharacterDesc> record);
    // Builds a character once: looks it up, refuses one already being built
    // (a symbol that shows itself), builds and appends it.
    template <class Build>
    int Define(int kind, int key, int create, Build build);
    CTimelineModel* FindSymbolTimeline(int kind, int id, CEffectOutput* output) const;
    // The movie's library symbols, shapes and texts by id, indexed on first
    // use (the movie does not change during a build), so that looking them
    // up keeps a build linear in the size of the movie.
    void IndexMovie();
    const CElementInst* FindLibrarySymbol(int elementKind, int id);
    CShapeModel* FindMovieShape(int id);
    const CTextField* FindMovieText(int id);
    CShapeModel* FindShapeIn(int id, CEffectOutput* output);
    // Compiles the script of the place, or the text given in its stead, into
    // a new malloc buffer.
    CActionBytes CompileScript(CTimelineModel* timeline, CLayerModel* layer, CFrameModel* frame,
                               CElementInst* element, int32_t& size, const CString* text = nullptr);
    // The same, or a copy of the kept actions when there are some (an
    // imported script the text does not carry, still unedited), which bring
    // the classes they name.
    CActionBytes ScriptBytes(const std::vector<uint8_t>* kept, CTimelineModel* timeline, CLayerModel* layer,
                             CFrameModel* frame, CElementInst* element, int32_t& size, const CString* text = nullptr);
    // The imported classes that the actions name, into the compiled set: the
    // compiler never sees what kept actions use.
    void LoadClassesNamedIn(const std::vector<uint8_t>& actions);
    // The init actions kept for an imported class whose file the compiler
    // read as the import wrote it; null for other classes.
    const std::vector<uint8_t>* KeptClassActions(const CCompiledClassInfo& info) const;
    // Hands a report to the compiler pane through the work.
    void PostReport(std::unique_ptr<CCompilerReport> report);
    void ReportProblem(const CString& text);
    bool PlaceEffect(CElementInst* element, CPlaceDesc& place);
    void AddButtonFrame(CElementInst* element, int frameNumber, uint8_t flags, int relativeDepth,
                        std::vector<std::pair<int, CButtonRecordDesc>>& records, int& used);
    // DrawsNothing of a character of the dictionary, decided once.
    bool CharacterDrawsNothing(int id);
    bool DecideDrawsNothing(const CCharacterDesc& character);
    void FinishSceneBuild(CTimelineModel* scene, int share);
    // Defining an exported item loads its class, so the class sprites come
    // after the exported items.
    void FinishDefinitions();

    CMovieModel* m_movie;
    std::unique_ptr<CMovieDesc> m_description;
    // Characters already defined, by map kind (high word) and key. Hashed,
    // so that a movie of many items builds in linear time.
    CFlatIndex<int64_t, int> m_characters;
    // Button characters by the button's timeline id, the instance's handler
    // text and name, and its layer: each instance has its own, and one that
    // stands on several keyframes of its layer keeps it, so that the player
    // keeps the instance.
    std::map<std::tuple<int, std::string, std::string, const CLayerModel*>, int> m_buttons;
    std::vector<EffectEntry> m_effects;
    CExportMovieWork* m_work;
    // Declared before the compiler, which keeps a pointer to it.
    CCompileContext m_compileContext;
    std::unique_ptr<CScriptCompiler> m_compiler;
    std::deque<CTimelineModel*> m_timelines;
    std::deque<CLayerModel*> m_layers;
    std::deque<CFrameModel*> m_frames;
    int m_sceneNumber = 0;
    int m_nextEffectShapeId = 0;
    int m_nextEffectTimelineId = 0;
    // Characters being built, by map kind and key.
    std::set<std::pair<int, int>> m_inProgress;
    std::vector<CString> m_problems;
    CString m_programFolder;
    std::vector<int> m_shapeFillIds;
    std::vector<int> m_shapeLineIds;
    // Graphics whose shapes no one character draws alike.
    std::unordered_set<int> m_unjoinedGraphics;
    // The sprites of mask frames, by what they show (ClipKey).
    std::map<std::string, int> m_maskClips;
    // What CharacterDrawsNothing decided, by character id - 1.
    enum class Drawing : uint8_t { Unknown, Deciding, Nothing, Something };
    std::vector<Drawing> m_drawing;
    bool m_indexed = false;
    CFlatIndex<int64_t, const CElementInst*> m_symbolIndex;
    CFlatIndex<int, CShapeModel*> m_shapeIndex;
    CFlatIndex<int, const CTextField*> m_textIndex;
};
