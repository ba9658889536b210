/*
 * Shows the explorer's filter flags as check boxes in a popup and writes them back on each click.
 * The explorer holds the flags that count: ShowFilter copies them into the boxes, and ApplyBoxes
 * sends the whole set back, which rebuilds the tree. Boxes and flags are matched by index alone,
 * so the texts must keep the order of the explorer's enum.
 */
#include "timeline/MovieFilter.h"

#include "timeline/MovieExplorer.h"
#include "timeline/NavigationStrings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

CMovieFilter::CMovieFilter(CMovieexplorer* explorer) : QFrame(explorer, Qt::Popup), m_explorer(explorer)
{
    setFrameShape(QFrame::StyledPanel);
    // The boxes in the order of the explorer's flags.
    const UINT texts[] = {IDS_FILTER_SHOW_LAYERS,   IDS_FILTER_SHOW_FRAMES,  IDS_FILTER_SHOW_MOVIE_CLIPS,
                          IDS_FILTER_SHOW_BUTTONS,  IDS_FILTER_SHOW_EFFECTS, IDS_FILTER_SHOW_GRAPHICS,
                          IDS_FILTER_SHOW_TEXT,     IDS_FILTER_SHOW_ACTIONSCRIPT, IDS_FILTER_SHOW_SHAPEGROUP};
    auto* layout = new QGridLayout(this);
    for (int flag = 0; flag < CMovieexplorer::FlagCount; ++flag) {
        auto* box = new QCheckBox(LoadResString(texts[flag]).ToQString(), this);
        box->setChecked(explorer->GetFilterFlag(flag));
        // The clicked signal comes from the user and not from setChecked, so filling the boxes in
        // code does not apply them one by one.
        connect(box, &QCheckBox::clicked, this, [this] { ApplyBoxes(); });
        m_boxes[static_cast<size_t>(flag)] = box;
        layout->addWidget(box, flag, 0, 1, 2);
    }
    auto* all = new QPushButton(LoadResString(IDS_FILTER_ALL).ToQString(), this);
    auto* none = new QPushButton(LoadResString(IDS_FILTER_NONE).ToQString(), this);
    layout->addWidget(all, CMovieexplorer::FlagCount, 0);
    layout->addWidget(none, CMovieexplorer::FlagCount, 1);
    connect(all, &QPushButton::clicked, this, [this] { OnAll(); });
    connect(none, &QPushButton::clicked, this, [this] { OnNone(); });
    adjustSize();
}

QPoint CMovieFilter::PlaceFilter(int x, int y, QSize size, int screenHeight)
{
    x = std::max(x, 0);
    y = std::max(y, 0);
    // The window goes to the left of the given point: x 500 and width 160 give 340, while x 100
    // stops at 0.
    const int left = std::max(x - size.width(), 0);
    // A window reaching the screen's bottom is moved up to end 30 pixels above it: y 900, height
    // 250 and screen height 1080 give 800.
    const int top = y + size.height() >= screenHeight ? screenHeight - size.height() - 30 : y;
    return {left, top};
}

void CMovieFilter::ShowFilter(int x, int y)
{
    for (int flag = 0; flag < CMovieexplorer::FlagCount; ++flag)
        m_boxes[static_cast<size_t>(flag)]->setChecked(m_explorer->GetFilterFlag(flag));
    const QScreen* screen = m_explorer->screen();
    const int height = screen ? screen->geometry().height() : 0;
    move(PlaceFilter(x, y, size(), height));
    show();
}

void CMovieFilter::ApplyBoxes()
{
    std::array<bool, CMovieexplorer::FlagCount> flags{};
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] = m_boxes[i]->isChecked();
    m_explorer->SetFilterFlags(flags);
}

void CMovieFilter::SetAll(bool on)
{
    // All boxes are set first and applied once, so the tree is rebuilt a single time.
    for (QCheckBox* box : m_boxes)
        box->setChecked(on);
    ApplyBoxes();
}
