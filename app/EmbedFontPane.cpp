/*
 * Lets the user choose the character ranges of a font to embed and add single characters, typed or
 * gathered from a text. A range is known by its index in kEmbedFontRanges: the list rows, the
 * incoming flags, m_shownChecked and m_rangeFlags all follow that order. Check changes pass
 * through OnRangeItemChanged, which keeps the total shown below the list; the additional
 * characters are not part of it. The choices are copied from the widgets into m_rangeFlags and
 * m_readBackChars when OK is pressed, so cancelling leaves those members alone.
 */
#include "app/EmbedFontPane.h"

#include "app/AppStrings.h"
#include "model/text/TextGlyph.h"
#include "platform/StringTable.h"
#include "resources/AppCommands.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The position of an entry is its flag's index, so reordering would change what existing flags
// mean. The total uses `count`, not the number in the text, so the two must agree. Counts are
// simply summed: the first and third entries give 26 + 11 = 37, whatever characters ranges may
// share.
const CEmbedFontRange kEmbedFontRanges[kTextRangeCount] = {
    {"Uppercase(26 characters)", 26},
    {"Lowercase(26 characters)", 26},
    {"Numerals(11 characters)", 11},
    {"Punctuation(52 characters)", 52},
    {"BasicLatin(95 characters)", 95},
    {"SimplifiedChinese(13746 characters)", 13746},
    {"TraditionChineseLevel1(5609 characters)", 5609},
    {"TraditionChineseAll(18409 characters)", 18409},
    {"ChineseAll(21664 characters)", 21664},
    {"BasicHangul(3454 characters)", 3454},
    {"HangulAll(11772 characters)", 11772},
    {"JapaneseKana(318 characters)", 318},
    {"JapaneseKanjiLevel1(3174 characters)", 3174},
    {"JapaneseAll(7517 characters)", 7517},
    {"Thai(91 characters)", 91},
    {"Devanagari(128 characters)", 128},
    {"LatinI(387 characters)", 387},
    {"LatinExtendedA(548 characters)", 548},
    {"LatinExtendedB(500 characters)", 500},
    {"LatinExtendedAdd'I(548 characters)", 548},
    {"Greek(674 characters)", 674},
    {"Cyrillic(499 characters)", 499},
    {"Armenian(101 characters)", 101},
    {"Arabic(1088 characters)", 1088},
    {"Hebrew(423 characters)", 423},
};

CEmbedFontPane::CEmbedFontPane(const CString& additionalChars, const uint8_t (&rangeFlags)[kTextRangeCount],
                               QWidget* parent, std::function<const CTextField*()> selectedText)
    : QDialog(parent)
    , m_ranges(new QListWidget(this))
    , m_countLabel(new QLabel(this))
    , m_edit(new QPlainTextEdit(this))
    , m_selectedText(std::move(selectedText))
{
    setWindowTitle(QStringLiteral("Embed Font"));
    auto* layout = new QVBoxLayout(this);
    // The labels' keys (Alt+S, Alt+A) move the focus to the list and the edit.
    auto* rangesLabel = new QLabel(QStringLiteral("&Select character ranges:"), this);
    rangesLabel->setBuddy(m_ranges);
    layout->addWidget(rangesLabel);
    m_ranges->setObjectName(QStringLiteral("2031"));
    layout->addWidget(m_ranges, 1);
    auto* row = new QHBoxLayout;
    auto* additionalLabel = new QLabel(QStringLiteral("&Additional character:"), this);
    additionalLabel->setBuddy(m_edit);
    row->addWidget(additionalLabel);
    row->addStretch();
    auto* insertUsed = new QPushButton(QStringLiteral("Insert &Used"), this);
    insertUsed->setObjectName(QStringLiteral("2033"));
    row->addWidget(insertUsed);
    layout->addLayout(row);
    m_edit->setObjectName(QStringLiteral("1102"));
    m_edit->setMaximumHeight(80);
    layout->addWidget(m_edit);
    m_countLabel->setObjectName(QStringLiteral("2034"));
    layout->addWidget(m_countLabel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOkButton(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(insertUsed, &QPushButton::clicked, this, [this] { OnInsertUsed(); });

    for (int i = 0; i < kTextRangeCount; ++i) {
        auto* item = new QListWidgetItem(QString::fromUtf8(kEmbedFontRanges[i].text), m_ranges);
        item->setData(Qt::UserRole, kEmbedFontRanges[i].count);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so the flag alone is not
        // enough. The signal is not connected yet, so this counts nothing.
        item->setCheckState(Qt::Unchecked);
    }
    m_ranges->setCurrentRow(0);
    m_edit->setPlainText(additionalChars.ToQString());
    ShowTotal();
    // Setting the flags counts them like any later check change.
    connect(m_ranges, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { OnRangeItemChanged(item); });
    // Flags for entries 0 and 2 go through OnRangeItemChanged here and add 26 and 11 to the total.
    for (int i = 0; i < kTextRangeCount; ++i)
        if (rangeFlags[i])
            m_ranges->item(i)->setCheckState(Qt::Checked);
}

void CEmbedFontPane::OnRangeItemChanged(QListWidgetItem* item)
{
    const int row = m_ranges->row(item);
    const bool checked = item->checkState() == Qt::Checked;
    // itemChanged also reports changes other than the check mark. Comparing with the state last
    // counted keeps a range from being added or subtracted twice.
    if (row < 0 || checked == m_shownChecked[static_cast<size_t>(row)])
        return;
    m_shownChecked[static_cast<size_t>(row)] = checked;
    const int count = item->data(Qt::UserRole).toInt();
    // Checking the Thai entry adds 91 and unchecking it takes the same 91 away, so the total never
    // needs a fresh sum over the list.
    m_total += checked ? count : -count;
    ShowTotal();
}

void CEmbedFontPane::ShowTotal()
{
    m_countLabel->setText(FormatResString(IDS_CHARACTERS_SELECTED, m_total).ToQString());
}

void CEmbedFontPane::OnInsertUsed()
{
    // Asked at each press, so it follows the text current at that moment. A pane without the
    // callback, or one given no text, leaves the edit unchanged.
    const CTextField* text = m_selectedText ? m_selectedText() : nullptr;
    if (!text)
        return;
    for (const CTextGlyph* glyph = text->GetGlyphs().GetHead(); glyph; glyph = glyph->GetNext()) {
        if (glyph->IsParagraphBreak() || glyph->IsSpace())
            continue;
        const QChar character(glyph->GetUnicode());
        // Characters are kept in order of first appearance: with m_usedChars empty, the text "A
        // BA" gives "AB". The member outlives the call, so characters gathered by an earlier press
        // are remembered.
        if (!m_usedChars.contains(character))
            m_usedChars.append(character);
    }
    m_edit->setPlainText(m_edit->toPlainText() + m_usedChars);
}

void CEmbedFontPane::OnOkButton()
{
    // Read back before accept ends the dialog, so the results are complete when its caller
    // continues. The flags are stored as 1 or 0, in table order.
    for (int i = 0; i < kTextRangeCount; ++i)
        m_rangeFlags[static_cast<size_t>(i)] = m_ranges->item(i)->checkState() == Qt::Checked ? 1 : 0;
    m_readBackChars = CString::FromQString(m_edit->toPlainText());
    accept();
}
