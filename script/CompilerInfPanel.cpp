/*
 * Keeps one registered panel for the program and feeds it compiler messages by two routes: direct
 * calls to AddMessages, and posted reports that the message map hands to OnReportCompiling, which
 * ends in AddMessages too. The panel holds the running totals and the summary text, while the
 * report list holds the rows and the locations behind them. Totals grow with each call until
 * ClearMessages resets them together with the rows.
 */
#include "script/CompilerInfPanel.h"

#include "platform/Document.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/ui/Frames.h"
#include "platform/ui/WinApp.h"
#include "script/CompilerInfReport.h"
#include "script/ScriptPanes.h"
#include "script/ScriptStrings.h"
#include "swf/export/CompilerReports.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {

CCompilerInfPanel* g_compilerInfPanel = nullptr;

std::function<void()>& CompilerInfPanelMaker()
{
    // A function-local static is built on first use, so a maker can be set even while other
    // globals are still being initialised.
    static std::function<void()> make;
    return make;
}

// The pane's placement (the list's columns) lives in one profile section.
constexpr const char* kPlacementSection = "Compiler Information";
constexpr const char* kPlacementEntry = "WindowPlacement";

} // namespace

CCompilerInfPanel* GetCompilerInfPanel()
{
    // The maker returns nothing: it has to register its panel through SetCompilerInfPanel, or the
    // result here stays null. Without a maker the result is null as well.
    if (!g_compilerInfPanel && CompilerInfPanelMaker())
        CompilerInfPanelMaker()();
    return g_compilerInfPanel;
}

CCompilerInfPanel* FindCompilerInfPanel()
{
    return g_compilerInfPanel;
}

void SetCompilerInfPanelMaker(std::function<void()> make)
{
    CompilerInfPanelMaker() = std::move(make);
}

void SetCompilerInfPanel(CCompilerInfPanel* panel)
{
    g_compilerInfPanel = panel;
    // The receiver follows the registered panel, null included, so reports are not sent to a panel
    // that is gone.
    CCompilerReports::SetReceiver(panel);
    if (panel)
        InstallScriptLocationNavigator();
}

CCompilerInfPanel::CCompilerInfPanel(QWidget* parent)
    : QWidget(parent), m_report(new CCompilerInfReportCtr(this)), m_summary(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(m_report, 1);
    layout->addWidget(m_summary);
    m_report->CreateColumns();
    std::vector<uint8_t> placement;
    // Restoring comes after CreateColumns, whose default widths would otherwise overwrite the
    // saved ones.
    if (GetProfileBinary(kPlacementSection, kPlacementEntry, placement) && !placement.empty())
        m_report->header()->restoreState(
            QByteArray(reinterpret_cast<const char*>(placement.data()), int(placement.size())));
    connect(m_report, &CCompilerInfReportCtr::clearRequested, this, [this] { ClearMessages(); });
    m_messageMap.On(UWM_COMPILER_INFO_REPORT, [this](WPARAM w, LPARAM l) { return OnReportCompiling(w, l); });
}

CCompilerInfPanel::~CCompilerInfPanel()
{
    // The list is a child widget, deleted only in the QWidget destructor, so its header can still
    // be read here.
    const QByteArray state = m_report->header()->saveState();
    WriteProfileBinary(kPlacementSection, kPlacementEntry, std::vector<uint8_t>(state.begin(), state.end()));
    if (g_compilerInfPanel == this)
        SetCompilerInfPanel(nullptr);
}

void CCompilerInfPanel::ClearMessages()
{
    m_nErrors = 0;
    m_nWarnings = 0;
    m_report->RemoveAllMessages();
    m_summary->clear();
}

void CCompilerInfPanel::BindActiveFrame()
{
    // With no active child, the search below has no break: of several frames on the active
    // document the last one is bound, and with no match null is bound.
    CMDIFrameWnd* mainFrame = AfxGetMainWnd();
    CMDIChildWnd* active = mainFrame ? mainFrame->MDIGetActive() : nullptr;
    // While a pane has the focus the area names no child: the active
    // document's frame is the one.
    if (!active && mainFrame)
        for (CMDIChildWnd* child : mainFrame->GetChildren())
            if (child->GetActiveDocument() && child->GetActiveDocument() == GetActiveDocument())
                active = child;
    m_report->SetActiveFrame(active);
}

void CCompilerInfPanel::EnableReport(bool enable)
{
    m_report->setEnabled(enable);
}

int CCompilerInfPanel::AddMessages(const CCompilerMessageList& list, std::unique_ptr<CASSourceLocation> location)
{
    int count = 0;
    if (!list.IsEmpty()) {
        m_report->AddOwnedLocation(std::move(location));
        for (const CompilerMessageEntry* message = list.Begin(); message != list.End(); message = message->next) {
            m_report->AddMessage(*message);
            // Any severity other than a warning counts as an error. One error and two warnings,
            // then one more error in a second call, give a summary of 2 and 2, with return values
            // 3 and 1.
            if (message->severity == SeverityWarning)
                ++m_nWarnings;
            else
                ++m_nErrors;
            ++count;
        }
    }
    UpdateSummary(m_nErrors, m_nWarnings);
    return count;
}

void CCompilerInfPanel::UpdateSummary(int errors, int warnings)
{
    m_summary->setText(FormatResString(IDS_COMPILER_SUMMARY, errors, warnings).ToQString());
}

void CCompilerInfPanel::ShowPane(bool setFocus)
{
    ShowContainingDock(this);
    if (setFocus)
        m_report->setFocus();
}

bool CCompilerInfPanel::event(QEvent* event)
{
    return m_messageMap.Dispatch(event) || QWidget::event(event);
}

LRESULT CCompilerInfPanel::OnReportCompiling(WPARAM, LPARAM lParam)
{
    // Ownership is taken before any test, so the report is freed on every path. Nothing is cleared
    // here: posted messages add to the rows and totals already present.
    std::unique_ptr<CCompilerReport> report(reinterpret_cast<CCompilerReport*>(lParam));
    if (report && report->list && !report->list->IsEmpty()) {
        ShowPane(true);
        AddMessages(*report->list, std::move(report->location));
    }
    return 0;
}
