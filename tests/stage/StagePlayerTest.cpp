// The stage against an independent player: a movie with shapes of every
// fill kind, a bitmap, a mask and a text is drawn by the stage offscreen and
// also exported and played in Ruffle; inside each element both show the
// same colours, within what anti-aliasing and gradient sampling allow.

#include "StagePlayerFixture.h"

#include "model/document/Workspace.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/BitmapItem.h"
#include "model/text/TextField.h"
#include "model/text/TextEditor.h"
#include "model/text/TextGlyph.h"
#include "platform/MessageBox.h"
#include "swf/ui/ExportMovie.h"

#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class StageAgainstPlayer : public StagePlayerFixture
{
protected:
    int Fill(int type, const std::vector<CGradientStop>& stops, int bitmapId = 0)
    {
        auto style = std::make_unique<CFillStyle>();
        style->m_type = type;
        style->m_color = 0x64000000;
        style->m_bitmapId = bitmapId;
        style->m_gradient.SetStops(int(stops.size()), stops.data());
        return m_movie->GetFillStyles().Add(std::move(style));
    }
};

// Pixels of the box near the colour.
int CountNear(const QImage& image, const QRect& box, QRgb color)
{
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += std::abs(qRed(p) - qRed(color)) + std::abs(qGreen(p) - qGreen(color))
                    + std::abs(qBlue(p) - qBlue(color))
                < 60;
        }
    return count;
}

} // namespace

TEST_F(StageAgainstPlayer, EveryFillKindMaskAndTextShowTheSameColours)
{
    CLayerModel& shapes = *m_scene->GetLayers().GetHead();
    CFrameModel& frame = *shapes.GetFrame(1);
    Place(frame, CElementRef::Shape, Rect(10, 10, 60, 60, SolidFill(0x640000FF)));
    Place(frame, CElementRef::Shape, Rect(10, 70, 60, 120, SolidFill(0x32FF0000))); // half-transparent blue
    CShapeModel* linear = m_movie->FindShape(
        Rect(70, 10, 170, 60, Fill(CFillStyle::LinearGradient, {{0, 0x640000FF}, {255, 0x64FF0000}})));
    linear->m_fillGeometry.centre = CPointD(120, 35);
    linear->m_fillGeometry.second = CPointD(170, 35);
    Place(frame, CElementRef::Shape, linear->m_id);
    CShapeModel* radial = m_movie->FindShape(
        Rect(180, 10, 240, 60, Fill(CFillStyle::RadialGradient, {{0, 0x6400FF00}, {255, 0x64000000}})));
    radial->m_fillGeometry.centre = CPointD(210, 35);
    // The gradient's circle of radius 30: outline point 0 at the left, 4 at
    // the top, 8 at the right, 12 at the bottom, controls between.
    for (int i = 0; i < 16; ++i) {
        const double angle = M_PI + i * M_PI / 8;
        const double r = i % 2 ? 30 / std::cos(M_PI / 8) : 30;
        radial->m_fillGeometry.ellipseX[i] = std::round(r * std::cos(angle) * 1e9) / 1e9;
        radial->m_fillGeometry.ellipseY[i] = std::round(r * std::sin(angle) * 1e9) / 1e9;
    }
    Place(frame, CElementRef::Shape, radial->m_id);
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 0));
    auto bitmap = CreateBitmapItemFromImage(picture);
    bitmap->m_exportSettings.SetLossless();
    const int bitmapId = m_movie->AddBitmap(std::move(bitmap));
    CShapeModel* filled = m_movie->FindShape(Rect(250, 10, 300, 60, Fill(CFillStyle::Bitmap, {}, bitmapId)));
    filled->m_fillGeometry.centre = CPointD(275, 35);
    Place(frame, CElementRef::Shape, filled->m_id);

    auto ownedText = std::make_unique<CTextField>();
    CTextField* text = ownedText.get();
    text->m_kind = CTextField::Static;
    text->m_left = 0, text->m_top = 0, text->m_right = 120, text->m_bottom = 80;
    text->m_fontName = "DejaVu Sans";
    text->m_fontSize = 60;
    text->m_lineType = CTextField::SingleLine;
    for (const char* c = "HI"; *c; ++c) {
        auto* glyph = new CTextGlyph("DejaVu Sans", 60);
        glyph->m_character[0] = *c;
        glyph->m_color = 0x64FF0000; // blue
        glyph->LoadOutline();
        text->GetGlyphs().Append(glyph);
    }
    LayoutTextField(*text);
    m_movie->AddText(std::move(ownedText));
    Place(frame, CElementRef::Text, text->m_id, 250, 150);

    // A mask over a wide blue bar, both locked so that the stage masks too.
    CLayerModel& mask = AddLayer(*m_scene, "mask", CLayerModel::Mask);
    Place(*mask.GetFrame(1), CElementRef::Shape, Rect(10, 150, 40, 180, SolidFill(0x64000000)));
    CLayerModel& masked = AddLayer(*m_scene, "masked", CLayerModel::Masked);
    Place(*masked.GetFrame(1), CElementRef::Shape, Rect(10, 150, 100, 180, SolidFill(0x64FF0000)));
    masked.m_maskId = mask.m_id;
    mask.m_flags = masked.m_flags = CLayerModel::Visible;

    const std::string path = MakeTestFolder() + "/stage.swf";
    CMessageBoxCapture boxes;
    ASSERT_TRUE(ExportMovie(m_movie.get(), path.c_str(), nullptr, 0, 0));
    const SwfPlayResult played = PlaySwf(QString::fromStdString(path));
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();

    const QImage stage = DrawStage();

    const struct
    {
        const char* what;
        QPoint at;
        int tolerance;
    } samples[] = {
        {"solid", {35, 35}, 12},         {"translucent", {35, 95}, 12},   {"linear, red end", {80, 35}, 40},
        {"linear, middle", {120, 35}, 40}, {"linear, blue end", {160, 35}, 40}, {"radial centre", {210, 35}, 60},
        {"bitmap", {275, 35}, 12},       {"masked, inside", {25, 165}, 12}, {"masked, outside", {70, 165}, 12},
        {"empty stage", {200, 250}, 12},
    };
    for (const auto& s : samples)
        EXPECT_TRUE(ColorNear(played.screenshot, s.at.x(), s.at.y(), stage.pixel(s.at), s.tolerance)) << s.what;

    // The text: its glyphs in its colour, about as many pixels in both. The
    // player places the line's baseline some pixels higher than the
    // stage's layout does, so the pixels are compared by count.
    const QRect textBox(240, 140, 150, 100);
    const int onStage = CountNear(stage, textBox, qRgb(0, 0, 255));
    const int inPlayer = CountNear(played.screenshot, textBox, qRgb(0, 0, 255));
    EXPECT_GT(onStage, 500);
    EXPECT_NEAR(onStage, inPlayer, inPlayer / 4);
}
