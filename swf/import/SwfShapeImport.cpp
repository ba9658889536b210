// Shape characters: a graphic symbol holding one shape element per fill and
// per line of the SWF shape, with the fill and line styles converted.

#include "swf/import/SwfImporter.h"

#include "model/document/ModelStrings.h"
#include "model/movie/MovieModel.h"
#include "model/geometry/PlaneGeometry.h"
#include "swf/import/SwfImportFormats.h"
#include "swf/import/SwfMatrixImport.h"
#include "swf/import/SwfShapeWalkers.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// A description colour as the model keeps it: alpha as a percentage in the
// top byte over a COLORREF.
int ModelColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    return static_cast<int>((static_cast<unsigned>(alpha * 100 / 255) << 24) | (unsigned(blue) << 16)
                            | (unsigned(green) << 8) | red);
}

// The decomposed scale of one axis of a matrix.
double AxisScale(double scale, double skew)
{
    return std::fabs(scale) < 1e-6 ? std::fabs(skew) : std::sqrt(scale * scale + skew * skew);
}

// What makes two fill styles equal, as a key.
std::string FillStyleKey(const CFillStyle& style)
{
    std::string key;
    auto add = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    add(style.m_type);
    add(style.m_color);
    add(style.m_bitmapId);
    add(style.m_gradient.m_mode1);
    add(style.m_gradient.m_mode2);
    for (int i = 0; i < style.m_gradient.GetStopCount(); ++i) {
        add(style.m_gradient.GetStop(i).ratio);
        add(style.m_gradient.GetStop(i).color);
    }
    return key;
}

void SetGradientGeometry(const CMatrixDesc& matrix, bool radial, const CShapeModel& shape, CFillGeometry& fill)
{
    const double rotation = std::atan2(double(matrix.m_rotateSkew0), double(matrix.m_scaleX));
    fill.rotation = matrix.m_rotateSkew0 == 0.0f ? 0 : static_cast<int>(FiniteOrZero(rotation) * 10000.0);
    fill.third = CPointD(0.0, radial ? -shape.m_bottom : shape.m_top);
    if (!radial) {
        fill.second = CPointD(fill.centre.x + 819.2 * matrix.m_scaleX, fill.centre.y + 819.2 * matrix.m_rotateSkew0);
        return;
    }
    fill.second = CPointD(shape.m_right, 0.0);
    fill.scale = CFillGeometry::Unscaled;
    const double rx = AxisScale(matrix.m_scaleX, matrix.m_rotateSkew0) * 16384.0 * kTwip;
    const double ry = AxisScale(matrix.m_scaleY, matrix.m_rotateSkew1) * 16384.0 * kTwip;
    CPointD points[16];
    ComputeEllipseControlPoints(0.0, 0.0, rx, ry, points);
    for (int i = 0; i < 16; ++i) {
        fill.ellipseX[i] = points[i].x;
        fill.ellipseY[i] = points[i].y;
    }
}

// A bitmap fill's matrix on the shape; flat shapes and zero scales give no
// infinite factors.
void SetBitmapGeometry(const CMatrixDesc& matrix, bool clipped, const CBitmapItem& bitmap, CShapeModel& shape)
{
    const double w = bitmap.GetWidth() * kTwip;
    const double h = bitmap.GetHeight() * kTwip;
    const double shapeWidth = shape.m_right - shape.m_left;
    const double shapeHeight = shape.m_bottom - shape.m_top;
    const double factorX = clipped && shapeWidth > 0.0 ? bitmap.GetWidth() * kTwip / shapeWidth : kTwip;
    const double factorY = clipped && shapeHeight > 0.0 ? bitmap.GetHeight() * kTwip / shapeHeight : kTwip;
    CFillGeometry& fill = shape.m_fillGeometry;
    fill.centre.x += (matrix.m_scaleX * w + matrix.m_rotateSkew1 * h) / 2.0;
    fill.centre.y += (matrix.m_rotateSkew0 * w + matrix.m_scaleY * h) / 2.0;
    const CModelMatrix m = ConvertSwfMatrix(matrix.m_scaleX, matrix.m_scaleY, matrix.m_rotateSkew0, matrix.m_rotateSkew1);
    shape.m_bitmapA = m.a;
    shape.m_bitmapB = m.b;
    shape.m_bitmapC = m.c;
    shape.m_bitmapD = m.d;
    shape.m_bitmapScaleX = m.scaleX * factorX;
    shape.m_bitmapScaleY = m.scaleY * factorY;
    shape.m_bitmapMatrixOn = 1;
}

} // namespace

void CSwfImporter::ImportShape(const CShapeDesc& record, int characterId, CPreparedShape prepared)
{
    CTimelineModel* timeline = NewSymbolTimeline(CTimelineModel::Graphic, characterId, FormatSymbolName(characterId));
    if (!timeline)
        return;
    CLayerModel* layer = timeline->GetLayers().GetHead();
    CFrameModel* frame = layer ? layer->GetFrame(1) : nullptr;
    if (!frame)
        return;
    for (CPreparedGroup& group : prepared) {
        auto owned = std::make_unique<CShapeModel>();
        CShapeModel* shape = owned.get();
        if (!group.parts.empty()) {
            shape->m_left = group.left;
            shape->m_top = group.top;
            shape->m_right = group.right;
            shape->m_bottom = group.bottom;
        }
        for (std::unique_ptr<CShapePart>& part : group.parts)
            shape->AddPart(std::move(part));
        m_movie->AddShape(std::move(owned));
        if (group.line)
            shape->m_lineStyleId = ConvertLineStyle(record, group.styleIndex);
        else
            shape->m_fillStyleId = ConvertFillStyle(record, group.styleIndex, *shape);
        shape->m_id = ++m_characterCount;
        ++m_addedCount;
        auto element = std::make_unique<CElementInst>();
        element->AddRef(CElementRef::Shape, shape->m_id);
        element->m_registrationX = element->m_translateX = 2000.0;
        element->m_registrationY = element->m_translateY = 2000.0;
        frame->AddElement(std::move(element));
    }
}

int CSwfImporter::ConvertFillStyle(const CShapeDesc& record, int fillIndex, CShapeModel& shape)
{
    if (fillIndex < 1 || static_cast<size_t>(fillIndex) > record.m_fillStyles.size())
        return 0;
    const CFillStyleDesc& desc = record.m_fillStyles[static_cast<size_t>(fillIndex) - 1];
    const CMatrixDesc& matrix = desc.m_matrix;
    auto style = std::make_unique<CFillStyle>();
    CFillGeometry& fill = shape.m_fillGeometry;
    fill.centre = CPointD(matrix.m_translateX * kTwip, matrix.m_translateY * kTwip);
    const double boxX[4] = {shape.m_left, shape.m_right, shape.m_right, shape.m_left};
    const double boxY[4] = {shape.m_top, shape.m_top, shape.m_bottom, shape.m_bottom};
    std::memcpy(fill.boxX, boxX, sizeof boxX);
    std::memcpy(fill.boxY, boxY, sizeof boxY);
    const bool bitmap = desc.m_fillType >= 0x40 && desc.m_fillType <= 0x43;
    if (bitmap) {
        const bool clipped = desc.m_fillType == 0x41 || desc.m_fillType == 0x43;
        if (const CBitmapItem* item = m_movie->FindBitmap(desc.m_bitmapId)) {
            style->m_type = CFillStyle::Bitmap;
            style->m_bitmapId = clipped ? desc.m_bitmapId : -desc.m_bitmapId;
            SetBitmapGeometry(matrix, clipped, *item, shape);
        }
        return AddFillStyle(std::move(style));
    }
    switch (desc.m_fillType) {
    case kFillSolid:
        style->m_type = CFillStyle::Solid;
        fill.second = shape.m_right - shape.m_left > shape.m_bottom - shape.m_top ? CPointD(shape.m_right, 0.0)
                                                                                  : CPointD(0.0, shape.m_bottom);
        fill.third = CPointD(0.0, shape.m_top);
        break;
    case kFillLinearGradient:
    case kFillRadialGradient:
        style->m_type = desc.m_fillType == kFillLinearGradient ? CFillStyle::LinearGradient : CFillStyle::RadialGradient;
        SetGradientGeometry(matrix, desc.m_fillType == kFillRadialGradient, shape, fill);
        break;
    default:
        break;
    }
    style->m_color = ModelColor(desc.m_red, desc.m_green, desc.m_blue, desc.m_alpha);
    if (desc.m_gradient.size() > static_cast<size_t>(CGradientDef::MaxStops))
        return 0;
    std::vector<CGradientStop> stops;
    for (const CGradientRecordDesc& stop : desc.m_gradient)
        stops.emplace_back(stop.m_ratio, ModelColor(stop.m_red, stop.m_green, stop.m_blue, stop.m_alpha));
    style->m_gradient.SetStops(static_cast<int>(stops.size()), stops.data());
    style->m_gradient.m_mode1 = desc.m_gradientMode1;
    return AddFillStyle(std::move(style));
}

int CSwfImporter::AddFillStyle(std::unique_ptr<CFillStyle> style)
{
    CFillStyleTable& table = m_movie->GetFillStyles();
    const std::string key = FillStyleKey(*style);
    if (auto it = m_fillStyleIds.find(key); it != m_fillStyleIds.end())
        return it->second;
    if (table.IsFull()) {
        m_styleTableMessage = IDS_TOO_MANY_FILL_STYLES;
        return 1;
    }
    const int id = table.Add(std::move(style));
    m_fillStyleIds.emplace(key, id);
    return id;
}

int CSwfImporter::ConvertLineStyle(const CShapeDesc& record, int lineIndex)
{
    if (lineIndex < 1 || static_cast<size_t>(lineIndex) > record.m_lineStyles.size())
        return 0;
    const CLineStyleDesc& desc = record.m_lineStyles[static_cast<size_t>(lineIndex) - 1];
    // Width 0 is a hairline there; in the model it is no line.
    const float width = desc.m_width == 0 ? CLineStyle::HairlineWidth : static_cast<float>(desc.m_width * kTwip);
    const int color = ModelColor(desc.m_red, desc.m_green, desc.m_blue, 0);
    const uint8_t alpha = static_cast<uint8_t>(desc.m_alpha * 100 / 255);
    const auto key = std::make_tuple(width, color | (int(alpha) << 24));
    if (auto it = m_lineStyleIds.find(key); it != m_lineStyleIds.end())
        return it->second;
    CLineStyleTable& table = m_movie->GetLineStyles();
    if (table.IsFull()) {
        m_styleTableMessage = IDS_TOO_MANY_LINE_STYLES;
        return 1;
    }
    const int id = table.Add(width, color & 0xFFFFFF, alpha);
    m_lineStyleIds.emplace(key, id);
    return id;
}
