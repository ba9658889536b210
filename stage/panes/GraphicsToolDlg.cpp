/*
 * Builds the tools pane and turns a press of one of its buttons into the current tool of the
 * editor. Clicks, PressButton, the shape fly-out and edits of a shape parameter all end in OnTool,
 * which updates the options area, marks the active button, selects the tool and, for the shape
 * button, sends the shape parameters. The lock and the Draw As buttons bypass OnTool and set a
 * mode of their own. The shape kind is shared state: it decides the sub-kind of the shape tool and
 * which option controls are visible, so it must be set before OnTool runs.
 */
#include "stage/panes/GraphicsToolDlg.h"

#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/MovieModel.h"
#include "model/text/TextPanelBridge.h"
#include "panels/NumberEdit.h"
#include "panels/ShowMenuButton.h"
#include "panels/SliderStatic.h"
#include "platform/StringTable.h"
#include "stage/StageStrings.h"
#include "stage/panes/ToolIcons.h"
#include "stage/panes/ToolsPopMenuPane.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// SetButtonIcon stores the picture's index under this name, because a QIcon cannot tell which
// index it was made from; GetIconIndex reads it back.
constexpr char kIconProperty[] = "iconIndex";
constexpr int kButtonSize = 26;

// Picture and tooltip of each button from 1088 to 1103; the shape button's
// follow its shape kind.
struct ToolButtonLook
{
    int icon;
    UINT tip;
};

// The order is fixed: entry i belongs to the button with id FirstToolButton + i and to
// m_toolButtons[i].
constexpr ToolButtonLook kToolLooks[16] = {
    {ToolIcons::Transform, IDS_TOOL_TRANSFORM},
    {ToolIcons::Reshape, IDS_TOOL_RESHAPE},
    {ToolIcons::Line, IDS_TOOL_LINE},
    {ToolIcons::Pencil, IDS_TOOL_PENCIL},
    {ToolIcons::Oval, IDS_TOOL_OVAL},
    {ToolIcons::ShapeButton, IDS_TOOL_RECTANGLE},
    {ToolIcons::Pen, IDS_TOOL_PEN},
    {ToolIcons::Text, IDS_TOOL_TEXT},
    {ToolIcons::InkBottle, IDS_TOOL_INK_BOTTLE},
    {ToolIcons::PaintBucket, IDS_TOOL_PAINT_BUCKET},
    {ToolIcons::FillTransform, IDS_TOOL_FILL_TRANSFORM},
    {ToolIcons::Eyedropper, IDS_TOOL_EYEDROPPER},
    {ToolIcons::ZoomIn, IDS_TOOL_ZOOM_IN},
    {ToolIcons::ZoomOut, IDS_TOOL_ZOOM_OUT},
    {ToolIcons::Hand, IDS_TOOL_HAND},
    {ToolIcons::Lock, IDS_TOOL_LOCK},
};

// Shape kinds 1..4: the shape button's picture and tooltip.
constexpr int kShapeIcons[4] = {ToolIcons::Rectangle, ToolIcons::RoundRectangle, ToolIcons::Polygon, ToolIcons::Star};
// Indexed by kind − 1, like the icons; SelectShapeKind refuses kinds outside 1..4 before it reads
// either table.
constexpr UINT kShapeTips[4] = {IDS_TOOL_RECTANGLE, IDS_TOOL_ROUND_RECTANGLE, IDS_TOOL_POLYGON, IDS_TOOL_STAR};

// The three shape parameters: control ids, start value and range.
struct ShapeParam
{
    int edit;
    int start;
    int minimum;
};
// The row order is relied on elsewhere: row i fills m_paramEdits[i] and m_paramSliders[i], is
// shown for shape kind i + 2, and is sent as shape parameter i + 1.
constexpr ShapeParam kShapeParams[3] = {
    {CGraphicsToolDlg::kCornerRadiusEdit, 1, 1},
    {CGraphicsToolDlg::kPolygonSidesEdit, 6, 3},
    {CGraphicsToolDlg::kStarPointsEdit, 5, 3},
};
constexpr int kShapeParamMaximum = 50;

QString PaneText(UINT id)
{
    return LoadResString(id).ToQString();
}

QToolButton* MakeToolButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setIconSize(QSize(ToolIcons::kSize, ToolIcons::kSize));
    button->setFixedSize(kButtonSize, kButtonSize);
    return button;
}

QFrame* MakeRule(QWidget* parent)
{
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

} // namespace

CGraphicsToolDlg::CGraphicsToolDlg(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(4);

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < 16; ++i) {
        const int buttonId = FirstToolButton + i;
        QAbstractButton* button = nullptr;
        // The shape button is of another class than the rest because it must also report a request
        // for its fly-out menu.
        if (buttonId == ShapeToolButton) {
            auto* shapeButton = new CShowMenuButton(this);
            shapeButton->setCheckable(true);
            shapeButton->setFlat(true);
            shapeButton->setIconSize(QSize(ToolIcons::kSize, ToolIcons::kSize));
            shapeButton->setFixedSize(kButtonSize, kButtonSize);
            connect(shapeButton, &CShowMenuButton::showMenuRequested, this, &CGraphicsToolDlg::OnShapeButtonMenu);
            button = shapeButton;
        } else {
            button = MakeToolButton(this);
        }
        SetButtonIcon(button, kToolLooks[i].icon);
        button->setToolTip(PaneText(kToolLooks[i].tip));
        m_toolButtons[i] = button;
        // Two columns: the button at index 5 lands in row 2, column 1.
        grid->addWidget(button, i / 2, i % 2);
    }
    layout->addLayout(grid);
    // The lock button keeps the state its click gave it; every other button
    // shows the state its handler gives it.
    QAbstractButton* lock = ToolButton(LockToolButton);
    // By the time clicked arrives, Qt has already toggled the checkable button, so isChecked() is
    // the new state.
    connect(lock, &QAbstractButton::clicked, this, [lock] { SetKeepToolMode(lock->isChecked()); });
    // The loop ends before the lock button, which must not reach OnTool; the shape button is
    // included, so a plain click on it selects the current shape.
    for (int buttonId = FirstToolButton; buttonId < LockToolButton; ++buttonId)
        connect(ToolButton(buttonId), &QAbstractButton::clicked, this, [this, buttonId] { OnTool(buttonId); });

    m_optionsRule = MakeRule(this);
    layout->addWidget(m_optionsRule);
    m_drawAsLabel = new QLabel(PaneText(IDS_DRAW_AS_LABEL), this);
    layout->addWidget(m_drawAsLabel);
    auto* drawAs = new QHBoxLayout;
    drawAs->setSpacing(2);
    m_drawAsShape = MakeToolButton(this);
    m_drawAsGraphic = MakeToolButton(this);
    SetButtonIcon(m_drawAsShape, ToolIcons::DrawAsShape);
    SetButtonIcon(m_drawAsGraphic, ToolIcons::DrawAsGraphic);
    m_drawAsShape->setToolTip(PaneText(IDS_DRAW_AS_SHAPE));
    m_drawAsGraphic->setToolTip(PaneText(IDS_DRAW_AS_GRAPHICS));
    connect(m_drawAsShape, &QAbstractButton::clicked, this, &CGraphicsToolDlg::OnDrawAsShape);
    connect(m_drawAsGraphic, &QAbstractButton::clicked, this, &CGraphicsToolDlg::OnDrawAsGraphic);
    drawAs->addWidget(m_drawAsShape);
    drawAs->addWidget(m_drawAsGraphic);
    layout->addLayout(drawAs);

    m_optionRule = MakeRule(this);
    layout->addWidget(m_optionRule);
    m_optionIcon = MakeToolButton(this);
    // The option icon is only a picture beside the parameter: it has no checked state, no handler
    // and takes no focus.
    m_optionIcon->setCheckable(false);
    m_optionIcon->setFocusPolicy(Qt::NoFocus);
    SetButtonIcon(m_optionIcon, ToolIcons::CornerOption);
    layout->addWidget(m_optionIcon);
    for (int i = 0; i < 3; ++i) {
        const ShapeParam& param = kShapeParams[i];
        auto* row = new QHBoxLayout;
        row->setSpacing(1);
        auto* edit = new CNumberEdit(this);
        edit->SetDlgCtrlID(param.edit);
        CString start;
        start.Format("%d", param.start);
        edit->Setup(start, param.minimum, kShapeParamMaximum, 0, kNumberModeInteger, FALSE);
        edit->setFixedWidth(36);
        auto* slider = new CSliderStatic(this);
        slider->Setup(param.minimum, kShapeParamMaximum, param.start, edit, TRUE);
        // Connected after both Setup calls: OnParamChanged looks the edit up in m_paramEdits,
        // which is filled only at the end of this pass.
        connect(edit, &CNumberEdit::valueChanged, this, [this, id = param.edit] { OnParamChanged(id); });
        row->addWidget(edit);
        row->addWidget(slider);
        row->addStretch();
        layout->addLayout(row);
        m_paramEdits[i] = edit;
        m_paramSliders[i] = slider;
    }
    layout->addStretch();

    ShowShapeOptions(false);
    // Marks Transform as active in the pane alone; no tool is selected until OnTool runs.
    SetActiveButton(1);
    m_drawAsShape->setChecked(true);
    m_drawAsGraphic->setChecked(false);
}

// Defined here, where CToolsPopMenuPane is a complete type, since the unique_ptr that holds the
// fly-out needs that to delete it.
CGraphicsToolDlg::~CGraphicsToolDlg() = default;

QAbstractButton* CGraphicsToolDlg::ToolButton(int buttonId) const
{
    // Ids map to indexes by subtraction, and those outside the 16 buttons give null; GetButton
    // passes this on for ids it does not know.
    const int index = buttonId - FirstToolButton;
    return index >= 0 && index < 16 ? m_toolButtons[index] : nullptr;
}

QAbstractButton* CGraphicsToolDlg::GetButton(int id) const
{
    switch (id) {
    case kOptionIcon:
        return m_optionIcon;
    case kDrawAsShapeButton:
        return m_drawAsShape;
    case kDrawAsGraphicButton:
        return m_drawAsGraphic;
    default:
        return ToolButton(id);
    }
}

// Finds the row of kShapeParams with this control id and returns the edit at the same index; an id
// of another control gives null.
CNumberEdit* CGraphicsToolDlg::GetParamEdit(int id) const
{
    for (int i = 0; i < 3; ++i)
        if (kShapeParams[i].edit == id)
            return m_paramEdits[i];
    return nullptr;
}

CSliderStatic* CGraphicsToolDlg::GetParamSlider(int id) const
{
    for (int i = 0; i < 3; ++i)
        if (kShapeParams[i].edit == id)
            return m_paramSliders[i];
    return nullptr;
}

int CGraphicsToolDlg::GetIconIndex(int id) const
{
    const QAbstractButton* button = GetButton(id);
    // An unknown id gives −1, which is distinct from index 0.
    return button ? button->property(kIconProperty).toInt() : -1;
}

void CGraphicsToolDlg::SetButtonIcon(QAbstractButton* button, int index)
{
    button->setIcon(QIcon(ToolIcons::Icon(index)));
    button->setProperty(kIconProperty, index);
}

// Does by id what a click does, for callers outside the pane. No click has toggled the lock here,
// so ToggleKeepTool flips it itself; ids without a branch go to OnTool, which ignores those that
// stand for no tool.
void CGraphicsToolDlg::PressButton(int buttonId)
{
    if (buttonId == LockToolButton)
        ToggleKeepTool();
    else if (buttonId == kDrawAsShapeButton)
        OnDrawAsShape();
    else if (buttonId == kDrawAsGraphicButton)
        OnDrawAsGraphic();
    else
        OnTool(buttonId);
}

// Selects the tool behind a button. The pane is brought up to date first, then SelectTool is
// called, and the shape parameters follow last, for the shape button only.
void CGraphicsToolDlg::OnTool(int buttonId)
{
    int type = 0, subKind = 0;
    if (!ToolForButton(buttonId, &type, &subKind))
        return;
    const bool shape = buttonId == ShapeToolButton;
    // The sub-kinds of the shapes follow one another from the rectangle's: kind 1 gives
    // RectangleToolSubKind itself, kind 3 gives that value plus 2.
    if (shape)
        subKind = RectangleToolSubKind + m_shapeKind - 1;
    const bool text = type == ToolDrawing && subKind == TextToolSubKind;
    ShowShapeOptions(type == ToolDrawing && !text);
    // Needed even when the button is already active: the click has just unchecked it, and this
    // checks it again. The index is one-based, hence the + 1.
    SetActiveButton(buttonId - FirstToolButton + 1);
    // The panel shows what a new box starts with.
    if (text)
        ShowNewTextBinding();
    // Transform and Reshape work on the selection; the Eyedropper only picks
    // a colour, so the stage keeps its picture too.
    const bool keepsSelection = type == ToolTransform || type == ToolReshape || type == ToolEyedropper;
    SelectTool(type, subKind, !keepsSelection, type != ToolEyedropper);
    if (!shape)
        return;
    // The committed values: a text still being typed may be one the edit
    // will refuse.
    int values[3];
    // All three parameters are read and sent, not just the visible one, and each slider is moved
    // to the committed value of its edit.
    for (int i = 0; i < 3; ++i) {
        values[i] = std::atoi(m_paramEdits[i]->GetValueText());
        m_paramSliders[i]->SetPos(values[i]);
    }
    SetShapeToolParam1(values[0]);
    SetShapeToolParam2(values[1]);
    SetShapeToolParam3(values[2]);
}

// Checks the one button with this one-based index and unchecks the other tools. The loop covers
// kToolCount buttons and so leaves the lock as it is. For every tool but the shape button, kind 1
// is passed on to hide the parameter controls.
void CGraphicsToolDlg::SetActiveButton(int index)
{
    SetToolIcon(index == ShapeToolButton - FirstToolButton + 1 ? m_shapeKind : 1);
    for (int i = 0; i < kToolCount; ++i)
        m_toolButtons[i]->setChecked(i + 1 == index);
}

// Shows or hides the Draw As group. When it is shown and a movie is open, its two buttons take
// their marks from the movie's drawing mode; a mode other than 0 or 1 leaves the marks alone.
void CGraphicsToolDlg::ShowShapeOptions(bool show)
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_optionsRule, m_drawAsLabel, m_drawAsShape, m_drawAsGraphic})
        control->setVisible(show);
    const CMovieModel* movie = GetCurrentMovie();
    if (!show || !movie)
        return;
    const int mode = movie->m_toolSettings.m_shapeDrawingMode;
    if (mode == 0 || mode == 1) {
        m_drawAsShape->setChecked(mode == 0);
        m_drawAsGraphic->setChecked(mode == 1);
    }
}

void CGraphicsToolDlg::SetToolIcon(int kind)
{
    // Kind 1, the plain rectangle, has no parameter. Kinds 2, 3 and 4 show rows 0, 1 and 2, so a
    // polygon (3) shows the edit at index 1.
    const bool option = kind >= 2 && kind <= 4;
    m_optionIcon->setVisible(option);
    m_optionRule->setVisible(option);
    for (int i = 0; i < 3; ++i) {
        m_paramEdits[i]->setVisible(kind == i + 2);
        m_paramSliders[i]->setVisible(kind == i + 2);
    }
}

// Changes the shape behind the shape button and selects it as the tool at once. A kind outside
// 1..4 changes nothing and emits no signal.
void CGraphicsToolDlg::SelectShapeKind(int kind)
{
    if (kind < 1 || kind > 4)
        return;
    // Stored before anything else, since OnTool and SetActiveButton take the kind from this
    // member.
    m_shapeKind = kind;
    emit shapeKindChanged(kind);
    QAbstractButton* shapeButton = ToolButton(ShapeToolButton);
    SetButtonIcon(shapeButton, kShapeIcons[kind - 1]);
    shapeButton->setToolTip(PaneText(kShapeTips[kind - 1]));
    SetButtonIcon(m_optionIcon, kind == 2 ? ToolIcons::CornerOption : ToolIcons::SidesOption);
    SetToolIcon(kind);
    OnTool(ShapeToolButton);
}

// Carries a new parameter value to the slider and the matching shape parameter, then selects the
// shape tool, so changing a value also makes that tool current.
void CGraphicsToolDlg::OnParamChanged(int editId)
{
    const CNumberEdit* edit = GetParamEdit(editId);
    const int value = std::atoi(edit->GetValueText());
    GetParamSlider(editId)->SetPos(value);
    if (editId == kCornerRadiusEdit)
        SetShapeToolParam1(value);
    else if (editId == kPolygonSidesEdit)
        SetShapeToolParam2(value);
    else
        SetShapeToolParam3(value);
    OnTool(ShapeToolButton);
}

void CGraphicsToolDlg::ToggleKeepTool()
{
    QAbstractButton* lock = ToolButton(LockToolButton);
    // setChecked does not emit clicked, so the handler connected in the constructor stays quiet
    // and the mode is set once, on the next line.
    lock->setChecked(!lock->isChecked());
    SetKeepToolMode(lock->isChecked());
}

// Only updates the button to show a mode decided elsewhere; it does not call SetKeepToolMode.
void CGraphicsToolDlg::ShowKeepTool(bool keep)
{
    ToolButton(LockToolButton)->setChecked(keep);
}

// Both buttons are set on each call, as they are not exclusive by themselves: a second click on
// the checked one would otherwise leave neither checked.
void CGraphicsToolDlg::SetDrawAs(int mode)
{
    m_drawAsShape->setChecked(mode == 0);
    m_drawAsGraphic->setChecked(mode == 1);
    SetShapeDrawingMode(mode);
}

// Enables or disables the tool buttons, the lock among them, and the option controls. Each slider
// is refreshed after its state has changed, not before.
void CGraphicsToolDlg::EnablePane(bool enable)
{
    for (QAbstractButton* button : m_toolButtons)
        button->setEnabled(enable);
    m_drawAsShape->setEnabled(enable);
    m_drawAsGraphic->setEnabled(enable);
    for (int i = 0; i < 3; ++i) {
        m_paramEdits[i]->setEnabled(enable);
        m_paramSliders[i]->setEnabled(enable);
        m_paramSliders[i]->RefreshBitmap();
    }
}

// Runs OnTool again for the checked tool, so that tool and shape parameters are sent anew. The
// lock is not searched, since its check mark names no tool; with no tool checked nothing happens.
void CGraphicsToolDlg::ReapplyActiveTool()
{
    for (int i = 0; i < kToolCount; ++i) {
        if (m_toolButtons[i]->isChecked()) {
            OnTool(FirstToolButton + i);
            return;
        }
    }
}

void CGraphicsToolDlg::OnShapeButtonMenu()
{
    // The hold opened the menu: the release that follows is no click.
    ToolButton(ShapeToolButton)->setDown(false);
    // Created on first use and kept, so later openings show the same fly-out.
    if (!m_shapeMenu)
        m_shapeMenu = std::make_unique<CToolsPopMenuPane>(this);
    // The offset counts from the pane's top-left corner and is turned into screen coordinates, so
    // the fly-out opens at the pane's current place.
    const QPoint corner = mapToGlobal(QPoint(61, 70));
    m_shapeMenu->SetPosition(corner.x(), corner.y());
    m_shapeMenu->show();
}
