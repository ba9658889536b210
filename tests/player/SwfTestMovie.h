#pragma once

#include <QByteArray>
#include <QRgb>
#include <QRect>
#include <QSize>
#include <QString>

// Writes small SWF files tag by tag, independently of the project's own SWF
// writer, so that the player is tested on files known to be right.
class CSwfTestMovie
{
public:
    // Stage size in pixels; frame rate in frames per second.
    CSwfTestMovie(QSize stageSize, int frameRate);

    void SetBackgroundColor(QRgb color);
    // DefineShape with one solid fill and no line: a rectangle in pixels.
    void DefineRectangle(int characterId, const QRect& rect, QRgb color);
    void PlaceObject(int characterId, int depth);
    // DoAction with these action records; the end action is appended.
    void DoAction(const QByteArray& actions);
    void ShowFrame();

    // The whole file: header, tags and the End tag. Compressed makes a "CWS"
    // file whose body after the 8-byte header is zlib data.
    QByteArray Finish(int version, bool compressed) const;

    // ActionPush of the text, then ActionTrace.
    static QByteArray TraceAction(const QString& text);
    // ActionGetURL of "FSCommand:command" with the arguments as the target,
    // which is how fscommand(command, args) compiles.
    static QByteArray FsCommandAction(const QString& command, const QString& args);
    // ActionJump onto itself: a script that never ends.
    static QByteArray EndlessLoopAction();

private:
    void AddTag(int code, const QByteArray& body);

    QSize m_stageSize;
    int m_frameRate;
    int m_frameCount = 0;
    QByteArray m_tags;
};

// The movie the player tests and benchmark play: one frame on a 200 x 100
// stage in kTestMovieBackground, with a red rectangle kTestMovieRectangle,
// tracing kTestMovieTrace and calling FSCommand("trace", kTestMovieFsArgs).
inline constexpr QSize kTestMovieStage(200, 100);
inline constexpr QRgb kTestMovieBackground = 0xFF3366CC;
inline constexpr QRgb kTestMovieRed = 0xFFFF0000;
inline constexpr QRect kTestMovieRectangle(50, 25, 100, 50);
inline constexpr char kTestMovieTrace[] = "hello from frame 1";
inline constexpr char kTestMovieFsArgs[] = "from fscommand";

QByteArray MakeTestMovie(int version, bool compressed);
