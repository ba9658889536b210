#pragma once

// The timeline's pictures: the frame grid with its cells, tweens, keyframe
// dots, labels, action marks and sound waves, the ruler with its numbers,
// the playhead and the status band. Each draws with a painter in the
// client pixels of the frame grid, from the layout's geometry.

#include <QColor>
#include <QString>

class CFrameModel;
class CMovieModel;
class CTimelineLayout;
class CTimelineModel;
class QFont;
class QPainter;
class QRect;

namespace TimelineColors {
const QColor Background(234, 234, 234);
const QColor BandGrey(227, 227, 227);
const QColor FrameLine(172, 168, 153);
const QColor GridLine(236, 233, 216);
const QColor EveryFifth(246, 246, 246);
const QColor BelowRows(237, 237, 237);
const QColor Content(255, 255, 236);
const QColor TweenContent(237, 242, 240);
const QColor Selection(49, 106, 197);
const QColor PlayheadFill(255, 153, 153);
const QColor PlayheadLine(204, 0, 0);
const QColor StatusLine(205, 205, 205);
const QColor StatusBox(225, 225, 225);
const QColor Wave(64, 64, 64);
const QColor Triangle(128, 128, 128);
} // namespace TimelineColors

namespace TimelinePaint {

// The width of a keyframe's label, which runs right of its cell up to the
// next keyframe (a fixed room after the last one).
int LabelWidth(const CFrameModel& keyframe, int cellWidth);

// The 8.5-point face of the desktop's interface font.
QFont TimelineFont();

// The three texts of the status band: the frame, the time in seconds at
// the movie's real frame rate, and the rate.
struct StatusTexts
{
    QString frame;
    QString time;
    QString rate;
};
StatusTexts MakeStatusTexts(int currentFrame, double frameRate);

// The width of the status band's left end, under the label edit, and of
// the whole band up to the scroll bar.
constexpr int StatusLeft = 86;
constexpr int StatusRight = 270;
constexpr int StatusHeight = 17;

void DrawFrameGrid(QPainter& painter, const CTimelineLayout& layout, const CTimelineModel& timeline,
                   const CMovieModel& movie);
void DrawRuler(QPainter& painter, const CTimelineLayout& layout);
void DrawRulerNumbers(QPainter& painter, const CTimelineLayout& layout, const CTimelineModel& timeline);
// Nothing while the timeline has no current frame.
void DrawPlayhead(QPainter& painter, const CTimelineLayout& layout, const CTimelineModel& timeline);
// The band along the bottom of the client rectangle.
void DrawStatusBand(QPainter& painter, const QRect& client, int currentFrame, double frameRate);
// The cells first.. from left to right: white, every fifth frame grey, a
// line before each cell and along the bottom.
void DrawEmptyCells(QPainter& painter, int first, int left, int top, int right, int bottom, int cellWidth);

} // namespace TimelinePaint
