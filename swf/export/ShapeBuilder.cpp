// Shapes and their fill and line styles.

#include "swf/export/MovieBuilder.h"

#include "model/movie/BitmapItem.h"
#include "model/effects/EffectOutput.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"
#include "model/geometry/ShapeModel.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

int32_t Twips(double pixels)
{
    return ClampedTwips(pixels * 20.0);
}

// A line's width as its record's 16 bits hold it.
uint16_t LineWidthTwips(double pixels)
{
    return FieldTwips<uint16_t>(pixels * 20.0);
}

uint8_t AlphaOfPercent(int percent)
{
    return uint8_t(percent * 255 / 100);
}

// A colour word: COLORREF in the low bytes, alpha percent in the top one.
void SetColorOfWord(uint32_t color, uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& alpha)
{
    red = uint8_t(color & 0xFF);
    green = uint8_t((color >> 8) & 0xFF);
    blue = uint8_t((color >> 16) & 0xFF);
    alpha = AlphaOfPercent(int(color >> 24));
}

void SetSolidFill(CFillStyleDesc& record, const CFillStyle& style)
{
    record.m_fillType = kFillSolid;
    SetColorOfWord(uint32_t(style.m_color), record.m_red, record.m_green, record.m_blue, record.m_alpha);
}

void SetIdentity(CMatrixDesc& matrix)
{
    matrix = CMatrixDesc();
    matrix.m_scaleX = matrix.m_scaleY = 1.0f;
}

// The SWF gradient square spans -16384 to 16384 twips.
void SetGradientMatrix(CFillStyleDesc& record, const CFillGeometry& geometry)
{
    const double cx = geometry.centre.x;
    const double cy = geometry.centre.y;
    CMatrixDesc& m = record.m_matrix;
    m.m_translateX = Twips(cx);
    m.m_translateY = Twips(cy);
    if (record.m_fillType == kFillLinearGradient) {
        const double f = (geometry.second.x - cx) * 0.001220703125;
        const double g = (geometry.second.y - cy) * 0.001220703125;
        m.m_scaleX = m.m_scaleY = float(f);
        m.m_rotateSkew0 = float(g);
        m.m_rotateSkew1 = float(-g);
        return;
    }
    const double u = geometry.scale * geometry.ellipseX[8] * 1.220703125e-7;
    const double v = geometry.scale * geometry.ellipseY[12] * 1.220703125e-7;
    const double theta = geometry.rotation * 0.005729577951308232;
    const double radians = theta * M_PI / 180.0;
    m.m_scaleX = float(u * std::cos(radians));
    m.m_rotateSkew0 = float(u * std::sin(radians));
    m.m_rotateSkew1 = float(-v * std::sin(radians));
    m.m_scaleY = float(v * std::cos(radians));
    m.m_angleX = m.m_angleY = theta;
    m.m_scaleFactorX = u;
    m.m_scaleFactorY = v;
}

// The style that applies to a part: its own when it names one, else the
// shape's; a negative id means the style embedded in the part.
int PartStyleId(int partId, int shapeId)
{
    return partId == 0 ? shapeId : partId;
}

// One shape draws all its fills below all its lines: shapes given lowest
// first draw alike as one where no fill lies above a line.
bool FillsBelowLines(const std::vector<const CShapeModel*>& shapes)
{
    bool lined = false;
    for (const CShapeModel* shape : shapes) {
        bool filled = false;
        bool hasLine = false;
        for (const CShapePart* part = shape->GetParts().GetHead(); part; part = part->GetNext()) {
            filled = filled || PartStyleId(part->m_fillStyleId, shape->m_fillStyleId) != 0;
            hasLine = hasLine || PartStyleId(part->m_lineStyleId, shape->m_lineStyleId) != 0;
        }
        if (lined && filled)
            return false;
        lined = lined || hasLine;
    }
    return true;
}

// A style index of the joined shape: the shape's own one after those before.
uint16_t Shifted(uint16_t index, size_t before)
{
    return index == 0 ? 0 : uint16_t(index + before);
}

} // namespace

CFillStyleDesc CMovieBuilder::BuildFillStyle(const CFillStyle& style, const CShapeModel& shape)
{
    CFillStyleDesc record;
    SetIdentity(record.m_matrix);
    switch (style.m_type) {
    case CFillStyle::LinearGradient:
    case CFillStyle::RadialGradient: {
        record.m_fillType = style.m_type == CFillStyle::LinearGradient ? kFillLinearGradient : kFillRadialGradient;
        record.m_gradientMode1 = style.m_gradient.m_mode1;
        record.m_gradientMode2 = style.m_gradient.m_mode2;
        for (int i = 0; i < style.m_gradient.GetStopCount(); ++i) {
            const CGradientStop& stop = style.m_gradient.GetStop(i);
            CGradientRecordDesc gradient;
            gradient.m_ratio = uint8_t(stop.ratio);
            SetColorOfWord(uint32_t(stop.color), gradient.m_red, gradient.m_green, gradient.m_blue, gradient.m_alpha);
            record.m_gradient.push_back(gradient);
        }
        return record;
    }
    case CFillStyle::Bitmap:
        break;
    default:
        SetSolidFill(record, style);
        return record;
    }

    // A bitmap fill whose item is missing or has no pixels cannot be placed
    // (its matrix would divide by zero): it becomes a solid fill.
    const bool repeating = style.m_bitmapId < 0;
    const int bitmapId = repeating ? -style.m_bitmapId : style.m_bitmapId;
    const CBitmapItem* item = m_movie->FindBitmap(bitmapId);
    const double w = item ? item->GetWidth() : 0;
    const double h = item ? item->GetHeight() : 0;
    const int character = w > 0 && h > 0 ? DefineBitmap(bitmapId, 1) : 0;
    if (character == 0) {
        SetSolidFill(record, style);
        return record;
    }
    record.m_fillType = repeating ? kFillRepeatingBitmap : kFillClippedBitmap;
    record.m_bitmapId = uint16_t(character);
    const CFillGeometry& geometry = shape.m_fillGeometry;
    const double cx = geometry.centre.x;
    const double cy = geometry.centre.y;
    const double kx = shape.m_bitmapB;
    const double ky = shape.m_bitmapC;
    const double sx = shape.m_bitmapScaleX;
    const double sy = shape.m_bitmapScaleY;
    CMatrixDesc& m = record.m_matrix;
    if (repeating) {
        m.m_scaleX = float(20.0 * sx);
        m.m_rotateSkew0 = float(20.0 * kx * sx);
        m.m_rotateSkew1 = float(-20.0 * ky * sy);
        m.m_scaleY = float(20.0 * sy);
        m.m_translateX = Twips(cx - (w * sx - h * ky * sy) / 2.0);
        m.m_translateY = Twips(cy - (w * kx * sx + h * sy) / 2.0);
    } else {
        const double a = (shape.m_right - shape.m_left) * sx;
        const double b = (shape.m_bottom - shape.m_top) * sy;
        m.m_scaleX = float(20.0 * a / w);
        m.m_rotateSkew0 = float(20.0 * a * kx / w);
        m.m_rotateSkew1 = float(-20.0 * b * ky / h);
        m.m_scaleY = float(20.0 * b / h);
        m.m_translateX = Twips(cx - (a - b * ky) / 2.0);
        m.m_translateY = Twips(cy - (a * kx + b) / 2.0);
    }
    return record;
}

std::unique_ptr<CShapeDesc> CMovieBuilder::BuildShape(const CShapeModel& shape, CEffectOutput* output,
                                                      std::pmr::memory_resource* arena)
{
    auto desc = std::make_unique<CShapeDesc>(arena);
    // Style ids already turned into records, by record index; kept by the
    // builder so that their memory serves every shape.
    std::vector<int>& fillIds = m_shapeFillIds;
    std::vector<int>& lineIds = m_shapeLineIds;
    fillIds.clear();
    lineIds.clear();
    const auto findFill = [&](int id) -> const CFillStyle* {
        if (output)
            if (const CFillStyle* style = output->FindFillStyle(id))
                return style;
        return m_movie->GetFillStyles().Find(id);
    };
    const auto findLine = [&](int id) -> const CLineStyle* {
        if (output)
            if (const CLineStyle* style = output->FindLineStyle(id))
                return style;
        return m_movie->GetLineStyles().Find(id);
    };

    // At most a move, two points an edge and a closing line a part: the
    // points are written through a cursor and the array cut to them after.
    size_t points = 0;
    for (const CShapePart* part = shape.GetParts().GetHead(); part; part = part->GetNext())
        points += 2 * size_t(part->GetEdgeCount()) + 2;
    desc->m_points.resize(points);
    CPathPointDesc* const firstPoint = desc->m_points.data();
    CPathPointDesc* point = firstPoint;
    const size_t parts = size_t(shape.GetParts().GetCount());
    desc->m_styleChanges.reserve(parts);
    desc->m_fillStyles.reserve(parts);
    desc->m_lineStyles.reserve(parts);

    for (const CShapePart* part = shape.GetParts().GetHead(); part; part = part->GetNext()) {
        const int fillId = PartStyleId(part->m_fillStyleId, shape.m_fillStyleId);
        uint16_t fillIndex = 0;
        if (fillId != 0) {
            const auto known = std::find(fillIds.begin(), fillIds.end(), fillId);
            if (fillId > 0 && known != fillIds.end()) {
                fillIndex = uint16_t(known - fillIds.begin() + 1);
            } else if (const CFillStyle* style = fillId < 0 ? &part->m_fill : findFill(fillId)) {
                CFillStyleDesc record = BuildFillStyle(*style, shape);
                if (record.m_fillType == kFillLinearGradient || record.m_fillType == kFillRadialGradient)
                    SetGradientMatrix(record, part->m_ownFillTransform ? part->m_fillGeometry : shape.m_fillGeometry);
                desc->m_fillStyles.push_back(std::move(record));
                fillIds.push_back(fillId);
                fillIndex = uint16_t(desc->m_fillStyles.size());
            }
        }

        const int lineId = PartStyleId(part->m_lineStyleId, shape.m_lineStyleId);
        uint16_t lineIndex = 0;
        if (const CLineStyle* style = lineId == 0 ? nullptr : lineId < 0 ? &part->m_line : findLine(lineId)) {
            const auto known = std::find(lineIds.begin(), lineIds.end(), lineId);
            // A hairline goes out as files hold it, of width 0.
            const bool hairline = style->IsHairline();
            if (!hairline && LineWidthTwips(style->m_width) == 0) {
                lineIndex = 0;
            } else if (lineId > 0 && known != lineIds.end()) {
                lineIndex = uint16_t(known - lineIds.begin() + 1);
            } else {
                CLineStyleDesc record;
                record.m_width = hairline ? 0 : LineWidthTwips(style->m_width);
                SetColorOfWord(uint32_t(style->m_color), record.m_red, record.m_green, record.m_blue, record.m_alpha);
                desc->m_lineStyles.push_back(record);
                lineIds.push_back(lineId);
                lineIndex = uint16_t(desc->m_lineStyles.size());
            }
        }

        desc->m_styleChanges.push_back({lineIndex, 0, fillIndex});
        const uint16_t change = uint16_t(desc->m_styleChanges.size());
        const auto addPoint = [&point](const CPointD& p, uint8_t kind, uint16_t style) {
            *point++ = {Twips(p.x), Twips(p.y), style, kind, 0};
        };
        CPointD start = part->m_start;
        addPoint(start, kPointMoveTo, change);
        CEdgeCursor edges(*part);
        for (const CShapeEdge* edge = edges.Next(); edge; edge = edges.Next()) {
            if (edge->IsMoveTo()) {
                start = edge->m_anchor;
                addPoint(start, kPointMoveTo, 0);
            } else if (!edge->IsStraight()) {
                addPoint(edge->m_control, kPointControl, 0);
                addPoint(edge->m_anchor, kPointLineTo, 0);
            } else {
                addPoint(edge->m_anchor, kPointLineTo, 0);
            }
        }
        const CPathPointDesc& last = point[-1];
        if (part->IsFilled() && (last.m_x != Twips(start.x) || last.m_y != Twips(start.y)))
            addPoint(start, kPointLineTo, 0);
    }
    desc->m_points.resize(size_t(point - firstPoint));
    if (const CElementInst* symbol = FindLibrarySymbol(CElementRef::Shape, shape.m_id))
        ApplyLinkage(*desc, symbol->m_linkage);
    return desc;
}

std::unique_ptr<CShapeDesc> CMovieBuilder::BuildJoinedShape(const std::vector<const CShapeModel*>& shapes,
                                                            std::pmr::memory_resource* arena)
{
    if (!FillsBelowLines(shapes))
        return nullptr;
    auto joined = std::make_unique<CShapeDesc>(arena);
    for (const CShapeModel* shape : shapes) {
        const std::unique_ptr<CShapeDesc> own = BuildShape(*shape, nullptr);
        const size_t fills = joined->m_fillStyles.size();
        const size_t lines = joined->m_lineStyles.size();
        const size_t changes = joined->m_styleChanges.size();
        // Style indexes are 16-bit.
        if (fills + own->m_fillStyles.size() > UINT16_MAX || lines + own->m_lineStyles.size() > UINT16_MAX
            || changes + own->m_styleChanges.size() > UINT16_MAX)
            return nullptr;
        joined->m_fillStyles.insert(joined->m_fillStyles.end(), own->m_fillStyles.begin(), own->m_fillStyles.end());
        joined->m_lineStyles.insert(joined->m_lineStyles.end(), own->m_lineStyles.begin(), own->m_lineStyles.end());
        for (const CStyleChangeDesc& change : own->m_styleChanges)
            joined->m_styleChanges.push_back({Shifted(change.m_lineStyle, lines), Shifted(change.m_fillStyle0, fills),
                                              Shifted(change.m_fillStyle1, fills)});
        for (CPathPointDesc point : own->m_points) {
            point.m_styleChange = Shifted(point.m_styleChange, changes);
            joined->m_points.push_back(point);
        }
    }
    return joined;
}
