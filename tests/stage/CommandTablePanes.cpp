// The command table's rows of selections on two layers, the Properties
// pane's frame and text panels and the symbol dialogs.

#include "CommandPlaces.h"
#include "CommandTable.h"
#include "TimelineWidgets.h"

#include "editing/ArrangeCommands.h"
#include "editing/CommandLayer.h"
#include "editing/ElementAdders.h"
#include "editing/SymbolCommands.h"
#include "editing/TransformValues.h"
#include "library/ConvertToSymbolPane.h"
#include "library/ReplaceSymbolPane.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextPanelBridge.h"
#include "panels/FramePanel.h"
#include "panels/NumberEdit.h"
#include "panels/TextPanel.h"
#include "resources/AppCommands.h"
#include "stage/DrawView.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// The selection widened by a Shift-click on an element of another layer
// before the command.
std::function<std::string(CommandBench&)> WithAlso(Target also, std::function<std::string(CommandBench&)> give)
{
    return [also, give](CommandBench& bench) {
        const std::string unpicked = bench.AddToPick(also);
        return unpicked.empty() ? give(bench) : unpicked;
    };
}

std::string DragSelected(CommandBench& bench)
{
    const CSelEntry* entry = GetSelectionList();
    const CElementInst* element = entry ? GetSelectionEntryElement(entry) : nullptr;
    const QPoint from = element ? bench.OnElement(*element) : QPoint();
    if (from.isNull())
        return "the selected element is not on the stage";
    bench.Drag(from, from + QPoint(30, 20));
    return {};
}

// Answers the next modal dialog of the type; false when none opened.
template <class Dialog>
bool Answering(const std::function<void(Dialog&)>& answer, const std::function<void()>& open)
{
    bool answered = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget())) {
            answered = true;
            answer(*dialog);
        }
    });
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
        // Selections on two layers: both layers may change.
        {"a move drag of the box and the group", Target::Box, 0, nullptr, WithAlso(Target::Group, DragSelected)},
        {"an arrow key on the oval and the text", Target::Oval, 0, nullptr,
         WithAlso(Target::Text,
                  [](CommandBench& bench) {
                      QTest::keyClick(&bench.View(), Qt::Key_Right);
                      return std::string();
                  })},
        {"the Delete key on the group and the instance", Target::Group, WritesSpan, nullptr,
         WithAlso(Target::Instance,
                  [](CommandBench& bench) {
                      QTest::keyClick(&bench.View(), Qt::Key_Delete);
                      return std::string();
                  })},
        {"Group of the box and the oval", Target::Box, 0, nullptr,
         WithAlso(Target::Oval,
                  [](CommandBench& bench) {
                      bench.View().OnModifyGroup();
                      return std::string();
                  })},
        {"Convert to Symbol of the text and the instance", Target::Text, 0, nullptr,
         WithAlso(Target::Instance,
                  [](CommandBench& bench) {
                      const bool converted = Answering<CConvertToSymbolPane>(
                          [](CConvertToSymbolPane& pane) {
                              pane.GetGraphics()->click();
                              pane.GetOkButton()->click();
                          },
                          [&] { bench.View().OnConvertToSymbol(); });
                      return converted ? std::string() : std::string("the Convert to Symbol dialog did not open");
                  })},
        {"Align Left of the box and the instance", Target::Box, 0, nullptr,
         WithAlso(Target::Instance,
                  [](CommandBench&) {
                      return RunArrangeCommand(ID_ALIGN_LEFT) ? std::string()
                                                              : std::string("the arranging command was refused");
                  })},
        {"X in the Transform pane of the group and the oval", Target::Group, 0, nullptr,
         WithAlso(Target::Oval,
                  [](CommandBench&) {
                      CTransformRequest request;
                      if (!MeasureSelection(GetSelectionList(), &request.values))
                          return std::string("the selection does not measure");
                      request.values.x += 30;
                      return ApplyTransformValues(request) ? std::string()
                                                           : std::string("the pane's X changed nothing");
                  })},
        // The symbol dialogs on the instance.
        {"Replace Symbol with another", Target::Instance, 0, nullptr,
         [](CommandBench& bench) {
             const bool replaced = Answering<CReplaceSymbolPane>(
                 [](CReplaceSymbolPane& pane) {
                     const QList<QListWidgetItem*> moon = pane.GetList()->findItems("Moon", Qt::MatchExactly);
                     if (!moon.empty())
                         pane.GetList()->setCurrentItem(moon.front());
                     pane.OnOK();
                 },
                 [&] { bench.View().OnReplaceSymbol(); });
             return replaced ? std::string() : std::string("the Replace Symbol dialog did not open");
         },
         // A second graphic symbol, with a box of its own.
         [](CommandBench&) {
             CTimelineModel* moon = GetCurrentMovie()->NewTimeline(CTimelineModel::Graphic, "Moon");
             if (!moon)
                 return std::string("the symbol Moon was not made");
             AddSymbolToMovie(NewSymbolInstance(CElementRef::Graphic, moon->m_id, 0, 0));
             return std::string();
         }},
        // The instance's symbol copied as a movie clip: the keyframe that
        // owns the span shows the copy.
        {"Convert to Symbol, this symbol itself", Target::Instance, WritesSpan, nullptr,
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
        {"the frame panel's ease", Target::Box, OnCurrentCell, AtTweenedFrameOwnLayer,
         InFramePanel([](CProperties2& panel) { Enter(panel.GetEdit(CProperties2::kEditMoveEase), "40"); })},
        {"the frame panel's tween box", Target::Group, OnCurrentCell, OnlyOwnLayer,
         InFramePanel([](CProperties2& panel) { QTest::mouseClick(panel.GetTweenBox(), Qt::LeftButton); })},
        // The text panel follows the selected text.
        {"the text panel's size", Target::Text, 0, nullptr,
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
