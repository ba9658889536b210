#pragma once

// A movie to import into (the workspace's current movie, one scene of one
// layer) and small hand-built shape records.

#include "model/movie/MovieModel.h"
#include "mordalen/MovieDesc.h"
#include "swf/import/SwfImporter.h"

#include <gtest/gtest.h>

#include <memory>

class CImportTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Converts the description into the movie and keeps the importer.
    CMovieModel& Import(std::unique_ptr<CMovieDesc> description);
    CTimelineModel& Scene() const;

    std::unique_ptr<CMovieModel> m_movie;
    std::unique_ptr<CSwfImporter> m_importer;
};

// Points of a shape record in pixels (× 20 twips).
class CShapeBuilder
{
public:
    CShapeBuilder();
    int Fill(const CFillStyleDesc& fill);
    int Line(uint16_t width, uint8_t red = 0);
    // A style selection with a move-to there.
    CShapeBuilder& Select(int x, int y, uint16_t line, uint16_t fill0, uint16_t fill1);
    // A move-to without a style selection.
    CShapeBuilder& Move(int x, int y);
    CShapeBuilder& To(int x, int y);
    CShapeBuilder& Curve(int cx, int cy, int x, int y);
    // A closed rectangle from the pen's place, clockwise on the screen.
    CShapeBuilder& Rect(int left, int top, int right, int bottom);
    std::unique_ptr<CShapeDesc> Take() { return std::move(m_shape); }
    CShapeDesc& Get() { return *m_shape; }

private:
    void Point(int x, int y, uint8_t kind, uint16_t change);
    std::unique_ptr<CShapeDesc> m_shape;
};

// The edges of a part as (x, y) ends, move-tos as (-1000 - x, y).
std::vector<std::pair<double, double>> EdgeEnds(const class CShapePart& part);
