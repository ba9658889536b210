/*
 * Builds the colour mixer's controls and carries one line style and one fill style between them
 * and the rest of the program. Styles come in through the Show and Select methods, which store the
 * values, refresh the controls and record the result as the style last shown. User edits go the
 * other way: a handler stores the new value, brings sliders and previews in line and ends in
 * ApplyStyle, where SendStyle builds a style from the members and compares it with the recorded
 * one. m_editsLine decides whether the shared colour and alpha controls, and the style sent,
 * belong to the line or the fill.
 */
#include "panels/ColorMixer.h"

#include "editing/ColorMixerCommands.h"
#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/FillStyle.h"
#include "model/movie/LineStyle.h"
#include "model/movie/MovieModel.h"
#include "model/text/TextPanelBridge.h"
#include "panels/BitmapFillGrid.h"
#include "panels/BitmapGridCells.h"
#include "panels/ColorField.h"
#include "panels/ColorMixerLayout.h"
#include "panels/ColorMixerStrings.h"
#include "panels/FillPreviewCtrl.h"
#include "panels/HexColor.h"
#include "panels/HuePictures.h"
#include "panels/NumberEdit.h"
#include "panels/SliderStatic.h"
#include "platform/StringTable.h"
#include "veltharn/UndoCaptionIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

QString ResText(UINT id)
{
    return LoadResString(id).ToQString();
}

// Where each edit and its slider sit: the values on the right, the line
// width and the fill type beside the wells.
struct EditPlace
{
    UINT id;
    UINT tip;
    QRect edit;
    // Letter shown in the 14 pixels left of the edit; null for the width and hex edits, which
    // stand without one.
    const char* label;
};
// CreateEdits makes the widgets in the order of these rows, and Qt's default tab order follows the
// order of creation.
const EditPlace kEditPlaces[] = {
    {CShape::kEditWidth, IDS_TIP_LINE_WIDTH, QRect(66, 10, 40, 20), nullptr},
    {CShape::kEditRed, IDS_TIP_RED, QRect(142, 8, 36, 20), "R:"},
    {CShape::kEditGreen, IDS_TIP_GREEN, QRect(142, 32, 36, 20), "G:"},
    {CShape::kEditBlue, IDS_TIP_BLUE, QRect(142, 56, 36, 20), "B:"},
    {CShape::kEditAlpha, IDS_TIP_ALPHA, QRect(142, 80, 36, 20), "A:"},
    {CShape::kEditHex, IDS_TIP_HEX, QRect(130, 104, 66, 20), nullptr},
};
constexpr QRect kFillTypeList(66, 38, 60, 22);

// The list keeps its narrow place beside the fill well: its font is made
// just small enough that every item shows whole in the closed box.
void FitItemsInBox(QComboBox* list)
{
    QStyleOptionComboBox option;
    option.initFrom(list);
    // The style gives the width of the text area alone, which leaves out the arrow and the frame.
    const int room =
        list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width();
    constexpr qreal kSmallest = 6;
    QFont font = list->font();
    // Each pass measures the widest item and takes half a point off the font: 7 points goes to
    // 6.5, then 6. At 6 the loop ends even if an item is still too wide. A font sized in pixels
    // reports -1 points, so it leaves on the first pass unchanged.
    for (;;) {
        const QFontMetrics metrics(font);
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(list->itemText(i)));
        if (widest <= room || font.pointSizeF() <= kSmallest)
            break;
        font.setPointSizeF(std::max(kSmallest, font.pointSizeF() - 0.5));
    }
    list->setFont(font);
}
constexpr QRect kBigPreview(130, 130, 65, 58);
constexpr QRect kGridRect(8, 70, 106, 117);
constexpr QRect kGridScrollRect(115, 70, 12, 117);

} // namespace

// The order of the steps matters. CreateEdits fills the hex edit from GetCurrentColor, so both
// colours are set before the controls are made, and the control pointers have no initial value, so
// nothing may touch a widget before CreateControls has run.
CShape::CShape(QWidget* parent)
    : QWidget(parent), m_hues(std::make_unique<CHuePictures>()), m_marker(MixerLayout::kSquare.topLeft())
{
    setMinimumSize(205, 220);
    m_lineColor = m_hues->GetHueTable()[0];
    m_fillColor = m_lineColor;
    // The first gradient runs from the fill colour to white.
    const int ratios[] = {0, 255};
    // The top byte of each colour carries its alpha on the 0 to 100 scale of the alpha edit:
    // white, 0xFFFFFF, becomes 0x64FFFFFF. The OR relies on that byte being zero beforehand.
    const COLORREF colors[] = {m_fillColor | (100u << 24), kWhite | (100u << 24)};
    m_stops.SetFromArrays(ratios, colors, 2);
    CreateControls();
    ShowColorValues(GetCurrentColor());
    PassStops();
    UpdateControlStates();
    UpdateBitmapScrollBar();
    // Gives SendStyle its first style to compare with. It comes last because it reads the finished
    // values and the tiled box.
    RememberShownStyle();
}

// Defined here because the header only declares CHuePictures, and the unique_ptr needs the
// complete type to delete it.
CShape::~CShape() = default;

void CShape::CreateControls()
{
    m_field = new CColorField(this);
    m_field->setGeometry(MixerLayout::kSquare);
    // The field takes its picture size from its current geometry, so setGeometry has to come
    // first. It keeps only the pointer, so the picture must stay alive in m_hues for as long as
    // the field can paint.
    m_field->ResizeBuffer(m_hues->GetPicture(0));
    m_bar = new CFillPreviewCtrl(this);
    m_bar->setGeometry(kBarLeft, kBarTop, kBarWidth + 2, kBarHeight + 2);
    m_bar->SetMode(kPreviewLinear);
    m_bigPreview = new CFillPreviewCtrl(this);
    m_bigPreview->setGeometry(kBigPreview);
    m_bar->ResetLayout();
    m_bigPreview->ResetLayout();
    // The pane does the hit testing for the pictures it shows.
    for (QWidget* picture : std::initializer_list<QWidget*>{m_field, m_bar, m_bigPreview})
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    CreateEdits();
    m_fillTypeList = new QComboBox(this);
    m_fillTypeList->setGeometry(kFillTypeList);
    // The items must stand in the order of the CFillStyle values: SetFillType uses a fill kind as
    // the list index and OnFillTypeChosen uses the index as a fill kind.
    for (UINT id : {IDS_FILL_NONE, IDS_FILL_SOLID, IDS_FILL_LINEAR, IDS_FILL_RADIAL, IDS_FILL_BITMAP})
        m_fillTypeList->addItem(ResText(id));
    m_fillTypeList->setToolTip(ResText(IDS_TIP_FILL_STYLE));
    // Has to follow both the geometry and the items, since it measures the one against the other.
    FitItemsInBox(m_fillTypeList);
    // Qt emits activated only for a choice by the user, so setting the index from code does not
    // come back as an edit.
    connect(m_fillTypeList, &QComboBox::activated, this, &CShape::OnFillTypeChosen);
    CreateBitmapControls();
}

void CShape::CreateEdits()
{
    for (const EditPlace& place : kEditPlaces) {
        auto* edit = new CNumberEdit(this);
        edit->SetDlgCtrlID(place.id);
        edit->setGeometry(place.edit);
        edit->setToolTip(ResText(place.tip));
        if (place.label) {
            auto* label = new QLabel(QString::fromLatin1(place.label), this);
            label->setGeometry(place.edit.left() - 14, place.edit.top(), 14, place.edit.height());
        }
        CSliderStatic* slider = nullptr;
        // The hex edit gets no slider, so slider stays null in its case below and must not be used
        // there.
        if (place.id != kEditHex) {
            slider = new CSliderStatic(this);
            // QRect::right() is the last column inside the rectangle: the red edit covers 142 to
            // 177, so its slider starts at 179 with one pixel free between them.
            slider->setGeometry(place.edit.right() + 2, place.edit.top() + 2, 16, 16);
            slider->installEventFilter(this);
        }
        switch (place.id) {
        case kEditWidth:
            edit->SetupDouble(1.0, 0.0, 10.0, 2, kNumberModeDecimal, FALSE);
            // The slider counts quarters of a pixel: 0 to 40 covers widths 0 to 10, and the
            // starting position 4 is the edit's 1.0. OnWidthChanged and SyncSliders use the same
            // factor of 4.
            slider->Setup(0, 40, 4, edit, FALSE);
            m_widthEdit = edit;
            m_widthSlider = slider;
            connect(edit, &CNumberEdit::valueChanged, this, &CShape::OnWidthChanged);
            break;
        case kEditAlpha:
            edit->Setup("100", 0, 100, 0, kNumberModeInteger, FALSE);
            slider->Setup(0, 100, 100, edit, TRUE);
            m_alphaEdit = edit;
            m_alphaSlider = slider;
            connect(edit, &CNumberEdit::valueChanged, this, &CShape::OnAlphaChanged);
            break;
        case kEditHex:
            edit->Setup(CString::FromQString(FormatHexColor(GetCurrentColor())), 0, 0xFFFFFF, 0, kNumberModeHexColor,
                        FALSE);
            edit->setMaxLength(7);
            m_hexEdit = edit;
            connect(edit, &CNumberEdit::valueChanged, this, &CShape::OnHexChanged);
            break;
        // Red, green and blue share this branch. An id added to the table without a case of its
        // own would land here too and replace the blue pointers.
        default:
            edit->Setup("0", 0, 255, 0, kNumberModeInteger, FALSE);
            slider->Setup(0, 255, 0, edit, TRUE);
            (place.id == kEditRed ? m_redEdit : place.id == kEditGreen ? m_greenEdit : m_blueEdit) = edit;
            (place.id == kEditRed ? m_redSlider : place.id == kEditGreen ? m_greenSlider : m_blueSlider) = slider;
            // One handler serves the three channels and tells them apart by the id that comes with
            // the signal.
            connect(edit, &CNumberEdit::valueChanged, this, &CShape::OnRgbChanged);
            break;
        }
        // Only a committed change that differs reaches the pane.
        edit->SetNotifyOnlyOnChange(TRUE);
    }
    (new QLabel(QStringLiteral("%"), this))->setGeometry(198, 80, 10, 20);
}

void CShape::CreateBitmapControls()
{
    m_grid = new CBitmapFillGrid(*this, this);
    m_grid->setGeometry(kGridRect);
    m_grid->setCursor(Qt::PointingHandCursor);
    connect(m_grid, &CBitmapFillGrid::bitmapPicked, this, &CShape::OnBitmapPicked);
    m_gridScroll = new QScrollBar(Qt::Vertical, this);
    m_gridScroll->setGeometry(kGridScrollRect);
    m_gridScroll->setPageStep(1);
    // Scrolling reaches the grid through this connection; UpdateBitmapScrollBar carries the grid's
    // top row back to the bar.
    connect(m_gridScroll, &QScrollBar::valueChanged, m_grid, &CBitmapFillGrid::SetTopRow);
    m_importButton = new QToolButton(this);
    m_importButton->setGeometry(8, 192, 22, 22);
    m_importButton->setText(QStringLiteral("+"));
    m_importButton->setToolTip(ResText(IDS_TIP_IMPORT_BITMAP));
    connect(m_importButton, &QToolButton::clicked, this, [this] {
        // The import and the fill it gives are one step.
        CEditScope scope(UNDO_CAPTION_IMPORT_TO_LIBRARY);
        if (ImportBitmap())
            ApplyStyle();
    });
    m_deleteButton = new QToolButton(this);
    m_deleteButton->setGeometry(32, 192, 22, 22);
    m_deleteButton->setText(QStringLiteral("\u2212"));
    m_deleteButton->setToolTip(ResText(IDS_TIP_DELETE_BITMAP));
    connect(m_deleteButton, &QToolButton::clicked, this, &CShape::DeleteBitmap);
    m_tiledBox = new QCheckBox(ResText(IDS_TILED), this);
    m_tiledBox->setGeometry(60, 192, 66, 22);
    // Uses clicked, which setChecked does not emit, so SelectBitmapFill can set the box without
    // applying a style.
    connect(m_tiledBox, &QCheckBox::clicked, this, &CShape::ApplyStyle);
}

void CShape::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first time the pane shows, it shows the workspace's styles.
    if (!m_shownOnce && GetEditingPanes().colorMixer == this) {
        // Set before the call, so a show event raised during it would not start a second one.
        // While another pane is the registered mixer the flag stays false, and a later show tries
        // again.
        m_shownOnce = true;
        SyncColorMixerFromFillState();
    }
}

// Returns null for an id without an edit. OnRgbChanged uses the result unchecked, as it is
// connected only to the red, green and blue edits.
CNumberEdit* CShape::GetEdit(UINT id) const
{
    switch (id) {
    case kEditRed:
        return m_redEdit;
    case kEditGreen:
        return m_greenEdit;
    case kEditBlue:
        return m_blueEdit;
    case kEditAlpha:
        return m_alphaEdit;
    case kEditHex:
        return m_hexEdit;
    case kEditWidth:
        return m_widthEdit;
    default:
        return nullptr;
    }
}

// ---- what the command layer shows ------------------------------------------

void CShape::ShowLineStyle(float width, COLORREF color, int alpha)
{
    // A width that is no stroke turns the line off and stores 0, but the last colour and alpha
    // stay for when the line comes back.
    m_lineOn = IsStrokeWidth(width);
    m_width = m_lineOn ? width : 0.0f;
    if (m_lineOn) {
        m_lineColor = color;
        m_lineAlpha = alpha;
        if (m_editsLine) {
            ShowColorValues(color);
            SetAlphaValue(alpha);
        }
    }
    // A hairline has no width in pixels: it shows 0, which a typed width
    // other than 0 replaces.
    m_widthEdit->SetDouble(m_width == CLineStyle::HairlineWidth ? 0.0 : m_width, FALSE, FALSE);
    RememberShownStyle();
    update();
}

void CShape::SelectNoFill()
{
    // UpdateFillType makes the fill well the active one. While the line is being edited it is
    // therefore left out, and only the fill type and the list change.
    SetFillType(CFillStyle::None);
    if (!m_editsLine)
        UpdateFillType();
    RememberShownStyle();
}

void CShape::ShowSolidFill(COLORREF color, int alpha)
{
    // Comes before UpdateFillType, which reads the type back from the list that this call sets.
    SetFillType(CFillStyle::Solid);
    m_fillColor = color;
    m_fillAlpha = alpha;
    if (!m_editsLine) {
        ShowColorValues(color);
        SetAlphaValue(alpha);
        UpdateFillType();
    }
    SyncSliders();
    RememberShownStyle();
}

void CShape::ShowLinearGradient(const int ratios[], const COLORREF colors[], int count)
{
    ShowGradient(CFillStyle::LinearGradient, ratios, colors, count);
}

void CShape::ShowRadialGradient(const int ratios[], const COLORREF colors[], int count)
{
    ShowGradient(CFillStyle::RadialGradient, ratios, colors, count);
}

void CShape::ShowGradient(int type, const int ratios[], const COLORREF colors[], int count)
{
    SetFillType(type);
    m_stops.SetFromArrays(ratios, colors, count);
    // The selected stop stands for the whole gradient in the colour edits and in m_fillColor.
    // Without a selected stop these keep their former values.
    if (const CMixerStop* first = m_stops.GetSelectedStop()) {
        m_fillColor = first->color;
        if (!m_editsLine) {
            ShowColorValues(first->color);
            SetAlphaValue(first->alpha);
            UpdateFillType();
        }
    }
    SyncSliders();
    RememberShownStyle();
}

void CShape::SelectBitmapFill(int bitmapId)
{
    // The sign of the id carries the tiling: -3 ticks the box, 3 clears it. The grid receives the
    // id with its sign.
    m_tiledBox->setChecked(bitmapId < 0);
    SetFillType(CFillStyle::Bitmap);
    m_grid->SelectBitmap(bitmapId);
    if (!m_editsLine)
        UpdateFillType();
    RememberShownStyle();
}

COLORREF CShape::GetCurrentColor() const
{
    return m_editsLine ? m_lineColor : m_fillColor;
}

// Splits the colour into the channel members and their edits: 0x0000FF gives red 255, green 0,
// blue 0, as a COLORREF holds red in its low byte. Storing the colour for the well and moving the
// sliders is left to the callers.
void CShape::ShowColorValues(COLORREF color)
{
    m_red = GetRValue(color);
    m_green = GetGValue(color);
    m_blue = GetBValue(color);
    m_redEdit->SetInt(m_red, FALSE, FALSE);
    m_greenEdit->SetInt(m_green, FALSE, FALSE);
    m_blueEdit->SetInt(m_blue, FALSE, FALSE);
    m_hexEdit->SetText(CString::FromQString(FormatHexColor(color)), FALSE, FALSE);
}

void CShape::SetAlphaValue(int alpha)
{
    m_alpha = alpha;
    m_alphaEdit->SetInt(alpha, FALSE, FALSE);
    m_bigPreview->SetAlpha(alpha);
    m_bar->SetAlpha(alpha);
    // While the fill is being edited the selected stop follows the alpha, whatever the fill type.
    // Line alpha must not reach it, or editing a stroke would alter the gradient. m_lineAlpha and
    // m_fillAlpha are the caller's to set.
    if (CMixerStop* stop = m_stops.GetSelectedStop(); stop && !m_editsLine)
        stop->alpha = alpha;
}

void CShape::SetFillType(int kind)
{
    m_fillType = kind;
    // A kind above Bitmap has no item of its own: m_fillType keeps it and the list stays as it
    // was. Values later lowers such a kind to Bitmap.
    if (kind <= CFillStyle::Bitmap) {
        const QSignalBlocker blocker(m_fillTypeList);
        m_fillTypeList->setCurrentIndex(kind);
    }
    m_bigPreview->SetMode(m_editsLine ? kPreviewSolid : kind);
}

void CShape::UpdateFillType()
{
    const int index = m_fillTypeList->currentIndex();
    // The list decides here, not the former m_fillType. An index outside Solid to Bitmap, such as
    // the -1 of a list without a selection, becomes None.
    m_fillType = index >= CFillStyle::Solid && index <= CFillStyle::Bitmap ? index : CFillStyle::None;
    m_editsLine = false;
    m_bigPreview->SetMode(m_fillType);
    // Follows the change of m_editsLine, because the preview's colour comes from GetCurrentColor,
    // which depends on it.
    PassStops();
    UpdateControlStates();
}

void CShape::UpdateControlStates()
{
    const bool bitmap = !m_editsLine && m_fillType >= CFillStyle::Bitmap;
    const bool none = !m_editsLine && m_fillType == CFillStyle::None;
    const bool gradient = !m_editsLine && (m_fillType == CFillStyle::LinearGradient ||
                                           m_fillType == CFillStyle::RadialGradient);
    // With the line being edited both conditions are false, so the square and the preview show
    // even when the line is off; only the value controls are then disabled.
    m_showSquare = m_showHue = m_showBigPreview = !bitmap && !none;
    m_showBar = gradient;
    const bool valuesOn = m_editsLine ? m_lineOn : !bitmap && !none;
    for (QWidget* value : std::initializer_list<QWidget*>{m_redEdit, m_greenEdit, m_blueEdit, m_alphaEdit, m_hexEdit,
                                                           m_redSlider, m_greenSlider, m_blueSlider, m_alphaSlider})
        value->setEnabled(valuesOn);
    // There is no branch that disables the width edit, because a width typed while the line is off
    // is how OnWidthChanged turns it on again.
    if (m_editsLine && m_lineOn) {
        m_widthEdit->setEnabled(true);
        m_widthSlider->setEnabled(true);
    }
    m_hexEdit->setVisible(!bitmap);
    m_field->setVisible(m_showSquare);
    m_bar->setVisible(m_showBar);
    m_bigPreview->setVisible(m_showBigPreview);
    for (QWidget* control : std::initializer_list<QWidget*>{m_grid, m_gridScroll, m_importButton, m_deleteButton,
                                                             m_tiledBox})
        control->setVisible(bitmap);
    for (CSliderStatic* slider : {m_widthSlider, m_redSlider, m_greenSlider, m_blueSlider, m_alphaSlider})
        slider->RefreshBitmap();
    update();
}

void CShape::RedrawFillWell()
{
    update(MixerLayout::kFillWell);
}

void CShape::RedrawActiveWell()
{
    update(m_editsLine ? MixerLayout::kStrokeWell : MixerLayout::kFillWell);
}

void CShape::RepaintBitmapGrid()
{
    // Done before the repaint, since a shorter range can move the grid's top row through the
    // scroll bar's signal.
    UpdateBitmapScrollBar();
    if (m_bitmapGridDirty)
        m_grid->SetDirty();
    m_grid->repaint();
}

void CShape::OnBitmapsChanged()
{
    UpdateBitmapScrollBar();
}

void CShape::UpdateBitmapScrollBar()
{
    const CMovieModel* movie = GetCurrentMovie();
    const int count = movie ? movie->GetBitmapCount() : 0;
    const int maximum = GridScrollMaximum(count, m_grid->GetColumns());
    // Rows count from 1. The range is set before the value because the bar clamps a value to its
    // current range: with top row 5 and a new maximum of 3, the bar ends at 3.
    m_gridScroll->setRange(1, maximum);
    m_gridScroll->setValue(std::min(m_grid->GetTopRow(), maximum));
}

// ---- applying ----------------------------------------------------------------

CMixerValues CShape::Values(bool forLine) const
{
    CMixerValues values;
    values.editsLine = forLine;
    values.width = m_width;
    values.lineColor = m_lineColor;
    values.fillColor = m_fillColor;
    // m_alpha is the value of the well being edited; the other well uses its stored one. With the
    // line active, Values(true) takes m_alpha and Values(false) takes m_fillAlpha.
    values.alpha = forLine == m_editsLine ? m_alpha : forLine ? m_lineAlpha : m_fillAlpha;
    values.fillType = std::min(m_fillType, static_cast<int>(CFillStyle::Bitmap));
    values.stops = m_stops.GetStops();
    const CMovieModel* movie = GetCurrentMovie();
    // The selection is an index into the movie's bitmaps, while the style wants an id; 0 stands
    // for no movie or no selection.
    values.bitmapId = movie && m_bitmapSelection >= 0 ? movie->GetBitmapIdAt(m_bitmapSelection) : 0;
    values.tiled = m_tiledBox->isChecked();
    return values;
}

// Records both wells, so the comparison in SendStyle also holds after the user switches from one
// to the other.
void CShape::RememberShownStyle()
{
    m_shownLine = BuildMixerStyle(Values(true));
    m_shownFill = BuildMixerStyle(Values(false));
}

void CShape::ApplyStyle()
{
    SendStyle(true);
}

// On the release of a drag the style usually equals what the last live step sent. Only evenIfShown
// then gets it past the early return to the code that records the undo step.
void CShape::SendStyle(bool evenIfShown)
{
    const CMixerStyle style = BuildMixerStyle(Values(m_editsLine));
    CMixerStyle& shown = m_editsLine ? m_shownLine : m_shownFill;
    const bool record = !m_dragging;
    // A choice goes out even when the mixer shows it already: that is the
    // primary element's style, which the others of the selection may lack.
    // A live drag goes out only as it changes the style.
    if (style == shown && !(record && evenIfShown))
        return;
    {
        CEditScope scope(style.line ? UNDO_CAPTION_LINE : UNDO_CAPTION_FILL);
        const bool changed = ApplyMixerStyle(style, record);
        // The release records what the live drag changed.
        if (record && m_unrecordedDrag)
            scope.Changed();
        // Stays true once any live step has changed something: steps returning true, then false,
        // leave it true. The recording call sees it, marks the scope as changed and clears it
        // here.
        m_unrecordedDrag = !record && (m_unrecordedDrag || changed);
    }
    SetTextPanelColorSwatch(m_fillColor);
    // Applying can rebuild what is drawn: entries whose element went go.
    GetSelection();
    // Shown refers to the member of the well that was active at the start. Writing it last makes
    // the sent style win over anything recorded while it was applied.
    shown = style;
}

bool CShape::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if ((!press && event->type() != QEvent::MouseButtonRelease) ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    // The cast holds because CreateEdits installs this filter on sliders only.
    CNumberEdit* edit = static_cast<CSliderStatic*>(watched)->GetEdit();
    if (!press) {
        // After a refused press no edit is held, so the release may find null here.
        if (m_heldEdit)
            m_heldEdit->setEnabled(true);
        m_heldEdit = nullptr;
        return false;
    }
    // A slider over a typed value the edit would refuse must not start: the
    // edit shows why and goes back to its last good value.
    if (!edit->Validate(0)) {
        edit->Commit(TRUE, FALSE);
        // Returning true keeps the press from the slider; the false returned elsewhere here lets
        // the slider handle the event as well.
        return true;
    }
    // The slider alone writes into the edit until the release.
    edit->setEnabled(false);
    m_heldEdit = edit;
    return false;
}

// ---- edits -------------------------------------------------------------------

void CShape::OnRgbChanged(UINT id)
{
    CNumberEdit* edit = GetEdit(id);
    // Text that does not start with a number counts as 0, and 300 becomes 255.
    const int value = std::clamp(std::atoi(edit->GetValueText()), 0, 255);
    (id == kEditRed ? m_red : id == kEditGreen ? m_green : m_blue) = value;
    (id == kEditRed ? m_redSlider : id == kEditGreen ? m_greenSlider : m_blueSlider)->SetPos(value);
    // Values reads the well's colour, not the channel members, so the new channel has to pass
    // through here before ApplyStyle sends anything.
    LocateColorInField();
    ApplyStyle();
}

void CShape::OnAlphaChanged()
{
    SetAlphaValue(std::clamp(std::atoi(m_alphaEdit->GetValueText()), 0, 100));
    m_alphaSlider->SetPos(m_alpha);
    (m_editsLine ? m_lineAlpha : m_fillAlpha) = m_alpha;
    // Needed after SetAlphaValue, which may have changed the selected stop that the bar and the
    // preview draw.
    PassStops();
    ApplyStyle();
}

void CShape::OnHexChanged()
{
    const COLORREF color = ParseHexColor(m_hexEdit->GetValueText().ToQString());
    m_red = GetRValue(color);
    m_green = GetGValue(color);
    m_blue = GetBValue(color);
    LocateColorInField();
    ApplyStyle();
}

void CShape::OnWidthChanged()
{
    m_width = static_cast<float>(std::atof(m_widthEdit->GetValueText()));
    const bool on = IsStrokeWidth(m_width);
    if (on != m_lineOn) {
        m_lineOn = on;
        RedrawActiveWell();
    }
    // The slider drops what its quarter steps cannot show: width 1.3 gives 5.2 and so position 5,
    // while m_width keeps 1.3.
    m_widthSlider->SetPos(static_cast<int>(m_width * 4));
    // ApplyStyle sends the style of the active well, so without the switch a new width would send
    // the fill instead of the line.
    if (!m_editsLine)
        SwitchWell(true);
    UpdateControlStates();
    ApplyStyle();
}

void CShape::SyncSliders()
{
    m_widthSlider->SetPos(static_cast<int>(m_width * 4));
    m_redSlider->SetPos(m_red);
    m_greenSlider->SetPos(m_green);
    m_blueSlider->SetPos(m_blue);
    m_alphaSlider->SetPos(m_alpha);
}

// Call this after a change to the stops, the current colour or the active well; the preview takes
// its single colour from whichever well is active.
void CShape::PassStops()
{
    m_bar->SetGradientStops(m_stops.GetStops());
    m_bigPreview->SetGradientStops(m_stops.GetStops());
    m_bigPreview->SetColor(GetCurrentColor());
    m_bar->update();
    m_bigPreview->update();
}

void CShape::OnFillTypeChosen(int index)
{
    // An import on the way is part of the one step.
    CEditScope scope(UNDO_CAPTION_FILL);
    if (m_editsLine)
        SwitchWell(false);
    const int previous = m_fillType;
    if (index == CFillStyle::Bitmap) {
        const CMovieModel* movie = GetCurrentMovie();
        if (!movie || movie->GetBitmapCount() == 0) {
            if (!ImportBitmap()) {
                // The list already shows the user's choice, so a failed import has to set it back
                // to the former type. The return then leaves the style unsent.
                SetFillType(previous);
                return;
            }
            m_bitmapSelection = 0;
        } else if (m_bitmapSelection < 0) {
            m_bitmapSelection = 0;
        }
        m_grid->update();
    }
    SetFillType(index);
    UpdateFillType();
    RedrawActiveWell();
    ApplyStyle();
}

// Values takes the bitmap from m_bitmapSelection, so the pick must be stored there before the
// grid's signal arrives.
void CShape::OnBitmapPicked()
{
    RedrawFillWell();
    ApplyStyle();
}
