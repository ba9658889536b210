#include "timeline/MoviesBar.h"

#include "model/document/CurrentMovie.h"
#include "model/movie/TimelineModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The zoom combo's entries at indices 0 to 12; from 2 on a percentage.
const char* const kZoomEntries[] = {"Fit in Window", "Show All", "10%", "25%", "50%", "75%", "100%",
                                    "150%", "200%", "300%", "400%", "500%", "1000%"};

} // namespace

CMoviesBar::CMoviesBar() : m_sceneName(new QLabel(this)), m_zoom(new QComboBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(m_sceneName);
    layout->addStretch(1);
    m_zoom->setEditable(true);
    m_zoom->setObjectName(QStringLiteral("ZoomCombo"));
    for (const char* entry : kZoomEntries)
        m_zoom->addItem(QString::fromLatin1(entry));
    m_zoom->setCurrentIndex(6);
    layout->addWidget(m_zoom);
    setFixedHeight(26);
    connect(m_zoom, QOverload<int>::of(&QComboBox::activated), this, [this](int) { OnSelChangeZoom(); });
    OnCommand(ID_MOVIESBAR_NEW_SCENE, [this] { OnNewScene(); });
}

void CMoviesBar::RebuildSceneMenu(int reason)
{
    ++m_rebuildCount;
    m_lastRebuildReason = reason;
    CTimelineModel* timeline = GetCurrentTimeline();
    m_sceneName->setText(timeline ? timeline->m_name.ToQString() : QString());
}

void CMoviesBar::SelectZoomEntry(int index)
{
    m_zoom->setCurrentIndex(index);
}

void CMoviesBar::OnSelChangeZoom()
{
    const int index = m_zoom->currentIndex();
    if (!m_stage || index < 0)
        return;
    if (index == 0)
        m_stage->ZoomFitInWindow();
    else if (index == 1)
        m_stage->ZoomShowAll();
    else
        m_stage->SetZoomPercent(QString::fromLatin1(kZoomEntries[index]).chopped(1).toInt());
    double scrollX = 0, scrollY = 0, originX = 0, originY = 0, zoom = 1;
    int rulerWidth = 0;
    if (GetCurrentViewport(&scrollX, &scrollY, &originX, &originY, &zoom, &rulerWidth))
        SetZoomText(QString::asprintf("%d%%", static_cast<int>(zoom * 100)).toLatin1().constData());
}

void CMoviesBar::SetZoomText(const char* text)
{
    m_zoom->setEditText(QString::fromLatin1(text));
}

QString CMoviesBar::GetZoomText() const
{
    return m_zoom->currentText();
}
