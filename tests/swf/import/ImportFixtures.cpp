/*
 * Gives import tests a movie registered in the workspace for the length of each test, and builds
 * shape records by chained calls. Fill and Line return the numbers that Select takes, so styles
 * are added before the points that use them.
 */
#include "ImportFixtures.h"

#include "model/document/Workspace.h"

void CImportTest::SetUp()
{
    m_movie = std::make_unique<CMovieModel>();
    GetWorkspace().AddMovieWithScene(m_movie.get());
}

void CImportTest::TearDown()
{
    // The importer holds a plain pointer to the movie, so it goes first.
    m_importer.reset();
    GetWorkspace().RemoveMovie(m_movie.get());
}

CMovieModel& CImportTest::Import(std::unique_ptr<CMovieDesc> description)
{
    // The description is handed over directly, so ReadSwf is not called. Another Import in the
    // same test converts into the same movie with a new importer.
    m_importer = std::make_unique<CSwfImporter>(m_movie.get(), CString("test.swf"), nullptr);
    m_importer->SetDescription(std::move(description));
    m_importer->ConvertToMovie();
    return *m_movie;
}

CTimelineModel& CImportTest::Scene() const
{
    return *m_movie->GetTimelineList(CTimelineModel::Scene)->GetHead();
}

CShapeBuilder::CShapeBuilder() : m_shape(std::make_unique<CShapeDesc>()) {}

int CShapeBuilder::Fill(const CFillStyleDesc& fill)
{
    m_shape->m_fillStyles.push_back(fill);
    return static_cast<int>(m_shape->m_fillStyles.size());
}

int CShapeBuilder::Line(uint16_t width, uint8_t red)
{
    CLineStyleDesc line;
    line.m_width = width;
    line.m_red = red;
    m_shape->m_lineStyles.push_back(line);
    return static_cast<int>(m_shape->m_lineStyles.size());
}

void CShapeBuilder::Point(int x, int y, uint8_t kind, uint16_t change)
{
    CPathPointDesc p;
    p.m_x = x * 20;
    p.m_y = y * 20;
    p.m_kind = kind;
    p.m_styleChange = change;
    m_shape->m_points.push_back(p);
}

CShapeBuilder& CShapeBuilder::Select(int x, int y, uint16_t line, uint16_t fill0, uint16_t fill1)
{
    // The point carries the new entry's number counted from 1: the first Select stores 1, while 0,
    // as Move passes, means no style change.
    m_shape->m_styleChanges.push_back({line, fill0, fill1});
    Point(x, y, kPointMoveTo, static_cast<uint16_t>(m_shape->m_styleChanges.size()));
    return *this;
}

CShapeBuilder& CShapeBuilder::Move(int x, int y)
{
    Point(x, y, kPointMoveTo, 0);
    return *this;
}

CShapeBuilder& CShapeBuilder::To(int x, int y)
{
    Point(x, y, kPointLineTo, 0);
    return *this;
}

CShapeBuilder& CShapeBuilder::Curve(int cx, int cy, int x, int y)
{
    Point(cx, cy, kPointControl, 0);
    Point(x, y, kPointLineTo, 0);
    return *this;
}

// Adds no move-to, so the pen must already be at (left, top), where the last line ends.
CShapeBuilder& CShapeBuilder::Rect(int left, int top, int right, int bottom)
{
    return To(right, top).To(right, bottom).To(left, bottom).To(left, top);
}

std::vector<std::pair<double, double>> EdgeEnds(const CShapePart& part)
{
    std::vector<std::pair<double, double>> ends;
    // The shift tells a move-to from a drawn edge: a move-to at (5, 7) gives (-1005, 7).
    for (const CShapeEdge* e = part.GetEdges().GetHead(); e; e = e->GetNext())
        ends.emplace_back(e->IsMoveTo() ? -1000 - e->m_anchor.x : e->m_anchor.x, e->m_anchor.y);
    return ends;
}
