/*
 * Asks for a name and a type and creates the symbol when OK is pressed. OnOK trims the name, has
 * an empty one confirmed, refuses one already in use, and then calls CreateSymbol and closes.
 * After a refusal the name field gets the focus with its text selected, ready to be typed over.
 * SetFolder has to be called before OK, or the symbol goes to the top level.
 */
#include "library/NewSymbolDlg.h"

#include "editing/SymbolCommands.h"
#include "library/LibraryStrings.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/MovieModel.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CNewSymbol::CNewSymbol(QWidget* parent)
    : QDialog(parent),
      m_movieClip(new QRadioButton(LibraryText(IDS_NEW_SYMBOL_MOVIE_CLIP), this)),
      m_button(new QRadioButton(LibraryText(IDS_NEW_SYMBOL_BUTTON), this)),
      m_graphic(new QRadioButton(LibraryText(IDS_NEW_SYMBOL_GRAPHICS), this)),
      m_name(new QLineEdit(this))
{
    setWindowTitle(LibraryText(IDS_NEW_SYMBOL_TITLE));
    auto* nameLabel = new QLabel(LibraryText(IDS_NEW_SYMBOL_NAME), this);
    nameLabel->setBuddy(m_name);
    auto* types = new QHBoxLayout;
    types->addWidget(new QLabel(LibraryText(IDS_NEW_SYMBOL_TYPE), this));
    for (QRadioButton* radio : {m_movieClip, m_button, m_graphic})
        types->addWidget(radio);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(m_name);
    layout->addLayout(types);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_movieClip->setChecked(true);
    // Without a current movie the name field starts empty.
    if (const CMovieModel* movie = GetCurrentMovie())
        m_name->setText(movie->GetDefaultSymbolName().ToQString());
    FocusName();
}

// The radios share a parent, so Qt keeps them exclusive; movie clip, checked at the start, is also
// the result when neither of the others is checked.
int CNewSymbol::CheckedKind() const
{
    if (m_button->isChecked())
        return CElementRef::Button;
    return m_graphic->isChecked() ? CElementRef::Graphic : CElementRef::MovieClip;
}

void CNewSymbol::FocusName()
{
    m_name->setFocus();
    m_name->selectAll();
}

void CNewSymbol::OnOK()
{
    // The trimmed name is both checked and created, so " Ball " counts as "Ball" and a name of
    // blanks counts as empty.
    CString name = CString::FromQString(m_name->text());
    name.Trim();
    // An empty name is left to the model, which makes the default one.
    if (name.IsEmpty() && AfxMessageBox(IDS_SYMBOL_NAME_EMPTY, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
        FocusName();
        return;
    }
    // Symbols, bitmaps and sounds share one set of names.
    const CMovieModel* movie = GetCurrentMovie();
    // An empty name that the user confirmed skips this test, and so does any name when no movie is
    // current.
    if (!name.IsEmpty() && movie && movie->IsLibraryNameUsed(name)) {
        ShowStringMessage(MB_OK | MB_ICONEXCLAMATION, IDS_SYMBOL_NAME_TAKEN, name.GetString());
        FocusName();
        return;
    }
    CreateSymbol(CheckedKind(), name, m_folderId);
    accept();
}
