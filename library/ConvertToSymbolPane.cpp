/*
 * Builds a modal dialog over the global selection and carries out its choice as one edit. The
 * constructor makes the widgets and hands over to OnInitDialog for the starting state. A click on
 * a type radio then runs through ChooseType, which asks CanConvertItself whether the convert
 * itself option is still allowed. OnOK reads the radios and the name, and runs either
 * WrapSelection or ConvertItself inside one edit scope. The selection is looked up afresh at each
 * step and not kept in the dialog.
 */
#include "library/ConvertToSymbolPane.h"

#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/SelectionCommands.h"
#include "editing/SymbolCommands.h"
#include "library/LibraryStrings.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "veltharn/UndoCaptionIds.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The first selected element, resolved where it was selected; null when
// nothing is selected or it no longer exists.
const CElementInst* FirstSelectedElement()
{
    return GetSelectionEntryElement(GetSelectionList());
}

} // namespace

CConvertToSymbolPane::CConvertToSymbolPane(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(LibraryText(IDS_CONVERT_TO_SYMBOL_TITLE));
    m_name = new QLineEdit(this);
    auto* nameLabel = new QLabel(LibraryText(IDS_CONVERT_SYMBOL_NAME), this);
    nameLabel->setBuddy(m_name);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_name, 1);

    // The types share one parent and the options another, so that each set
    // is exclusive on its own.
    auto* types = new QWidget(this);
    m_graphics = new QRadioButton(LibraryText(IDS_CONVERT_GRAPHICS), types);
    m_movieClip = new QRadioButton(LibraryText(IDS_CONVERT_MOVIE_CLIP), types);
    m_button = new QRadioButton(LibraryText(IDS_CONVERT_BUTTON), types);
    auto* typeRow = new QHBoxLayout(types);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->addWidget(new QLabel(LibraryText(IDS_CONVERT_TO), types));
    for (QRadioButton* radio : {m_graphics, m_movieClip, m_button})
        typeRow->addWidget(radio);
    typeRow->addStretch();

    auto* options = new QGroupBox(LibraryText(IDS_CONVERT_OPTION), this);
    m_convertItself = new QRadioButton(LibraryText(IDS_CONVERT_ITSELF), options);
    m_wrap = new QRadioButton(LibraryText(IDS_CONVERT_WRAP), options);
    auto* optionColumn = new QVBoxLayout(options);
    optionColumn->addWidget(m_convertItself);
    optionColumn->addWidget(m_wrap);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(LibraryText(IDS_CONVERT_OK), QDialogButtonBox::AcceptRole);
    // As the default button, OK also answers Enter typed in the name edit.
    m_ok->setDefault(true);
    buttons->addButton(LibraryText(IDS_CONVERT_CANCEL), QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(types);
    layout->addWidget(options);
    layout->addWidget(buttons);

    // Qt emits clicked for a user's click but not for setChecked, so the calls in ChooseType and
    // OnInitDialog do not come back through these handlers.
    connect(m_graphics, &QRadioButton::clicked, this, [this] { OnGraphics(); });
    connect(m_movieClip, &QRadioButton::clicked, this, [this] { OnMovieClip(); });
    connect(m_button, &QRadioButton::clicked, this, [this] { OnButton(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Must stay last: it uses the radios and the name edit, whose pointers hold nothing valid
    // until they are created above.
    OnInitDialog();
}

BOOL CConvertToSymbolPane::RunModal()
{
    return exec() == QDialog::Accepted ? TRUE : FALSE;
}

bool CConvertToSymbolPane::CanConvertItself(int elementKind)
{
    // Exactly one entry has to be selected: an empty list and a head with a successor are both
    // refused.
    const CSelEntry* head = GetSelectionList();
    if (!head || head->GetNext())
        return false;
    const CElementInst* element = GetSelectionEntryElement(head);
    const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
    if (!ref)
        return false;
    const bool symbol =
        ref->m_kind == CElementRef::Button || ref->m_kind == CElementRef::MovieClip || ref->m_kind == CElementRef::Graphic;
    // A selected movie clip (4) gives false for 4 and true for 3 and 8. A shape or a bitmap is no
    // symbol instance and gives false for every kind.
    return symbol && ref->m_kind != elementKind;
}

// With no element selected, no radio is checked and the name stays empty. OnOK then finds neither
// option set, changes nothing and rejects.
void CConvertToSymbolPane::OnInitDialog()
{
    if (!FirstSelectedElement())
        return;
    m_movieClip->setChecked(true);
    // Movie clip is the starting type, so a single selected button or graphic starts on convert
    // itself. Any other selection, a movie clip included, starts on wrap.
    if (CanConvertItself(CElementRef::MovieClip)) {
        m_convertItself->setChecked(true);
    } else {
        m_convertItself->setEnabled(false);
        m_wrap->setChecked(true);
    }
    if (const CMovieModel* movie = GetCurrentMovie())
        m_name->setText(movie->GetDefaultSymbolName().ToQString());
    FocusName();
}

void CConvertToSymbolPane::OnGraphics()
{
    ChooseType(CElementRef::Graphic);
}

void CConvertToSymbolPane::OnMovieClip()
{
    ChooseType(CElementRef::MovieClip);
}

void CConvertToSymbolPane::OnButton()
{
    ChooseType(CElementRef::Button);
}

void CConvertToSymbolPane::ChooseType(int elementKind)
{
    if (!FirstSelectedElement())
        return;
    // Qt ignores setChecked(false) on the checked radio of an exclusive set. It is the one call
    // with true that moves the mark and clears the old radio, so the order of these three lines
    // does not matter.
    m_graphics->setChecked(elementKind == CElementRef::Graphic);
    m_movieClip->setChecked(elementKind == CElementRef::MovieClip);
    m_button->setChecked(elementKind == CElementRef::Button);
    // Allowed, convert itself keeps its check state.
    if (CanConvertItself(elementKind)) {
        m_convertItself->setEnabled(true);
    } else {
        m_convertItself->setEnabled(false);
        // Disabling a radio does not uncheck it. Checking wrap clears convert itself through their
        // shared parent, so that OnOK does not find a forbidden option still checked.
        m_wrap->setChecked(true);
    }
}

int CConvertToSymbolPane::CheckedKind() const
{
    if (m_button->isChecked())
        return CElementRef::Button;
    if (m_movieClip->isChecked())
        return CElementRef::MovieClip;
    if (m_graphics->isChecked())
        return CElementRef::Graphic;
    return 0;
}

void CConvertToSymbolPane::FocusName()
{
    m_name->setFocus();
    m_name->selectAll();
}

bool CConvertToSymbolPane::IsNameTaken(const CString& name) const
{
    // Symbols, bitmaps and sounds share one set of names.
    const CMovieModel* movie = GetCurrentMovie();
    // Without a current movie no name counts as taken.
    return movie && movie->IsLibraryNameUsed(name);
}

void CConvertToSymbolPane::OnOK()
{
    const int kind = CheckedKind();
    const bool itself = m_convertItself->isChecked();
    const bool wrap = m_wrap->isChecked();
    CString name = CString::FromQString(m_name->text());
    // Trimmed before both tests, so a name of blanks counts as empty and surrounding blanks cannot
    // hide a duplicate.
    name.Trim();
    // An empty name is left to the model, which makes the default one.
    if (name.IsEmpty() && AfxMessageBox(IDS_SYMBOL_NAME_EMPTY, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
        FocusName();
        return;
    }
    // An empty name that the user confirmed skips this test, as there is nothing to compare yet.
    if (!name.IsEmpty() && IsNameTaken(name)) {
        ShowStringMessage(MB_OK | MB_ICONEXCLAMATION, IDS_SYMBOL_NAME_TAKEN, name.GetString());
        FocusName();
        return;
    }
    // Declared outside the block because the result is needed after the scope has ended; the
    // dialog closes only then.
    bool changed = false;
    {
        CEditScope scope(UNDO_CAPTION_CONVERT_TO_SYMBOL);
        // Wrap is looked at first, and convert itself runs only when wrap is not checked. With
        // neither checked the result is false.
        changed = wrap ? WrapSelection(kind, name) : itself && ConvertItself(kind, name);
        // Nothing was made: no step for no change.
        if (changed)
            scope.Changed(EditRefresh::Display | EditRefresh::Stage | EditRefresh::Library | EditRefresh::Explorer);
    }
    // The dialog's result follows the change and not the button: RunModal returns FALSE after OK
    // when no symbol was made.
    if (changed)
        accept();
    else
        reject();
}

bool CConvertToSymbolPane::WrapSelection(int elementKind, const CString& name)
{
    // The stage keeps its scroll and zoom across the change.
    double scrollX = 0, scrollY = 0, originX = 0, originY = 0, zoom = 1;
    int rulerWidth = 0;
    const bool haveViewport = GetCurrentViewport(&scrollX, &scrollY, &originX, &originY, &zoom, &rulerWidth);
    // The result is held back until the timeline is redrawn and the viewport restored, so both
    // also happen when wrapping failed. A negative return means that no symbol was made.
    const bool made = WrapSelectionInSymbol(elementKind, name) >= 0;
    RedrawTimeline();
    // Restored only when it was read; otherwise the starting values above, such as zoom 1, would
    // be applied to the stage.
    if (haveViewport)
        SetCurrentViewport(scrollX, scrollY, originX, originY, zoom, rulerWidth);
    return made;
}

bool CConvertToSymbolPane::ConvertItself(int elementKind, const CString& name)
{
    const CMovieModel* movie = GetCurrentMovie();
    const CSelEntry* head = GetSelectionList();
    if (!movie || !head)
        return false;
    // Copied before the command runs, so that nothing below depends on the selection entry
    // outliving a change of the selection.
    const int layerId = head->m_layerId, frame = head->m_frame, elementId = head->m_elementId;
    // The copy is a new library entry; without one nothing changed.
    const int entries = movie->GetLibrarySymbols().GetCount();
    DuplicateSelectedSymbol(elementKind, name);
    // Selects the same element again by its place and id, so the converted instance ends up as the
    // selection.
    SelectElementRefs(layerId, frame, {elementId});
    // The command's success is read from the library's size: 12 entries before and 13 after is a
    // change, 12 and 12 is none.
    return movie->GetLibrarySymbols().GetCount() > entries;
}
