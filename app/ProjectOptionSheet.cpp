#include "app/ProjectOptionSheet.h"

#include "app/ActionScriptOptionPage.h"
#include "editing/CommandLayer.h"
#include "frame/UntitledFrame.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/MovieModel.h"
#include "model/document/OptionAccessors.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

QCheckBox* AddOptionCheckBox(QVBoxLayout* layout, UINT id, const char* text)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), layout->parentWidget());
    box->setObjectName(QString::number(id));
    layout->addWidget(box);
    return box;
}

void WriteOptionFlag(const char* key, const QCheckBox* box)
{
    WriteProfileInt(OPTION_SECTION, key, box->isChecked() ? 1 : 0);
}

namespace {

// The design settings given to the active movie frame.
struct DesignOptions
{
    bool canvasBorder;
    bool showTips;
    bool tipsAtTop;
};

// The active movie frame takes the tip settings and its movie the border
// flag; true when there was one.
bool ApplyToActiveMovieFrame(const DesignOptions& options)
{
    CUntitledFrame* frame = GetActiveMovieFrame();
    if (!frame)
        return false;
    frame->ShowDesignTips(options.showTips);
    frame->SetTipsAtTopOfMouse(options.tipsAtTop);
    if (CMovieModel* movie = frame->GetMovie())
        movie->m_showStageBorder = options.canvasBorder;
    return true;
}

} // namespace

void COptionPage::EnsureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    LoadOptions();
}

CTimelineOptionPage::CTimelineOptionPage(QWidget* parent) : COptionPage(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_showLabels = AddOptionCheckBox(layout, 2020, "Show frame &label in frames");
    layout->addStretch();
    connect(m_showLabels, &QCheckBox::clicked, this, [this] { m_changed = true; });
}

void CTimelineOptionPage::LoadOptions()
{
    m_showLabels->setChecked(GetOptionShowFrameLabels());
}

void CTimelineOptionPage::SaveOptions()
{
    WriteOptionFlag(OPTION_SHOW_FRAME_LABELS, m_showLabels);
    if (!m_changed)
        return;
    m_changed = false;
    if (CMovieModel* movie = GetCurrentMovie()) {
        movie->m_showFrameLabels = m_showLabels->isChecked();
        RedrawTimeline();
    }
}

CGeneralOptionPage::CGeneralOptionPage(QWidget* parent)
    : COptionPage(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* versionRow = new QFormLayout;
    m_version = new QComboBox(this);
    m_version->setObjectName(QStringLiteral("2018"));
    m_version->addItems({QStringLiteral("Flash Player 6"), QStringLiteral("Flash Player 7")});
    auto* versionLabel = new QLabel(QStringLiteral("Default SWF &Version:"), this);
    versionLabel->setBuddy(m_version);
    versionRow->addRow(versionLabel, m_version);
    layout->addLayout(versionRow);
    m_reload = AddOptionCheckBox(layout, 1161, "&Reload last document at startup");
    m_enableUndo = AddOptionCheckBox(layout, 2052, "Enable undo/redo for movie");
    m_promptFonts = AddOptionCheckBox(layout, 1162, "Prompt to substitute &missing fonts when open a document");
    m_contextTips = AddOptionCheckBox(layout, 1163, "&Show context sensitive tips");
    m_promptFonts->hide();
    m_contextTips->hide();
    layout->addStretch();
}

void CGeneralOptionPage::LoadOptions()
{
    // The version read is always 6 or 7, so the page never writes another.
    m_version->setCurrentIndex(GetOptionDefaultSwfVersion() - 6);
    m_reload->setChecked(GetOptionReloadLastDocument());
    m_promptFonts->setChecked(GetOptionPromptToSubstituteFonts());
    m_contextTips->setChecked(GetOptionShowContextTips());
    m_enableUndo->setChecked(GetOptionEnableUndoRedo());
}

void CGeneralOptionPage::SaveOptions()
{
    WriteProfileInt(OPTION_SECTION, OPTION_DEFAULT_SWF_VERSION, m_version->currentIndex() + 6);
    WriteOptionFlag(OPTION_RELOAD_LAST_DOCUMENT, m_reload);
    WriteOptionFlag(OPTION_PROMPT_SUBSTITUTE_FONTS, m_promptFonts);
    WriteOptionFlag(OPTION_SHOW_CONTEXT_TIPS, m_contextTips);
    WriteOptionFlag(OPTION_ENABLE_UNDO_REDO, m_enableUndo);
}

CDesignOptionPage::CDesignOptionPage(QWidget* parent)
    : COptionPage(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_canvasBorder = AddOptionCheckBox(layout, 2021, "Show &border around the canvas");
    m_showTips = AddOptionCheckBox(layout, 2022, "Show &tips in design window");
    m_tipsAtTop = AddOptionCheckBox(layout, 2023, "&Always show tips at top of the mouse ");
    m_tipsAtTop->setContentsMargins(16, 0, 0, 0);
    m_animatedRects = AddOptionCheckBox(layout, 2024, "&Show animated rects while entering/exiting symbol edit mode ");
    layout->addStretch();
    connect(m_showTips, &QCheckBox::clicked, this, [this] { OnShowTipsClicked(); });
}

void CDesignOptionPage::LoadOptions()
{
    m_canvasBorder->setChecked(GetOptionShowCanvasBorder());
    m_showTips->setChecked(GetOptionShowDesignWindowTips());
    m_tipsAtTop->setChecked(GetOptionTipsAtTopOfMouse());
    m_animatedRects->setChecked(GetOptionShowAnimatedRects());
    m_animatedRects->hide();
    OnShowTipsClicked();
}

void CDesignOptionPage::OnShowTipsClicked()
{
    m_tipsAtTop->setEnabled(m_showTips->isChecked());
}

void CDesignOptionPage::SaveOptions()
{
    WriteOptionFlag(OPTION_SHOW_CANVAS_BORDER, m_canvasBorder);
    WriteOptionFlag(OPTION_SHOW_DESIGN_WINDOW_TIPS, m_showTips);
    WriteOptionFlag(OPTION_TIPS_AT_TOP_OF_MOUSE, m_tipsAtTop);
    WriteOptionFlag(OPTION_SHOW_ANIMATED_RECTS, m_animatedRects);
    if (ApplyToActiveMovieFrame({m_canvasBorder->isChecked(), m_showTips->isChecked(), m_tipsAtTop->isChecked()}))
        if (CView* stage = GetActiveMovieFrame()->GetActiveView())
            stage->update();
}

void ApplyDesignOptions()
{
    // "Show Animated Rects" is read too, without effect.
    GetOptionShowAnimatedRects();
    ApplyToActiveMovieFrame({GetOptionShowCanvasBorder(), GetOptionShowDesignWindowTips(), GetOptionTipsAtTopOfMouse()});
}

CProjectOptionSheet::CProjectOptionSheet(const CString& caption, QWidget* parent, int firstPage)
    : QDialog(parent)
    , m_tabs(new QTabWidget(this))
{
    setWindowTitle(caption.ToQString());
    AddPages();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { OnHelpInfo(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0)
            m_pages[static_cast<size_t>(index)]->EnsureLoaded();
    });
    m_tabs->setCurrentIndex(firstPage);
    m_pages.at(static_cast<size_t>(m_tabs->currentIndex()))->EnsureLoaded();
}

void CProjectOptionSheet::AddPages()
{
    const std::pair<COptionPage*, const char*> pages[] = {
        {new CGeneralOptionPage(m_tabs), "General"},
        {new CTimelineOptionPage(m_tabs), "Timeline"},
        {new CDesignOptionPage(m_tabs), "Design"},
        {new CActionScriptOptionPage(m_tabs), "ActionScript"},
    };
    for (const auto& [page, title] : pages) {
        m_tabs->addTab(page, QString::fromUtf8(title));
        m_pages.push_back(page);
    }
}

void CProjectOptionSheet::accept()
{
    for (COptionPage* page : m_pages)
        if (page->IsLoaded())
            page->SaveOptions();
    QDialog::accept();
}

void CProjectOptionSheet::OnHelpInfo()
{
    // The viewer shows what it can, also when the topic is missing.
    QDesktopServices::openUrl(QUrl::fromLocalFile(MakeAppPath("Help/User Interface/dialog/options.htm").ToQString()));
}
