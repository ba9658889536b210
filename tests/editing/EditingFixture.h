#pragma once

#include "CountingViews.h"

#include "model/document/CurrentMovie.h"
#include "model/document/HistoryRecorder.h"
#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "platform/Document.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// A movie document of its own (profile and snapshot folder too), current in
// the workspace, with counting views as the current views and counting panes.
class EditingFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string folder = MakeTestFolder();
        SetProfileFile((folder + "/profile.ini").c_str());
        SetTempRootForTesting(folder.c_str());
        m_document = NewDocument();
        GetWorkspace().SetCurrentMovie(m_document->GetMovie());
        SetCurrentViews(&m_stage, &m_timeline, &m_layers);
        // The recorder writes the step into the journal before passing it on.
        m_previous = SetHistoryRecorder([this](int captionId) {
            m_journal.push_back("AddHistory" + std::to_string(captionId));
            return AddHistoryToMovieDocument(captionId);
        });
    }
    void TearDown() override
    {
        SetHistoryRecorder(m_previous);
        SetCurrentViews(nullptr, nullptr, nullptr);
        SetActiveDocument(nullptr);
        m_document.reset();
        SetTempRootForTesting(CString());
        SetProfileFile(CString());
    }

    static std::unique_ptr<CUntitledDoc> NewDocument()
    {
        auto document = std::make_unique<CUntitledDoc>();
        EXPECT_TRUE(document->OnNewDocument());
        return document;
    }

    // The undo steps the journal holds, in order: "AddHistory" and the caption.
    std::vector<std::string> RecordedSteps() const
    {
        std::vector<std::string> steps;
        for (const std::string& entry : m_journal)
            if (entry.rfind("AddHistory", 0) == 0)
                steps.push_back(entry);
        return steps;
    }
    // How many undo steps with the caption were recorded.
    int Steps(int captionId) const
    {
        return int(std::count(m_journal.begin(), m_journal.end(), "AddHistory" + std::to_string(captionId)));
    }

    Journal m_journal;
    FakeStage m_stage{m_journal};
    FakeTimeline m_timeline{m_journal};
    FakeLayers m_layers{m_journal};
    FakePanes m_panes{m_journal};
    std::unique_ptr<CUntitledDoc> m_document;
    HistoryRecorder m_previous;
};
