#pragma once

// One Test Movie of the program's own road (stop the preview, empty the
// Output pane, write the test file, show it) until the player has drawn the
// movie's first frame.

#include "benchmarks/app/FirstFrameWait.h"
#include "swf/ui/PreviewDlg.h"
#include "swf/ui/ShockwaveFlash.h"

#include <QFile>
#include <QString>

// Seconds, or a negative value when the frame did not come in time. path is
// the test file to write.
inline double TimeTestMovie(const QString& path, const QByteArray& movie)
{
    QElapsedTimer clock;
    clock.start();
    bool drawn = false;
    RunTestMovie(CString::FromQString(path), [&](const CString& target) {
        QFile file(target.ToQString());
        return file.open(QIODevice::WriteOnly) && file.write(movie) == movie.size();
    });
    FindPreviewDlg()->GetPlayer()->SetFirstFrameHandler([&drawn] { drawn = true; });
    return WaitUntil(clock, [&drawn] { return drawn; }) ? clock.nsecsElapsed() / 1e9 : -1;
}
