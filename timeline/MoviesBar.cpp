/*
 * Ties three parts of the bar to the movie and its stage: the scene menu, the edit path and the
 * zoom box. Scenes are read from the current movie into m_sceneItems, from which the menu is
 * filled; a choice comes back as a command id, is mapped to a scene id and goes on to the scene
 * commands. Path levels are widgets made on demand, then hidden and reused. Zoom runs both ways: a
 * picked or typed value goes to the stage, and the stage's handler writes its zoom back into the
 * box.
 */
#include "timeline/MoviesBar.h"

#include "editing/CommandLayer.h"
#include "editing/SceneCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "timeline/NavigationStrings.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The zoom combo's entries at indices 0 to 12; from 2 on a percentage.
const char* const kZoomEntries[] = {"Fit in Window", "Show All", "10%", "25%", "50%", "75%", "100%",
                                    "150%", "200%", "300%", "400%", "500%", "1000%"};
// The lower bound is applied to typed values; entries picked from the list are capped at the upper
// bound alone.
constexpr int MinZoomPercent = 10;
constexpr int MaxZoomPercent = 1000;

// A label that reports a press of the left button.
class CClickLabel : public QLabel
{
public:
    CClickLabel(QWidget* parent, std::function<void()> onClick) : QLabel(parent), m_onClick(std::move(onClick)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        QLabel::mousePressEvent(event);
        m_onClick();
    }

private:
    // Called without a check, so it must hold a target: an empty std::function would throw on the
    // first press.
    std::function<void()> m_onClick;
};

// The picture of a path level's timeline kind.
QString KindGlyph(int kind)
{
    // A kind without a picture gives an empty string, so its level shows a blank icon beside the
    // name.
    switch (kind) {
    case CTimelineModel::Group: return QStringLiteral("\u25A3");
    case CTimelineModel::Button: return QStringLiteral("\u25C9");
    case CTimelineModel::MovieClip: return QStringLiteral("\u25A6");
    case CTimelineModel::Graphic: return QStringLiteral("\u25B2");
    default: return QString();
    }
}

} // namespace

// The widgets are children of the bar, so Qt deletes them with it. The label's callback captures
// this but runs on a press, by which time the members are set.
CMoviesBar::CMoviesBar()
    : m_sceneName(new CClickLabel(this, [this] { OnSceneNameClick(); })), m_sceneButton(new QToolButton(this)),
      m_sceneMenu(new QMenu(this)), m_pathArea(new QWidget(this)), m_zoom(new QComboBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    auto* icon = new QLabel(QStringLiteral("\u25AD"), this);
    layout->addWidget(icon);
    m_sceneName->setObjectName(QStringLiteral("SceneName"));
    layout->addWidget(m_sceneName);
    m_sceneButton->setArrowType(Qt::DownArrow);
    m_sceneButton->setAutoRaise(true);
    m_sceneButton->setCursor(Qt::PointingHandCursor);
    m_sceneButton->setMenu(m_sceneMenu);
    // InstantPopup opens the menu on the press itself; the button has no action of its own.
    m_sceneButton->setPopupMode(QToolButton::InstantPopup);
    layout->addWidget(m_sceneButton);
    auto* pathLayout = new QHBoxLayout(m_pathArea);
    pathLayout->setContentsMargins(0, 0, 0, 0);
    pathLayout->setSpacing(5);
    layout->addWidget(m_pathArea);
    layout->addStretch(1);
    m_zoom->setEditable(true);
    // A typed value is applied by the bar, never added to the list.
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    m_zoom->setObjectName(QStringLiteral("ZoomCombo"));
    for (const char* entry : kZoomEntries)
        m_zoom->addItem(QString::fromLatin1(entry));
    // Index 6 is "100%", the text shown until a real zoom is reported.
    m_zoom->setCurrentIndex(6);
    m_zoom->lineEdit()->installEventFilter(this);
    layout->addWidget(m_zoom);
    setFixedHeight(26);
    // activated fires for the user's choices, not for setCurrentIndex. ShowZoomText can therefore
    // move the index without sending the zoom back to the stage in a loop.
    connect(m_zoom, QOverload<int>::of(&QComboBox::activated), this, [this](int) { OnSelChangeZoom(); });
    OnCommand(ID_MOVIESBAR_NEW_SCENE, [this] { OnNewScene(); });
}

CMoviesBar::~CMoviesBar() = default;

void CMoviesBar::SetStage(CStageViewBase* stage)
{
    m_stage = stage;
    // The frame destroys bar and stage in either order.
    if (m_stage)
        m_stage->SetZoomChangedHandler([bar = QPointer<CMoviesBar>(this)](double zoom) {
            // The QPointer turns null when the bar is destroyed, so a stage that outlives it calls
            // into nothing. The factor is rounded, not cut: 0.666 shows as 67%.
            if (bar)
                bar->ShowZoomPercent(static_cast<int>(std::lround(zoom * 100)));
        });
}

// ---- Scene menu ----

int CMoviesBar::CommandFor(int sceneId)
{
    // try_emplace adds an entry when the scene has none and otherwise returns the old one, so a
    // scene keeps its id across reloads. The first two scenes seen get 10000 and 10001. Entries
    // are not erased, so the number of a removed scene is not given to another.
    auto [it, added] = m_commands.try_emplace(sceneId, m_nextCommand);
    if (added)
        ++m_nextCommand;
    return it->second;
}

int CMoviesBar::GetSceneId(int commandId) const
{
    // The map is keyed by scene id, so finding a command means a scan over the values.
    for (const auto& [sceneId, command] : m_commands)
        if (command == commandId)
            return sceneId;
    return 0;
}

void CMoviesBar::RebuildSceneMenu(int)
{
    // The items must be fresh before the pane reloads, since it lists what this bar holds.
    LoadSceneItems();
    // Only the active movie frame's bar drives the one Scene pane.
    if (GetActiveMoviesBar() == this)
        if (CScenePaneBase* pane = GetEditingPanes().scene)
            pane->Reload();
}

void CMoviesBar::LoadSceneItems()
{
    // Without a movie the items stay empty, the name is blank and the menu offers New Scene alone.
    // The head of the edit path counts as the current scene; if it is not found in the scene list,
    // m_currentCommand stays 0 and no entry is checked.
    m_sceneItems.clear();
    m_currentCommand = 0;
    const CMovieModel* movie = GetCurrentMovie();
    const CTimelineModel* current = movie ? movie->GetEditPathHead() : nullptr;
    if (movie)
        for (const CTimelineModel* s = movie->GetTimelineList(CTimelineModel::Scene)->GetHead(); s; s = s->GetNext()) {
            m_sceneItems.push_back({s->m_name, CommandFor(s->m_id), s->m_id});
            if (s == current)
                m_currentCommand = m_sceneItems.back().commandId;
        }
    m_sceneMenu->clear();
    QAction* newScene = m_sceneMenu->addAction(LoadResString(IDS_MOVIESBAR_NEW_SCENE).ToQString());
    // Queued like the scene entries below: clear() deletes this action too, so a reload must not
    // run while it is still reporting its trigger.
    connect(newScene, &QAction::triggered, this, [this] { OnNewScene(); }, Qt::QueuedConnection);
    m_sceneMenu->addSeparator();
    for (const CSceneItem& item : m_sceneItems) {
        QAction* action = m_sceneMenu->addAction(item.name.ToQString());
        action->setData(item.commandId);
        action->setCheckable(true);
        action->setChecked(item.commandId == m_currentCommand);
        // Queued: the switch rebuilds this menu, which must not delete the
        // action while it reports its trigger.
        connect(action, &QAction::triggered, this, [this, id = item.commandId] { OnSceneMenuItem(id); },
                Qt::QueuedConnection);
    }
    m_sceneName->setText(current ? current->m_name.ToQString() : QString());
    ShowCurrentZoom();
}

void CMoviesBar::OnSceneMenuItem(int commandId)
{
    // An id that maps to no scene gives 0 and the choice is dropped.
    if (const int sceneId = GetSceneId(commandId))
        SwitchToScene(sceneId, false);
}

void CMoviesBar::OnNewScene()
{
    InsertScene();
}

// ---- Edit path ----

void CMoviesBar::OnSceneNameClick()
{
    const CMovieModel* movie = GetCurrentMovie();
    const CTimelineModel* scene = movie ? movie->GetEditPathHead() : nullptr;
    // Without a movie, or when the head of the path has no link, the click does nothing.
    if (scene && scene->GetEditPathLink())
        GoToEditPathLevelNamed(scene->m_name);
}

void CMoviesBar::ClearEditPath()
{
    // The levels are hidden, not deleted; AddPathButton fills the same widgets again.
    HidePathLevels(0);
    ShowCurrentZoom();
}

void CMoviesBar::AddPathButton(int level, int kind, const CString& name)
{
    // Valid levels are 0 to 29; a call outside that range is ignored.
    if (level < 0 || level >= MaxPathLevels)
        return;
    // The cast relies on the constructor having given m_pathArea a QHBoxLayout.
    auto* layout = static_cast<QHBoxLayout*>(m_pathArea->layout());
    // Creates every level up to the one asked for, so m_path[level] exists afterwards: level 2 on
    // an empty path makes entries 0, 1 and 2.
    while (static_cast<int>(m_path.size()) <= level) {
        const int index = static_cast<int>(m_path.size());
        CPathLevel created;
        auto* separator = new QFrame(m_pathArea);
        separator->setFrameShape(QFrame::VLine);
        separator->setFrameShadow(QFrame::Sunken);
        separator->setFixedSize(2, 16);
        created.separator = separator;
        created.icon = new QLabel(m_pathArea);
        // Captures the index, not a reference to the entry: push_back may move the entries, while
        // a position stays right because m_path does not shrink.
        created.label = new CClickLabel(m_pathArea, [this, index] { OnEditPathButton(index); });
        created.label->setObjectName(QStringLiteral("PathLevel%1").arg(index));
        // The casts give the list one element type; a mix of QWidget* and QLabel* would not
        // compile in this loop.
        for (QWidget* w : {created.separator, static_cast<QWidget*>(created.icon), static_cast<QWidget*>(created.label)})
            layout->addWidget(w);
        m_path.push_back(created);
    }
    CPathLevel& entry = m_path[static_cast<size_t>(level)];
    entry.icon->setText(KindGlyph(kind));
    entry.label->setText(name.ToQString());
    entry.separator->show();
    entry.icon->show();
    entry.label->show();
    MarkCurrentPathLevel(level);
}

void CMoviesBar::HidePathLevels(int from)
{
    // A negative start is raised to 0, as the cast to size_t would turn it into a huge index and
    // hide nothing.
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < m_path.size(); ++i) {
        m_path[i].separator->hide();
        m_path[i].icon->hide();
        m_path[i].label->hide();
        // Cleared along with the widgets, so a hidden level is not reported as clickable and
        // OnEditPathButton ignores it.
        m_path[i].clickable = false;
    }
}

void CMoviesBar::MarkCurrentPathLevel(int level)
{
    // Makes the given level plain and the one above it a link. Levels added in rising order thus
    // end up right with one step each: after 0, 1 and 2, levels 0 and 1 are links and 2 is plain.
    // The level must already exist in m_path.
    auto style = [](CPathLevel& entry, bool clickable) {
        QFont font = entry.label->font();
        font.setUnderline(clickable);
        entry.label->setFont(font);
        entry.label->setStyleSheet(clickable ? QStringLiteral("color: #808080") : QString());
        entry.label->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        entry.clickable = clickable;
    };
    style(m_path[static_cast<size_t>(level)], false);
    if (level > 0)
        style(m_path[static_cast<size_t>(level - 1)], true);
}

void CMoviesBar::OnEditPathButton(int level)
{
    if (level < 0 || level >= static_cast<int>(m_path.size()) || !m_path[static_cast<size_t>(level)].clickable)
        return;
    // The name is copied and the path trimmed before navigating. With levels 0 to 2 shown, a click
    // on 0 hides 1 and 2, makes 0 plain and then goes to the level by its name, not its number.
    const CString name = CString::FromQString(m_path[static_cast<size_t>(level)].label->text());
    HidePathLevels(level + 1);
    MarkCurrentPathLevel(level);
    GoToEditPathLevelNamed(name);
}

QLabel* CMoviesBar::GetPathLabel(int level) const
{
    return level >= 0 && level < static_cast<int>(m_path.size()) ? m_path[static_cast<size_t>(level)].label : nullptr;
}

int CMoviesBar::GetVisiblePathLevels() const
{
    // Tests isHidden and not isVisible, which would be false for every label while the bar itself
    // is not on screen.
    return static_cast<int>(std::count_if(m_path.begin(), m_path.end(),
                                          [](const CPathLevel& l) { return !l.label->isHidden(); }));
}

bool CMoviesBar::IsPathLevelClickable(int level) const
{
    return level >= 0 && level < static_cast<int>(m_path.size()) && m_path[static_cast<size_t>(level)].clickable;
}

// ---- Zoom ----

int CMoviesBar::ParseZoomText(const QString& text)
{
    // "150%" gives 150 and "Fit in Window" gives -1. An empty text or a lone "%" gives 0, not -1,
    // so callers that need a usable zoom must clamp the result.
    QString digits = text;
    if (digits.endsWith(QLatin1Char('%')))
        digits.chop(1);
    int value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        // Digits beyond the largest zoom change nothing but could overflow.
        value = std::min(value * 10 + (c.unicode() - '0'), 100000);
    }
    return value;
}

void CMoviesBar::SelectZoomEntry(int index)
{
    // Emits no activated signal, so the stage keeps its zoom until OnSelChangeZoom runs.
    m_zoom->setCurrentIndex(index);
}

void CMoviesBar::OnSelChangeZoom()
{
    const int index = m_zoom->currentIndex();
    if (index < 0)
        return;
    if (index == 0 && m_stage)
        m_stage->ZoomFitInWindow();
    else if (index == 1 && m_stage)
        m_stage->ZoomShowAll();
    // The first two entries are modes whose words cannot be parsed. Their text is replaced by the
    // zoom that resulted; without a current viewport it stays as picked.
    if (index <= 1) {
        ShowCurrentZoom();
        return;
    }
    ApplyZoomPercent(std::min(ParseZoomText(m_zoom->itemText(index)), MaxZoomPercent));
}

void CMoviesBar::OnTypedZoom()
{
    // Traced: "33.7%" loses its sign, is cut at the point and applies 33; "5" is raised to 10 and
    // "5000" lowered to 1000. "abc" and "12%x" put the saved text back and leave the stage alone.
    QString text = m_zoom->currentText();
    if (text.isEmpty()) {
        // An emptied box means no change when there is a zoom to show, and 100% otherwise.
        if (HasCurrentViewport())
            ShowCurrentZoom();
        else
            ApplyZoomPercent(100);
        return;
    }
    const qsizetype percent = text.indexOf(QLatin1Char('%'));
    if (percent >= 0 && percent + 1 < text.size()) {
        m_zoom->setEditText(m_savedZoomText);
        return;
    }
    text.truncate(percent >= 0 ? percent : text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // isDigit also accepts digits of other scripts, which ParseZoomText would reject; the
        // limit of 128 leaves 0 to 9.
        if (text[i].isDigit() && text[i].unicode() < 128)
            continue;
        if (text[i] != QLatin1Char('.')) {
            m_zoom->setEditText(m_savedZoomText);
            return;
        }
        // A fraction is dropped; a leading point reads as the smallest zoom.
        text = i > 0 ? text.left(i) : QString::number(MinZoomPercent);
        break;
    }
    ApplyZoomPercent(std::clamp(ParseZoomText(text), MinZoomPercent, MaxZoomPercent));
}

void CMoviesBar::ApplyZoomPercent(int percent)
{
    // The stage is set first and the viewport read afterwards, so the box shows the zoom in force
    // and not merely the one asked for.
    if (m_stage)
        m_stage->SetZoomPercent(percent);
    if (HasCurrentViewport())
        ShowCurrentZoom();
    else
        ShowZoomPercent(percent);
}

void CMoviesBar::ShowCurrentZoom()
{
    double scrollX = 0, scrollY = 0, originX = 0, originY = 0, zoom = 1;
    int rulerWidth = 0;
    // With no viewport the box is left as it is. The other values are fetched because the call
    // returns them together.
    if (GetCurrentViewport(&scrollX, &scrollY, &originX, &originY, &zoom, &rulerWidth))
        ShowZoomPercent(static_cast<int>(std::lround(zoom * 100)));
}

void CMoviesBar::ShowZoomPercent(int percent)
{
    // Saved too, so that a typo made after the stage changed its zoom brings back the newer value.
    m_savedZoomText = QStringLiteral("%1%").arg(percent);
    ShowZoomText(m_savedZoomText);
}

void CMoviesBar::SetZoomText(const char* text)
{
    // Leaves m_savedZoomText alone: text set here is shown but is not what a typo restores.
    ShowZoomText(QString::fromLatin1(text));
}

void CMoviesBar::ShowZoomText(const QString& text)
{
    // The list highlights its current entry: the one the box shows, or none
    // for a zoom the list does not hold.
    m_zoom->setCurrentIndex(m_zoom->findText(text));
    // Must follow setCurrentIndex, which rewrites the edit. For "137%" the index becomes -1, which
    // clears the box before the text is put in.
    m_zoom->setEditText(text);
}

QString CMoviesBar::GetZoomText() const
{
    return m_zoom->currentText();
}

bool CMoviesBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_zoom->lineEdit()) {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_savedZoomText = m_zoom->currentText();
            break;
        case QEvent::FocusOut:
            OnTypedZoom();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                OnTypedZoom();
                // Consumed, so the combo does not handle Enter a second time in its own way.
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
