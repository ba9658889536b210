/*
 * Builds the property panel for texts and keeps it in step with the stage in both directions. The
 * Show methods load a text's values into the controls and record them in m_applied, the last state
 * both sides agreed on. A user's change runs ApplyTextProperties, which reads the controls, passes
 * the old and new values to the open text edit or the selected text, and makes the new values
 * m_applied. Values that differ within a text are "mixed": number fields show them as blank, while
 * colour, bold, italic and alignment need a bit in m_mixed because their controls cannot show it.
 */
#include "panels/TextPanel.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/text/TextEditor.h"
#include "model/text/TextField.h"
#include "mordalen/fonts/SystemFontList.h"
#include "panels/ColorPalatteDLG.h"
#include "panels/ControlMap.h"
#include "panels/FontNameCombo.h"
#include "panels/MycolorButton.h"
#include "panels/NumberEdit.h"
#include "panels/PanelStrings.h"
#include "panels/SliderStatic.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

QString Tip(UINT id)
{
    return LoadResString(id).ToQString();
}

// The values are also the entries' indexes in the type list, which ReadValues and ShowAttributes
// use without a table, so the two orders must stay equal.
enum TextType { kStatic = 0, kDynamic = 1, kHtml = 2 };

// The position list's entries and the glyphs' values for them.
constexpr int kPositionValues[] = {0, 2, 1};

// Turns a glyph's value back into a list index: value 2 is found at index 1 (Superscript). An
// unknown value gives -1, which leaves the list with no entry chosen.
int PositionIndex(int position)
{
    for (int i = 0; i < 3; ++i)
        if (kPositionValues[i] == position)
            return i;
    return -1;
}

// The values of the left, centre and right toggles, in that order. Code here reaches the toggles
// as kAlignLeft + i, so their three ids must be consecutive and in the same order.
constexpr int kAlignValues[] = {1, 2, 4};

} // namespace

CProperties3::CProperties3(QWidget* parent) : CPropertyPanel(parent)
{
    AddKindColumn(tr("Text"), CPicture::Text);
    m_grid->setHorizontalSpacing(2);

    auto* name = AddTextEdit(kEditName, 0);
    Place(AddLabel(tr("N&ame:"), name), 0, 0);
    Place(name, 0, 1, 3);
    Place(new QLabel(tr("Instance of:"), this), 0, 4, 2);
    m_instanceOf = new CLinkLabel(QString(), this);
    m_controls[kLinkInstanceOf] = m_instanceOf;
    Place(m_instanceOf, 0, 6, 4);
    // The id is -1 while the shown text has no library symbol, and a click then does nothing.
    connect(m_instanceOf, &CLinkLabel::clicked, this, [this] {
        if (CLibraryPaneBase* library = GetEditingPanes().library; library && m_libraryElementId != -1)
            library->SelectItem(CElementRef::Text, m_libraryElementId);
    });
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    Place(line, 1, 0, 16);

    auto* type = AddList(kTypeList, {tr("Static"), tr("Dynamic"), tr("HTML")}, IDS_TIP_TEXT_TYPE);
    Place(AddLabel(tr("T&ype:"), type), 2, 0);
    Place(type, 2, 1, 2);
    Place(AddToggle(kToggleSelectable, CPicture::Selectable, IDS_TIP_SELECTABLE), 2, 3);
    Place(AddToggle(kToggleBorder, CPicture::ShowBorder, IDS_TIP_SHOW_BORDER), 2, 4);
    Place(AddToggle(kToggleEditable, CPicture::Editable, IDS_TIP_EDITABLE), 2, 5);
    Place(AddList(kLineTypeList, {tr("Single Line"), tr("Multiline"), tr("Multiline no wrap"), tr("Password")},
                  IDS_TIP_TEXT_STYLE),
          2, 6, 2);
    // The blank text replaces the starting 0, so that FieldValue reads the field as mixed, that
    // is, as no limit entered; m_applied.options.maxChars below starts with the same value.
    auto* maxChars = AddEdit(kEditMaxChars, 0, 100, 0, IDS_TIP_MAX_CHARS);
    maxChars->setText(QString());
    Place(AddLabel(tr("Ma&x chars:"), maxChars), 2, 8);
    Place(maxChars, 2, 9);
    auto* variable = AddTextEdit(kEditVariable, IDS_TIP_VARIABLE);
    Place(AddLabel(tr("Va&r:"), variable), 2, 10);
    Place(variable, 2, 11, 4);

    m_font = new CFontNameCombo(this);
    m_font->setToolTip(Tip(IDS_TIP_TEXT_FONT));
    m_controls[kFontList] = m_font;
    Place(AddLabel(tr("Fo&nt:"), m_font), 3, 0);
    Place(m_font, 3, 1, 2);
    auto* size = AddEdit(kEditSize, 8, 96, 30, IDS_TIP_FONT_SIZE);
    Place(size, 3, 3);
    Place(AddSlider(size, 8, 96, 30), 3, 4);
    m_color = new CMycolorButton(this);
    m_color->setFixedSize(24, 20);
    m_color->SetColor(0);
    m_color->setToolTip(Tip(IDS_TIP_TEXT_COLOR));
    m_controls[kColorButton] = m_color;
    Place(m_color, 3, 5);
    Place(AddToggle(kToggleBold, CPicture::Bold, IDS_TIP_BOLD), 3, 6);
    Place(AddToggle(kToggleItalic, CPicture::Italic, IDS_TIP_ITALIC), 3, 7);
    Place(AddToggle(kAlignLeft, CPicture::AlignLeft, IDS_TIP_TEXT_ALIGN_LEFT), 3, 8);
    Place(AddToggle(kAlignCenter, CPicture::AlignCenter, IDS_TIP_TEXT_ALIGN_CENTER), 3, 9);
    Place(AddToggle(kAlignRight, CPicture::AlignRight, IDS_TIP_TEXT_ALIGN_RIGHT), 3, 10);
    static_cast<QToolButton*>(m_controls[kAlignLeft])->setChecked(true);
    auto* spacing = AddEdit(kEditSpacing, -60, 60, 0, IDS_TIP_CHAR_SPACING);
    Place(spacing, 3, 11);
    Place(AddSlider(spacing, -60, 60, 0), 3, 12);
    auto* position = AddList(kPositionList, {tr("Normal"), tr("Superscript"), tr("Subscript")}, IDS_TIP_CHAR_POSITION);
    Place(position, 3, 13, 2);

    // Each paragraph field is named in full; the row has a layout of its own
    // so that the names do not widen the columns of the rows above.
    auto* paragraphRow = new QHBoxLayout;
    paragraphRow->setSpacing(2);
    // The tip's text serves as the label too, and the edit and its slider get the same range, so
    // the slider cannot reach a value outside the field's limits.
    for (auto [id, minimum, maximum, tip] :
         {std::tuple{kEditIndent, -200, 200, IDS_TIP_INDENT}, std::tuple{kEditLeftMargin, 0, 200, IDS_TIP_LEFT_MARGIN},
          std::tuple{kEditRightMargin, 0, 200, IDS_TIP_RIGHT_MARGIN},
          std::tuple{kEditLineSpacing, -360, 360, IDS_TIP_LINE_SPACING}}) {
        CNumberEdit* edit = AddEdit(id, minimum, maximum, 0, tip);
        QLabel* label = AddLabel(Tip(tip) + QLatin1Char(':'), edit);
        label->setToolTip(Tip(tip));
        paragraphRow->addWidget(label);
        paragraphRow->addWidget(edit);
        paragraphRow->addWidget(AddSlider(edit, minimum, maximum, 0));
        paragraphRow->addSpacing(6);
    }
    m_grid->addLayout(paragraphRow, 4, 0, 1, 12);
    auto* url = AddTextEdit(kEditUrl, IDS_TIP_URL);
    Place(url, 4, 12);
    auto* target = AddList(kTargetList, {QStringLiteral("_blank"), QStringLiteral("_parent"), QStringLiteral("_self"),
                                         QStringLiteral("_top")},
                           IDS_TIP_LINK_TARGET);
    target->setCurrentIndex(-1);
    Place(target, 4, 13);
    m_embedFont = new QPushButton(tr("Em&bed Font..."), this);
    m_controls[kEmbedFontButton] = m_embedFont;
    Place(m_embedFont, 4, 14);
    m_grid->setColumnStretch(15, 1);
    m_grid->setRowStretch(5, 1);

    // The starting state of these controls and m_applied must agree: size 30, line type index 3,
    // blank character limit. Otherwise the first apply would take the difference for a change made
    // by the user.
    static_cast<QComboBox*>(m_controls[kLineTypeList])->setCurrentIndex(3);
    m_applied.attributes.fontSize = 30;
    m_applied.options.style = 3;
    m_applied.options.maxChars = kMixedTextValue;

    // activated, like clicked on the buttons below, is sent for the user's actions but not for
    // setCurrentIndex or setChecked. The Show methods can therefore fill the controls without
    // applying anything back to the text.
    connect(type, &QComboBox::activated, this, [this] {
        EnableByType();
        ApplyTextProperties();
    });
    for (UINT id : {kLineTypeList, kPositionList, kTargetList})
        connect(static_cast<QComboBox*>(m_controls[id]), &QComboBox::activated, this,
                &CProperties3::ApplyTextProperties);
    connect(m_font, &QComboBox::activated, this, &CProperties3::ApplyTextProperties);
    for (UINT id : {kToggleSelectable, kToggleBorder})
        connect(static_cast<QToolButton*>(m_controls[id]), &QToolButton::clicked, this,
                &CProperties3::ApplyTextProperties);
    // The mixed bit is cleared before applying, or ReadValues would go on reporting the value as
    // mixed. Mixed bold shows as unchecked, so the first click checks it and gives weight 700 to
    // the whole selection.
    for (auto [id, flag] : {std::pair{kToggleBold, kMixedBold}, std::pair{kToggleItalic, kMixedItalic}})
        connect(static_cast<QToolButton*>(m_controls[id]), &QToolButton::clicked, this, [this, mixed = flag] {
            m_mixed &= ~mixed;
            ApplyTextProperties();
        });
    connect(static_cast<QToolButton*>(m_controls[kToggleEditable]), &QToolButton::clicked, this,
            &CProperties3::OnEditableToggled);
    for (int i = 0; i < 3; ++i)
        connect(static_cast<QToolButton*>(m_controls[kAlignLeft + i]), &QToolButton::clicked, this,
                [this, i] { OnAlign(kAlignValues[i]); });
    connect(m_color, &QPushButton::clicked, this, &CProperties3::OpenColorPopup);
    connect(m_embedFont, &QPushButton::clicked, this, &CProperties3::OnEmbedFont);
    // This covers the edits registered by AddEdit and AddTextEdit up to here; one added to m_edits
    // later would not be connected. The sliders are synchronised first, so they already match when
    // the value is applied.
    for (const auto& [id, edit] : m_edits)
        connect(edit, &CNumberEdit::valueChanged, this, [this] {
            SyncSliders();
            ApplyTextProperties();
        });
    // The signal covers the whole application, because the panel must notice focus moving between
    // widgets that are not its own.
    connect(qApp, &QApplication::focusChanged, this, &CProperties3::OnFocusChanged);
    // This looks controls up by id and uses them without a null check, so it has to run after all
    // of them exist.
    EnableByType();
}

CProperties3::~CProperties3()
{
    // Removing the controls moves the focus; this panel no longer hears it.
    disconnect(qApp, nullptr, this, nullptr);
    // The bridge is cleared only while it still points here, so a panel that has taken over the
    // role in the meantime stays registered.
    if (GetTextPanelBridge() == this)
        SetTextPanelBridge(nullptr);
    delete m_palette;
}

// Fills the font list on first need and returns at once when it has entries. The callers are
// showEvent, ReadAttributes and ShowAttributes, so the list is ready even if a text is read or
// shown before the panel was ever visible.
void CProperties3::ListFonts()
{
    if (m_font->count() > 0)
        return;
    m_font->FillFonts(QString(), 285);
    // New texts are typed in the default face, as the stage draws it.
    SelectFont(DefaultTextFace());
    // The preselected face is recorded as already applied, so that merely filling the list does
    // not count as a font change.
    m_applied.attributes.fontName = CString::FromQString(m_font->currentText());
}

void CProperties3::SelectFont(const CString& face)
{
    // A face that is not installed shows as the face it is drawn with.
    int index = m_font->findText(face.ToQString(), Qt::MatchFixedString);
    if (index < 0)
        index = m_font->findText(CSystemFontList::GetInstance()->GetSubstitute(face).ToQString(), Qt::MatchFixedString);
    // If neither the face nor its substitute is listed, the earlier choice stays.
    if (index >= 0)
        m_font->setCurrentIndex(index);
}

void CProperties3::showEvent(QShowEvent* event)
{
    ListFonts();
    CPropertyPanel::showEvent(event);
}

void CProperties3::Place(QWidget* control, int row, int column, int span)
{
    m_grid->addWidget(control, row, column, 1, span);
}

// Registers the edit in both maps: m_controls serves enabling and lookup by id, m_edits gives
// typed access and decides which edits have valueChanged connected in the constructor. AddTextEdit
// does the same for free text.
CNumberEdit* CProperties3::AddEdit(UINT id, int minimum, int maximum, int value, UINT tip)
{
    CNumberEdit* edit = AddIntEdit(id, minimum, maximum, value);
    edit->setToolTip(Tip(tip));
    m_edits[id] = edit;
    m_controls[id] = edit;
    return edit;
}

CNumberEdit* CProperties3::AddTextEdit(UINT id, UINT tip)
{
    auto* edit = new CNumberEdit(this);
    edit->SetDlgCtrlID(id);
    edit->SetPlainText("");
    if (tip)
        edit->setToolTip(Tip(tip));
    m_edits[id] = edit;
    m_controls[id] = edit;
    return edit;
}

QToolButton* CProperties3::AddToggle(UINT id, CPicture picture, UINT tip)
{
    auto* button = new QToolButton(this);
    button->setIcon(GetPictureIcon(picture));
    button->setCheckable(true);
    button->setToolTip(Tip(tip));
    m_controls[id] = button;
    return button;
}

QComboBox* CProperties3::AddList(UINT id, const QStringList& items, UINT tip)
{
    auto* list = new QComboBox(this);
    list->addItems(items);
    list->setToolTip(Tip(tip));
    m_controls[id] = list;
    return list;
}

QWidget* CProperties3::GetControl(UINT id) const
{
    return FindControl(m_controls, id);
}

CNumberEdit* CProperties3::GetEdit(UINT id) const
{
    return FindControl(m_edits, id);
}

// Enabling is more than a visual change: it restores the state that fits the text type, then
// applies the panel's values to the open edit or the selected text. Disabling greys everything;
// the sliders are kept in a map of their own and need their own loop.
void CProperties3::EnableControls(bool enable)
{
    if (enable) {
        EnableByType();
        ApplyTextProperties();
        return;
    }
    for (const auto& [id, control] : m_controls)
        control->setEnabled(false);
    for (const auto& [slider, edit] : m_sliderEdits)
        slider->setEnabled(false);
}

// Enables everything first and then switches off what the type does not allow, so no state is left
// over from the previous type. Static text keeps spacing and position but none of the field
// options; Dynamic and HTML are the reverse. The link fields need HTML that is not editable, and
// the character limit needs an editable field.
void CProperties3::EnableByType()
{
    const int type = static_cast<QComboBox*>(m_controls[kTypeList])->currentIndex();
    const bool field = type == kDynamic || type == kHtml;
    const bool editable = static_cast<QToolButton*>(m_controls[kToggleEditable])->isChecked();
    for (const auto& [id, control] : m_controls)
        control->setEnabled(true);
    for (const auto& [slider, edit] : m_sliderEdits)
        slider->setEnabled(true);
    for (UINT id : {kEditName, kEditVariable, kLineTypeList, kToggleSelectable, kToggleBorder, kToggleEditable,
                    kEmbedFontButton})
        m_controls[id]->setEnabled(field);
    // While the text is editable it is selectable, and the toggle shows so;
    // turned off again, Editable leaves it on for the user to turn off.
    auto* selectable = static_cast<QToolButton*>(m_controls[kToggleSelectable]);
    // This can change a value that ReadValues reads, so callers that also apply must run
    // EnableByType first.
    selectable->setChecked(CTextField::FieldSelectable(selectable->isChecked(), editable));
    selectable->setEnabled(field && !editable);
    selectable->setIcon(GetPictureIcon(editable ? CPicture::SelectableLocked : CPicture::Selectable));
    m_controls[kEditMaxChars]->setEnabled(field && editable);
    m_controls[kEditSpacing]->setEnabled(type == kStatic);
    // The slider is a separate widget and would otherwise stay usable beside its disabled edit.
    GetSliderFor(m_edits[kEditSpacing])->setEnabled(type == kStatic);
    m_controls[kPositionList]->setEnabled(type == kStatic);
    m_controls[kEditUrl]->setEnabled(type == kHtml && !editable);
    m_controls[kTargetList]->setEnabled(type == kHtml && !editable);
}

void CProperties3::OnEditableToggled()
{
    EnableByType();
    ApplyTextProperties();
}

// The clicked button has already flipped its own checked state. Setting all three again leaves
// exactly the chosen one down, even when the user clicks the one that was already active. For
// alignment 2 only the centre toggle ends up checked.
void CProperties3::OnAlign(int alignment)
{
    m_mixed &= ~kMixedAlignment;
    m_alignment = alignment;
    for (int i = 0; i < 3; ++i)
        static_cast<QToolButton*>(m_controls[kAlignLeft + i])->setChecked(kAlignValues[i] == alignment);
    ApplyTextProperties();
}

// Reads a number field, giving kMixedTextValue for anything that is not a whole number: " 12 "
// gives 12, while an empty field or "1.5" counts as mixed.
int CProperties3::FieldValue(UINT id) const
{
    const QString text = m_edits.at(id)->text().trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : kMixedTextValue;
}

// The reverse of FieldValue: a mixed value blanks the field. The slider has no way to show that
// and keeps its last position.
void CProperties3::SetField(UINT id, int value)
{
    CNumberEdit* edit = m_edits[id];
    if (value == kMixedTextValue)
        edit->setText(QString());
    else
        edit->SetInt(value, FALSE, FALSE);
    if (CSliderStatic* slider = GetSliderFor(edit); slider && value != kMixedTextValue)
        slider->SetPos(value);
}

CTextPanelValues CProperties3::ReadValues() const
{
    const auto list = [this](UINT id) { return static_cast<QComboBox*>(m_controls.at(id))->currentIndex(); };
    const auto toggled = [this](UINT id) {
        return uint8_t(static_cast<QToolButton*>(m_controls.at(id))->isChecked() ? 1 : 0);
    };
    CTextPanelValues v;
    CTextAttributes& a = v.attributes;
    a.type = uint8_t(list(kTypeList));
    a.fontName = CString::FromQString(m_font->currentText());
    a.fontSize = FieldValue(kEditSize);
    // The list index is translated, not stored: index 1 (Superscript) becomes 2 and index 2
    // (Subscript) becomes 1. No chosen entry, index -1, means mixed and must not reach the table.
    const int position = list(kPositionList);
    a.charPosition = position < 0 ? kMixedTextValue : kPositionValues[position];
    a.color = (m_mixed & kMixedColor) ? kMixedTextValue : int64_t(m_color->GetColor());
    // The mixed bit is tested before the toggle, since an unchecked toggle may stand for either
    // plain or mixed text. Without the bit, checked gives 700 and unchecked 400.
    a.weight = (m_mixed & kMixedBold) ? kMixedTextValue : toggled(kToggleBold) ? 700 : 400;
    a.italic = (m_mixed & kMixedItalic) ? kMixedTextByte : toggled(kToggleItalic);
    a.alignment = (m_mixed & kMixedAlignment) ? kMixedTextByte : uint8_t(m_alignment);
    a.lineSpacing = FieldValue(kEditLineSpacing);
    a.charSpacing = FieldValue(kEditSpacing);
    a.indent = FieldValue(kEditIndent);
    a.leftMargin = FieldValue(kEditLeftMargin);
    a.rightMargin = FieldValue(kEditRightMargin);
    v.options.selectable = toggled(kToggleSelectable);
    v.options.showBorder = toggled(kToggleBorder);
    v.options.editable = toggled(kToggleEditable);
    // With no entry chosen the index is -1, which the unsigned byte cannot hold, so it is raised
    // to 0, the first style.
    v.options.style = uint8_t(std::max(0, list(kLineTypeList)));
    v.options.maxChars = FieldValue(kEditMaxChars);
    v.options.variableName = CString::FromQString(m_edits.at(kEditVariable)->text());
    v.url = CString::FromQString(m_edits.at(kEditUrl)->text());
    v.target = list(kTargetList);
    v.instanceName = CString::FromQString(m_edits.at(kEditName)->text());
    return v;
}

// Sends the controls' state to the text. m_applied stays at the old values until the end, because
// both apply functions and the undo check compare against it. With size 30 applied and 40 typed,
// this call sees 30 against 40, and the next one starts from 40. Without a stage only m_applied
// moves on.
void CProperties3::ApplyTextProperties()
{
    const CTextPanelValues wanted = ReadValues();
    CStageViewBase* stage = GetCurrentStageView();
    if (stage && stage->GetTextEditor()) {
        ApplyTextPanelToEditor(*stage->GetTextEditor(), m_applied, wanted);
        // The user goes on typing in the text: the stage takes the focus, and
        // the change is undone within the edit as typing is.
        stage->TakeFocus();
        // An undo state is pushed only for a real difference, so applying unchanged values adds no
        // empty undo step.
        if (!(wanted == m_applied))
            stage->PushTextState();
        stage->Redraw();
    } else if (stage) {
        ApplyTextPanelToSelectedText(m_applied, wanted);
    }
    // A field left mixed stays mixed in what the panel showed.
    CTextPanelValues applied = wanted;
    // No font chosen reads as an empty name; the last known face is kept as the basis for the next
    // comparison.
    if (applied.attributes.fontName.IsEmpty())
        applied.attributes.fontName = m_applied.attributes.fontName;
    m_applied = applied;
}

// Shows the first selected element if it is a text. For any other selection the panel keeps what
// it last showed.
void CProperties3::UpdateFromSelection(ActionContextKind)
{
    const CElementInst* element = GetPrimarySelectedElement();
    if (!element || element->GetKind() != CElementRef::Text)
        return;
    const CElementInst* symbol = FindLibrarySymbolFor(*element);
    // -1 makes the "Instance of" link inactive for a text without a library symbol.
    m_libraryElementId = symbol ? symbol->m_elementId : -1;
    // However the text was selected, the panel shows it; an open edit shows
    // its own caret instead.
    const CStageViewBase* stage = GetCurrentStageView();
    if (!stage || !stage->GetTextEditor())
        ShowTextElementInPanel(*element);
}

// Merges the panel's settings into the caller's attributes, which must therefore hold usable
// values on entry: a size of 24 passed in survives a blank size field. Only the type is taken
// unconditionally.
void CProperties3::ReadAttributes(CTextAttributes* attributes)
{
    // The font list is the panel's before a new text takes its face.
    ListFonts();
    // An empty field leaves the value given: each character keeps its own.
    const CTextAttributes read = ReadValues().attributes;
    CTextAttributes& a = *attributes;
    a.type = read.type;
    if (!read.fontName.IsEmpty())
        a.fontName = read.fontName;
    const auto take = [](int& to, int from) {
        if (from != kMixedTextValue)
            to = from;
    };
    take(a.fontSize, read.fontSize);
    take(a.lineSpacing, read.lineSpacing);
    take(a.indent, read.indent);
    take(a.leftMargin, read.leftMargin);
    take(a.rightMargin, read.rightMargin);
    if (read.color != kMixedTextValue)
        a.color = read.color;
    take(a.weight, read.weight);
    if (read.italic != kMixedTextByte)
        a.italic = read.italic;
    if (read.alignment != kMixedTextByte)
        a.alignment = read.alignment;
    // The position and spacing controls are disabled for the other types but still hold their last
    // values. A spacing of 5 left from a static text must not reach a dynamic one, so both are set
    // to 0.
    if (read.type == kStatic) {
        take(a.charPosition, read.charPosition);
        take(a.charSpacing, read.charSpacing);
    } else {
        a.charPosition = 0;
        a.charSpacing = 0;
    }
}

// Loads a text's attributes into the controls without applying anything. Where a mixed value has
// no display of its own (type, font, colour, alignment), the control keeps its earlier state, and
// m_mixed stops ReadValues from reporting the old colour or alignment as the text's.
void CProperties3::ShowAttributes(const CTextAttributes& a)
{
    if (a.type != kMixedTextByte)
        static_cast<QComboBox*>(m_controls[kTypeList])->setCurrentIndex(a.type);
    if (!a.fontName.IsEmpty()) {
        // The face can be found only in a filled list, so this comes before SelectFont.
        ListFonts();
        SelectFont(a.fontName);
    }
    SetField(kEditSize, a.fontSize);
    SetField(kEditSpacing, a.charSpacing);
    SetField(kEditIndent, a.indent);
    SetField(kEditLeftMargin, a.leftMargin);
    SetField(kEditRightMargin, a.rightMargin);
    SetField(kEditLineSpacing, a.lineSpacing);
    static_cast<QComboBox*>(m_controls[kPositionList])
        ->setCurrentIndex(a.charPosition == kMixedTextValue ? -1 : PositionIndex(a.charPosition));
    if (a.color != kMixedTextValue)
        SetColorSwatch(COLORREF(a.color));
    // Mixed and plain both show as unchecked; the bits set below tell them apart. A weight of 700
    // or more counts as bold.
    static_cast<QToolButton*>(m_controls[kToggleBold])->setChecked(a.weight != kMixedTextValue && a.weight >= 700);
    static_cast<QToolButton*>(m_controls[kToggleItalic])->setChecked(a.italic != kMixedTextByte && a.italic);
    if (a.alignment != kMixedTextByte) {
        m_alignment = a.alignment;
        for (int i = 0; i < 3; ++i)
            static_cast<QToolButton*>(m_controls[kAlignLeft + i])->setChecked(kAlignValues[i] == a.alignment);
    }
    // The bits are rebuilt from scratch, which drops those left from the text shown before.
    m_mixed = (a.color == kMixedTextValue ? kMixedColor : 0u) | (a.weight == kMixedTextValue ? kMixedBold : 0u)
              | (a.italic == kMixedTextByte ? kMixedItalic : 0u)
              | (a.alignment == kMixedTextByte ? kMixedAlignment : 0u);
    // This needs the type list to be set already, since it reads the type from there.
    EnableByType();
    m_applied.attributes = a;
    // A face shown as its substitute is no change the panel's next apply
    // would write into the text.
    if (!a.fontName.IsEmpty())
        m_applied.attributes.fontName = CString::FromQString(m_font->currentText());
}

void CProperties3::ShowLink(const CString& url, int target)
{
    m_edits[kEditUrl]->SetPlainText(url);
    // The list has four entries, so a target outside 0 to 3 clears the choice.
    static_cast<QComboBox*>(m_controls[kTargetList])->setCurrentIndex(target >= 0 && target < 4 ? target : -1);
    m_applied.url = url;
    m_applied.target = target >= 0 && target < 4 ? target : kMixedTextValue;
}

// Returns early for an equal colour to avoid a needless redraw; otherwise repaint() draws at once
// instead of waiting for the event loop.
void CProperties3::SetColorSwatch(COLORREF color)
{
    if (m_color->GetColor() == color)
        return;
    m_color->SetColor(color);
    m_color->repaint();
}

void CProperties3::ShowInstanceName(const CString& name)
{
    m_edits[kEditName]->SetPlainText(name);
    // Recording the name keeps the next apply from treating it as a rename by the user.
    m_applied.instanceName = name;
}

void CProperties3::ShowOptions(const CTextOptions& options)
{
    static_cast<QToolButton*>(m_controls[kToggleSelectable])->setChecked(options.selectable);
    static_cast<QToolButton*>(m_controls[kToggleBorder])->setChecked(options.showBorder);
    static_cast<QToolButton*>(m_controls[kToggleEditable])->setChecked(options.editable);
    static_cast<QComboBox*>(m_controls[kLineTypeList])->setCurrentIndex(options.style);
    SetField(kEditMaxChars, options.maxChars);
    m_edits[kEditVariable]->SetPlainText(options.variableName);
    // Runs after the Editable toggle is set, because it derives the Selectable toggle's state from
    // it.
    EnableByType();
    m_applied.options = options;
    // Records the value the toggle now shows rather than the one passed in. An editable text
    // stored as not selectable shows the toggle on, and keeping the stored value would make the
    // next apply see a change nobody made.
    m_applied.options.selectable = CTextField::FieldSelectable(options.selectable, options.editable);
}

void CProperties3::ShowCaption(const CString& text)
{
    m_instanceOf->SetText(text.ToQString());
    m_instanceOf->repaint();
}

// The options are input as well as output: when the limit field is blank, the caller's maxChars is
// kept, so it has to be read before the whole struct is overwritten. A caller passing 20 gets 20
// back.
void CProperties3::GetCurrentSettings(CTextOptions* options)
{
    const CTextOptions read = ReadValues().options;
    const int maxChars = read.maxChars == kMixedTextValue ? options->maxChars : read.maxChars;
    *options = read;
    options->maxChars = maxChars;
}

void CProperties3::OpenColorPopup()
{
    // The palette is created on the first click and then reused, so its signal is connected once
    // and one pick applies once.
    if (!m_palette) {
        m_palette = new CColorPalatteDLG(this);
        connect(m_palette, &CColorPalatteDLG::colorPicked, this, [this](int target, COLORREF color) {
            if (target != CColorPalatteDLG::kTargetTextProperties)
                return;
            // As with bold and italic, the bit goes first, or ReadValues would ignore the new
            // colour.
            m_mixed &= ~kMixedColor;
            SetColorSwatch(color);
            ApplyTextProperties();
        });
    }
    m_palette->SetTarget(CColorPalatteDLG::kTargetTextProperties);
    m_palette->ShowNoColorBox(false);
    const QPoint corner = m_color->mapToGlobal(m_color->rect().bottomRight());
    m_palette->PlaceAt(corner.x(), corner.y());
    // A mixed colour has no single value to preselect, so the palette opens at 0.
    m_palette->SetColor(COLORREF(m_applied.attributes.color == kMixedTextValue ? 0 : m_applied.attributes.color));
    m_palette->show();
}

// isAncestorOf does not look across window borders, so the palette and its children are tested
// separately. A null widget is in no panel.
bool CProperties3::IsInPanel(const QWidget* widget) const
{
    return widget
        && (widget == this || isAncestorOf(widget) || (m_palette && (widget == m_palette || m_palette->isAncestorOf(widget))));
}

// True when the panel sits in a different top-level window from the stage. No stage, or one that
// is not a widget, gives false.
bool CProperties3::IsFloating() const
{
    const auto* stage = dynamic_cast<const QWidget*>(GetCurrentStageView());
    return stage && window() != stage->window();
}

// When no widget of the application has the focus, a visible floating panel still counts as
// holding it, while a docked one does not.
bool CProperties3::HoldsFocus() const
{
    if (!isVisible())
        return false;
    const QWidget* focus = QApplication::focusWidget();
    return focus ? IsInPanel(focus) : IsFloating();
}

// Ends the open text edit when the focus goes elsewhere from the panel. A null target, as when the
// application loses the focus, keeps the edit open, and so does a move within the panel or to the
// stage. A move straight from the stage to another widget is not handled here, since the old
// widget is then neither null nor in the panel.
void CProperties3::OnFocusChanged(QWidget* old, QWidget* now)
{
    CStageViewBase* stage = GetCurrentStageView();
    if (!stage || !stage->GetTextEditor() || !now || IsInPanel(now) || now == dynamic_cast<QWidget*>(stage))
        return;
    // The user left the panel, or came from between windows, for neither the
    // panel nor the stage.
    if (!old || IsInPanel(old))
        stage->EndTextEditing();
}

void CProperties3::OnEmbedFont()
{
    emit embedFontRequested();
}
