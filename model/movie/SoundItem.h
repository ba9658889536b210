#pragma once

// A library sound: the encoded sound lives in a sound object of the SWF
// library; the item adds its id, name, source path, how it is compressed on
// export, a custom output format, its linkage and the list link.
//
// The linkage is not part of the stored record: a sound read from a project
// or an undo snapshot has none. Copies keep it.

#include "model/movie/LinkageInfo.h"
#include "model/movie/ModelObject.h"
#include "mordalen/Mordalen.h"
#include "mordalen/sound/SoundObject.h"

#include <cstdint>
#include <memory>

class CMovieModel;

class CSoundItem : public CLibItem
{
public:
    enum Compression { OwnProperties = 1, CustomFormat = 2, MovieSettings = 3 };

    // Id, two empty names, folder id, compression, the object's header,
    // no data, its further field and the output format (the two rates that
    // follow are missing before data version 3).
    static constexpr uint32_t MinRecordBytes = 4 + 1 + 1 + 4 + 4 + 10 + 4 + 4 + 12;

    CSoundItem() = default;
    ~CSoundItem() override = default;
    CSoundItem& operator=(const CSoundItem&) = delete;

    bool IsSound() const override { return true; }
    // A copy with its own sound object and output format; no next link.
    std::unique_ptr<CSoundItem> Clone() const;

    // Readies the item for the import work: an empty sound object, the output
    // format 44100 Hz, 96 kbit/s, stereo, the file's name and path, id -1.
    void InitFromFile(const CString& path);
    // Takes the object, freeing the previous one unless it is the same.
    void SetInstance(CSoundObject* object);
    void SetFormat(int sampleRate, int kbps, int channels);
    void SetNameAndPath(const CString& name, const CString& path);
    // Same compression, output format, object header and data.
    BOOL IsSameSound(const CSoundItem& other) const;
    // The format the export converts the sound to, by the compression.
    SoundSettings GetExportFormat(const CMovieModel& movie) const;

    CSoundObject* GetInstance() const { return m_object.get(); }
    const SoundSettings* GetFormat() const { return m_outputFormat.get(); }

    void Serialize(CArchive& ar, int version) override;

    CSoundItem* GetNext() const { return m_next; }

    int m_compression = MovieSettings;
    int m_id = 0;
    CString m_name;
    CString m_path;
    CLinkageInfo m_linkage;
    // The library folder that lists the item (0: the top level); the model
    // only copies and stores it.
    int m_folderId = 0;

private:
    template <class T>
    friend class CModelList;

    struct ObjectDeleter
    {
        void operator()(CSoundObject* object) const { FreeSoundObject(object); }
    };

    CSoundItem(const CSoundItem& other);
    void ReadSound(CArchive& ar, int version);

    std::unique_ptr<CSoundObject, ObjectDeleter> m_object;
    std::unique_ptr<SoundSettings> m_outputFormat;
    CSoundItem* m_next = nullptr;
};
