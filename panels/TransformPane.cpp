/*
 * Shows the geometry and colour effect of the first selected element and applies what the user
 * changes there. A changed field, toggle, effect or tint ends in ApplyValues, which reads the
 * fields into one request, checks the scales, applies it and then reads the element back into the
 * pane. The sliders follow the edits, never the reverse in this code. The remembered width and
 * height scales are the base that typed percentages are measured against, so they must be renewed
 * whenever another selection is shown.
 */
#include "panels/TransformPane.h"

#include "editing/CommandLayer.h"
#include "editing/SelectionCommands.h"
#include "editing/TransformValues.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "panels/ColorPalatteDLG.h"
#include "panels/ControlMap.h"
#include "panels/MycolorButton.h"
#include "panels/NumberEdit.h"
#include "panels/PanelStrings.h"
#include "panels/SliderStatic.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolButton>

#include <cmath>

namespace {

QString ResText(UINT id)
{
    return LoadResString(id).ToQString();
}

// A disabled button that only shows its picture.
QToolButton* MakeIconButton(const QString& glyph, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(glyph);
    button->setAutoRaise(true);
    button->setEnabled(false);
    return button;
}

// Ties a slider to its edit. The same limits set up both and are checked again when the slider is
// pressed, so one row keeps the three in agreement.
struct SliderRange
{
    UINT slider;
    UINT edit;
    int minimum, maximum, initial;
};

// BuildColorRows computes the slider ids from 1290 up, so the order red, green, blue, alpha, with
// each multiplier just before its offset, must be kept.
const SliderRange kSliders[] = {
    {1288, CTransform::kEditAlpha, 0, 100, 100},
    {1289, CTransform::kEditTint, 0, 100, 50},
    {1290, CTransform::kEditRedMultiplier, -100, 100, 100},
    {1291, CTransform::kEditRedOffset, -255, 255, 0},
    {1292, CTransform::kEditGreenMultiplier, -100, 100, 100},
    {1293, CTransform::kEditGreenOffset, -255, 255, 0},
    {1294, CTransform::kEditBlueMultiplier, -100, 100, 100},
    {1295, CTransform::kEditBlueOffset, -255, 255, 0},
    {1296, CTransform::kEditAlphaMultiplier, -100, 100, 100},
    {1297, CTransform::kEditAlphaOffset, -255, 255, 0},
};

// Null for an id that is not in the table. The slider builder uses the result without a test, so
// each slider it creates needs a row above.
const SliderRange* FindSliderRange(UINT slider)
{
    for (const SliderRange& range : kSliders)
        if (range.slider == slider)
            return &range;
    return nullptr;
}

// These limits bound both a typed width or height and the size that a typed percentage would lead
// to.
constexpr double MinSize = 0.05;
constexpr double MaxSize = 3276.7;

} // namespace

// Builds the controls from top to bottom. The colour rows must exist before ShowColorRows runs,
// because it touches all of them and the shared percent label.
CTransform::CTransform(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);

    // Position and size on the left; skews and percentages in the middle,
    // each pair with its link toggle on the right.
    auto addLabelled = [this, grid](const QString& text, UINT id, UINT tooltip, int row) {
        auto* label = new QLabel(text, this);
        CNumberEdit* edit = AddEdit(id, tooltip);
        // The buddy makes the label's mnemonic move the focus to this edit, for example Alt+X to
        // the X position.
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    addLabelled(tr("  &X:"), kEditX, IDS_TIP_X_LOCATION, 0);
    addLabelled(tr("  &Y:"), kEditY, IDS_TIP_Y_LOCATION, 1);
    grid->addWidget(MakeIconButton(QStringLiteral("\u2194"), this), 2, 0);
    grid->addWidget(AddEdit(kEditWidth, IDS_TIP_WIDTH), 2, 1);
    grid->addWidget(MakeIconButton(QStringLiteral("\u2195"), this), 3, 0);
    grid->addWidget(AddEdit(kEditHeight, IDS_TIP_HEIGHT), 3, 1);

    grid->addWidget(MakeIconButton(QStringLiteral("\u21b7"), this), 0, 2);
    grid->addWidget(AddEdit(kEditSkewHorizontal, IDS_TIP_SKEW_HORIZONTALLY), 0, 3);
    grid->addWidget(MakeIconButton(QStringLiteral("\u00b0"), this), 0, 4);
    grid->addWidget(MakeIconButton(QStringLiteral("\u21b6"), this), 1, 2);
    grid->addWidget(AddEdit(kEditSkewVertical, IDS_TIP_SKEW_VERTICALLY), 1, 3);
    grid->addWidget(MakeIconButton(QStringLiteral("\u00b0"), this), 1, 4);
    grid->addWidget(MakeIconButton(QStringLiteral("W"), this), 2, 2);
    grid->addWidget(AddEdit(kEditWidthPercent, IDS_TIP_WIDTH_PERCENT), 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 2, 4);
    grid->addWidget(MakeIconButton(QStringLiteral("H"), this), 3, 2);
    grid->addWidget(AddEdit(kEditHeightPercent, IDS_TIP_HEIGHT_PERCENT), 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 3, 4);

    // Each link spans the two rows it joins: 0 and 1 for the angles, 2 and 3 for the sizes. The
    // picture starts hidden, and its hidden state is what the toggle handlers read as "not
    // linked".
    auto addLink = [this, grid](UINT pictureId, UINT toggleId, UINT tooltip, int row, QToolButton** picture) {
        *picture = MakeIconButton(QStringLiteral("\u2510\n\u2518"), this);
        (*picture)->setObjectName(QString::number(pictureId));
        (*picture)->hide();
        grid->addWidget(*picture, row, 5, 2, 1);
        auto* toggle = new QToolButton(this);
        toggle->setText(QStringLiteral("\u221e"));
        toggle->setToolTip(ResText(tooltip));
        // Without a focus policy a click on the toggle leaves the keyboard focus in the field
        // being typed into.
        toggle->setFocusPolicy(Qt::NoFocus);
        m_toggles[toggleId] = toggle;
        grid->addWidget(toggle, row, 6, 2, 1);
    };
    addLink(kAngleLinkPicture, kToggleAngleLink, IDS_TIP_CONSTRAIN_ANGLE, 0, &m_angleLinkPicture);
    addLink(kSizeLinkPicture, kToggleSizeLink, IDS_TIP_CONSTRAIN_SIZE, 2, &m_sizeLinkPicture);
    connect(m_toggles[kToggleAngleLink], &QToolButton::clicked, this, &CTransform::OnToggleConstrainAngle);
    connect(m_toggles[kToggleSizeLink], &QToolButton::clicked, this, &CTransform::OnToggleConstrainSize);

    auto* colorLabel = new QLabel(ResText(IDS_COLOR_TRANSFORM_LABEL), this);
    m_colorEffect = new QComboBox(this);
    // The position in this list is the mode itself: ShowColorRows, EnableControls and ApplyValues
    // use the index directly, so items cannot be reordered alone.
    for (UINT id : {IDS_COLOR_EFFECT_NONE, IDS_COLOR_EFFECT_ALPHA, IDS_COLOR_EFFECT_COLOR, IDS_COLOR_EFFECT_ADVANCED})
        m_colorEffect->addItem(ResText(id));
    m_colorEffect->setCurrentIndex(0);
    colorLabel->setBuddy(m_colorEffect);
    auto* effectRow = new QHBoxLayout;
    effectRow->addWidget(colorLabel);
    effectRow->addWidget(m_colorEffect, 1);
    grid->addLayout(effectRow, 4, 0, 1, 7);
    // Only the user's choice applies; the pane's own settings do not.
    connect(m_colorEffect, &QComboBox::activated, this, &CTransform::OnColorEffectChange);

    // The colour rows have columns of their own.
    auto* colorGrid = new QGridLayout;
    colorGrid->setHorizontalSpacing(3);
    BuildColorRows(colorGrid, 0);
    grid->addLayout(colorGrid, 5, 0, 1, 7);
    // Row 6 holds nothing and takes up spare height, which keeps the rows above packed together.
    grid->setRowStretch(6, 1);
    ShowColorRows(0);
}

CTransform::~CTransform() = default;

// Creates an edit whose limits depend on its id, and registers it in m_edits, where the other
// methods look it up. The last Setup argument is TRUE just for ranges that reach below zero.
CNumberEdit* CTransform::AddEdit(UINT id, UINT tooltip)
{
    auto* edit = new CNumberEdit(this);
    edit->SetDlgCtrlID(id);
    if (tooltip)
        edit->setToolTip(ResText(tooltip));
    switch (id) {
    case kEditX:
    case kEditY: edit->Setup("", -3276.7, 3276.7, 2, kNumberModeDecimal, TRUE); break;
    case kEditWidth:
    case kEditHeight: edit->Setup("", MinSize, MaxSize, 2, kNumberModeDecimal, FALSE); break;
    case kEditSkewHorizontal:
    case kEditSkewVertical: edit->Setup("", -180, 180, 2, kNumberModeDecimal, TRUE); break;
    case kEditWidthPercent:
    case kEditHeightPercent: edit->Setup("", 0.01, 32767, 2, kNumberModeDecimal, FALSE); break;
    // Colour fields take their limits and first value from the slider table; an id found nowhere
    // is left without a Setup call.
    default:
        if (const SliderRange* range = [id] {
                for (const SliderRange& s : kSliders)
                    if (s.edit == id)
                        return &s;
                // The cast gives both returns of the lambda the same type; a bare nullptr would
                // break the type deduction.
                return static_cast<const SliderRange*>(nullptr);
            }())
            edit->Setup(CString::FromQString(QString::number(range->initial)), range->minimum, range->maximum, 0, kNumberModeInteger,
                        range->minimum < 0);
        break;
    }
    // One slot serves all edits, since ApplyValues reads every geometry field and the active
    // mode's colour fields anew and need not know the sender.
    connect(edit, &CNumberEdit::valueChanged, this, &CTransform::OnNumberEditChanged);
    m_edits[id] = edit;
    return edit;
}

// Creates the rows of all three colour modes at once; ShowColorRows later picks the visible ones.
// An edit must be added before its slider, because the slider looks it up in m_edits.
void CTransform::BuildColorRows(QGridLayout* grid, int row)
{
    auto addSlider = [this](UINT id) {
        const SliderRange* range = FindSliderRange(id);
        auto* slider = new CSliderStatic(this);
        slider->Setup(range->minimum, range->maximum, range->initial, m_edits.at(range->edit), TRUE);
        // The filter lets the pane check the typed value before the slider handles a mouse press.
        slider->installEventFilter(this);
        m_sliders[id] = slider;
        // The way back from slider to edit, needed by SyncSliders and by the event filter.
        m_sliderEdits[slider] = m_edits.at(range->edit);
        return slider;
    };
    // Alpha and tint share a row and its "%" label.
    m_tintButton = new CMycolorButton(this);
    m_tintButton->SetColor(0x000000);
    connect(m_tintButton, &QPushButton::clicked, this, &CTransform::OnColorButton);
    auto* alphaEdit = AddEdit(kEditAlpha, 0);
    auto* tintEdit = AddEdit(kEditTint, 0);
    m_percentLabel = new QLabel(QStringLiteral("%"), this);
    auto* alphaSlider = addSlider(1288);
    auto* tintSlider = addSlider(1289);
    grid->addWidget(m_tintButton, row, 0);
    // The alpha and tint edits occupy the same cell, as do their sliders. That works because
    // ShowColorRows shows one of the two modes at most.
    grid->addWidget(alphaEdit, row, 1);
    grid->addWidget(tintEdit, row, 1);
    grid->addWidget(alphaSlider, row, 2);
    grid->addWidget(tintSlider, row, 2);
    grid->addWidget(m_percentLabel, row, 3);
    // The percent label is in neither list because both modes need it; ShowColorRows handles it by
    // itself.
    m_alphaRow = {alphaEdit, alphaSlider};
    m_tintRow = {m_tintButton, tintEdit, tintSlider};

    const char* channels[] = {"R", "G", "B", "A"};
    const UINT multipliers[] = {kEditRedMultiplier, kEditGreenMultiplier, kEditBlueMultiplier, kEditAlphaMultiplier};
    const UINT offsets[] = {kEditRedOffset, kEditGreenOffset, kEditBlueOffset, kEditAlphaOffset};
    for (int i = 0; i < 4; ++i) {
        // arg replaces both markers, so with the controls that follow the red row reads "R = ( R
        // x", multiplier, "% +", offset, ")".
        auto* lead = new QLabel(QStringLiteral("%1 = ( %1 x").arg(channels[i]), this);
        auto* multiplier = AddEdit(multipliers[i], 0);
        // Multipliers have the even ids and offsets the odd ones: for blue, i is 2, which gives
        // 1294 here and 1295 below.
        auto* multiplierSlider = addSlider(1290 + 2 * i);
        auto* plus = new QLabel(QStringLiteral("% +"), this);
        auto* offset = AddEdit(offsets[i], 0);
        auto* offsetSlider = addSlider(1291 + 2 * i);
        auto* close = new QLabel(QStringLiteral(")"), this);
        const int r = row + 1 + i;
        grid->addWidget(lead, r, 0);
        grid->addWidget(multiplier, r, 1);
        grid->addWidget(multiplierSlider, r, 2);
        grid->addWidget(plus, r, 3);
        grid->addWidget(offset, r, 4);
        grid->addWidget(offsetSlider, r, 5);
        grid->addWidget(close, r, 6);
        m_advancedRows.insert(m_advancedRows.end(),
                              {lead, multiplier, multiplierSlider, plus, offset, offsetSlider, close});
    }
}

CNumberEdit* CTransform::GetEdit(UINT id) const
{
    return FindControl(m_edits, id);
}

CSliderStatic* CTransform::GetSlider(UINT id) const
{
    return FindControl(m_sliders, id);
}

QToolButton* CTransform::GetToggle(UINT id) const
{
    return FindControl(m_toggles, id);
}

// Changes only the minimum size: the four advanced rows need 220 pixels of height, the other modes
// 150.
void CTransform::SetCompact(bool compact)
{
    m_compact = compact;
    setMinimumSize(210, compact ? 150 : 220);
}

// Takes a combo index. Any value outside 1 to 3, including the -1 of a combo without a choice,
// hides every colour row and gives the compact height.
void CTransform::ShowColorRows(int selection)
{
    for (QWidget* w : m_alphaRow)
        w->setVisible(selection == 1);
    for (QWidget* w : m_tintRow)
        w->setVisible(selection == 2);
    m_percentLabel->setVisible(selection == 1 || selection == 2);
    for (QWidget* w : m_advancedRows)
        w->setVisible(selection == 3);
    SetCompact(selection != 3);
}

void CTransform::EnableColorControls(bool enable)
{
    m_colorEffect->setEnabled(enable);
    m_tintButton->setEnabled(enable);
    // This relies on the numbering of the ids: colour fields from kEditAlpha up, geometry fields
    // below it.
    for (auto& [id, edit] : m_edits)
        if (id >= kEditAlpha)
            edit->setEnabled(enable);
    for (auto& [id, slider] : m_sliders) {
        slider->setEnabled(enable);
        slider->RefreshBitmap();
    }
}

// Copies the value held by each edit to its slider. An empty text converts to 0.
void CTransform::SyncSliders()
{
    for (auto& [slider, edit] : m_sliderEdits)
        slider->SetPos(edit->GetValueText().ToQString().toInt());
}

void CTransform::OnNumberEditChanged()
{
    // The sliders are moved first because ApplyValues can return early, before the refresh that
    // would move them.
    SyncSliders();
    ApplyValues();
}

// Tests whether a changed percentage would push the size out of limits. With a remembered scale of
// 1.0 and a width of 2000, typing 200 percent gives 2 / 1.0 * 2000 = 4000, above 3276.7, so it is
// refused. The first axis that fails ends the check. The division needs a remembered scale other
// than zero, which is why the code that stores one skips values near zero.
bool CTransform::CheckScaleRange(double scaleX, double scaleY, double width, double height)
{
    struct Axis
    {
        double remembered, scale, size;
        UINT sizeEdit, percentEdit, message;
    };
    const Axis axes[] = {{m_widthScale, scaleX, width, kEditWidth, kEditWidthPercent, IDS_WIDTH_OUT_OF_RANGE},
                         {m_heightScale, scaleY, height, kEditHeight, kEditHeightPercent, IDS_HEIGHT_OUT_OF_RANGE}};
    for (const Axis& axis : axes) {
        // An unchanged percentage is not checked, so a typed width or height passes here on the
        // limits of its own edit.
        if (std::fabs(axis.remembered - axis.scale) <= 0.00001)
            continue;
        const double result = axis.scale / axis.remembered * axis.size;
        if (result >= MinSize && result <= MaxSize)
            continue;
        // The fields are put back before the message opens, so the pane already shows the old size
        // and percentage behind it.
        m_edits.at(axis.sizeEdit)->SetDouble(axis.size, FALSE, FALSE);
        m_edits.at(axis.percentEdit)->SetDouble(axis.remembered * 100, FALSE, FALSE);
        MessageBoxRequest request;
        request.text = LoadResString(axis.message);
        request.type = MB_OK | MB_ICONEXCLAMATION;
        request.hasOwner = true;
        ShowMessageBox(request);
        return false;
    }
    return true;
}

// Sends all the fields together, not just the changed one, then shows what the element really
// became. Percentages turn into factors on the way: 150 becomes 1.5.
void CTransform::ApplyValues()
{
    // Without a selection the fields are empty: nothing to check or apply.
    if (!GetSelectionList())
        return;
    auto value = [this](UINT id) { return m_edits.at(id)->GetDouble(); };
    auto integer = [this](UINT id) { return m_edits.at(id)->GetInt(); };
    CTransformRequest request;
    CTransformValues& v = request.values;
    v.x = value(kEditX);
    v.y = value(kEditY);
    v.width = value(kEditWidth);
    v.height = value(kEditHeight);
    v.scaleX = value(kEditWidthPercent) * 0.01;
    v.scaleY = value(kEditHeightPercent) * 0.01;
    // The vertical skew field feeds angleX and the horizontal one angleY.
    // UpdateTransformPaneValues crosses them the same way, so both places must change together.
    v.angleX = value(kEditSkewVertical);
    v.angleY = value(kEditSkewHorizontal);
    if (!CheckScaleRange(v.scaleX, v.scaleY, v.width, v.height))
        return;
    const int selection = m_colorEffect->currentIndex();
    // With no effect chosen the index is -1: nothing is applied, but the link flags are still
    // cleared and the pane refreshed.
    if (selection >= 0) {
        request.colorMode = selection;
        // Everything starts at 0 and the chosen mode fills in only its own parts, so values left
        // in the hidden fields of another mode stay out of the request.
        request.redMultiplier = request.greenMultiplier = request.blueMultiplier = 0;
        request.redOffset = request.greenOffset = request.blueOffset = 0;
        request.alphaMultiplier = request.alphaOffset = 0;
        if (selection == CTransformRequest::ColorAlpha) {
            request.alphaMultiplier = integer(kEditAlpha);
        } else if (selection == CTransformRequest::ColorTint) {
            const int amount = integer(kEditTint);
            const COLORREF tint = m_tintButton->GetColor();
            // A tint mixes the old colour with the chosen one. At 30 percent with a red of 255,
            // the multiplier is 70 and the offset 255 * 30 * 0.01 = 76.5, cut to 76.
            request.redMultiplier = request.greenMultiplier = request.blueMultiplier = 100 - amount;
            request.redOffset = static_cast<int>(GetRValue(tint) * amount * 0.01);
            request.greenOffset = static_cast<int>(GetGValue(tint) * amount * 0.01);
            request.blueOffset = static_cast<int>(GetBValue(tint) * amount * 0.01);
        } else if (selection == CTransformRequest::ColorAdvanced) {
            request.redMultiplier = integer(kEditRedMultiplier);
            request.redOffset = integer(kEditRedOffset);
            request.greenMultiplier = integer(kEditGreenMultiplier);
            request.greenOffset = integer(kEditGreenOffset);
            request.blueMultiplier = integer(kEditBlueMultiplier);
            request.blueOffset = integer(kEditBlueOffset);
            request.alphaMultiplier = integer(kEditAlphaMultiplier);
            request.alphaOffset = integer(kEditAlphaOffset);
        }
        // The linked flags last as long as the toggle is on; the just-linked ones mark only the
        // first request after it was switched on.
        request.scalesLinked = m_sizeLink;
        request.scalesJustLinked = m_sizeSwitchedOn;
        request.anglesLinked = m_angleLink;
        request.anglesJustLinked = m_angleSwitchedOn;
        ApplyTransformValues(request);
    }
    // Reached only when the range check passed, so a refused apply keeps the flags for the next
    // attempt.
    m_angleSwitchedOn = m_sizeSwitchedOn = false;
    UpdateTransformPaneValues();
    // A scale shown as 0 is no base to compare a typed one with.
    if (const double sx = value(kEditWidthPercent) * 0.01; sx > 0.00001)
        m_widthScale = sx;
    if (const double sy = value(kEditHeightPercent) * 0.01; sy > 0.00001)
        m_heightScale = sy;
}

// Fills the fields from the head of the selection and returns 1, or returns 0 with the fields
// untouched when there is no timeline, no selection, no displayed item or no measurement.
int CTransform::UpdateTransformPaneValues()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    const CSelEntry* head = GetSelectionList();
    if (!timeline || !head)
        return 0;
    // Copied now: the re-link below may delete the entry.
    const int layerId = head->m_layerId, frame = head->m_frame, elementId = head->m_elementId;
    // If the element has no display item, the current frame is shown again and the selection
    // resolved anew. The values are used only if the head still names the same layer, frame and
    // element.
    if (!FindDisplayItemById(layerId, frame, elementId)) {
        GoToFrame(timeline->GetCurrentFrame());
        head = timeline->ResolveSelection().GetHead();
        if (!head || head->m_layerId != layerId || head->m_frame != frame || head->m_elementId != elementId) {
            MessageBoxRequest request;
            request.text = FormatResString(IDS_ENTRY_NOT_SHOWN, layerId, frame, elementId);
            request.caption = LoadResString(IDS_ERROR_CAPTION);
            ShowMessageBox(request);
            return 0;
        }
    }
    CTransformValues v;
    if (!MeasureSelection(head, &v))
        return 0;
    // Factors become percentages again, and the angles are crossed as in ApplyValues.
    const std::pair<UINT, double> geometry[] = {
        {kEditX, v.x},
        {kEditY, v.y},
        {kEditWidth, v.width},
        {kEditHeight, v.height},
        {kEditWidthPercent, v.scaleX * 100},
        {kEditHeightPercent, v.scaleY * 100},
        {kEditSkewHorizontal, v.angleY},
        {kEditSkewVertical, v.angleX},
    };
    for (const auto& [id, number] : geometry) {
        CString text;
        // One decimal is shown, so a factor of 0.33333 appears as 33.3 and one of 0.0004 as 0.0.
        // The latter is why the code that remembers scales has to skip a shown zero.
        text.Format("%.1f", number);
        m_edits.at(id)->SetText(text, FALSE, FALSE);
    }
    // The alpha multiplier goes to two fields, the plain alpha one and the advanced one, so either
    // mode starts from the element's value.
    const std::pair<UINT, int> colors[] = {
        {kEditAlpha, v.color.alphaMultiplier},          {kEditTint, v.color.effectAmount},
        {kEditRedMultiplier, v.color.redMultiplier},     {kEditRedOffset, v.color.redOffset},
        {kEditGreenMultiplier, v.color.greenMultiplier}, {kEditGreenOffset, v.color.greenOffset},
        {kEditBlueMultiplier, v.color.blueMultiplier},   {kEditBlueOffset, v.color.blueOffset},
        {kEditAlphaMultiplier, v.color.alphaMultiplier}, {kEditAlphaOffset, v.color.alphaOffset},
    };
    for (const auto& [id, number] : colors)
        m_edits.at(id)->SetInt(number, FALSE, FALSE);
    // The combo keeps its choice while that describes the element's effect;
    // otherwise (another element, a movie just opened) it shows the mode
    // that does, so that the next apply keeps the effect instead of
    // replacing it.
    if (!ColorModeFits(m_colorEffect->currentIndex(), v)) {
        const int mode = FittingColorMode(v);
        const QSignalBlocker blocker(m_colorEffect);
        m_colorEffect->setCurrentIndex(mode);
        // Setting the index from code does not run OnColorEffectChange, so the rows are switched
        // here.
        ShowColorRows(mode);
    }
    SyncSliders();
    return 1;
}

// Decides whether the colour controls are usable. A single shape anywhere in the selection turns
// them off for all of it; entries whose element is not found do not count.
void CTransform::UpdateFromSelection()
{
    const CSelEntry* head = GetSelectionList();
    if (!head)
        return;
    bool holdsShape = false;
    for (const CSelEntry* entry = head; entry && !holdsShape; entry = entry->GetNext())
        if (const CElementInst* element = GetSelectionEntryElement(entry))
            holdsShape = element->IsShape();
    if (holdsShape) {
        const QSignalBlocker blocker(m_colorEffect);
        m_colorEffect->setCurrentIndex(0);
        UpdateTransformPaneValues();
        // This follows the refresh because the refresh may itself bring up the rows of a mode that
        // fits the element.
        ShowColorRows(0);
        EnableColorControls(false);
        return;
    }
    m_toggles.at(kToggleAngleLink)->setEnabled(true);
    m_toggles.at(kToggleSizeLink)->setEnabled(true);
    EnableColorControls(true);
}

// Shows the selection from scratch. UpdateFromSelection has to follow EnableControls, since for a
// shape it switches the colour controls off again.
void CTransform::UpdateValues()
{
    if (!GetSelectionList()) {
        ShowNoSelection();
        return;
    }
    EnableControls(m_paneEnabled);
    UpdateTransformPaneValues();
    UpdateFromSelection();
    // The size check compares typed percentages with the ones shown for this
    // selection, not with those of the one before.
    RememberShownScales();
}

void CTransform::EnableAndRefresh(bool enable)
{
    // Stored before the selection is tested, so that a state set while nothing is selected takes
    // effect in the next UpdateValues.
    m_paneEnabled = enable;
    if (!GetSelectionList()) {
        ShowNoSelection();
        return;
    }
    EnableControls(enable);
    // Following the selection enables the colour rows: a disabled pane stays
    // disabled.
    if (enable)
        UpdateFromSelection();
    RememberShownScales();
}

void CTransform::ShowNoSelection()
{
    // The values of an element no longer selected must not stay on show,
    // nor be typed into.
    for (auto& [id, edit] : m_edits)
        edit->SetText(CString(), FALSE, FALSE);
    // m_paneEnabled is left alone here, so the pane gets its former state back once something is
    // selected.
    EnableControls(false);
}

void CTransform::EnableControls(bool enable)
{
    for (auto& [id, toggle] : m_toggles)
        toggle->setEnabled(enable);
    m_colorEffect->setEnabled(enable);
    m_tintButton->setEnabled(enable);
    for (auto& [id, edit] : m_edits)
        edit->setEnabled(enable);
    const int selection = m_colorEffect->currentIndex();
    for (auto& [id, slider] : m_sliders) {
        // Only sliders of the chosen mode are enabled: 1288 for alpha, 1289 for tint, 1290 and up
        // for advanced. The edits are enabled regardless of the mode.
        const bool ofSelection = (selection == 1 && id == 1288) || (selection == 2 && id == 1289) ||
                                 (selection == 3 && id >= 1290);
        slider->setEnabled(enable && ofSelection);
        slider->RefreshBitmap();
    }
}

// Takes the shown percentages as the new base for CheckScaleRange, for example 150.0 as 1.5.
// Fields show tenths of a percent, or steps of 0.001 in the scale, so a smaller difference counts
// as rounding and keeps the stored scale. An empty field reads as 0 and changes nothing.
void CTransform::RememberShownScales()
{
    const double sx = m_edits.at(kEditWidthPercent)->GetValueText().ToQString().toDouble() * 0.01;
    const double sy = m_edits.at(kEditHeightPercent)->GetValueText().ToQString().toDouble() * 0.01;
    if (sx > 0.00001 && std::fabs(sx - m_widthScale) > 0.001)
        m_widthScale = sx;
    if (sy > 0.00001 && std::fabs(sy - m_heightScale) > 0.001)
        m_heightScale = sy;
}

void CTransform::OnColorEffectChange()
{
    const int selection = m_colorEffect->currentIndex();
    // The refresh can put a negative multiplier into this field, as advanced mode allows down to
    // -100, while alpha mode starts at 0. An alpha of -40 therefore becomes 0 before it is
    // applied.
    if (selection == 1 && m_edits.at(kEditAlpha)->GetInt() < 0)
        m_edits.at(kEditAlpha)->SetInt(0, FALSE, FALSE);
    ShowColorRows(selection);
    ApplyValues();
}

void CTransform::OnToggleConstrainAngle()
{
    // The link flips on each click: a hidden picture means it was off. isHidden is the right
    // question, because isVisible would also be false whenever a parent is not on screen.
    m_angleLink = m_angleLinkPicture->isHidden();
    m_angleLinkPicture->setVisible(m_angleLink);
    if (m_angleLink)
        m_angleSwitchedOn = true;
    ApplyValues();
}

// Works like the angle toggle, with the size link's own picture and flags.
void CTransform::OnToggleConstrainSize()
{
    m_sizeLink = m_sizeLinkPicture->isHidden();
    m_sizeLinkPicture->setVisible(m_sizeLink);
    if (m_sizeLink)
        m_sizeSwitchedOn = true;
    ApplyValues();
}

void CTransform::OnColorButton()
{
    m_clientWidth = width();
    m_clientHeight = height();
    if (!m_palette)
        m_palette = CColorPalatteDLG::GetShared();
    // The palette is kept between presses, and a unique connection stops repeated presses from
    // adding more, which would apply one pick several times.
    connect(m_palette, &CColorPalatteDLG::colorPicked, this, &CTransform::OnColorPicked, Qt::UniqueConnection);
    m_palette->SetTarget(CColorPalatteDLG::kTargetTransform);
    m_palette->ShowNoColorBox(false);
    // Opens 200 pixels in from the right edge and 145 down: in a pane 260 wide the corner is at x
    // 60.
    const QPoint corner = mapToGlobal(QPoint(m_clientWidth - 200, 145));
    m_palette->PlaceAt(corner.x(), corner.y());
    m_palette->SetColor(m_tintButton->GetColor());
    m_palette->show();
}

void CTransform::OnColorPicked(int target, COLORREF color)
{
    // The palette is shared, so picks made for another target arrive here too and must not change
    // the tint.
    if (target != CColorPalatteDLG::kTargetTransform)
        return;
    m_tintButton->SetColor(color);
    ApplyValues();
}

bool CTransform::eventFilter(QObject* watched, QEvent* event)
{
    auto* slider = qobject_cast<CSliderStatic*>(watched);
    auto found = slider ? m_sliderEdits.find(slider) : m_sliderEdits.end();
    if (found == m_sliderEdits.end() || event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    // A slider opens on the value its edit holds: a typed value outside the
    // slider's range is put back instead, and this press opens nothing.
    CNumberEdit* edit = found->second;
    const SliderRange* range = nullptr;
    for (const auto& [id, s] : m_sliders)
        if (s == slider)
            range = FindSliderRange(id);
    // text() is what stands in the edit now, GetValueText the value put back below. With 250 typed
    // for a red multiplier, whose limit is 100, the old value returns. Text that is no whole
    // number reads as 0, which is within every slider's range.
    const int typed = edit->text().toInt();
    if (range && (typed < range->minimum || typed > range->maximum)) {
        edit->SetText(edit->GetValueText(), FALSE, FALSE);
        // Returning true keeps the press from reaching the slider.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Null until the tint button is first pressed, as the palette is fetched only then.
CColorPalatteDLG* CTransform::GetPalette() const
{
    return m_palette;
}
