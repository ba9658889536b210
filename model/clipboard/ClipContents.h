#pragma once

// What the clipboard holds: elements copied on the stage, library items,
// layers and frames, each with a bundle of copies of every library object
// they depend on. The copy and paste code fills them; the workspace only
// holds and deletes them.

#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FillStyle.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/LineStyle.h"
#include "model/movie/ModelList.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/SoundItem.h"
#include "model/text/TextField.h"
#include "model/movie/TimelineModel.h"

#include <cstdint>
#include <memory>

// Owned copies of library objects, each list newest first, and the number of
// the movie they were copied from.
class CClipBundle
{
public:
    CClipBundle() = default;
    virtual ~CClipBundle() = default;
    CClipBundle(const CClipBundle&) = delete;
    CClipBundle& operator=(const CClipBundle&) = delete;

    // Each stores a copy at the head of its list and returns it.
    CElementInst* AddElement(const CElementInst& element) { return m_elements.Prepend(element.Clone()); }
    CTextField* AddText(const CTextField& text) { return m_texts.Prepend(text.Clone()); }
    CShapeModel* AddShape(const CShapeModel& shape) { return m_shapes.Prepend(shape.Clone()); }
    CTimelineModel* AddTimeline(const CTimelineModel& timeline) { return m_timelines.Prepend(timeline.Clone()); }
    CBitmapItem* AddBitmap(const CBitmapItem& bitmap) { return m_bitmaps.Prepend(bitmap.Clone()); }
    CSoundItem* AddSound(const CSoundItem& sound) { return m_sounds.Prepend(sound.Clone()); }
    CFillStyle* AddFillStyle(const CFillStyle& style) { return m_fillStyles.Prepend(style.Clone()); }
    CLineStyle* AddLineStyle(const CLineStyle& style) { return m_lineStyles.Prepend(style.Clone()); }

    // The first match in list order, or null.
    CElementInst* FindElement(int elementKind, int id) const;
    CTextField* FindText(int id) const { return FindById(m_texts, id); }
    CShapeModel* FindShape(int id) const { return FindById(m_shapes, id); }
    CTimelineModel* FindTimeline(int id) const { return FindById(m_timelines, id); }
    CBitmapItem* FindBitmap(int id) const { return FindById(m_bitmaps, id); }
    CSoundItem* FindSound(int id) const { return FindById(m_sounds, id); }
    CFillStyle* FindFillStyle(int id) const { return FindById(m_fillStyles, id); }
    CLineStyle* FindLineStyle(int id) const { return FindById(m_lineStyles, id); }

    const CModelList<CElementInst>& GetElements() const { return m_elements; }
    const CModelList<CBitmapItem>& GetBitmaps() const { return m_bitmaps; }
    const CModelList<CSoundItem>& GetSounds() const { return m_sounds; }

    int32_t m_count = 0;
    int m_sourceMovie = 0;

private:
    template <class T>
    static T* FindById(const CModelList<T>& list, int id)
    {
        return list.FindIf([id](const T& item) { return item.m_id == id; });
    }

    CModelList<CElementInst> m_elements;
    CModelList<CTextField> m_texts;
    CModelList<CShapeModel> m_shapes;
    CModelList<CTimelineModel> m_timelines;
    CModelList<CBitmapItem> m_bitmaps;
    CModelList<CSoundItem> m_sounds;
    CModelList<CFillStyle> m_fillStyles;
    CModelList<CLineStyle> m_lineStyles;
};

// Elements copied on the stage, in copy order.
class CElementClip
{
public:
    CElementClip() = default;
    virtual ~CElementClip() = default;
    CElementClip(const CElementClip&) = delete;
    CElementClip& operator=(const CElementClip&) = delete;

    CElementInst* Append(std::unique_ptr<CElementInst> element) { return m_elements.Append(std::move(element)); }
    const CModelList<CElementInst>& GetElements() const { return m_elements; }

    std::unique_ptr<CClipBundle> m_bundle;

private:
    CModelList<CElementInst> m_elements;
};

// The frame records copied from one layer, in frame order.
class CLayerFramesClip
{
public:
    CLayerFramesClip() = default;
    virtual ~CLayerFramesClip() = default;
    CLayerFramesClip(const CLayerFramesClip&) = delete;
    CLayerFramesClip& operator=(const CLayerFramesClip&) = delete;

    CFrameModel* Append(std::unique_ptr<CFrameModel> record) { return m_frames.Append(std::move(record)); }
    const CModelList<CFrameModel>& GetFrames() const { return m_frames; }
    CLayerFramesClip* GetNext() const { return m_next; }

    int32_t m_row = 0;
    int32_t m_reserved = 0;

private:
    template <class T>
    friend class CModelList;
    CModelList<CFrameModel> m_frames;
    CLayerFramesClip* m_next = nullptr;
};

// The frames copied from every layer of a timeline block.
class CFramesClip
{
public:
    CFramesClip() = default;
    virtual ~CFramesClip() = default;
    CFramesClip(const CFramesClip&) = delete;
    CFramesClip& operator=(const CFramesClip&) = delete;

    CLayerFramesClip* Append(std::unique_ptr<CLayerFramesClip> layer) { return m_layers.Append(std::move(layer)); }
    const CModelList<CLayerFramesClip>& GetLayers() const { return m_layers; }

    std::unique_ptr<CClipBundle> m_bundle;

private:
    CModelList<CLayerFramesClip> m_layers;
};

// One copied layer.
class CLayerClip
{
public:
    CLayerClip(std::unique_ptr<CLayerModel> layer, std::unique_ptr<CClipBundle> bundle)
        : m_layer(std::move(layer)), m_bundle(std::move(bundle))
    {
    }
    virtual ~CLayerClip() = default;
    CLayerClip(const CLayerClip&) = delete;
    CLayerClip& operator=(const CLayerClip&) = delete;

    std::unique_ptr<CLayerModel> m_layer;
    std::unique_ptr<CClipBundle> m_bundle;
};
