/*
 * Shows the grid settings dialog and, when it is accepted, stores its choices in the global grid
 * settings and redraws the stage. The dialog works on its own copies of colour, spacing,
 * visibility and snap mode: the controls' handlers change these, and OpenGridSettings reads them
 * back only after OK. A cancelled dialog therefore leaves the globals untouched. Typed spacings
 * are checked once more on OK, and a refused one keeps the dialog open.
 */
#include "stage/panes/GridPane.h"

#include "editing/CommandLayer.h"
#include "panels/ColorPalatteDLG.h"
#include "panels/MycolorButton.h"
#include "panels/NumberEdit.h"
#include "panels/PanelStrings.h"
#include "panels/SliderStatic.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "stage/StageGlobals.h"
#include "stage/StageStrings.h"
#include "stage/tools/GridSnap.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

QString GridText(UINT id)
{
    return LoadResString(id).ToQString();
}

// The palette opens with its top-left corner here, in dialog pixels.
const QPoint kPaletteCorner(65, 30);

} // namespace

// Keeps the passed values as working copies, of the colour only the low 24 bits, then builds the
// controls and sets them from these copies.
CGridPane::CGridPane(uint8_t show, uint8_t spacingWidth, uint8_t spacingHeight, uint8_t snapMode, COLORREF color,
                     QWidget* parent)
    : QDialog(parent), m_show(show), m_spacingWidth(spacingWidth), m_spacingHeight(spacingHeight),
      m_snapMode(snapMode), m_color(color & 0xFFFFFF)
{
    setWindowTitle(GridText(IDS_GRID_TITLE));
    auto* layout = new QVBoxLayout(this);

    auto* colorRow = new QHBoxLayout;
    m_colorButton = new CMycolorButton(this);
    m_colorButton->setFixedSize(36, 22);
    auto* colorLabel = new QLabel(GridText(IDS_GRID_COLOR), this);
    colorLabel->setBuddy(m_colorButton);
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(m_colorButton);
    colorRow->addStretch();
    layout->addLayout(colorRow);

    auto* spacing = new QGroupBox(GridText(IDS_GRID_SPACING), this);
    auto* spacingLayout = new QGridLayout(spacing);
    // One entry for each spacing row. The last two fields point at the members that receive the
    // controls, so a single loop can build both rows.
    const struct
    {
        UINT label;
        UINT id;
        int value;
        CNumberEdit** edit;
        CSliderStatic** slider;
    } rows[] = {
        {IDS_GRID_WIDTH, kWidthEdit, m_spacingWidth, &m_widthEdit, &m_widthSlider},
        {IDS_GRID_HEIGHT, kHeightEdit, m_spacingHeight, &m_heightEdit, &m_heightSlider},
    };
    for (int row = 0; row < 2; ++row) {
        auto* edit = new CNumberEdit(spacing);
        edit->SetDlgCtrlID(rows[row].id);
        CString text;
        text.Format("%d", rows[row].value);
        edit->Setup(text, kMinimumSpacing, kMaximumSpacing, 0, kNumberModeInteger, FALSE);
        edit->setFixedWidth(48);
        auto* slider = new CSliderStatic(spacing);
        slider->Setup(kMinimumSpacing, kMaximumSpacing, rows[row].value, edit, TRUE);
        auto* label = new QLabel(GridText(rows[row].label), spacing);
        label->setBuddy(edit);
        spacingLayout->addWidget(label, row, 0);
        spacingLayout->addWidget(edit, row, 1);
        spacingLayout->addWidget(slider, row, 2);
        // Both edits share one slot, which tells them apart by the control id. The connection
        // comes after Setup, as the slot uses the member pointers that are assigned just below.
        connect(edit, &CNumberEdit::valueChanged, this, &CGridPane::OnSpacingChanged);
        *rows[row].edit = edit;
        *rows[row].slider = slider;
    }
    // The empty fourth column takes the spare width, so label, edit and slider stay together on
    // the left.
    spacingLayout->setColumnStretch(3, 1);
    layout->addWidget(spacing);

    auto* options = new QGroupBox(GridText(IDS_GRID_OPTIONS), this);
    auto* optionsLayout = new QVBoxLayout(options);
    m_showCheck = new QCheckBox(GridText(IDS_GRID_SHOW), options);
    m_snapCheck = new QCheckBox(GridText(IDS_GRID_SNAP), options);
    m_normalRadio = new QRadioButton(GridText(IDS_GRID_SNAP_NORMAL), options);
    m_exactRadio = new QRadioButton(GridText(IDS_GRID_SNAP_EXACT), options);
    auto* kinds = new QHBoxLayout;
    kinds->addSpacing(16);
    kinds->addWidget(m_normalRadio);
    kinds->addWidget(m_exactRadio);
    kinds->addStretch();
    optionsLayout->addWidget(m_showCheck);
    optionsLayout->addWidget(m_snapCheck);
    optionsLayout->addLayout(kinds);
    layout->addWidget(options);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // A click on OK leaves the focus in the edit, so that accept() sees a
    // typed spacing and can refuse it with its message.
    for (QAbstractButton* button : buttons->buttons())
        button->setFocusPolicy(Qt::TabFocus);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGridPane::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGridPane::reject);
    layout->addWidget(buttons);

    m_showCheck->setChecked(m_show != 0);
    // One radio button is checked even while snapping is off, so that ticking the snap box later
    // yields a definite mode, here SnapNormal. For SnapExact the switch moves the mark; the two
    // share a parent, so checking one unchecks the other.
    m_normalRadio->setChecked(true);
    switch (m_snapMode) {
    case SnapOff:
        m_snapCheck->setChecked(false);
        m_normalRadio->setEnabled(false);
        m_exactRadio->setEnabled(false);
        break;
    case SnapNormal:
        m_snapCheck->setChecked(true);
        break;
    case SnapExact:
        m_snapCheck->setChecked(true);
        m_exactRadio->setChecked(true);
        break;
    default:
        break;
    }
    m_colorButton->SetColor(m_color);

    connect(m_colorButton, &QPushButton::clicked, this, &CGridPane::OnColorButton);
    // Flipping stays in step with the box because the box started from m_show and each click
    // toggles it once.
    connect(m_showCheck, &QCheckBox::clicked, this, [this] { m_show = !m_show; });
    connect(m_snapCheck, &QCheckBox::clicked, this, &CGridPane::OnSnapToGrid);
    connect(m_normalRadio, &QRadioButton::clicked, this, &CGridPane::UpdateSnapMode);
    connect(m_exactRadio, &QRadioButton::clicked, this, &CGridPane::UpdateSnapMode);
}

CGridPane::~CGridPane() = default;

void CGridPane::OnColorButton()
{
    // The palette is made at the first click and kept, so its signal is connected just once.
    // Target, place and colour are set again at each opening, since the dialog may have moved and
    // the colour may have changed.
    if (!m_palette) {
        m_palette = std::make_unique<CColorPalatteDLG>(this);
        connect(m_palette.get(), &CColorPalatteDLG::colorPicked, this, &CGridPane::OnColorChanged);
    }
    m_palette->SetTarget(CColorPalatteDLG::kTargetOwner);
    m_palette->ShowNoColorBox(false);
    const QPoint corner = mapToGlobal(kPaletteCorner);
    m_palette->PlaceAt(corner.x(), corner.y());
    m_palette->SetColor(m_color);
    m_palette->show();
}

void CGridPane::OnColorChanged(int target, COLORREF color)
{
    // A pick made for another target is not the grid's colour and is ignored.
    if (target != CColorPalatteDLG::kTargetOwner)
        return;
    m_color = color & 0xFFFFFF;
    m_colorButton->SetColor(m_color);
}

// The radio buttons can be used only while snapping is on. Disabling them keeps their marks, so
// turning snapping off and on again returns to the mode chosen before.
void CGridPane::OnSnapToGrid()
{
    const bool snap = m_snapCheck->isChecked();
    m_normalRadio->setEnabled(snap);
    m_exactRadio->setEnabled(snap);
    UpdateSnapMode();
}

// Derives the mode from the controls each time: the snap box decides first, and the radio buttons
// count only when it is ticked.
void CGridPane::UpdateSnapMode()
{
    if (!m_snapCheck->isChecked())
        m_snapMode = SnapOff;
    else
        m_snapMode = m_normalRadio->isChecked() ? SnapNormal : SnapExact;
}

// Takes the value from the edit that reported a change and passes it to that row's slider and
// working copy. An id other than kWidthEdit is taken as the height.
void CGridPane::OnSpacingChanged(UINT editId)
{
    const bool width = editId == kWidthEdit;
    CNumberEdit* edit = width ? m_widthEdit : m_heightEdit;
    const int value = std::atoi(edit->GetValueText());
    (width ? m_widthSlider : m_heightSlider)->SetPos(value);
    (width ? m_spacingWidth : m_spacingHeight) = value;
}

// Returns true only when the typed text passes validation and is then committed. On false the
// caller must keep the dialog open.
bool CGridPane::CommitTyped(CNumberEdit* edit)
{
    if (edit->Validate(1))
        return edit->Commit(TRUE, TRUE);
    // An out-of-range number has had its message; an empty field gets the
    // same one.
    if (edit->text().trimmed().isEmpty()) {
        AfxMessageBox(FormatResString(IDS_ENTER_INTEGER_BETWEEN, kMinimumSpacing, kMaximumSpacing),
                      MB_OK | MB_ICONEXCLAMATION);
        // Puts the user back into the empty field the message was about.
        edit->setFocus();
    }
    return false;
}

void CGridPane::accept()
{
    // The height is not looked at while the width is refused, so one press of OK complains about
    // one field only. Both must be committed before the dialog closes, because its values are read
    // straight afterwards.
    if (!CommitTyped(m_widthEdit) || !CommitTyped(m_heightEdit))
        return;
    QDialog::accept();
}

// Runs the dialog modally on the current global settings. True means that OK was accepted, even if
// no value differs; on false nothing has been stored or redrawn.
bool OpenGridSettings(QWidget* parent)
{
    CGridPane dialog(g_GridShow, g_GridSpacingX, g_GridSpacingY, g_GridSnapMode, g_GridColor, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    g_GridColor = dialog.GetColor();
    g_GridShow = static_cast<uint8_t>(dialog.GetShow());
    g_GridSnapMode = static_cast<uint8_t>(dialog.GetSnapMode());
    g_GridSpacingX = static_cast<uint8_t>(dialog.GetSpacingWidth());
    g_GridSpacingY = static_cast<uint8_t>(dialog.GetSpacingHeight());
    // Comes after all five settings are stored, so the redraw does not mix old and new values.
    RedrawStageAll(true);
    return true;
}
