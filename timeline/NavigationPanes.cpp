/*
 * Fills a plain list with the current movie's scene names and gives the explorer pane a centred
 * title.
 */
#include "timeline/NavigationPanes.h"

#include "model/document/CurrentMovie.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

CScene::CScene(QWidget* parent) : QWidget(parent), m_list(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
}

void CScene::Reload()
{
    ++m_reloadCount;
    // Painting is off between the clearing and the last entry, so the half-filled list is not
    // drawn; it must be turned on again on every path. Without a movie the list ends up empty.
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    if (CMovieModel* movie = GetCurrentMovie())
        if (const CModelList<CTimelineModel>* scenes = movie->GetTimelineList(CTimelineModel::Scene))
            for (CTimelineModel* scene = scenes->GetHead(); scene; scene = scene->GetNext())
                m_list->addItem(scene->m_name.ToQString());
    m_list->setUpdatesEnabled(true);
}

CMovieexplorer::CMovieexplorer(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("Movie Explorer"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}
