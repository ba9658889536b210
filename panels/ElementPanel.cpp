/*
 * Shows the kind of the selected stage elements and, for a single symbol instance, its name and
 * symbol, with links that act on it. UpdateFromSelection reads the selection list, sets
 * m_oneInstance and fills in the texts, then has EnableControls turn that flag into enabled and
 * visible controls. Edits go the other way: a committed name goes to SetElementInstanceName, and
 * the links send stage commands or select the symbol in the library pane.
 */
#include "panels/ElementPanel.h"

#include "editing/CommandLayer.h"
#include "editing/MovieCommandIds.h"
#include "editing/PaneCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "panels/NumberEdit.h"
#include "panels/PanelStrings.h"
#include "platform/StringTable.h"
#include "resources/AppCommands.h"

#include <QGridLayout>
#include <QLabel>

namespace {

QString KindText(int kind)
{
    switch (kind) {
    case CElementRef::Shape: return LoadResString(IDS_KIND_SHAPE).ToQString();
    case CElementRef::Button: return LoadResString(IDS_KIND_BUTTON).ToQString();
    case CElementRef::MovieClip: return LoadResString(IDS_KIND_MOVIE_CLIP).ToQString();
    case CElementRef::Graphic: return LoadResString(IDS_KIND_GRAPHIC).ToQString();
    default: return LoadResString(IDS_KIND_GROUP).ToQString();
    }
}

// Keep these cases in step with KindText: UpdateFromSelection passes both the same kind, and text
// and picture should agree. In both, an unlisted kind counts as a group.
CPicture KindPicture(int kind)
{
    switch (kind) {
    case CElementRef::Shape: return CPicture::Shape;
    case CElementRef::Button: return CPicture::Button;
    case CElementRef::MovieClip: return CPicture::MovieClip;
    case CElementRef::Graphic: return CPicture::Graphic;
    default: return CPicture::Group;
    }
}

} // namespace

CProperties1::CProperties1(QWidget* parent) : CPropertyPanel(parent)
{
    m_kind = AddKindColumn(KindText(CElementRef::Shape), CPicture::Graphic);
    m_name = new CNumberEdit(this);
    m_name->SetDlgCtrlID(kEditInstanceName);
    m_name->SetPlainText("");
    // Every commit notifies; the command records a step only for a change.
    m_name->SetNotifyOnlyOnChange(FALSE);
    // Stays disabled until EnableControls finds that one symbol instance is selected.
    m_name->setEnabled(false);
    m_name->setMinimumWidth(90);
    m_instanceOf = new CLinkLabel(tr("Symbol 1"), this);
    m_convert = new CLinkLabel(tr("Convert to symbol..."), this);
    m_replace = new CLinkLabel(tr("Replace symbol..."), this);
    m_editSymbol = new CLinkLabel(tr("Edit symbol"), this);
    m_grid->addWidget(AddLabel(tr("Name:"), m_name), 0, 0);
    m_grid->addWidget(m_name, 0, 1);
    m_grid->addWidget(new QLabel(tr("Instance of:"), this), 0, 2);
    m_grid->addWidget(m_instanceOf, 0, 3);
    m_grid->addWidget(m_convert, 1, 3);
    m_grid->addWidget(m_replace, 2, 3);
    m_grid->addWidget(m_editSymbol, 3, 3);
    m_grid->setColumnStretch(4, 1);
    m_grid->setRowStretch(4, 1);

    connect(m_name, &CNumberEdit::valueChanged, this, &CProperties1::OnInstanceNameChanged);
    connect(m_instanceOf, &CLinkLabel::clicked, this, &CProperties1::SelectSymbolInLibrary);
    // The command goes first because SelectSymbolInLibrary looks up whatever is selected when it
    // runs; called earlier, it would look up the element as it was before the command.
    connect(m_convert, &CLinkLabel::clicked, this, [this] {
        SendToStage(ID_MOVIE_CONVERT_TO_SYMBOL);
        SelectSymbolInLibrary();
    });
    connect(m_replace, &CLinkLabel::clicked, this, [] { SendToStage(ID_STAGE_REPLACE_SYMBOL); });
    connect(m_editSymbol, &CLinkLabel::clicked, this, [] { SendToStage(ID_MOVIE_EDIT_SYMBOL); });
}

QString CProperties1::GetKindText() const
{
    return m_kind->text();
}

CLinkLabel* CProperties1::GetLink(UINT id) const
{
    switch (id) {
    case kLinkInstanceOf: return m_instanceOf;
    case kLinkConvert: return m_convert;
    case kLinkReplace: return m_replace;
    case kLinkEditSymbol: return m_editSymbol;
    default: return nullptr;
    }
}

void CProperties1::UpdateFromSelection(ActionContextKind)
{
    // Without a timeline or a selection the panel keeps its last texts, and m_oneInstance keeps
    // its last value.
    if (!GetCurrentTimeline())
        return;
    const CSelEntry* head = GetSelectionList();
    if (!head)
        return;
    // Cleared before the branches, so that several elements, or a single one that is not a symbol,
    // leave it false and the name empty.
    m_oneInstance = false;
    QString name;
    if (head->GetNext()) {
        const CElementInst* first = GetSelectionEntryElement(head);
        const int kind = first ? first->GetKind() : 0;
        // One differing kind, or one entry without an element, makes the whole selection mixed.
        // Two buttons show the button text and picture; a button and a shape show the mixed ones.
        bool same = true;
        for (const CSelEntry* entry = head; entry; entry = entry->GetNext()) {
            const CElementInst* element = GetSelectionEntryElement(entry);
            same = same && element && element->GetKind() == kind;
        }
        m_kind->setText(same ? KindText(kind) : LoadResString(IDS_KIND_MIXED).ToQString());
        SetKindPicture(same ? KindPicture(kind) : CPicture::Mixed);
    } else {
        const CElementInst* element = GetSelectionEntryElement(head);
        const int kind = element ? element->GetKind() : 0;
        if (kind == CElementRef::Shape || CElementRef::IsSymbolKind(kind)) {
            m_kind->setText(KindText(kind));
            SetKindPicture(KindPicture(kind));
        }
        if (element && CElementRef::IsSymbolKind(kind)) {
            m_oneInstance = true;
            name = element->m_instanceName.ToQString();
            const CElementInst* symbol = FindLibrarySymbolFor(*element);
            // The link shows the library symbol's item name, not the instance's name; it is
            // emptied when no symbol is found.
            m_instanceOf->SetText(symbol ? symbol->m_itemName.ToQString() : QString());
            m_instanceOf->repaint();
        }
    }
    // Shown, not committed: the edit's accepted value stays.
    m_name->setText(name);
    // Must come after the branches above, since it reads m_oneInstance.
    EnableControls(true);
}

void CProperties1::EnableControls(bool enable)
{
    // Disabling ends after the links and the name edit, leaving the visibility of the instance
    // link as it was. Enabling goes on to refine each control by the selection.
    for (CLinkLabel* link : {m_instanceOf, m_convert, m_replace, m_editSymbol})
        link->SetLinkEnabled(enable);
    if (!enable) {
        m_name->setEnabled(false);
        return;
    }
    m_name->setEnabled(m_oneInstance);
    m_instanceOf->setVisible(m_oneInstance);
    // Conversion is offered for several elements as well, while replacing and editing need exactly
    // one symbol instance.
    m_convert->SetLinkEnabled(true);
    m_replace->SetLinkEnabled(m_oneInstance);
    m_editSymbol->SetLinkEnabled(m_oneInstance);
    const CMovieModel* movie = GetCurrentMovie();
    // Replacing needs a second symbol to choose: with one in the library the link is disabled,
    // with two it stays enabled.
    if (m_oneInstance && (!movie || movie->GetLibrarySymbols().GetCount() < 2))
        m_replace->SetLinkEnabled(false);
}

void CProperties1::OnInstanceNameChanged()
{
    // The edit notifies on every commit, even an unchanged one, so this check keeps a commit from
    // naming anything when the last update did not find a single instance.
    if (m_oneInstance)
        SetElementInstanceName(CString::FromQString(m_name->text()));
}

void CProperties1::SelectSymbolInLibrary()
{
    const CSelEntry* head = GetSelectionList();
    // Nothing is selected in the library unless the selection has exactly one entry.
    if (!head || head->GetNext())
        return;
    const CElementInst* element = GetPrimarySelectedElement();
    const CElementInst* symbol = element ? FindLibrarySymbolFor(*element) : nullptr;
    CLibraryPaneBase* library = GetEditingPanes().library;
    // The library item is identified by the kind of the symbol's first reference together with the
    // symbol's own id. A symbol without a reference, or no library pane, leaves the library as it
    // is.
    if (symbol && symbol->GetFirstRef() && library)
        library->SelectItem(symbol->GetFirstRef()->m_kind, symbol->m_elementId);
}
