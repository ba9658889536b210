/*
 * Finds text whose fonts are not installed, lets the user choose replacements and writes them into
 * the text. A CMissingFontsCheck collects the missing faces, the characters that use them and the
 * texts to lay out again; the dialog edits only the faces' replacements, and ApplySubstitutions
 * carries them over to the rest. SubstituteMissingFonts does this for a whole movie, while
 * OfferMissingFontsOfNewText does it for one text, later, from the event loop. The check holds
 * plain pointers into the movie, so it is filled and used within one call and not kept.
 */
#include "app/MissingFonts.h"

#include "app/AppStrings.h"
#include "editing/EditScope.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/MovieModel.h"
#include "model/document/UntitledDoc.h"
#include "model/text/TextEditor.h"
#include "model/text/TextField.h"
#include "model/text/TextGlyph.h"
#include "model/text/TextPanelBridge.h"
#include "mordalen/fonts/SystemFontList.h"
#include "platform/MessageBox.h"
#include "resources/AppCommands.h"
#include "veltharn/UndoCaptionIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

CSystemFontList* InstalledFonts()
{
    // Fetched once for the whole run; a null result is kept too, so callers test for it.
    static CSystemFontList* fonts = CSystemFontList::GetInstance();
    return fonts;
}

} // namespace

void SubstituteMissingFonts(CUntitledDoc& document, bool report)
{
    if (CMissingFontsCheck(document.GetMovie()).Run(report))
        document.SetModifiedFlag();
}

namespace {

// Lower-case faces a new text has offered already.
std::set<CString>& OfferedFaces()
{
    // Shared by all documents and kept until the program ends, so a face is offered for new text
    // once per run.
    static std::set<CString> offered;
    return offered;
}

// Gives "Arial" and "ARIAL" the same key, in line with the case-blind comparison in
// FindSubstitution.
CString LowerFace(const CString& face)
{
    CString lower(face);
    lower.MakeLower();
    return lower;
}

// The faces of the check not offered yet.
std::set<CString> FacesToOffer(CMissingFontsCheck& check)
{
    std::set<CString> faces;
    for (const CFontSubstitution& entry : check.GetSubstitutions())
        if (!OfferedFaces().count(LowerFace(entry.m_missingFace)))
            faces.insert(LowerFace(entry.m_missingFace));
    return faces;
}

} // namespace

void OfferMissingFontsOfNewText(CTextField& text)
{
    CMovieModel* movie = GetCurrentMovie();
    CUntitledDoc* document = FindMovieDocument(movie);
    if (!document)
        return;
    CMissingFontsCheck probe(movie);
    probe.CollectText(&text);
    const std::set<CString> faces = FacesToOffer(probe);
    if (faces.empty())
        return;
    // Marked before the dialog opens, so that a second edit does not queue another one, and a
    // cancelled offer is not repeated.
    OfferedFaces().insert(faces.begin(), faces.end());
    // Not inside the press or key that ended the edit: the dialog runs once
    // it is done, while the new text's step is still the newest.
    const int textId = text.m_id;
    const unsigned long long serial = document->GetHistorySerial();
    QTimer::singleShot(0, [movie, textId, serial, faces] {
        // The movie may be gone by now, so its pointer serves only as a search key until a
        // document is found for it. The text is looked up by its id for the same reason.
        CUntitledDoc* owner = FindMovieDocument(movie);
        CTextField* text = owner && owner->GetHistorySerial() == serial && GetCurrentMovie() == movie
            ? movie->FindText(textId)
            : nullptr;
        if (!text)
            return;
        CMissingFontsCheck check(movie);
        check.CollectText(text);
        // Only the face entries are trimmed. Characters and texts of the removed faces stay in the
        // check, but ApplySubstitutions finds no entry for them and keeps their face.
        std::erase_if(check.GetSubstitutions(),
                      [&](const CFontSubstitution& entry) { return !faces.count(LowerFace(entry.m_missingFace)); });
        CEditScope scope(UNDO_CAPTION_EDIT_TEXT);
        if (check.RunSubstitutionDialog()) {
            InvalidateTextInstances(textId);
            scope.Changed(EditRefresh::Display | EditRefresh::Stage);
        }
    });
}

// Returns 1 only when the user accepted the dialog; nothing missing and a cancelled dialog both
// give 0, which leaves the document's modified flag alone.
int CMissingFontsCheck::Run(bool report)
{
    Collect();
    if (!m_missingGlyphs.empty() || !m_texts.empty())
        return RunSubstitutionDialog();
    if (report)
        ShowStringMessage(MB_OK, IDS_NO_MISSING_FONTS);
    return 0;
}

void CMissingFontsCheck::Collect()
{
    if (!m_movie)
        return;
    for (CTextField* text = m_movie->GetTexts().GetHead(); text; text = text->GetNext())
        CollectText(text);
}

// A text with characters is judged character by character, one without by its own font name.
// Twenty characters in one missing face add one substitution, twenty glyphs and one text.
void CMissingFontsCheck::CollectText(CTextField* text)
{
    CTextGlyph* glyph = text->GetGlyphs().GetHead();
    if (glyph) {
        bool recorded = false;
        for (; glyph; glyph = glyph->GetNext()) {
            // A character the movie's embedded font holds draws from it.
            if (IsGlyphEmbedded(*glyph))
                continue;
            const char* face = glyph->GetFontName();
            // A face already listed is known to be missing, so the installed fonts are asked only
            // about new ones.
            if (!FindSubstitution(face)) {
                if (IsFontInstalled(face))
                    continue;
                AddSubstitution(face);
            }
            m_missingGlyphs.push_back(glyph);
            recorded = true;
        }
        if (recorded)
            AddText(text);
        return;
    }
    // An empty static text is passed over; the other kinds count even without characters.
    if (text->m_kind == CTextField::Static)
        return;
    if (!FindSubstitution(text->m_fontName.GetString())) {
        if (IsFontInstalled(text->m_fontName.GetString()))
            return;
        AddSubstitution(text->m_fontName.GetString());
    }
    AddText(text);
}

void CMissingFontsCheck::AddText(CTextField* text)
{
    // Keeps each text once in the list, so that it is laid out once however often it is collected.
    if (std::find(m_texts.begin(), m_texts.end(), text) == m_texts.end())
        m_texts.push_back(text);
}

void CMissingFontsCheck::AddSubstitution(const char* faceName)
{
    CFontSubstitution entry;
    entry.m_missingFace = faceName;
    m_substitutions.push_back(entry);
}

// The pointer leads into the list itself, so it must not be held while entries are added or
// removed.
CFontSubstitution* CMissingFontsCheck::FindSubstitution(const char* faceName)
{
    for (CFontSubstitution& entry : m_substitutions)
        if (entry.m_missingFace.CompareNoCase(faceName) == 0)
            return &entry;
    return nullptr;
}

bool CMissingFontsCheck::IsFontInstalled(const char* faceName)
{
    CSystemFontList* fonts = InstalledFonts();
    // Without a font list no face counts as installed, so all faces that are not embedded are
    // reported.
    return fonts && fonts->FindFont(faceName);
}

bool CMissingFontsCheck::IsGlyphEmbedded(const CTextGlyph& glyph) const
{
    const CEmbeddedFontDesc* font = m_movie ? m_movie->GetEmbeddedFonts().Find(glyph.GetFontName(), glyph.GetStyleBits()) : nullptr;
    // The font must match in name and style. A paragraph break needs no glyph of its own, so the
    // font alone is enough for it.
    return font && (glyph.IsParagraphBreak() || CEmbeddedFonts::FindGlyph(*font, glyph.GetUnicode()));
}

bool CMissingFontsCheck::FitsGlyphFontName(const CString& faceName)
{
    // Strictly shorter, which leaves a byte for the end of the string: in a field of 32 bytes, 31
    // would fit and 32 would not.
    return faceName.GetLength() < CTextGlyph::FontNameBytes;
}

int CMissingFontsCheck::RunSubstitutionDialog()
{
    CDlgMissingFonts dialog(this);
    // Cancelling changes nothing, since the replacements are written only by the OK button.
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    ApplySubstitutions();
    return 1;
}

void CMissingFontsCheck::ApplySubstitutions()
{
    // A replacement that does not fit a character's font name would be cut
    // into a name no font has: such characters keep their face.
    auto replacement = [this](const char* face) -> const CFontSubstitution* {
        const CFontSubstitution* entry = FindSubstitution(face);
        return entry && !entry->m_replacementFace.IsEmpty() && FitsGlyphFontName(entry->m_replacementFace) ? entry
                                                                                                             : nullptr;
    };
    for (CTextGlyph* glyph : m_missingGlyphs) {
        if (const CFontSubstitution* entry = replacement(glyph->GetFontName())) {
            glyph->SetFontName(entry->m_replacementFace.GetString());
            // The outline belongs to the face, so it is loaded again after the name has changed.
            glyph->LoadOutline();
        }
    }
    for (CTextField* text : m_texts) {
        if (const CFontSubstitution* entry = replacement(text->m_fontName.GetString()))
            text->m_fontName = entry->m_replacementFace;
        // Laid out after all characters have their new face, and even when the field's own font
        // name stays, because its characters may have changed.
        LayoutTextField(*text, m_movie ? &m_movie->GetEmbeddedFonts() : nullptr);
    }
}

// The check is borrowed: it must outlive the dialog, which reads its faces and writes the choices
// back.
CDlgMissingFonts::CDlgMissingFonts(CMissingFontsCheck* check, QWidget* parent)
    : QDialog(parent)
    , m_list(new QTreeWidget(this))
    , m_fonts(new QComboBox(this))
    , m_check(check)
{
    setWindowTitle(QStringLiteral("Substitute Missing Fonts"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Some text uses fonts not installed on your system. This text will display "
                                            "and publish using the font &mapping bellow:"),
                             this);
    intro->setWordWrap(true);
    intro->setBuddy(m_list);
    layout->addWidget(intro);
    m_list->setObjectName(QStringLiteral("2041"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_list);
    auto* row = new QHBoxLayout;
    auto* systemDefault = new QPushButton(QStringLiteral("&System Default"), this);
    systemDefault->setObjectName(QStringLiteral("2103"));
    row->addWidget(systemDefault);
    auto* fontLabel = new QLabel(QStringLiteral("Substitute &font:"), this);
    fontLabel->setBuddy(m_fonts);
    row->addWidget(fontLabel);
    m_fonts->setObjectName(QStringLiteral("2045"));
    row->addWidget(m_fonts, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOkButton(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(systemDefault, &QPushButton::clicked, this, [this] { OnSystemDefault(); });
    // The signal comes only from a choice by the user, not from setCurrentIndex. Filling the
    // dialog therefore leaves the rows alone, and OnSystemDefault has to apply its face itself.
    connect(m_fonts, &QComboBox::activated, this, [this] { ApplySelectedFont(); });

    // Only faces whose names fit a character's font name are offered.
    if (CSystemFontList* fonts = InstalledFonts()) {
        QStringList faces;
        for (const SystemFontInfo& font : fonts->GetFonts())
            if (CMissingFontsCheck::FitsGlyphFontName(font.m_faceName))
                faces << font.m_faceName.ToQString();
        faces.sort(Qt::CaseInsensitive);
        m_fonts->addItems(faces);
    }
    // Comes after the combo box is filled, because the proposals are picked from its entries.
    FillList();
    resize(560, 380);
}

void CDlgMissingFonts::FillList()
{
    m_list->setHeaderLabels({QStringLiteral("Missing font"), QStringLiteral("Substitute font")});
    m_list->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_defaultFace = DefaultTextFace();
    const int index = m_fonts->findText(m_defaultFace.ToQString(), Qt::MatchFixedString);
    if (index >= 0) {
        m_fonts->setCurrentIndex(index);
    } else if (m_fonts->count() > 0) {
        // If the default face is not offered, the first entry becomes the default, so that the
        // System Default button has a face it can find.
        m_defaultFace = CString::FromQString(m_fonts->itemText(0));
        m_fonts->setCurrentIndex(0);
    }
    // Each face is proposed with the face its text is drawn and exported
    // with meanwhile, so that OK keeps what the user sees.
    for (const CFontSubstitution& entry : m_check->GetSubstitutions()) {
        CString replacement = entry.m_replacementFace;
        if (replacement.IsEmpty()) {
            CSystemFontList* fonts = InstalledFonts();
            const int drawn = fonts ? m_fonts->findText(fonts->GetSubstitute(entry.m_missingFace).ToQString(),
                                                        Qt::MatchFixedString)
                                    : -1;
            // The combo box's own spelling is used. Without a font list, or when the drawn face is
            // not offered, the default face is proposed.
            replacement = drawn >= 0 ? CString::FromQString(m_fonts->itemText(drawn)) : m_defaultFace;
        }
        new QTreeWidgetItem(m_list, {entry.m_missingFace.ToQString(), replacement.ToQString()});
    }
}

void CDlgMissingFonts::ApplySelectedFont()
{
    // With nothing chosen, as when the combo box is empty, the rows keep their faces.
    if (m_fonts->currentIndex() < 0)
        return;
    m_chosenFace = CString::FromQString(m_fonts->currentText());
    for (QTreeWidgetItem* item : m_list->selectedItems())
        item->setText(1, m_chosenFace.ToQString());
}

void CDlgMissingFonts::OnSystemDefault()
{
    m_fonts->setCurrentIndex(m_fonts->findText(m_defaultFace.ToQString(), Qt::MatchFixedString));
    ApplySelectedFont();
}

void CDlgMissingFonts::OnOkButton()
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        // Rows are matched to entries by the face in the first column, not by position, so the
        // order of the rows does not matter.
        if (CFontSubstitution* entry = m_check->FindSubstitution(CString::FromQString(item->text(0)).GetString()))
            entry->m_replacementFace = CString::FromQString(item->text(1));
    }
    // Last, because accepting ends exec, and ApplySubstitutions then reads the replacements
    // written above.
    accept();
}
