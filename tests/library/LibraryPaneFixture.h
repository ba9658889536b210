#pragma once

// The real Library pane where the main frame's would stand, beside a real
// stage view over a movie document whose undo steps the journal records.

#include "stage/StageViewFixture.h"

#include "editing/CommandLayer.h"
#include "editing/LibraryTreeCommands.h"
#include "library/LibraryPane.h"

#include <QStringList>

class LibraryPaneFixture : public StageViewFixture
{
protected:
    void SetUp() override
    {
        StageViewFixture::SetUp();
        CEditingPanes panes = GetEditingPanes();
        panes.library = &m_library;
        SetEditingPanes(panes);
        RefreshLibraryPane();
    }
    void TearDown() override
    {
        CEditingPanes panes = GetEditingPanes();
        panes.library = &m_panes.library;
        SetEditingPanes(panes);
        StageViewFixture::TearDown();
    }

    // The names of the pane's selected rows, in row order.
    QStringList SelectedNames() const
    {
        QStringList names;
        for (const CLibraryItemKey& item : m_library.GetSelectedItems())
            names << GetLibraryItemName(*GetCurrentMovie(), item).ToQString();
        return names;
    }

    CLibrary m_library;
};
