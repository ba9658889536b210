#pragma once

// Collects a library item with everything it depends on (styles, shapes,
// bitmaps, sounds, texts and nested symbols), each once, and writes them as
// a component file or copies them into a clipboard bundle.

#include "model/movie/IdMapBase.h"

class CClipBundle;
class CElementInst;
class CShapeModel;
class CTimelineModel;

class CClipExporter : public CIdMapBase
{
public:
    explicit CClipExporter(CMovieModel* movie);
    ~CClipExporter() override;

    // Collects the item of that element kind (1..8) and what it needs; an
    // item collected before, or missing from the movie, adds nothing.
    void AddItem(int kind, int id);
    // What the element shows, by its first reference.
    void AddElement(const CElementInst& element);
    // The frame sounds and the elements of every layer.
    void AddTimeline(const CTimelineModel& timeline);
    void AddTimelineById(int kind, int id);
    void AddShapeById(int id);
    // The styles the shape names in the movie's tables, and the bitmap of a
    // bitmap fill among them.
    void AddShapeStyles(const CShapeModel& shape);

    // Writes the header, the root and the ten lists in ascending id order.
    void Serialize(CArchive& ar) override;
    // 1 after writing the item and its dependencies; 0 after telling the
    // user why not.
    int ExportToFile(const char* path, int kind, int id) override;
    // Copies of every collected object, with the library elements of texts
    // and symbols.
    void FillBundle(CClipBundle& bundle);

private:
    void AddFillStyle(int id);
    void AddLineStyle(int id);
};
