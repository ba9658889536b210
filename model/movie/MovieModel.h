#pragma once

// One movie in memory: settings, timelines (scenes and symbols), library
// (symbol entries, shapes, texts, bitmaps, sounds, folders), style tables,
// the tool state it remembers, the id counters and the edit path.

#include "model/document/ToolSettings.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/ImportedClasses.h"
#include "model/movie/FillStyleTable.h"
#include "model/movie/LibFolder.h"
#include "model/movie/LineStyleTable.h"
#include "model/movie/ModelList.h"
#include "model/movie/ModelObject.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/SoundItem.h"
#include "model/text/EmbeddedFonts.h"
#include "model/text/TextField.h"
#include "model/movie/TimelineModel.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <vector>

class CItemRef;

class CMovieModel : public CModelObject
{
public:
    // Timeline kinds in the order of the lists (and of every search).
    static constexpr std::array<int, 5> TimelineKinds = {CTimelineModel::Scene, CTimelineModel::Group,
                                                         CTimelineModel::Button, CTimelineModel::MovieClip,
                                                         CTimelineModel::Graphic};
    static constexpr int MaxTimelineId = 32767;
    static constexpr uint32_t MaxElementId = 0xEFFFFFFF;

    CMovieModel();
    ~CMovieModel() override;
    CMovieModel(const CMovieModel&) = delete;
    CMovieModel& operator=(const CMovieModel&) = delete;

    void Serialize(CArchive& ar, int version) override;
    // Deletes folders, timelines and library items; settings, counters,
    // styles, name and root folder stay.
    virtual void DeleteAll();
    // A deep copy, not registered with the workspace.
    CMovieModel* Clone() const;

    // Lookups.
    CModelList<CTimelineModel>* GetTimelineList(int kind);
    const CModelList<CTimelineModel>* GetTimelineList(int kind) const;
    CTimelineModel* FindTimeline(int kind, int id) const;
    CTimelineModel* FindTimelineById(int id) const;
    CElementInst* FindLibrarySymbol(int id) const;
    CElementInst* FindLibrarySymbolByRef(int elementKind, int id) const;
    CElementInst* FindLibrarySymbolFor(const CElementInst& element) const;
    CShapeModel* FindShape(int id) const;
    CTextField* FindText(int id) const;
    CBitmapItem* FindBitmap(int id) const;
    CSoundItem* FindSound(int id) const;
    CLayerModel* FindLayer(int id) const;
    int GetBitmapCount() const { return m_bitmaps.GetCount(); }
    CBitmapItem* GetBitmapAt(int index) const { return m_bitmaps.GetAt(index); }
    int GetBitmapIdAt(int index) const;
    int GetBitmapIndex(int id) const;
    int GetSceneStartFrame(int sceneIndex) const;
    int GetSceneStartFrameByName(const CString& name) const;
    int FindFrameLabel(int sceneNumber, const CString& label) const;
    CString GetItemName(int elementKind, int id) const;
    bool SetItemName(int elementKind, int id, const CString& name);
    bool IsSceneNameUsed(const CString& name) const;
    bool IsLibraryNameUsed(const CString& name) const;
    bool IsFolderNameUsed(const CString& name) const;
    bool IsFolderNameUsedBelow(const CLibFolder* folder, const CString& name) const;

    // Uses of items.
    int FindSymbolInstance(int elementKind, int id, CItemRef* ref);
    int FindSoundUse(int soundId, CItemRef* ref);
    int FindShapeUsingBitmap(int bitmapId, int* shapeId) const;
    bool FindGraphicUsingBitmap(int bitmapId, int* timelineId) const;
    int CollectGraphicsUsingBitmap(int bitmapId, std::vector<int>& ids) const;
    int CollectSymbolInstances(int elementKind, int id, std::vector<CItemRef>& refs);
    int CollectSoundFrames(int soundId, std::vector<CItemRef>& refs);

    // Changes.
    bool SetMovieProperties(const CString& name, int width, int height, float frameRate, COLORREF background);
    void SetSwfVersion(int version) { m_swfVersion = version; }
    // Gives the timeline a new id and lists it by its kind; null (the timeline
    // gone) for a kind that has no list, and, after telling the user, when
    // the movie holds no free timeline id.
    CTimelineModel* AddTimeline(std::unique_ptr<CTimelineModel> timeline);
    // The movie can give that many more timeline ids, each AddTimeline
    // taking one; tells the user when not.
    bool HasTimelineIdsFor(uint64_t count);
    CTimelineModel* NewTimeline(int kind, const CString& name);
    CTimelineModel* NewScene(const CString& name);
    std::unique_ptr<CTimelineModel> DetachTimeline(int id);
    void DeleteTimeline(int id);
    bool DeleteCurrentScene();
    int AddShape(std::unique_ptr<CShapeModel> shape);
    int AddText(std::unique_ptr<CTextField> text);
    // A library item goes right after `after`, an item of the same list, or
    // to the end of its list when that is null.
    int AddBitmap(std::unique_ptr<CBitmapItem> bitmap, CBitmapItem* after = nullptr);
    int AddSound(std::unique_ptr<CSoundItem> sound, CSoundItem* after = nullptr);
    int AddLibrarySymbol(std::unique_ptr<CElementInst> element, CElementInst* after = nullptr);
    // The same for importers whose symbol names are distinct by construction:
    // no name is checked, so that adding many symbols stays linear.
    int AppendLibrarySymbol(std::unique_ptr<CElementInst> element, CElementInst* after = nullptr);
    // The next element id; 0, after a message, once the last one
    // (MaxElementId) was given.
    uint32_t NewElementId();
    // The movie can give that many more element ids; tells the user when not.
    bool HasElementIdsFor(uint64_t count) const;
    int DeleteBitmap(int id);
    int DeleteSound(int id);
    int DeleteText(int id);
    int DeleteShape(int id);
    int DeleteLibrarySymbol(int id);
    // Styles are never taken out of a table, so that copies and undo
    // snapshots never point at another style; these answer whether any shape
    // still uses the style.
    bool RemoveFillStyleIfUnused(int styleId) const;
    bool RemoveLineStyleIfUnused(int styleId) const;

    // Component files: a library item with everything it depends on. Each
    // returns 1 on success and tells the user why not otherwise; an import
    // that fails adds nothing. The imported root's kind and new id go through
    // the pointers that are set.
    int ExportComponent(const char* path, int elementKind, int id);
    int ImportComponent(const char* path, int* kind, int* id);

    // Current timeline and its state.
    CTimelineModel* GetCurrentTimeline() const { return m_currentTimeline; }
    int GetCurrentTimelineId() const { return m_currentTimelineId; }
    void SetCurrentTimeline(CTimelineModel* timeline);
    CLayerModel* SetCurrentLayer(int layerId);
    int SetSelectedFrame(int frame);
    int SetCurrentFrame(int frame);

    // Edit path: a scene, then the symbols opened inside it.
    CTimelineModel* GetEditPathHead() const { return m_editPathHead; }
    CTimelineModel* GetEditPathTail() const { return m_editPathTail; }
    void SetEditPath(CTimelineModel* scene);
    // Chains the timelines as the edit path, head first, opened from no
    // element; a timeline named twice keeps its first place.
    void SetEditPath(const std::vector<CTimelineModel*>& path);
    // The same with the element each level was opened from.
    struct CEditPathLevel
    {
        CTimelineModel* timeline;
        CEditPathOpening openedFrom;
    };
    void SetEditPathLevels(const std::vector<CEditPathLevel>& levels);
    std::vector<CEditPathLevel> GetEditPathLevels() const;

    // Folders.
    CLibFolder& GetRootFolder() { return m_rootFolder; }
    const CLibFolder& GetRootFolder() const { return m_rootFolder; }
    // A folder with the next id, not yet in the tree; AddFolder links it
    // under its parent (the root when it has none).
    std::unique_ptr<CLibFolder> NewFolder();
    CLibFolder* AddFolder(std::unique_ptr<CLibFolder> folder);
    void MoveFolder(CLibFolder* folder, CLibFolder* newParent);
    void DeleteFolder(CLibFolder* folder);
    CLibFolder* GetNextFolder(const CLibFolder* folder) const;
    int GetFolderCount() const;

    // Default names.
    CString MakeSceneName(int n) const;
    CString MakeSymbolName(int n) const;
    CString GetDefaultSymbolName() const { return MakeSymbolName(-1); }
    CString MakeFolderName(int n) const;

    // Lists and tables.
    const CModelList<CElementInst>& GetLibrarySymbols() const { return m_librarySymbols; }
    const CModelList<CShapeModel>& GetShapes() const { return m_shapes; }
    const CModelList<CTextField>& GetTexts() const { return m_texts; }
    const CModelList<CBitmapItem>& GetBitmaps() const { return m_bitmaps; }
    const CModelList<CSoundItem>& GetSounds() const { return m_sounds; }
    CFillStyleTable& GetFillStyles() { return m_fillStyles; }
    const CFillStyleTable& GetFillStyles() const { return m_fillStyles; }
    // The fonts an import kept, which its texts draw and export with.
    CEmbeddedFonts& GetEmbeddedFonts() { return m_embeddedFonts; }
    const CEmbeddedFonts& GetEmbeddedFonts() const { return m_embeddedFonts; }
    // The classes an import wrote to class files, with the init actions it
    // kept for some.
    CImportedClasses& GetImportedClasses() { return m_importedClasses; }
    const CImportedClasses& GetImportedClasses() const { return m_importedClasses; }
    CLineStyleTable& GetLineStyles() { return m_lineStyles; }
    const CLineStyleTable& GetLineStyles() const { return m_lineStyles; }

    // Calls visit(timeline) for every timeline in kind order; stops when it
    // returns true and returns that timeline.
    template <class Visit>
    CTimelineModel* ForEachTimeline(Visit visit) const
    {
        for (const CModelList<CTimelineModel>& list : m_timelines)
            for (CTimelineModel* t = list.GetHead(); t; t = t->GetNext())
                if (visit(*t))
                    return t;
        return nullptr;
    }

    CMovieModel* GetNextOpenMovie() const { return m_nextOpenMovie; }
    void SetNextOpenMovie(CMovieModel* next) { m_nextOpenMovie = next; }

    // Settings and publish settings.
    CString m_name;
    int m_movieNumber = 0;
    int m_actionScriptVersion = 2;
    int m_swfVersion = 7;
    int m_soundSampleRate = 11025;
    int m_soundBitRate = 32;
    int m_stereo = 0;
    int m_jpegQuality = 80;
    int m_compressMovie = 0;
    int m_stageWidth = 400;
    int m_stageHeight = 300;
    float m_frameRate = 12.0f;
    COLORREF m_backgroundColor = 0xFFFFFF;
    bool m_showStageBorder = true;
    COLORREF m_stageBorderColor = 0;

    // Tool state mirrored from the workspace.
    CToolSettings m_toolSettings;

    int m_timelinePaneHeight = 130;
    int m_layerColumnWidth = 250;

    // Id counters: each holds the last id given.
    int m_lastTimelineId = 0;
    int m_sceneCount = 0;
    int m_symbolCount = 0;
    int m_lastShapeId = 0;
    int m_lastTextId = 0;
    int m_lastBitmapId = 0;
    int m_lastSoundId = 0;
    int m_lastFolderId = 0;
    uint32_t m_lastElementId = 0;
    int m_spareCounter = 0;

    bool m_loopPlayback = false;
    bool m_playAllScenes = false;
    bool m_showFrameLabels = true;

private:
    // Bytes of the body stored last, the room the next store reserves.
    uint64_t m_lastBodySize = 0;

    // Positions of the scene and graphic lists in TimelineKinds.
    static constexpr size_t SceneList = 0;
    static constexpr size_t GraphicList = 4;

    void CopySettingsTo(CMovieModel& copy) const;
    void WriteFolders(CArchive& ar, int version);
    void ReadFolders(CArchive& ar, int version);
    void WriteEditPath(CArchive& ar) const;
    void ReadEditPath(CArchive& ar);
    void ForgetTimeline(const CTimelineModel* timeline);
    // The state of an old file: the first scene current and alone on the path.
    void UseFirstSceneAsPath();

    std::array<CModelList<CTimelineModel>, 5> m_timelines;
    CModelList<CElementInst> m_librarySymbols;
    CModelList<CShapeModel> m_shapes;
    CModelList<CTextField> m_texts;
    CModelList<CBitmapItem> m_bitmaps;
    CModelList<CSoundItem> m_sounds;
    CMovieModel* m_nextOpenMovie = nullptr;
    CLibFolder m_rootFolder;
    CFillStyleTable m_fillStyles;
    CEmbeddedFonts m_embeddedFonts;
    CImportedClasses m_importedClasses;
    CLineStyleTable m_lineStyles;
    CTimelineModel* m_currentTimeline = nullptr;
    int m_currentTimelineId = 0;
    CTimelineModel* m_editPathHead = nullptr;
    CTimelineModel* m_editPathTail = nullptr;
};
