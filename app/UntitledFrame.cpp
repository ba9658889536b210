#include "app/UntitledFrame.h"

#include "app/MainFrame.h"
#include "model/UntitledDoc.h"
#include "model/Workspace.h"

#include <QPalette>

CMovieModel* CUntitledFrame::GetMovie() const
{
    CUntitledDoc* document = GetMovieDocument();
    return document ? document->GetMovie() : nullptr;
}

CUntitledDoc* CUntitledFrame::GetMovieDocument() const
{
    return dynamic_cast<CUntitledDoc*>(GetActiveDocument());
}

void CUntitledFrame::OnChildActivate()
{
    if (CMovieModel* movie = GetMovie())
        GetWorkspace().SetCurrentMovie(movie);
    if (CMainFrame* mainFrame = GetMainFrame())
        mainFrame->EnablePanes(true);
}

CUntitledView::CUntitledView()
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}
