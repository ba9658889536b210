#pragma once

// The Library pane (CLibrary). PLACEHOLDER until the library pane
// is built: it lists the items of the movie it was given and counts what the
// command layer and the movie frame ask of it.

#include "editing/EditingViews.h"
#include "editing/MovieCommandIds.h"
#include "platform/ui/CmdTarget.h"

#include <QWidget>

class QListWidget;

class CLibrary : public QWidget, public CCmdTarget, public CLibraryPaneBase
{
public:
    explicit CLibrary(QWidget* parent = nullptr);

    void SetMovie(CMovieModel* movie) override;
    void ImportToStage() override { ++m_importToStageCount; }
    void ImportToLibrary() override { ++m_importToLibraryCount; }
    void NewSymbol() override { ++m_newSymbolCount; }

    CMovieModel* GetMovie() const { return m_movie; }
    QListWidget* GetList() const { return m_list; }

    int m_setMovieCount = 0;
    int m_importToStageCount = 0;
    int m_importToLibraryCount = 0;
    int m_newSymbolCount = 0;

private:
    CMovieModel* m_movie = nullptr;
    QListWidget* m_list;
};
