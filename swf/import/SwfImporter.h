#pragma once

// Turns an SWF file into a movie: the SWF library reads the file into a
// movie description, and the importer rebuilds the movie from it. The header
// gives the movie settings, every dictionary character a library item, the
// main timeline the first scene and every placement an element. Runs on the
// thread of the import work and fills a movie that the caller made with one
// scene of one layer; that movie must be the workspace's current movie,
// since new elements take their ids from it.

#include "model/geometry/PackedEdges.h"
#include "model/movie/KeptActions.h"
#include "mordalen/MovieDesc.h"
#include "swf/import/ShapePointStorage.h"
#include "swf/import/SwfShapeWalkers.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CElementInst;
class CFrameModel;
class CImportSwfWork;
class CLayerModel;
class CMovieModel;
class CProgressWork;
class CShapeModel;
class CTimelineModel;

// The file's own actions of a script whose text does not carry them, with
// the constant pool they take from the frames before put first; nothing
// for a text that does.
CKeptActions OwnActions(const CString& text, const CActionBytes& bytes, int32_t size,
                        const std::vector<uint8_t>& poolBefore = {});

class CSwfImporter
{
public:
    // The movie and path of the work; the work reports progress and can stop
    // the import.
    explicit CSwfImporter(CImportSwfWork* work);
    // Without a work (null): no progress and no cancellation.
    CSwfImporter(CMovieModel* movie, const CString& path, CProgressWork* work);
    virtual ~CSwfImporter();
    CSwfImporter(const CSwfImporter&) = delete;
    CSwfImporter& operator=(const CSwfImporter&) = delete;

    // Reads the file; messages 200 (no SWF movie) and 201 (cannot be read)
    // tell the user why not.
    BOOL ReadSwf();
    // Takes a description read elsewhere (tests, the fuzz target).
    void SetDescription(std::unique_ptr<CMovieDesc> description);
    // Threads besides the importing one that walk the shapes during
    // ConvertToMovie; by default as many as the cores allow.
    void SetShapeWorkers(int workers) { m_shapeWorkers = workers; }
    CMovieModel* ConvertToMovie();

    // What a read that succeeded had to leave out: the reader's reasons, one
    // a line (empty when the whole file was read).
    const CString& GetReadWarnings() const { return m_readWarnings; }
    // The scripts whose actions did not decompile, so that the movie keeps
    // them only as comments: where each one is, one a line (empty when every
    // script was carried over).
    const CString& GetScriptWarnings() const { return m_scriptWarnings; }

    // Class sprites of the file: ActionScript 2 classes that are written as
    // ".as" files under the class folder.
    BOOL HasClassScripts() const;
    void SetClassFolder(const CString& folder) { m_classFolder = folder; }
    // The class files that are already in the class folder.
    std::vector<CString> FindExistingClassFiles() const;
    // What becomes of a class file that is already in the folder: kept, or
    // replaced. Even a replace keeps it when the class could not be
    // decompiled, since the new file would only list its actions.
    enum class ExistingClassFile
    {
        Keep,
        Replace,
    };
    // FALSE when a class file could not be written; the reasons are in
    // GetClassFileErrors, the files that a replace kept in
    // GetKeptClassFiles.
    BOOL WriteClassScripts(ExistingClassFile existing = ExistingClassFile::Keep);
    const std::vector<CString>& GetClassFileErrors() const { return m_classFileErrors; }
    const std::vector<CString>& GetKeptClassFiles() const { return m_keptClassFiles; }
    BOOL IsClassSprite(const CCharacterDesc* record) const;

    // A style table filled up during the import: the styles that did not fit
    // use style 1, and the table's message is for the caller to show once,
    // on the user-interface thread (0 when nothing was lost).
    UINT GetStyleTableMessage() const { return m_styleTableMessage; }

    CMovieModel* GetMovie() const { return m_movie; }
    double GetStageOriginX() const { return m_stageOriginX; }
    double GetStageOriginY() const { return m_stageOriginY; }
    int GetCharacterCount() const { return m_characterCount; }

    // Texts and classes.
    void ImportText(const CTextDesc& record, int characterId, int step);
    BOOL RecognizeRegisterClass(CElementInst& symbol, CTimelineModel& clip) const;

private:
    // Dictionary and timelines.
    void ConvertHeader();
    void FindListedScripts();
    void FindListedScripts(const CSpriteDesc& sprite, const CString& timeline);
    void ImportDictionary(int share);
    void ImportSound(int index, int step);
    void ImportBitmap(const CBitmapDesc& record, int characterId, int step);
    void ImportMovieClip(const CSpriteDesc& sprite, int characterId, int step);
    // The ids of the characters that a timeline or a button shows.
    void CollectPlacedIds();
    // Where the main timeline ran each sprite's first init actions: the
    // frame and the place among all its init actions, from 1.
    void CollectInitPlaces();
    void ImportButton(const CButtonDesc& button, int characterId);
    void AddButtonSoundLayer(CTimelineModel& timeline, const CButtonDesc& button);
    CElementInst* AddLibrarySymbol(int referenceKind, int characterId, const CString& exportName);
    CTimelineModel* NewSymbolTimeline(int kind, int characterId, const CString& name);
    void ImportScene(int share);
    void ImportLayers(CTimelineModel& timeline, const CSpriteDesc& sprite, int share);
    void KeepShownFrames(CTimelineModel& timeline, const CSpriteDesc& sprite);
    void ImportFrames(CLayerModel& layer, const CLayerDesc& record, int share);
    std::unique_ptr<CElementInst> ConvertPlacement(const CPlaceDesc& place, const CFrameModel& frame) const;
    void ConvertMatrix(const CMatrixDesc* matrix, CElementInst& element) const;
    void MoveTextsToOrigin();
    void FinishCounters();
    const CCharacterDesc* GetCharacter(int characterId) const;
    void Poll() const;
    void Advance(int step) const;
    void SetWorkText(const CString& text) const;

    // Shapes.
    void ImportShape(const CShapeDesc& shape, int characterId, CPreparedShape prepared);
    int ConvertFillStyle(const CShapeDesc& record, int fillIndex, CShapeModel& shape);
    int ConvertLineStyle(const CShapeDesc& record, int lineIndex);
    int AddFillStyle(std::unique_ptr<class CFillStyle> style);

    // Classes.
    // The class that a class sprite's export name names; empty for a name
    // too short to name one.
    static CString ClassNameOf(const CCharacterDesc& record);
    // Records the class of a class sprite in the movie, with the init
    // actions that its file does not carry.
    void KeepImportedClass(const CSpriteDesc& sprite);
    void WriteClassScript(const CSpriteDesc& sprite, ExistingClassFile existing);
    // The class file's path under the class folder; empty when the class name
    // cannot name a file.
    QString ClassFilePath(const CSpriteDesc& sprite) const;
    // Symbols registered for a class inside the class sprite's own init
    // actions take that class as their linkage class.
    void LinkClassSprites();

    CMovieModel* m_movie;
    double m_stageOriginX = 0.0;
    double m_stageOriginY = 0.0;
    // Before the description, which frees its points into it.
    CShapePointStorage m_pointStorage;
    std::unique_ptr<CMovieDesc> m_description;
    CProgressWork* m_work;
    int m_symbolFlag = 0;
    CString m_classFolder;
    int m_characterCount = 0;
    int m_addedCount = 0;
    int m_shapeWorkers = CShapeWalkers::DefaultWorkers();

    CString m_path;
    UINT m_styleTableMessage = 0;
    std::vector<CString> m_classFileErrors;
    std::vector<CString> m_keptClassFiles;
    CString m_readWarnings;
    CString m_scriptWarnings;
    // Styles made by this import, so that equal styles are shared.
    std::map<std::string, int> m_fillStyleIds;
    // The graphic timelines made, by id (placements of shapes need them).
    std::unordered_set<int> m_graphicIds;
    std::unordered_set<int> m_placedIds;
    std::unordered_map<int, std::pair<int, int>> m_initPlaces;
    std::map<std::tuple<float, int>, int> m_lineStyleIds;
    // Packs the edges of every shape part made, into chunks shared by many.
    CPackedEdgesWriter m_edges;
};
