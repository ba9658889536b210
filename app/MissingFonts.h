#pragma once

// The missing-fonts check: collects the characters of a movie's texts whose
// face is not installed, lets the user map each missing face to an installed
// one, then writes the mapped faces into the characters and lays the texts
// out again. Cancel leaves every name as it is: the texts keep drawing with a
// fallback face until the fonts are installed or mapped later.

#include "platform/String.h"

#include <QDialog>

#include <vector>

class CMovieModel;
class CUntitledDoc;
class CTextField;
class CTextGlyph;
class QComboBox;
class QTreeWidget;

class CFontSubstitution
{
public:
    virtual ~CFontSubstitution() = default;
    CString m_missingFace;
    // Empty until the dialog fills it.
    CString m_replacementFace;
};

class CMissingFontsCheck
{
public:
    explicit CMissingFontsCheck(CMovieModel* movie) : m_movie(movie) {}
    virtual ~CMissingFontsCheck() = default;

    // Collects, then runs the dialog when anything is missing; else, when
    // asked to report, shows "No missing fonts found!". 1 when a mapping was
    // applied.
    int Run(bool report);
    // Walks every text of the movie.
    void Collect();
    // Collects one text.
    void CollectText(CTextField* text);
    // 1 after the dialog ended with OK and the mapping was applied, 0 when
    // it was cancelled.
    int RunSubstitutionDialog();
    // Writes the mapping into the recorded characters and texts.
    void ApplySubstitutions();

    CFontSubstitution* FindSubstitution(const char* faceName);
    static bool IsFontInstalled(const char* faceName);
    // A face name fits the 31 characters a character's font name holds.
    static bool FitsGlyphFontName(const CString& faceName);

    std::vector<CFontSubstitution>& GetSubstitutions() { return m_substitutions; }
    const std::vector<CTextGlyph*>& GetMissingGlyphs() const { return m_missingGlyphs; }
    const std::vector<CTextField*>& GetTexts() const { return m_texts; }

private:
    void AddText(CTextField* text);
    void AddSubstitution(const char* faceName);
    bool IsGlyphEmbedded(const CTextGlyph& glyph) const;

    CMovieModel* m_movie;
    std::vector<CTextGlyph*> m_missingGlyphs;
    std::vector<CTextField*> m_texts;
    std::vector<CFontSubstitution> m_substitutions;
};

class CDlgMissingFonts : public QDialog
{
public:
    CDlgMissingFonts(CMissingFontsCheck* check, QWidget* parent = nullptr);

    QTreeWidget* GetList() const { return m_list; }
    QComboBox* GetFontCombo() const { return m_fonts; }
    const CString& GetDefaultFace() const { return m_defaultFace; }

    // The combo's face into the replacement column of every selected row.
    void ApplySelectedFont();
    void OnSystemDefault();
    // Copies the replacement column into the check's entries and ends with OK.
    void OnOkButton();

private:
    void FillList();

    QTreeWidget* m_list;
    QComboBox* m_fonts;
    CMissingFontsCheck* m_check;
    CString m_chosenFace;
    // The default text face, as the system substitutes it; the combo's first
    // face when the combo does not hold it.
    CString m_defaultFace;
};

// Runs the check on a document's movie; an applied mapping changed the movie,
// so the document is marked modified and its view redrawn.
void SubstituteMissingFonts(CUntitledDoc& document, bool report);
// A text just typed on the stage of the current movie: each of its faces
// that is not installed is offered once a run, in the same dialog, when the
// event that ended the edit is done; an applied mapping is a step of its own.
void OfferMissingFontsOfNewText(CTextField& text);
