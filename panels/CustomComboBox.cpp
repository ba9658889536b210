/*
 * Draws a combo box whose items carry their own colour and weight. Each look is stored as item
 * data in the combo's model, beside the item's text. The delegate for the drop-down list and the
 * closed box's paintEvent both go through DrawItem, which reads the look back and turns it into a
 * font and colours, so the two places show an item alike.
 */
#include "panels/CustomComboBox.h"

#include "panels/PanelDrawing.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

// QVariant needs this to hold a ComboItemLook; it must stand at global scope and before the first
// fromValue or value call on the type.
Q_DECLARE_METATYPE(ComboItemLook)

namespace {

constexpr int kLookRole = Qt::UserRole + 0x4C4B; // the item's look record

// System colour indexes as the framework numbers them.
constexpr int kColorWindow = 5;
constexpr int kColorWindowText = 8;
constexpr int kColorHighlight = 13;
constexpr int kColorHighlightText = 14;
constexpr int kColorButtonFace = 15;
constexpr int kColorButtonShadow = 16;
constexpr int kColorGrayText = 17;
constexpr int kColorButtonText = 18;
constexpr int kColorButtonHighlight = 20;

class CCustomComboDelegate : public QAbstractItemDelegate
{
public:
    // The combo is also the delegate's QObject parent and deletes it, so the plain pointer does
    // not outlive the combo's use of it.
    explicit CCustomComboDelegate(CCustomComboBox* combo) : QAbstractItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_combo->DrawItem(*painter, option.rect, index.row(), option.state & QStyle::State_Selected);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), m_combo->MeasureItem());
    }

private:
    CCustomComboBox* m_combo;
};

} // namespace

CCustomComboBox::CCustomComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new CCustomComboDelegate(this));
}

ComboItemLook CCustomComboBox::GetItemLook(int index) const
{
    const QVariant look = itemData(index, kLookRole);
    // An item whose look was never set has no data under the role and gets the default record.
    return look.isValid() ? look.value<ComboItemLook>() : ComboItemLook{};
}

void CCustomComboBox::SetItemBold(int index, BOOL bold)
{
    if (index < 0 || index >= count())
        return;
    // The whole record is read, changed in one field and written back, so that setting bold keeps
    // a colour set earlier. SetItemColor keeps the bold flag in the same way.
    ComboItemLook look = GetItemLook(index);
    look.bold = bold;
    setItemData(index, QVariant::fromValue(look), kLookRole);
}

void CCustomComboBox::SetItemColor(int index, BOOL systemColor, int color)
{
    if (index < 0 || index >= count())
        return;
    ComboItemLook look = GetItemLook(index);
    look.systemColor = systemColor;
    look.color = color;
    setItemData(index, QVariant::fromValue(look), kLookRole);
}

QColor CCustomComboBox::SystemColor(int index) const
{
    const QPalette& colours = palette();
    switch (index)
    {
    case kColorWindow:
        return colours.color(QPalette::Base);
    case kColorHighlight:
        return colours.color(QPalette::Highlight);
    case kColorHighlightText:
        return colours.color(QPalette::HighlightedText);
    case kColorButtonFace:
        return colours.color(QPalette::Button);
    case kColorButtonShadow:
        return colours.color(QPalette::Dark);
    case kColorGrayText:
        return colours.color(QPalette::Disabled, QPalette::Text);
    case kColorButtonText:
        return colours.color(QPalette::ButtonText);
    case kColorButtonHighlight:
        return colours.color(QPalette::Light);
    // An index without a case of its own is drawn as window text.
    case kColorWindowText:
    default:
        return colours.color(QPalette::Text);
    }
}

QFont CCustomComboBox::ItemFont() const
{
    // MeasureItem and DrawItem both take the font from here, so row height and text stay matched.
    return parentWidget() ? parentWidget()->font() : font();
}

int CCustomComboBox::MeasureItem() const
{
    return QFontMetrics(ItemFont()).boundingRect(QStringLiteral("X")).height() + 2;
}

void CCustomComboBox::DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const
{
    // With no current item the closed box passes -1 and keeps just what the style drew.
    if (index < 0 || index >= count())
        return;
    const ComboItemLook look = GetItemLook(index);
    QFont font = ItemFont();
    if (look.bold)
        font.setWeight(QFont::Bold);
    const QColor background = SystemColor(selected ? kColorHighlight : kColorWindow);
    // Selection wins over the item's own colour, which keeps the text readable on the highlight
    // background.
    const QColor text = selected ? SystemColor(kColorHighlightText)
                      : look.systemColor ? SystemColor(look.color)
                                         : ColorRefToQColor(static_cast<COLORREF>(look.color));
    // The list view goes on using this painter for other rows, so the font and pen must not leak
    // out of this one.
    painter.save();
    painter.fillRect(rect, background);
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(rect.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, itemText(index));
    painter.restore();
}

void CCustomComboBox::paintEvent(QPaintEvent*)
{
    // The frame and arrow from the style, the current item drawn as in the
    // list.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // DrawItem supplies the text; clearing it here leaves the style none to draw underneath.
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawItem(painter, field, currentIndex(), false);
}
