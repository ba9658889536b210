/*
 * Builds the Align pane from one table: for each entry the constructor makes a button with a drawn
 * icon, a tooltip, a grid cell and a click that runs the entry's command. The position in the
 * table is shared by everything here: ButtonIcon picks its drawing by it, m_buttons is indexed by
 * it, and a control id is that position plus kFirstButton. Reordering the table therefore means
 * changing the icons and ids with it.
 */
#include "panels/LayoutPane.h"

#include "editing/ArrangeCommands.h"
#include "panels/PanelStrings.h"
#include "platform/StringTable.h"

#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

struct ArrangeButton
{
    UINT command;
    UINT tooltip;
    int row, column;
};

// In control-id order, 1002 to 1016.
const ArrangeButton kButtons[CLayout::kButtonCount] = {
    {32817, IDS_TIP_ALIGN_LEFT, 0, 0},         {32821, IDS_TIP_ALIGN_CENTER, 0, 1},
    {32820, IDS_TIP_ALIGN_RIGHT, 0, 2},        {32818, IDS_TIP_ALIGN_TOP, 0, 4},
    {32823, IDS_TIP_ALIGN_MIDDLE, 0, 5},       {32819, IDS_TIP_ALIGN_BOTTOM, 0, 6},
    {32829, IDS_TIP_SAME_WIDTH, 1, 0},         {32831, IDS_TIP_SAME_HEIGHT, 1, 1},
    {32833, IDS_TIP_SAME_SIZE, 1, 2},          {32825, IDS_TIP_SPACE_HORIZONTALLY, 1, 4},
    {32827, IDS_TIP_SPACE_VERTICALLY, 1, 5},   {32839, IDS_TIP_BRING_FORWARD, 2, 0},
    {32841, IDS_TIP_SEND_BACKWARD, 2, 1},      {32835, IDS_TIP_BRING_TO_FRONT, 2, 2},
    {32837, IDS_TIP_SEND_TO_BACK, 2, 3},
};

// The 16 x 16 picture of button i: a guide line with two bars for the
// aligns, bars of equal size or spacing, stacked boxes for the z-order.
QPixmap ButtonIcon(int i)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor bar(0x31, 0x6A, 0xC5);
    // Entries 0 to 5 are the aligns, 6 to 10 same size and spacing, 11 to 14 the z-order.
    if (i < 6) {
        const bool vertical = i < 3;
        // The guide lies at 2, 8 or 14: near edge, middle or far edge.
        const int guide = 2 + (i % 3) * 6;
        p.setPen(Qt::black);
        if (vertical)
            p.drawLine(guide, 1, guide, 14);
        else
            p.drawLine(1, guide, 14, guide);
        const int lengths[2] = {10, 6};
        for (int k = 0; k < 2; ++k) {
            // Bars touch the guide or are centred on it: in the middle case length 10 starts at 3
            // and length 6 at 5.
            const int start = i % 3 == 0 ? 2 : (i % 3 == 1 ? 8 - lengths[k] / 2 : 14 - lengths[k]);
            if (vertical)
                p.fillRect(start, 3 + k * 6, lengths[k], 4, bar);
            else
                p.fillRect(3 + k * 6, start, 4, lengths[k], bar);
        }
    } else if (i < 11) {
        for (int k = 0; k < 3; ++k) {
            // Same height gets upright bars, vertical spacing a staircase. Below, horizontal
            // spacing gets thin upright bars, while same width and same size share the stacked
            // ones.
            if (i == 7 || i == 10)
                p.fillRect(1 + k * 5, i == 10 ? 1 + k * 5 : 3, 4, i == 10 ? 3 : 10, bar);
            else
                p.fillRect(i == 9 ? 1 + k * 5 : 3, i == 9 ? 3 : 1 + k * 5, i == 9 ? 3 : 10, i == 9 ? 10 : 4, bar);
        }
    } else {
        p.fillRect(2, 2, 9, 9, Qt::gray);
        // Forward and to front colour the upper box; the two backward commands leave it grey.
        const bool front = i == 11 || i == 13;
        p.fillRect(5, 5, 9, 9, front ? bar : Qt::lightGray);
    }
    return pixmap;
}

} // namespace

CLayout::CLayout(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(3);
    for (int i = 0; i < kButtonCount; ++i) {
        auto* button = new QToolButton(this);
        button->setIcon(QIcon(ButtonIcon(i)));
        button->setIconSize(QSize(16, 16));
        button->setToolTip(LoadResString(kButtons[i].tooltip).ToQString());
        // Keys go on to the frame's shortcuts.
        button->setFocusPolicy(Qt::NoFocus);
        // Copied into the lambda, so each button keeps its own command after the loop moves on.
        const UINT command = kButtons[i].command;
        connect(button, &QToolButton::clicked, this, [command] { RunArrangeCommand(command); });
        grid->addWidget(button, kButtons[i].row, kButtons[i].column);
        m_buttons[static_cast<size_t>(i)] = button;
    }
    // Column 3 is the gap between the groups in the top two rows; only Send to Back uses it, in
    // the third.
    grid->setColumnMinimumWidth(3, 8);
    // The empty row 3 and column 7 take up spare space, holding the buttons at the top left.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(7, 1);
}

void CLayout::EnableAll(bool enable)
{
    for (QToolButton* button : m_buttons)
        button->setEnabled(enable);
}

QToolButton* CLayout::GetButton(UINT id) const
{
    // Also keeps the unsigned subtraction below from wrapping for small ids.
    if (id < kFirstButton || id >= kFirstButton + kButtonCount)
        return nullptr;
    return m_buttons[id - kFirstButton];
}

UINT CLayout::CommandOf(UINT buttonId)
{
    if (buttonId < kFirstButton || buttonId >= kFirstButton + kButtonCount)
        return 0;
    return kButtons[buttonId - kFirstButton].command;
}
