/*
 * Builds the common frame of a property panel and links sliders to number edits. The constructor
 * lays out a row with the grid, and the kind column is later inserted in front of it. AddSlider
 * records the slider's edit and guard range and routes the slider's events through the panel's
 * filter. That filter sees a press or release before the slider does, so it can refuse a press or
 * lock the edit during a drag. Commands go out through two helpers that report whether they were
 * handled.
 */
#include "panels/PropertyPanel.h"

#include "editing/CommandLayer.h"
#include "panels/NumberEdit.h"
#include "panels/SliderStatic.h"
#include "platform/ui/Frames.h"
#include "platform/ui/WinApp.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// COLORREF keeps red in the low byte, so 0xFF0000 is pure blue.
constexpr COLORREF kLinkBlue = 0xFF0000;
constexpr COLORREF kLinkGrey = 0x808080;

} // namespace

CLinkLabel::CLinkLabel(const QString& text, QWidget* parent) : CTextStatic(parent)
{
    SetText(text);
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(fontMetrics().horizontalAdvance(text) + 8);
    setMinimumHeight(fontMetrics().height() + 2);
}

void CLinkLabel::SetLinkEnabled(bool enable)
{
    // Colour and cursor follow in changeEvent, which Qt calls when the enabled state really
    // changes.
    setEnabled(enable);
}

void CLinkLabel::changeEvent(QEvent* event)
{
    CTextStatic::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    SetTextColor(isEnabled() ? kLinkBlue : kLinkGrey);
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    CTextStatic::mouseReleaseEvent(event);
    // Qt sends the release to the label that was pressed, even outside it; the rectangle test lets
    // the user cancel by dragging off.
    if (isEnabled() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

CPropertyPanel::CPropertyPanel(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(4);
    m_grid->setVerticalSpacing(4);
    // Filled by AddKindColumn; the grid follows the separator.
    row->addLayout(m_grid, 1);
}

QLabel* CPropertyPanel::AddKindColumn(const QString& kindText, CPicture picture)
{
    // The cast relies on the constructor having installed a QHBoxLayout on the panel.
    auto* row = static_cast<QHBoxLayout*>(layout());
    auto* column = new QVBoxLayout;
    m_kindIcon = new QLabel(this);
    m_kindIcon->setObjectName(QStringLiteral("kindIcon"));
    m_kindIcon->setAlignment(Qt::AlignHCenter);
    // Must follow the creation of m_kindIcon, which SetKindPicture uses without a null test.
    SetKindPicture(picture);
    column->addWidget(m_kindIcon);
    auto* kind = new QLabel(kindText, this);
    kind->setObjectName(QStringLiteral("kind"));
    kind->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    kind->setWordWrap(true);
    kind->setMinimumWidth(60);
    column->addWidget(kind);
    column->addStretch(1);
    // The grid is already in the row, so indexes 0 and 1 give the order column, separator, grid.
    row->insertLayout(0, column);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    row->insertWidget(1, line);
    return kind;
}

void CPropertyPanel::SetKindPicture(CPicture picture)
{
    m_kindPicture = picture;
    m_kindIcon->setPixmap(GetPicture(picture, 24));
}

CSliderStatic* CPropertyPanel::AddSlider(CNumberEdit* edit, int minimum, int maximum, int value,
                                         std::pair<double, double> guard)
{
    auto* slider = new CSliderStatic(this);
    slider->Setup(minimum, maximum, value, edit, TRUE);
    slider->installEventFilter(this);
    m_sliderEdits[slider] = edit;
    // The default guard {0, 0} is not ascending and so selects the slider's own range. A slider of
    // 0 to 100 with a guard of 0 to 500 accepts a typed 150.
    m_sliderGuards[slider] = guard.first < guard.second ? guard : std::pair<double, double>(minimum, maximum);
    return slider;
}

CSliderStatic* CPropertyPanel::GetSliderFor(const CNumberEdit* edit) const
{
    for (const auto& [slider, bound] : m_sliderEdits)
        if (bound == edit)
            return slider;
    return nullptr;
}

void CPropertyPanel::SyncSliders()
{
    for (const auto& [slider, edit] : m_sliderEdits) {
        bool ok = false;
        // Reads the committed text, not what is being typed. A text that is no number leaves the
        // slider as it was; 12.7 moves it to 12.
        const double value = edit->GetValueText().ToQString().toDouble(&ok);
        if (ok)
            slider->SetPos(int(value));
    }
}

CNumberEdit* CPropertyPanel::AddIntEdit(UINT id, int minimum, int maximum, int value)
{
    auto* edit = new CNumberEdit(this);
    edit->SetDlgCtrlID(id);
    edit->SetupDouble(value, minimum, maximum, 0, kNumberModeInteger, minimum < 0);
    edit->setMaximumWidth(56);
    return edit;
}

QLabel* CPropertyPanel::AddLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, this);
    label->setBuddy(buddy);
    return label;
}

bool CPropertyPanel::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (press || event->type() == QEvent::MouseButtonRelease) {
        auto* slider = qobject_cast<CSliderStatic*>(watched);
        // Other watched objects and unbound sliders yield end() and fall through to the base
        // class.
        const auto bound = slider ? m_sliderEdits.find(slider) : m_sliderEdits.end();
        if (bound != m_sliderEdits.end() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            CNumberEdit* edit = bound->second;
            if (!press) {
                // The drag ended: the edit takes typing again before the
                // slider reports its value.
                if (m_draggedEdit)
                    m_draggedEdit->setEnabled(true);
                // Cleared so that a later release does not enable an edit which that press did not
                // disable.
                m_draggedEdit = nullptr;
                return QWidget::eventFilter(watched, event);
            }
            const auto [minimum, maximum] = m_sliderGuards.at(slider);
            bool ok = false;
            // Takes the live text, since a typed value may not be committed yet. With a guard of 0
            // to 100, "150" is refused.
            const double typed = edit->text().toDouble(&ok);
            if (!ok || typed < minimum || typed > maximum) {
                // The press is refused; the next one opens the slider.
                edit->SetText(edit->GetValueText(), FALSE, FALSE);
                // Returning true swallows the press, so the slider does not open.
                return true;
            }
            // Nothing is typed into the edit while the slider writes it.
            if (edit->isEnabled()) {
                // An edit that was already disabled is not remembered, so the release leaves it
                // disabled.
                m_draggedEdit = edit;
                edit->setEnabled(false);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool CPropertyPanel::SendToMainFrame(UINT commandId)
{
    CMDIFrameWnd* frame = AfxGetMainWnd();
    return frame && frame->ExecuteCommand(commandId);
}

bool CPropertyPanel::SendToStage(UINT commandId)
{
    // The cast gives null for a missing view as well as for one that takes no commands; both
    // return false.
    auto* stage = dynamic_cast<CCmdTarget*>(GetCurrentStageView());
    return stage && stage->OnCmdMsg(commandId, nullptr);
}
