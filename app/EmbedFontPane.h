#pragma once

// The Embed Font dialog of the text properties: which of the 25 named
// character ranges, and which additional characters, a text's font embeds in
// the exported movie.

#include "model/text/TextField.h"
#include "platform/String.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

struct CEmbedFontRange
{
    const char* text;
    int count;
};
// The ranges in list order; their keys are kTextRangeNames.
extern const CEmbedFontRange kEmbedFontRanges[kTextRangeCount];

class CEmbedFontPane : public QDialog
{
public:
    // selectedText gives the text selected on the stage for Insert Used, or
    // null when there is none.
    CEmbedFontPane(const CString& additionalChars, const uint8_t (&rangeFlags)[kTextRangeCount], QWidget* parent,
                   std::function<const CTextField*()> selectedText = {});

    void OnInsertUsed();
    void OnOkButton();

    // What the caller takes after OK.
    const CString& GetAdditionalChars() const { return m_readBackChars; }
    const std::array<uint8_t, kTextRangeCount>& GetRangeFlags() const { return m_rangeFlags; }
    const char* GetRangeKey(int index) const { return kTextRangeNames[index]; }

    QListWidget* GetRangeList() const { return m_ranges; }
    QLabel* GetCountLabel() const { return m_countLabel; }
    QPlainTextEdit* GetEdit() const { return m_edit; }

private:
    void OnRangeItemChanged(QListWidgetItem* item);
    void ShowTotal();

    QListWidget* m_ranges;
    QLabel* m_countLabel;
    QPlainTextEdit* m_edit;
    int m_total = 0;
    QString m_usedChars;
    CString m_readBackChars;
    std::array<uint8_t, kTextRangeCount> m_rangeFlags{};
    std::array<bool, kTextRangeCount> m_shownChecked{};
    std::function<const CTextField*()> m_selectedText;
};
