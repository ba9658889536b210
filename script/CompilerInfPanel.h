#pragma once

// The compiler-information pane: the errors and warnings of the last syntax
// check or export with a summary line; a double click on a message leads to
// its script. Checks hand their messages over directly, the export's work
// posts them (UWM_COMPILER_INFO_REPORT with a heap CCompilerReport).

#include "platform/RegisteredMessages.h"

#include <QWidget>

#include <functional>
#include <memory>

class CASSourceLocation;
class CCompilerInfReportCtr;
class CCompilerMessageList;
class QLabel;

class CCompilerInfPanel : public QWidget
{
public:
    explicit CCompilerInfPanel(QWidget* parent = nullptr);
    ~CCompilerInfPanel() override;

    void ClearMessages();
    // The messages will lead back through the child frame active now.
    void BindActiveFrame();
    void EnableReport(bool enable);
    // Adds the list's messages, all of one compile, and keeps their
    // location; returns how many were added.
    int AddMessages(const CCompilerMessageList& list, std::unique_ptr<CASSourceLocation> location);
    void UpdateSummary(int errors, int warnings);

    CCompilerInfReportCtr* GetReport() const { return m_report; }
    QLabel* GetSummary() const { return m_summary; }
    int GetErrorCount() const { return m_nErrors; }
    int GetWarningCount() const { return m_nWarnings; }

    // Shows the dock pane that holds the panel, in front of its group.
    void ShowPane(bool setFocus);

protected:
    bool event(QEvent* event) override;

private:
    LRESULT OnReportCompiling(WPARAM wParam, LPARAM lParam);

    int m_nErrors = 0;
    int m_nWarnings = 0;
    CCompilerInfReportCtr* m_report;
    QLabel* m_summary;
    CMessageMap m_messageMap;
};

// The main frame's compiler-information pane, or null. It is made on first
// use, by the maker its host sets; FindCompilerInfPanel answers without
// making it.
CCompilerInfPanel* GetCompilerInfPanel();
CCompilerInfPanel* FindCompilerInfPanel();
void SetCompilerInfPanel(CCompilerInfPanel* panel);
void SetCompilerInfPanelMaker(std::function<void()> make);
