// The command table's rows of selections on two layers, the Properties
// pane's frame and text panels and the symbol dialogs.

#include "CommandPlaces.h"
#include "CommandTable.h"
#include "TimelineWidgets.h"

#include "editing/CommandLayer.h"
#include "editing/ElementAdders.h"
#include "editing/SymbolCommands.h"
#include "library/ConvertToSymbolPane.h"
#include "library/ReplaceSymbolPane.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextPanelBridge.h"
#include "panels/FramePanel.h"
#include "panels/NumberEdit.h"
#include "panels/TextPanel.h"
#include "stage/DrawView.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// Answers the modal dialog of the type that open shows, once it is up;
// false when none showed.
template <class Dialog>
bool Answering(const std::function<void(Dialog&)>& answer, const std::function<void()>& open)
{
    bool answered = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            answered = true;
            answer(*dialog);
        }
    });
    poll.start();
    open();
    return answered;
}

// The panel shown and active, as the user works in it.
std::string Activate(QWidget& panel)
{
    panel.show();
    panel.activateWindow();
    return QTest::qWaitForWindowActive(&panel) ? std::string() : "the panel did not become active";
}

// Types into a number edit of an active panel and commits it with Enter.
void Enter(CNumberEdit* edit, const char* text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The frame panel as the Properties pane's, filled by a click on the
// current layer's cell at the playhead, then the change.
std::function<std::string(CommandBench&)> InFramePanel(std::function<void(CProperties2&)> change)
{
    return [change](CommandBench&) {
        CProperties2 panel;
        CEditingPanes panes = GetEditingPanes();
        const CEditingPanes before = panes;
        panes.frameProperties = &panel;
        SetEditingPanes(panes);
        TimelineWidgets widgets;
        widgets.ClickCell(CommandBench::CurrentLayer(), GetCurrentTimeline()->GetCurrentFrame());
        std::string why = Activate(panel);
        if (why.empty())
            change(panel);
        SetEditingPanes(before);
        return why;
    };
}

} // namespace

std::vector<Command> PaneRows()
{
    return {
        // The symbol dialogs on the instance.
        {79, "Replace Symbol with another", Target::Instance, 0, nullptr,
         [](CommandBench& bench) {
             const bool replaced = Answering<CReplaceSymbolPane>(
                 [](CReplaceSymbolPane& pane) {
                     const QList<QListWidgetItem*> moon = pane.GetList()->findItems("Moon", Qt::MatchExactly);
                     if (!moon.empty())
                         pane.GetList()->setCurrentItem(moon.front());
                     pane.OnOK();
                     if (pane.isVisible())
                         pane.OnCancel();
                 },
                 [&] { bench.View().OnReplaceSymbol(); });
             return replaced ? std::string() : std::string("the Replace Symbol dialog did not open");
         },
         {},
         nullptr,
         // A second graphic symbol, with a box of its own.
         [](CommandBench&) {
             CTimelineModel* moon = GetCurrentMovie()->NewTimeline(CTimelineModel::Graphic, "Moon");
             if (!moon)
                 return std::string("the symbol Moon was not made");
             std::unique_ptr<CElementInst> entry = NewSymbolInstance(CElementRef::Graphic, moon->m_id, 0, 0);
             entry->m_itemName = "Moon";
             AddSymbolToMovie(std::move(entry));
             return std::string();
         }},
        // The instance's symbol copied as a movie clip: the keyframe that
        // owns the span shows the copy.
        {80, "Convert to Symbol, this symbol itself", Target::Instance, WritesSpan, nullptr,
         [](CommandBench& bench) {
             bool itself = false;
             const bool converted = Answering<CConvertToSymbolPane>(
                 [&itself](CConvertToSymbolPane& pane) {
                     pane.GetMovieClip()->click();
                     itself = pane.GetConvertItself()->isChecked();
                     pane.GetOkButton()->click();
                 },
                 [&] { bench.View().OnConvertToSymbol(); });
             if (!converted)
                 return std::string("the Convert to Symbol dialog did not open");
             return itself ? std::string() : std::string("the dialog did not offer to convert the symbol itself");
         }},
        // The Properties pane's frame panel on the cell at the playhead.
        {81, "the frame panel's ease", Target::Box, OnCurrentCell, AtTweenedFrame,
         InFramePanel([](CProperties2& panel) { Enter(panel.GetEdit(CProperties2::kEditMoveEase), "40"); }), {},
         CellClick},
        // The box tweens the span the cell lies in, as Create Motion Tween
        // does.
        {82, "the frame panel's tween box", Target::Group, OnCurrentCell | WritesSpan, nullptr,
         InFramePanel([](CProperties2& panel) { QTest::mouseClick(panel.GetTweenBox(), Qt::LeftButton); }), {},
         CellClick},
        // The text panel follows the selected text and, as the rest of the
        // Properties pane, writes it where the keyframe shows it: the span.
        {83, "the text panel's size", Target::Text, WritesSpan, nullptr,
         [](CommandBench&) {
             CProperties3 panel;
             CEditingPanes panes = GetEditingPanes();
             const CEditingPanes before = panes;
             panes.textProperties = &panel;
             SetEditingPanes(panes);
             CTextPanelBridge* bridge = GetTextPanelBridge();
             SetTextPanelBridge(&panel);
             // As the stage's click on the text left it.
             NotifyActionContext();
             std::string why = Activate(panel);
             if (why.empty())
                 Enter(panel.GetEdit(CProperties3::kEditSize), "30");
             SetTextPanelBridge(bridge);
             SetEditingPanes(before);
             return why;
         }},
    };
}
