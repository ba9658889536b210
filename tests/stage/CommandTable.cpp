#include "CommandTable.h"

#include "CommandPlaces.h"
#include "SwfFrames.h"

#include "support/ContextMenuPick.h"

#include "editing/ArrangeCommands.h"
#include "editing/CommandLayer.h"
#include "editing/CurrentStyles.h"
#include "editing/EditScope.h"
#include "editing/FrameCommands.h"
#include "editing/LibraryItemCommands.h"
#include "editing/ModifyCommands.h"
#include "editing/PaneCommands.h"
#include "editing/SelectionCommands.h"
#include "editing/SceneCommands.h"
#include "editing/SymbolCommands.h"
#include "editing/ToolCommands.h"
#include "editing/TransformValues.h"
#include "library/ConvertToSymbolPane.h"
#include "model/document/CurrentMovie.h"
#include "model/document/UntitledDoc.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PointD.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FillStyle.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "resources/AppCommands.h"
#include "stage/DrawView.h"
#include "stage/PaintTool.h"
#include "stage/tools/DrawingCommit.h"
#include "swf/export/ExportedLayers.h"
#include "veltharn/UndoCaptionIds.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);

CElementInst* Selected()
{
    const CSelEntry* entry = GetSelectionList();
    return entry ? GetSelectionEntryElement(entry) : nullptr;
}

// The Insert menu's frame command on the current layer's cell at the
// playhead, as a click on the cell selects it.
std::string OnCell(void (*command)(CTimelineLayout*))
{
    CTimelineLayout* layout = GetTimelineLayout();
    layout->Rebuild(GetCurrentTimeline());
    int row = -1;
    for (int r = 1; r <= int(layout->GetRows().size()); ++r)
        if (layout->GetRowLayerId(r) == GetCurrentLayer()->m_id)
            row = r;
    if (row < 0)
        return "the current layer has no row";
    const int frame = GetCurrentTimeline()->GetCurrentFrame();
    layout->ClearFrameSelection();
    layout->AddFrameRange(0, row, row, frame, frame);
    command(layout);
    return {};
}

std::string Arrange(unsigned id)
{
    return RunArrangeCommand(id) ? std::string() : "the arranging command was refused";
}

// A point of the selected element: where the stage finds it, or the point
// of its box at fractions of its width and height; empty, or why there is
// none.
std::string OnSelected(CommandBench& bench, QPoint* at, double fx = -1, double fy = -1)
{
    const CElementInst* element = Selected();
    if (!element)
        return "nothing is selected";
    *at = fx < 0 ? bench.OnElement(*element) : bench.OnBox(*element, fx, fy);
    return at->isNull() ? "the selected element is not on the stage" : std::string();
}

// The same for a paint tool, which works on what lies under the pointer:
// an element that steps before placed over the point leaves it none.
std::string UnderPointer(CommandBench& bench, QPoint* at, double fx, double fy)
{
    if (std::string why = OnSelected(bench, at, fx, fy); !why.empty())
        return why;
    const CDisplayItem* top = HitTestDisplayItem(at->x(), at->y());
    return top && top->m_elementId != Selected()->m_elementId ? "another element lies over it there" : std::string();
}

// Drags from a point of the selected element's box by the offset.
std::function<std::string(CommandBench&)> DragFrom(double fx, double fy, QPoint by)
{
    return [fx, fy, by](CommandBench& bench) {
        QPoint from;
        if (std::string why = OnSelected(bench, &from, fx, fy); !why.empty())
            return why;
        bench.Drag(from, from + by);
        return std::string();
    };
}

std::string ArrowKey(CommandBench& bench)
{
    QTest::keyClick(&bench.View(), Qt::Key_Right);
    return {};
}

std::string DeleteKey(CommandBench& bench)
{
    QTest::keyClick(&bench.View(), Qt::Key_Delete);
    return {};
}

std::string TransformX(CommandBench&)
{
    CTransformRequest request;
    if (!MeasureSelection(GetSelectionList(), &request.values))
        return "the selection does not measure";
    request.values.x += 30;
    return ApplyTransformValues(request) ? std::string() : std::string("the pane's X changed nothing");
}

// The selection wrapped in a new graphic symbol through the dialog.
std::string ConvertToGraphic(CommandBench& bench)
{
    bool accepted = false;
    QTimer::singleShot(0, [&accepted] {
        if (auto* pane = dynamic_cast<CConvertToSymbolPane*>(QApplication::activeModalWidget())) {
            pane->GetGraphics()->click();
            pane->GetOkButton()->click();
            accepted = true;
        }
    });
    bench.View().OnConvertToSymbol();
    return accepted ? std::string() : std::string("the Convert to Symbol dialog did not open");
}

// Drags the selected element from where the stage finds it: a thin path
// has nothing at its box's middle.
std::string DragOnElement(CommandBench& bench)
{
    QPoint from;
    if (std::string why = OnSelected(bench, &from); !why.empty())
        return why;
    bench.Drag(from, from + QPoint(30, 20));
    return {};
}

constexpr const char* DoubleClickOwn = "a double-click on the element makes its layer current";

// The mask's element at the playhead opened by a double-click, emptied with
// Select All and Delete, and left by the path bar: the mask's frame then
// shows an element with nothing drawn in it.
std::string EmptiedInside(CommandBench& bench)
{
    const int frame = GetCurrentTimeline()->GetCurrentFrame();
    const CLayerModel* mask = CommandBench::Layer(LayerOf(Target::MaskShape));
    const CElementInst* element = mask->GetFrame(frame) ? mask->GetFrame(frame)->GetElements().GetHead() : nullptr;
    const QPoint at = element ? bench.OnElement(*element) : QPoint();
    if (at.isNull())
        return std::string("the mask's element is not found on the stage");
    bench.UseTool(ToolTransform);
    bench.DoubleClick(at);
    if (GetCurrentTimeline() == CommandBench::Scene())
        return std::string("the double-click opened nothing");
    bench.View().OnEditSelectAll();
    DeleteKey(bench);
    GoToEditPathLevelNamed(CommandBench::Scene()->m_name);
    bench.Rebuild();
    const CFrameModel* record = CommandBench::Layer(LayerOf(Target::MaskShape))->GetFrame(frame);
    return record && record->GetElementCount() == 1 ? std::string()
                                                    : std::string("the emptied element left the mask's frame");
}

// The mask's rectangle at its keyframe 8 wrapped by the given command.
std::function<std::string(CommandBench&)> MaskWrapped(bool (*wrap)())
{
    return [wrap](CommandBench& bench) {
        bench.GoTo(FrameOf(LayerOf(Target::MaskShape), Place::Keyframe));
        if (std::string why = bench.Pick(Target::MaskShape); !why.empty())
            return why;
        return wrap() ? std::string() : std::string("the mask's rectangle was not wrapped");
    };
}

std::function<std::string(CommandBench&)> FromMenu(const char* entry)
{
    return [entry](CommandBench& bench) {
        QPoint at;
        if (std::string why = OnSelected(bench, &at); !why.empty())
            return why;
        bench.RightClick(at);
        return PickFromContextMenu(&bench.View(), at, entry) ? std::string()
                                                             : std::string("the stage's menu offers no ") + entry;
    };
}

std::function<std::string(CommandBench&)> Drawn(int subKind)
{
    return [subKind](CommandBench& bench) {
        bench.UseTool(ToolDrawing, subKind);
        // An empty corner of the stage, right of the text.
        bench.Drag(QPoint(540, 360), QPoint(590, 400));
        return std::string();
    };
}

// Where a command is offered.
bool AtPlainFrameOwnLayer(Place place, bool own)
{
    return own && place == Place::PlainFrame;
}

std::vector<Command> Joined(std::vector<Command> rows, const std::vector<Command>& more,
                            const std::vector<Command>& yetMore)
{
    rows.insert(rows.end(), more.begin(), more.end());
    rows.insert(rows.end(), yetMore.begin(), yetMore.end());
    return rows;
}

} // namespace

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = Joined({
        // The stage's mouse and keys.
        {0, "a move drag", Target::Box, 0, nullptr, DragFrom(0.5, 0.5, QPoint(30, 20))},
        {1, "a scale handle drag", Target::Instance, MovesSnappedEnd, nullptr,
         [](CommandBench& bench) {
             const CElementInst* selected = Selected();
             if (!selected)
                 return std::string("nothing is selected");
             const QPoint handle = bench.Handle(*selected, 2);
             bench.Drag(handle, handle + QPoint(30, 20));
             return std::string();
         }},
        {2, "a rotation drag", Target::Group, 0, nullptr,
         [](CommandBench& bench) {
             const CElementInst* selected = Selected();
             if (!selected)
                 return std::string("nothing is selected");
             const QPoint handle = bench.Handle(*selected, 2);
             bench.Drag(handle + QPoint(5, 5), handle + QPoint(-20, 40));
             return std::string();
         }},
        {3, "an arrow key", Target::Oval, 0, nullptr, ArrowKey},
        {4, "the Delete key", Target::Group, WritesSpan, nullptr, DeleteKey},
        // The stage's menu.
        {5, "Delete from the stage's menu", Target::Box, WritesSpan, nullptr, FromMenu("&Delete")},
        {6, "Paste in Place from the stage's menu", Target::Oval, AddsToCurrent, nullptr,
         [](CommandBench& bench) {
             bench.View().OnEditCopy();
             return FromMenu("Paste in P&lace")(bench);
         }},
        {7, "Break Apart from the stage's menu", Target::Text, 0, nullptr, FromMenu("&Break Apart")},
        {8, "Group from the stage's menu", Target::Oval, 0, nullptr, FromMenu("&Group"), {Target::Instance}},
        {9, "Cut from the stage's menu", Target::Text, WritesSpan, nullptr, FromMenu("Cu&t")},
        // The Edit menu.
        {10, "Cut", Target::Instance, WritesSpan, nullptr,
         [](CommandBench& bench) {
             bench.View().OnEditCut();
             return std::string();
         }},
        {11, "Copy", Target::Box, ChangesNothing, nullptr,
         [](CommandBench& bench) {
             bench.View().OnEditCopy();
             return std::string();
         }},
        {12, "Copy and Paste", Target::Group, AddsToCurrent, nullptr,
         [](CommandBench& bench) {
             bench.View().OnEditCopy();
             bench.View().OnEditPaste();
             return std::string();
         }},
        {13, "Copy and Paste in Place", Target::Box, AddsToCurrent, nullptr,
         [](CommandBench& bench) {
             bench.View().OnEditCopy();
             bench.View().OnEditPasteInPlace();
             return std::string();
         }},
        {14, "Select All", Target::Box, ChangesNothing, nullptr,
         [](CommandBench& bench) {
             bench.View().OnEditSelectAll();
             return std::string();
         }},
        // The Modify menu.
        {15, "Group of the group and the text", Target::Group, 0, nullptr,
         [](CommandBench& bench) {
             bench.View().OnModifyGroup();
             return std::string();
         },
         {Target::Text}},
        // Ungroup looks at the current layer: with another layer current
        // it finds nothing to take apart.
        {16, "Ungroup", Target::Group, 0, OnlyOwnLayer,
         [](CommandBench& bench) {
             bench.View().OnModifyUngroup();
             return std::string();
         }},
        {17, "Break Apart of the group", Target::Group, 0, nullptr,
         [](CommandBench& bench) {
             bench.View().OnModifyBreakApart();
             return std::string();
         }},
        {18, "Convert to Symbol", Target::Box, 0, nullptr, ConvertToGraphic},
        {19, "Send to Back", Target::Oval, 0, nullptr, [](CommandBench&) { return Arrange(ID_SEND_TO_BACK); }},
        {20, "Bring Forward", Target::Instance, 0, nullptr, [](CommandBench&) { return Arrange(ID_BRING_FORWARD); }},
        {21, "Align Left of the group and the text", Target::Group, 0, nullptr,
         [](CommandBench&) { return Arrange(ID_ALIGN_LEFT); }, {Target::Text}},
        // The Insert menu on the current layer's cell at the playhead.
        {22, "Insert Frame (F5)", Target::Box, OnCurrentCell, nullptr,
         [](CommandBench&) { return OnCell(InsertFrameAtSelection); }},
        {23, "Convert to Keyframe (F6)", Target::Box, OnCurrentCell, nullptr,
         [](CommandBench&) { return OnCell(ConvertSelectionToKeyframes); }},
        {24, "Convert to Blank Keyframe (F7)", Target::Group, OnCurrentCell, nullptr,
         [](CommandBench&) { return OnCell(ConvertSelectionToBlankKeyframes); }},
        {25, "Insert Keyframe", Target::Instance, OnCurrentCell | MakesKeyframeAfter, nullptr,
         [](CommandBench&) { return OnCell(InsertKeyframeAtSelection); }},
        {26, "Insert Blank Keyframe", Target::Oval, OnCurrentCell | MakesKeyframeAfter, nullptr,
         [](CommandBench&) { return OnCell(InsertBlankKeyframeAtSelection); }},
        // Tried at the plain frame after the group's last keyframe: the
        // keyframe before a tweened frame has its tween already. A sequence
        // may give it inside a span that a keyframe ends, which it tweens.
        {27, "Create Motion Tween", Target::Group, OnCurrentCell | WritesSpan, AtPlainFrameOwnLayer,
         [](CommandBench&) { return OnCell(CreateSelectionMotionTweens); }},
        // The Effects menu: offered for one instance without an effect on
        // a keyframe.
        {28, "Create Effect", Target::Instance, 0, AtKeyframe,
         [](CommandBench& bench) {
             if (!bench.HasEffects())
                 return std::string("no effect wizard");
             bench.View().OnCreateEffect();
             return std::string();
         }},
        // The paint tools.
        {29, "the Paint Bucket", Target::Box, 0, nullptr,
         [](CommandBench& bench) {
             QPoint middle;
             if (std::string why = UnderPointer(bench, &middle, 0.5, 0.5); !why.empty())
                 return why;
             // The colour is chosen with nothing selected, which it would
             // recolour.
             bench.View().OnEditDeselectAll();
             SetCurrentFillStyle(CFillStyle::Solid, Red, 100, 0, nullptr, nullptr, 0, false);
             bench.UseTool(ToolPaintBucket);
             bench.Click(middle);
             return std::string();
         }},
        {30, "the Ink Bottle", Target::Oval, 0, nullptr,
         [](CommandBench& bench) {
             QPoint edge;
             if (std::string why = UnderPointer(bench, &edge, 0.5, 0); !why.empty())
                 return why;
             bench.View().OnEditDeselectAll();
             SetCurrentLineStyle(true, 6.0f, Red, 100, false);
             bench.UseTool(ToolInkBottle);
             bench.Click(edge);
             return std::string();
         }},
        {31, "a Fill Transform handle drag", Target::Box, 0, nullptr,
         [](CommandBench& bench) {
             QPoint middle;
             if (std::string why = UnderPointer(bench, &middle, 0.5, 0.5); !why.empty())
                 return why;
             bench.UseTool(ToolFillTransform);
             bench.Click(middle);
             // Without a target the handles are those of an earlier one.
             if (!bench.View().GetPaintTool().GetFillTarget())
                 return std::string("the click found no fill to transform");
             const CPointD p = bench.View().GetPaintTool().GetFillHandles().Slot(0);
             const QPoint handle(qRound(p.x), qRound(p.y));
             bench.Drag(handle, handle + QPoint(20, 10));
             return std::string();
         }},
        {32, "a Reshape edge bend", Target::Box, 0, nullptr,
         [](CommandBench& bench) {
             QPoint middle, edge;
             // The bottom edge: the mask lies over the top one.
             for (const std::string& why : {UnderPointer(bench, &middle, 0.5, 0.5), UnderPointer(bench, &edge, 0.3, 1)})
                 if (!why.empty())
                     return why;
             bench.UseTool(ToolReshape);
             bench.Click(middle);
             bench.Drag(edge, edge + QPoint(0, 30));
             return std::string();
         }},
        // Drawing goes onto the current layer.
        {33, "a rectangle drawn", Target::Box, AddsToCurrent, nullptr, Drawn(RectangleToolSubKind)},
        {34, "an oval drawn", Target::Oval, AddsToCurrent, nullptr, Drawn(DrawOval)},
        {35, "a line drawn", Target::Group, AddsToCurrent, nullptr, Drawn(DrawLine)},
        {36, "typing into the text", Target::Text, 0, nullptr,
         [](CommandBench& bench) {
             QPoint at;
             if (std::string why = OnSelected(bench, &at); !why.empty())
                 return why;
             bench.DoubleClick(at);
             if (!bench.View().GetTextEditor())
                 return std::string("a double-click on the text opened no editing");
             QTest::keyClick(&bench.View(), Qt::Key_End);
             QTest::keyClicks(&bench.View(), "c");
             bench.View().EndTextEditing();
             return std::string();
         },
         {},
         "the double-click that opens the text for typing makes its layer current"},
        // The panes.
        {37, "X in the Transform pane", Target::Instance, MovesSnappedEnd, nullptr, TransformX},
        {38, "alpha in the Transform pane", Target::Group, 0, nullptr,
         [](CommandBench&) {
             CTransformRequest request;
             if (!MeasureSelection(GetSelectionList(), &request.values))
                 return std::string("the selection does not measure");
             request.colorMode = CTransformRequest::ColorAlpha;
             request.alphaMultiplier = 40;
             return ApplyTransformValues(request) ? std::string() : std::string("the pane's alpha changed nothing");
         }},
        {39, "Align Bottom of the oval and the instance in the Align pane", Target::Oval, MovesSnappedEnd, nullptr,
         [](CommandBench&) { return Arrange(ID_ALIGN_BOTTOM); }, {Target::Instance}},
        {40, "the instance name in the Properties pane", Target::Instance, WritesSpan, nullptr,
         [](CommandBench&) {
             return SetElementInstanceName("star") ? std::string() : std::string("the name was refused");
         }},
        {41, "the mixer's fill", Target::Box, WritesSpan, nullptr,
         [](CommandBench&) {
             return SetCurrentFillStyle(CFillStyle::Solid, Red, 100, 0, nullptr, nullptr, 0, true)
                        ? std::string()
                        : std::string("the fill changed nothing");
         }},
        {42, "the mixer's line", Target::Oval, WritesSpan, nullptr,
         [](CommandBench&) {
             return SetCurrentLineStyle(true, 5.0f, Red, 100, true) ? std::string()
                                                                    : std::string("the line changed nothing");
         }},
        // The Library's placing goes onto the current layer.
        {43, "the symbol placed from the Library", Target::Oval, AddsToCurrent, nullptr,
         [](CommandBench& bench) {
             return PlaceLibraryItemOnStage(bench.SymbolId(), CElementRef::Graphic, 560, 120)
                        ? std::string()
                        : std::string("the symbol was not placed");
         }},
        // The motion guide's path: the layer it guides follows it.
        {44, "a move drag of the path", Target::Path, MovesGuidePath | AtWalkedGuideFrame, nullptr, DragOnElement},
        {45, "an arrow key on the path", Target::Path, MovesGuidePath | AtWalkedGuideFrame, nullptr, ArrowKey},
        {46, "X in the Transform pane on the path", Target::Path, MovesGuidePath | AtWalkedGuideFrame, nullptr,
         TransformX},
        {47, "the Delete key on the path", Target::Path, WritesSpan | MovesGuidePath, nullptr, DeleteKey},
        {48, "Clear Keyframe on the guide", Target::Path, OnCurrentCell, AtKeyframeOwnLayer,
         [](CommandBench&) { return OnCell(ClearSelectedKeyframes); }},
        {49, "Insert Frame (F5) on the guide", Target::Path, OnCurrentCell, nullptr,
         [](CommandBench&) { return OnCell(InsertFrameAtSelection); }},
        {50, "Convert to Keyframe (F6) on the guide", Target::Path, OnCurrentCell, nullptr,
         [](CommandBench&) { return OnCell(ConvertSelectionToKeyframes); }},
        {51, "an arrow key on the mask's shape", Target::MaskShape, 0, nullptr, ArrowKey},
        // Two shapes on the mask's frame clip as one; a blank one hides what
        // it masks.
        {110, "an oval drawn on the mask", Target::MaskShape, AddsToCurrent, nullptr, Drawn(DrawOval)},
        {111, "Convert to Blank Keyframe (F7) on the mask", Target::MaskShape, OnCurrentCell, nullptr,
         [](CommandBench&) { return OnCell(ConvertSelectionToBlankKeyframes); }},
        // A mask whose element draws nothing hides what it masks as a blank
        // one does.
        {125, "the mask's rectangle deleted inside its group", Target::MaskShape, EditsInsideGroup,
         AtKeyframeOwnLayer, EmptiedInside, {}, DoubleClickOwn, MaskWrapped(ModifyGroup), {8, {0}}},
        {126, "the mask's rectangle deleted inside its movie clip", Target::MaskShape, EditsInsideGroup,
         AtKeyframeOwnLayer, EmptiedInside, {}, DoubleClickOwn,
         MaskWrapped([] {
             // One undo step, as the Convert to Symbol dialog records it.
             CEditScope scope(UNDO_CAPTION_CONVERT_TO_SYMBOL);
             if (WrapSelectionInSymbol(CElementRef::MovieClip, "Spot") < 0)
                 return false;
             scope.Changed();
             return true;
         }),
         {8, {0}}},
        // Selections on two layers: both may change.
        {52, "a move drag of the box and the group", Target::Box, 0, nullptr, DragOnElement, {Target::Group}},
        {53, "an arrow key on the oval and the text", Target::Oval, 0, nullptr, ArrowKey, {Target::Text}},
        {54, "the Delete key on the group and the instance", Target::Group, WritesSpan, nullptr, DeleteKey,
         {Target::Instance}},
        {55, "Group of the box and the oval", Target::Box, 0, nullptr,
         [](CommandBench& bench) {
             bench.View().OnModifyGroup();
             return std::string();
         },
         {Target::Oval}},
        {56, "Convert to Symbol of the text and the instance", Target::Text, 0, nullptr, ConvertToGraphic,
         {Target::Instance}},
        {57, "Align Left of the box and the instance", Target::Box, MovesSnappedEnd, nullptr,
         [](CommandBench&) { return Arrange(ID_ALIGN_LEFT); }, {Target::Instance}},
        {58, "X in the Transform pane of the group and the oval", Target::Group, 0, nullptr, TransformX,
         {Target::Oval}},
    }, TimelineRows(), PaneRows());
    return commands;
}

namespace {

// What the checks compare against, taken before the command.
struct Before
{
    SwfBytes swf;
    std::vector<std::string> digests;
    // The ids of the layers the digests are of.
    std::vector<int> ids;
    size_t steps = 0;
    std::vector<int> allowed;
    // Frames 1 to untouched export as before; 0 for no such check.
    int untouched = 0;
    // An allowed layer's frames from its next keyframe after the playhead
    // on, as it exports alone.
    struct Later
    {
        int layer, from, count;
        std::vector<std::string> shown;
    };
    std::vector<Later> later;
    // The tweens and whether they walk their paths, for check (f); whether
    // a command of a sequence may change a guide or move a guided element,
    // which check (f) then passes over: a row's own flags say it for the
    // movie as built.
    std::vector<WalkedTween> walked;
    bool mayStopWalking = false;
    // A frame-grid row's frames held to others, and what the layers they
    // are held to showed, each exported alone, by layer.
    std::vector<ShownAs> shownAs;
    std::map<int, std::vector<std::string>> alone;
    // For check (i) on the movie as built: the playhead, and each layer's
    // keyframes and frame count by the layer's id.
    int playhead = 0;
    struct Keyframes
    {
        std::set<int> frames;
        int count = 0;
    };
    std::map<int, Keyframes> keyframes;
};

int IndexOfLayer(int layerId)
{
    for (int i = 0; CommandBench::Layer(i); ++i)
        if (CommandBench::Layer(i)->m_id == layerId)
            return i;
    return -1;
}

std::vector<int> LayerIds()
{
    std::vector<int> ids;
    for (int i = 0; CommandBench::Layer(i); ++i)
        ids.push_back(CommandBench::Layer(i)->m_id);
    return ids;
}

// Whether the selection holds an element of a guide or of a layer it
// guides, in the current timeline.
bool SelectionOnGuideLayers()
{
    for (const CSelEntry* e = GetSelectionList(); e; e = e->GetNext())
        if (const CLayerModel* layer = GetCurrentTimeline()->FindLayer(e->m_layerId);
            layer && (layer->m_type == CLayerModel::Guide || layer->m_type == CLayerModel::Guided))
            return true;
    return false;
}

// The guided layer's tweens whose start or end elements follow a path on
// the guide frames of the span that holds the playhead, up to the guide's
// next keyframe `guideNext` (0: to the guide's end): the first one's start
// keyframe and the last one's end keyframe, 0 for none. An edit of those
// paths moves such a tween wherever the guided layer's own frames put it.
struct TweenBounds {
    int firstStart = 0;
    int lastEnd = 0;
};

TweenBounds TweensOnSpan(int layer, int guide, int playhead, int guideNext)
{
    const CLayerModel* guideLayer = CommandBench::Layer(guide);
    const CFrameModel* start = guideLayer->GetPrevKeyFrame(guideLayer->GetFrame(playhead + 1));
    const int first = start ? start->m_number : 1;
    const auto onSpan = [&](const CFrameModel& f) {
        return f.GetElements().FindIf([&](const CElementInst& e) {
            return e.IsGuideAttached() && e.m_guideLayerId == guideLayer->m_id && e.m_guideFrame >= first &&
                   (!guideNext || e.m_guideFrame < guideNext);
        }) != nullptr;
    };
    TweenBounds bounds;
    for (const CFrameModel* k = CommandBench::Layer(layer)->GetFrames().GetHead(); k; k = k->GetNext()) {
        const CFrameModel* end = k->IsKeyFrame() && k->IsTweened() ? k->GetNextKeyFrame() : nullptr;
        if (end && (onSpan(*k) || onSpan(*end))) {
            if (!bounds.firstStart)
                bounds.firstStart = k->m_number;
            bounds.lastEnd = end->m_number;
        }
    }
    return bounds;
}

Before::Keyframes KeyframesOf(const CLayerModel& layer)
{
    Before::Keyframes keyframes;
    for (const CFrameModel* f = layer.GetFrames().GetHead(); f; f = f->GetNext())
        if (f->IsKeyFrame())
            keyframes.frames.insert(f->m_number);
    keyframes.count = layer.GetFrameCount();
    return keyframes;
}

// Check (i): the keyframes a command made, each at the playhead, named by
// the row, or one that stood before the frames the command added to its
// layer or took from it.
std::string CheckMadeKeyframes(const Command& command, const Before& before)
{
    std::string made;
    for (int i = 0; CommandBench::Layer(i); ++i) {
        const CLayerModel& layer = *CommandBench::Layer(i);
        const auto was = before.keyframes.find(layer.m_id);
        if (was == before.keyframes.end())
            continue;
        const Before::Keyframes now = KeyframesOf(layer);
        const int shift = now.count - was->second.count;
        for (const int frame : now.frames) {
            const bool named = std::any_of(command.blocks.keyframes.begin(), command.blocks.keyframes.end(),
                                           [&](const KeyAt& k) {
                                               return size_t(k.layer) < before.ids.size() &&
                                                      before.ids[size_t(k.layer)] == layer.m_id && k.frame == frame;
                                           });
            const bool after = (command.flags & MakesKeyframeAfter) && frame == before.playhead + 1;
            if (!named && !after && frame != before.playhead && !was->second.frames.count(frame) &&
                !was->second.frames.count(frame - shift))
                made += (made.empty() ? "" : ", ") + std::string("layer ") + std::to_string(i) + "'s frame " +
                        std::to_string(frame);
        }
    }
    return made.empty() ? std::string() : "(i) keyframes where the command makes none: " + made;
}

// What the checks compare against; a frame-grid row's blocks are held on
// the movie as built only.
std::string Capture(CommandBench& bench, const Command& command, bool atScene, bool asBuilt, Before* before)
{
    std::string error;
    before->swf = bench.Export(GetCurrentMovie(), &error);
    if (!error.empty())
        return error;
    before->steps = bench.Steps();
    if (!atScene) {
        // There a row acts on what the selection holds (a click keeps a
        // selection it lands in), not on the targets its flags are about.
        before->mayStopWalking = SelectionOnGuideLayers();
        return {};
    }
    before->digests = CommandBench::LayerDigests();
    before->ids = LayerIds();
    if (asBuilt) {
        before->playhead = GetCurrentTimeline()->GetCurrentFrame();
        for (int i = 0; CommandBench::Layer(i); ++i)
            before->keyframes[CommandBench::Layer(i)->m_id] = KeyframesOf(*CommandBench::Layer(i));
    }
    std::vector<int>& allowed = before->allowed;
    if (!(command.flags & (OnCurrentCell | OnWholeLayer)))
        for (const CSelEntry* e = GetSelectionList(); e; e = e->GetNext())
            allowed.push_back(IndexOfLayer(e->m_layerId));
    if (command.flags & (AddsToCurrent | OnCurrentCell | OnWholeLayer))
        allowed.push_back(CommandBench::CurrentLayer());
    // A sequence's layers may be gone: the layer list's commands take them.
    // A clip pasted on one cell goes on the rows below it too, which the
    // layers it shows name.
    for (const int layer : command.blocks.layers)
        if (CommandBench::Layer(layer))
            allowed.push_back(layer);
    for (const ShownAs& shown : command.blocks.shown)
        if (CommandBench::Layer(shown.layer))
            allowed.push_back(shown.layer);
    if (command.flags & LeadsLayersBelow) {
        const int current = CommandBench::CurrentLayer();
        if (current >= 0 && CommandBench::Layer(current)->m_type == CLayerModel::Guided)
            for (int below = current + 1;
                 CommandBench::Layer(below) && CommandBench::Layer(below)->m_type == CLayerModel::Guided; ++below)
                allowed.push_back(below);
    }
    // Elsewhere than on the movie as built, a layer-list row on a folder
    // (its row found by where the folder lies as built) may act on any
    // folder: Delete Folder takes it and the layers nested in it.
    if ((command.flags & OnWholeLayer) && !asBuilt)
        for (int layer = 0; CommandBench::Layer(layer); ++layer)
            if (CommandBench::Layer(layer)->IsFolder() || CommandBench::Layer(layer)->m_parentId > 0)
                allowed.push_back(layer);
    // A guide's edit moves what the layers it guides tween along it.
    for (size_t i = 0, leaders = allowed.size(); i < leaders; ++i)
        for (int layer = 0; CommandBench::Layer(layer); ++layer)
            if (allowed[i] >= 0 && CommandBench::Layer(layer)->m_guideId == CommandBench::Layer(allowed[i])->m_id)
                allowed.push_back(layer);
    // Elsewhere, a row may find a guide where the bench has another layer.
    if (!asBuilt)
        for (const int layer : allowed)
            before->mayStopWalking = before->mayStopWalking ||
                                     (layer >= 0 && CommandBench::Layer(layer)->m_type == CLayerModel::Guide);
    if (command.flags & OnWholeLayer)
        return {};
    // Elsewhere than on the movie as built a row's blocks lie anywhere
    // about the playhead.
    if (command.blocks.playhead && !asBuilt)
        return {};
    const int frame = GetCurrentTimeline()->GetCurrentFrame();
    std::sort(allowed.begin(), allowed.end());
    allowed.erase(std::unique(allowed.begin(), allowed.end()), allowed.end());
    // Check (e) on the layers the command may change: (a) holds the others
    // to what they stored. A guide exports nothing of its own; the layers
    // it guides are among these, from their first keyframe at or after the
    // guide's next one, and past the end of every tween whose elements name
    // a guide frame of the edited span: such a tween follows its path
    // wherever the guided layer's own frames moved it.
    const auto keyframeFrom = [](int layer, int from) {
        const CFrameModel* f = from > 0 ? CommandBench::Layer(layer)->GetFrame(from) : nullptr;
        while (f && !f->IsKeyFrame())
            f = f->GetNext();
        return f ? f->m_number : 0;
    };
    before->shownAs = command.blocks.shown;
    for (const ShownAs& shown : before->shownAs)
        if (!before->alone.count(shown.asLayer)) {
            const SwfBytes alone = bench.ExportLayerAlone(shown.asLayer, &error);
            if (!error.empty())
                return error;
            before->alone[shown.asLayer] = ShownSwfFrames(alone, -1);
        }
    // A frame-grid row on blocks says which later frames it keeps.
    for (const int layer : command.blocks.playhead ? std::vector<int>() : allowed) {
        // A guide exports nothing of its own: its edits are checked through
        // the layers it guides.
        if (layer < 0 || CommandBench::Layer(layer)->m_type == CLayerModel::Guide)
            continue;
        int from = frame + 1;
        for (const int guide : allowed)
            if (guide >= 0 && CommandBench::Layer(layer)->m_guideId == CommandBench::Layer(guide)->m_id) {
                const int guideNext = keyframeFrom(guide, frame + 1);
                from = from && guideNext ? std::max(from, guideNext) : 0;
                if (from)
                    from = std::max(from, TweensOnSpan(layer, guide, frame, guideNext).lastEnd);
            }
        const int next = keyframeFrom(layer, from);
        if (!next)
            continue;
        std::string error;
        const SwfBytes alone = bench.ExportLayerAlone(layer, &error);
        if (!error.empty())
            return error;
        const int count = CommandBench::Layer(layer)->GetFrameCount();
        before->later.push_back({layer, next, count, ShownSwfFrames(alone, count)});
    }
    // A span written from a keyframe before the playhead, on any layer of
    // the selection, leaves no frame before it to compare.
    for (const int layer : allowed) {
        const CFrameModel* record = layer >= 0 ? CommandBench::Layer(layer)->GetFrame(frame) : nullptr;
        if ((command.flags & WritesSpan) && !(record && record->IsKeyFrame()))
            return {};
    }
    // A command at a frame past a layer's end extends the layer's last span
    // up to it: the frames after the layer's old end show that span from
    // then on.
    // The export's frames past the scene's written layers are the next
    // scene's (a guide past them writes nothing), which a scene added after
    // it moves.
    before->untouched = std::min(frame - 1, CountExportedFrames(*CommandBench::Scene()));
    for (const int layer : allowed)
        if (layer >= 0)
            before->untouched = std::min({before->untouched, CommandBench::UntouchedUpTo(layer, frame),
                                          CommandBench::Layer(layer)->GetFrameCount()});
    // A guide's edit moves the guided tweens that walk the paths of its
    // edited span wherever they lie, before the playhead too.
    for (const int guide : allowed)
        for (const int layer : allowed)
            if (guide >= 0 && layer >= 0 && CommandBench::Layer(layer)->m_guideId == CommandBench::Layer(guide)->m_id)
                if (const int start = TweensOnSpan(layer, guide, frame, keyframeFrom(guide, frame + 1)).firstStart)
                    before->untouched = std::min(before->untouched, start);
    return {};
}

// The first line where two digests differ.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string lineA, lineB;
    while (true) {
        const bool moreA = bool(std::getline(x, lineA)), moreB = bool(std::getline(y, lineB));
        if (!moreA && !moreB)
            return {};
        if (!moreA || !moreB || lineA != lineB)
            return "before: " + (moreA ? lineA.substr(0, 300) : "(none)") +
                   "; after: " + (moreB ? lineB.substr(0, 300) : "(none)");
    }
}

// Where the layers differ from the digests, for a failure's message.
std::string ModelDifference(const std::vector<std::string>& before)
{
    const std::vector<std::string> now = CommandBench::LayerDigests();
    for (size_t i = 0; i < now.size() && i < before.size(); ++i)
        if (now[i] != before[i])
            return "; layer " + std::to_string(i) + " " + FirstDifference(before[i], now[i]);
    return before.empty() ? std::string() : "; the layers agree";
}

// What a frame shows among frames exported, "(none)" past them.
std::string ShownAt(const std::vector<std::string>& frames, int frame)
{
    return frame >= 1 && frame <= int(frames.size()) ? frames[size_t(frame - 1)] : std::string("(none)");
}

// A frame's places without what each clips: frames moved from a mask to
// another layer clip nothing there.
std::string WithoutClips(std::string frame)
{
    for (size_t at = frame.find(" clip "); at != std::string::npos; at = frame.find(" clip ", at))
        frame.erase(at, frame.find(';', at) - at);
    return frame;
}

// Check (e) of a frame-grid row on blocks: the frames it keeps or shows as
// others.
std::string CheckShownAs(CommandBench& bench, const Before& before)
{
    std::map<int, std::vector<std::string>> after;
    for (const ShownAs& shown : before.shownAs) {
        if (!after.count(shown.layer)) {
            std::string error;
            const SwfBytes alone = bench.ExportLayerAlone(shown.layer, &error);
            if (!error.empty())
                return "(e) " + error;
            after[shown.layer] = ShownSwfFrames(alone, -1);
        }
        for (int frame = shown.from; frame <= shown.to; ++frame) {
            const int as = shown.asFrom + frame - shown.from;
            std::string was = ShownAt(before.alone.at(shown.asLayer), as), is = ShownAt(after[shown.layer], frame);
            if (shown.layer != shown.asLayer) {
                was = WithoutClips(was);
                is = WithoutClips(is);
            }
            if (was != is)
                return "(e) layer " + std::to_string(shown.layer) + "'s frame " + std::to_string(frame) +
                       " exports otherwise than layer " + std::to_string(shown.asLayer) + "'s frame " +
                       std::to_string(as) + " did before: before " + was.substr(0, 300) + "; after " +
                       is.substr(0, 300);
        }
    }
    return {};
}

// Check (e): each layer's frames after the span the command edited, shifted
// by the frames it added to the layer or took from it.
std::string CheckLaterFrames(CommandBench& bench, const Before& before)
{
    for (const Before::Later& later : before.later) {
        std::string error;
        const SwfBytes alone = bench.ExportLayerAlone(later.layer, &error);
        if (!error.empty())
            return "(e) " + error;
        const int count = CommandBench::Layer(later.layer)->GetFrameCount();
        const int shift = count - later.count;
        const std::vector<std::string> shown = ShownSwfFrames(alone, count);
        for (int frame = later.from; frame <= later.count; ++frame) {
            const int now = frame + shift;
            const std::string was = ShownAt(later.shown, frame), is = ShownAt(shown, now);
            if (was != is)
                return "(e) layer " + std::to_string(later.layer) + "'s frame " + std::to_string(frame) +
                       ", after its keyframe " + std::to_string(later.from) + " that follows the playhead, exports " +
                       "otherwise at frame " + std::to_string(now) + ": before " + was.substr(0, 300) + "; after " +
                       is.substr(0, 300);
        }
    }
    return {};
}

std::string CheckAfter(CommandBench& bench, const Command& command, const Before& before, bool atScene, bool reopen)
{
    std::string error;
    const SwfBytes after = bench.Export(GetCurrentMovie(), &error);
    if (!error.empty())
        return error;
    const size_t steps = bench.Steps() - before.steps;
    const std::string changed = CommandBench::CompareBytes(before.swf, after);
    if (command.flags & ChangesNothing) {
        if (steps)
            return "(d) it recorded " + std::to_string(steps) + " undo steps";
        return changed.empty() ? std::string() : "(a) it changed the export: " + changed;
    }
    if (steps == 0)
        return changed.empty() ? "it changed nothing and recorded no step"
                               : "(d) it changed the export without an undo step: " + changed;
    if (steps > (command.flags & EditsInsideGroup ? 3u : 1u))
        return "(d) it recorded " + std::to_string(steps) + " undo steps";
    const std::vector<std::string> digests = atScene ? CommandBench::LayerDigests() : std::vector<std::string>();
    if (atScene) {
        // Layers are matched by id: a command of the layer list moves them.
        const std::vector<int> ids = LayerIds();
        std::vector<int> allowedIds;
        for (const int layer : before.allowed)
            if (layer >= 0 && size_t(layer) < before.ids.size())
                allowedIds.push_back(before.ids[layer]);
        const auto isAllowed = [&](int id) {
            return std::find(allowedIds.begin(), allowedIds.end(), id) != allowedIds.end();
        };
        for (size_t i = 0; i < before.digests.size(); ++i) {
            if (isAllowed(before.ids[i]))
                continue;
            const size_t now = std::find(ids.begin(), ids.end(), before.ids[i]) - ids.begin();
            // A guided layer made a guide takes the guided layers below it,
            // and a masked one made a mask the masked ones: they follow a
            // changed layer now.
            if (const CLayerModel* layer = now < ids.size() ? CommandBench::Layer(int(now)) : nullptr;
                layer && (isAllowed(layer->m_guideId) || isAllowed(layer->m_maskId)))
                continue;
            // A layer the layer list's command leaves current has its tween
            // spans marked anew, as making any layer current does.
            if ((command.flags & OnWholeLayer) && now < ids.size() && int(now) == CommandBench::CurrentLayer())
                continue;
            if (now == ids.size())
                return "(a) layer " + std::to_string(i) + ", which holds no selection, is gone";
            if (digests[now] != before.digests[i])
                return "(a) layer " + std::to_string(i) +
                       ", which holds no selection, changed: " + FirstDifference(before.digests[i], digests[now]);
        }
        if (before.untouched > 0)
            if (std::string diff = CommandBench::CompareShown(before.swf, after, before.untouched); !diff.empty())
                return "(b) frames 1 to " + std::to_string(before.untouched) + " export otherwise: " + diff;
        if (std::string later = CheckLaterFrames(bench, before); !later.empty())
            return later;
        if (std::string shown = CheckShownAs(bench, before); !shown.empty())
            return shown;
        if (std::string masks = bench.CheckMaskClips(); !masks.empty())
            return "(g) " + masks;
        if (std::string made = CheckMadeKeyframes(command, before); !made.empty())
            return made;
    }
    if (std::string tweens = CommandBench::CheckTweens(); !tweens.empty())
        return "(c) the stored tween differs from a rebuild at " + tweens;
    if (std::string states = CommandBench::CheckTweenStates(); !states.empty())
        return "(j) " + states;
    if (!(command.flags & StopsWalking) && !before.mayStopWalking)
        // The layer list's commands, which move layers and turn their guides
        // on and off, may leave a layer without one.
        if (std::string walk =
                CommandBench::CheckWalking(before.walked, command.flags & (OnWholeLayer | LeadsLayersBelow));
            !walk.empty())
            return "(f) a guided tween that walked its path no longer does: " + walk;
    if (std::string links = CommandBench::CheckLayerLinks(); !links.empty())
        return "(h) " + links;
    UndoAndRefresh(&bench.Document(), unsigned(steps));
    SwfBytes undone = bench.Export(GetCurrentMovie(), &error);
    std::string undoFailure;
    if (std::string diff = CommandBench::CompareBytes(before.swf, undone); !diff.empty())
        undoFailure = "(d) after Undo the export differs from before: " + diff + ModelDifference(before.digests);
    else if (std::string tweens = CommandBench::CheckTweens(); !tweens.empty())
        undoFailure = "(c) after Undo the stored tween differs from a rebuild at " + tweens;
    // Redone in any case: a failure leaves the command's result.
    RedoAndRefresh(&bench.Document(), unsigned(steps));
    if (!undoFailure.empty())
        return undoFailure;
    SwfBytes redone = bench.Export(GetCurrentMovie(), &error);
    if (std::string diff = CommandBench::CompareBytes(after, redone); !diff.empty())
        return "(d) after Redo the export differs from the command's: " + diff + ModelDifference(digests);
    if (reopen) {
        SwfBytes reopened = bench.ExportReopened(&error);
        if (!error.empty())
            return "(d) " + error;
        if (std::string diff = CommandBench::CompareBytes(after, reopened); !diff.empty())
            return "(d) saved and reopened, the export differs from the command's: " + diff + ModelDifference(digests);
    }
    return {};
}

Place PlaceAt(int layer, int frame)
{
    const CLayerModel* record = CommandBench::Layer(layer);
    const CFrameModel* f = record->GetFrame(frame);
    if (f && f->IsKeyFrame())
        return Place::Keyframe;
    return CommandBench::UntouchedUpTo(layer, frame) < frame - 1 ? Place::TweenedFrame : Place::PlainFrame;
}

// The target picked by a click and the row's other elements added by
// Shift-clicks; empty, or why they were not.
std::string Select(CommandBench& bench, const Command& command)
{
    if (std::string why = bench.Pick(command.target); !why.empty())
        return why;
    for (const Target also : command.alsoPicked)
        if (std::string why = bench.AddToPick(also); !why.empty())
            return why;
    return {};
}

std::string WithBoxes(CommandBench& bench, std::string failure)
{
    for (const std::string& text : bench.BoxTexts())
        failure += " [message: " + text + "]";
    return failure;
}

} // namespace

std::string RowKey(const Command& command, Place place, bool ownLayerCurrent)
{
    return std::string(command.name) + " / " + NameOf(place) + " / " + (ownLayerCurrent ? "own" : "other");
}

bool Offered(const Command& command, Place place, bool ownLayerCurrent)
{
    if (place == Place::WalkedGuideFrame)
        return command.flags & AtWalkedGuideFrame;
    return !command.offered || command.offered(place, ownLayerCurrent);
}

std::string SkipReason(const Command& command, bool ownLayerCurrent)
{
    return !ownLayerCurrent && command.ownClick ? command.ownClick : "";
}

std::string RunChecked(CommandBench& bench, const Command& command, Place place, bool ownLayerCurrent)
{
    const int layer = LayerOf(command.target);
    const int current = ownLayerCurrent ? layer : OtherLayerThan(layer);
    const std::string where = std::string(command.name) + " on " + NameOf(command.target) + " of layer " +
                              std::to_string(layer) + " " + NameOf(place) + " (frame " +
                              std::to_string(FrameOf(layer, place)) + "), layer " + std::to_string(current) +
                              " current: ";
    if (std::string why = bench.Reset(); !why.empty())
        return where + why;
    // Taken before what the row prepares: a layer released there walks
    // again once the row guides it again.
    const std::vector<WalkedTween> walked = CommandBench::WalkedTweens();
    if (command.prepare)
        if (std::string why = command.prepare(bench); !why.empty())
            return where + why;
    bench.GoTo(command.blocks.playhead ? command.blocks.playhead : FrameOf(layer, place));
    // A frame-grid row on blocks picks its frames, not an element.
    if (!command.blocks.playhead)
        if (std::string why = Select(bench, command); !why.empty())
            return where + why;
    // As a click on the layer's cell leaves it: the selection stays.
    CommandBench::MakeCurrent(current);
    Before before;
    before.walked = walked;
    if (std::string why = Capture(bench, command, true, true, &before); !why.empty())
        return where + why;
    bench.ClearBoxes();
    if (std::string why = command.give(bench); !why.empty())
        return WithBoxes(bench, where + why);
    // A click of the row's own that made the element's layer current would
    // repeat the first half (a command may make a layer it adds current).
    if (bench.Steps() > before.steps && current != layer && bench.StepLayer() == layer)
        return WithBoxes(bench, where + "the command ran with the element's layer current, not layer " +
                                    std::to_string(current));
    if (std::string failure = CheckAfter(bench, command, before, true, true); !failure.empty())
        return WithBoxes(bench, where + failure);
    return {};
}

namespace {

// The steps of a sequence other than the rows, by their codes.
enum OtherStep { UndoStep, RedoStep, PlayheadStep, LayerStep, ClickStep, OpenGroupStep, LeaveGroupStep };

// The frames the playhead step goes to, from 1.
constexpr int PlayheadFrames = 20;

// How many values of the byte after it each of those steps tells apart, by
// its code; 0: it takes no byte. A row takes the current layer's.
constexpr int OtherStepValues[] = {0, 0, PlayheadFrames, LayerCount, TargetCount, 0, 0};
static_assert(std::size(OtherStepValues) == LeaveGroupStep + 1);

// The rows by their codes; empty, or why the codes name no row alone.
std::string RowsByCode(std::vector<const Command*>* rows)
{
    rows->assign(256 - FirstRowCode, nullptr);
    for (const Command& command : Commands()) {
        const std::string row = std::string("the row \"") + command.name + "\" has code " +
                                std::to_string(command.code);
        if (command.code >= rows->size())
            return row + ", past the last one";
        const Command*& slot = (*rows)[command.code];
        if (slot)
            return row + ", as \"" + slot->name + "\" has";
        slot = &command;
    }
    return {};
}

// The exports after the steps that Undo and Redo move between, by the
// number of steps that lie undoable before each, the movie as built first;
// an empty one is not known (a step that recorded several undo steps).
struct History
{
    std::vector<SwfBytes> exports;
    size_t depth = 0;

    // After a step of the sequence that recorded steps undo steps.
    void Recorded(CommandBench& bench, size_t steps, std::string* error)
    {
        if (!steps)
            return;
        exports.resize(depth + 1);
        exports.resize(depth + steps);
        exports.push_back(bench.Export(GetCurrentMovie(), error));
        depth += steps;
    }

    // Undo or Redo, its export against the one recorded after the step it
    // returns to; empty, or the failure.
    std::string Move(CommandBench& bench, bool undo)
    {
        if (undo ? depth == 0 : depth + 1 >= exports.size())
            return std::string(undo ? "Undo" : "Redo") + " went past the " + std::to_string(exports.size() - 1) +
                   " undo steps the sequence recorded";
        if (undo)
            UndoAndRefresh(&bench.Document(), 1);
        else
            RedoAndRefresh(&bench.Document(), 1);
        depth = undo ? depth - 1 : depth + 1;
        if (!exports[depth].empty()) {
            std::string error;
            const SwfBytes now = bench.Export(GetCurrentMovie(), &error);
            if (!error.empty())
                return error;
            if (std::string diff = CommandBench::CompareBytes(exports[depth], now); !diff.empty())
                return "the export differs from the one after the step it returns to, " + std::to_string(depth) +
                       " steps in: " + diff;
        }
        return CommandBench::CheckTweens();
    }
};

} // namespace

std::string RunSequence(CommandBench& bench, const uint8_t* data, size_t size)
{
    std::vector<const Command*> rows;
    if (std::string why = RowsByCode(&rows); !why.empty())
        return why;
    if (std::string why = bench.Reset(); !why.empty())
        return why;
    std::string error;
    History history;
    history.exports.push_back(bench.Export(GetCurrentMovie(), &error));
    if (!error.empty())
        return "the movie as built: " + error;
    size_t at = 0;
    const auto next = [&] { return at < size ? data[at++] : uint8_t(0); };
    std::string log;
    for (int step = 1; at < size && step <= MaxSequenceSteps; ++step) {
        const uint8_t code = next();
        const Command* row = code >= FirstRowCode ? rows[code - FirstRowCode] : nullptr;
        if (code > LeaveGroupStep && !row) {
            log += std::to_string(step) + ". (no step has code " + std::to_string(code) + ")\n";
            continue;
        }
        const bool atScene = GetCurrentTimeline() == CommandBench::Scene();
        const int frame = GetCurrentTimeline()->GetCurrentFrame();
        const size_t stepsBefore = bench.Steps();
        std::string what;
        std::string failure;
        if (row) {
            const Command& command = *row;
            const int layer = LayerOf(command.target);
            const int current = next() % LayerCount;
            what = std::string(command.name) + " with layer " + std::to_string(current) + " current";
            // At the scene the command acts on its own element; inside a
            // group, on what a click on the group's first element picks.
            std::string unpicked;
            if (atScene && !CommandBench::Layer(layer)) {
                // The layer list's commands took it.
                unpicked = "the layer is gone";
            } else if (atScene) {
                const Place place = PlaceAt(layer, frame);
                what += " [" + RowKey(command, place, layer == current) + "]";
                if (Offered(command, place, layer == current))
                    unpicked = Select(bench, command);
                else
                    unpicked = "not offered";
            } else {
                const CLayerModel* inner = GetCurrentTimeline()->GetLayers().GetHead();
                const CFrameModel* record = inner ? inner->GetFrame(frame) : nullptr;
                const CElementInst* first = record ? record->GetElements().GetHead() : nullptr;
                const QPoint p = first ? bench.OnElement(*first) : QPoint();
                if (p.isNull() || command.offered || (command.flags & OnCurrentCell))
                    unpicked = "nothing to pick in the group";
                else
                    bench.Click(p);
            }
            if (!unpicked.empty()) {
                log += std::to_string(step) + ". (skipped) " + what + "\n";
                continue;
            }
            if (atScene)
                CommandBench::MakeCurrent(current);
            Before before;
            before.walked = CommandBench::WalkedTweens();
            failure = Capture(bench, command, atScene, false, &before);
            bench.ClearBoxes();
            // What the command finds here may leave it nothing to do (an
            // alpha the element has, a refusal with its message): the checks
            // hold it to changing nothing then.
            if (failure.empty()) {
                command.give(bench);
                failure = CheckAfter(bench, command, before, atScene, false);
            }
            if (failure == "it changed nothing and recorded no step")
                failure.clear();
            failure = failure.empty() ? failure : WithBoxes(bench, failure);
        } else {
            switch (code) {
            case UndoStep:
            case RedoStep: {
                const bool undo = code == UndoStep;
                what = undo ? "Undo" : "Redo";
                if (undo ? !bench.Document().CanUndo() : !bench.Document().CanRedo())
                    what += " (nothing to do)";
                else
                    failure = history.Move(bench, undo);
                break;
            }
            case PlayheadStep: {
                const int to = 1 + next() % PlayheadFrames;
                what = "the playhead to frame " + std::to_string(to);
                bench.GoTo(to);
                break;
            }
            case LayerStep: {
                const int layer = next() % LayerCount;
                what = "layer " + std::to_string(layer) + " made current";
                if (atScene)
                    CommandBench::MakeCurrent(layer);
                break;
            }
            case ClickStep: {
                const auto target = Target(next() % TargetCount);
                what = std::string("a click on ") + NameOf(target);
                // What the steps before covered or took apart is not
                // picked.
                if (atScene && CommandBench::ElementAt(target, frame) && !bench.Pick(target).empty())
                    what += " (not picked)";
                break;
            }
            case OpenGroupStep: {
                what = "the group opened by a double-click";
                const CElementInst* group = atScene ? CommandBench::ElementAt(Target::Group, frame) : nullptr;
                const QPoint p = group ? bench.OnElement(*group) : QPoint();
                if (p.isNull()) {
                    what += " (no group here)";
                    break;
                }
                // A mask, a masked layer made so again, or a lock leaves the
                // group's layer locked: a click there picks nothing.
                if (const CLayerModel* layer = CommandBench::Scene()->FindLayer(group->m_layerId);
                    !layer->IsEditable() || !layer->IsVisible()) {
                    what += " (its layer is locked or hidden)";
                    break;
                }
                bench.UseTool(ToolTransform);
                // A press inside a wider selection's box takes the box's
                // element, which may be another one over the group.
                bench.View().OnEditDeselectAll();
                const SwfBytes exported = bench.Export(GetCurrentMovie(), &failure);
                bench.DoubleClick(p);
                if (GetCurrentTimeline() == CommandBench::Scene())
                    failure = "the double-click did not open the group";
                else
                    failure = CommandBench::CompareBytes(exported, bench.Export(GetCurrentMovie(), &failure));
                break;
            }
            case LeaveGroupStep:
                what = "back to the scene by the path bar";
                GoToEditPathLevelNamed(CommandBench::Scene()->m_name);
                bench.Rebuild();
                break;
            }
            if (failure.empty())
                failure = CommandBench::CheckTweens();
        }
        if (failure.empty() && code != UndoStep && code != RedoStep)
            history.Recorded(bench, bench.Steps() - stepsBefore, &failure);
        log += std::to_string(step) + ". " + what + " at frame " + std::to_string(frame) + "\n";
        if (!failure.empty())
            return "step " + std::to_string(step) + " (" + what + "): " + failure + "\nthe steps:\n" + log;
    }
    int undone = 0;
    for (; bench.Document().CanUndo(); ++undone)
        if (std::string failure = history.Move(bench, true); !failure.empty())
            return "Undo " + std::to_string(undone + 1) + " of all the steps: " + failure + "\nthe steps:\n" + log;
    if (history.depth != 0)
        return "Undo of all " + std::to_string(undone) + " steps stopped " + std::to_string(history.depth) +
               " steps short of the movie as built\nthe steps:\n" + log;
    // As many as were undone: what the sequence itself undid last stays
    // undone.
    for (int redone = 0; redone < undone; ++redone)
        if (std::string failure = history.Move(bench, false); !failure.empty())
            return "Redo " + std::to_string(redone + 1) + " of all " + std::to_string(undone) + " steps: " + failure +
                   "\nthe steps:\n" + log;
    return error;
}

std::vector<uint8_t> RandomSequence(unsigned seed, size_t maxSize)
{
    // A table whose codes clash fails every sequence with why, so the rows
    // it did place serve here.
    std::vector<const Command*> rows;
    RowsByCode(&rows);
    std::vector<uint8_t> rowCodes;
    for (size_t code = 0; code < rows.size(); ++code)
        if (rows[code])
            rowCodes.push_back(uint8_t(FirstRowCode + code));
    // The engine's own numbers, not a distribution's, which standard
    // libraries compute differently: a seed names one sequence everywhere.
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes;
    for (int step = 0; step < MaxSequenceSteps; ++step) {
        const bool other = rowCodes.empty() || random() % 2 == 0;
        const uint8_t code = other ? uint8_t(random() % std::size(OtherStepValues))
                                   : rowCodes[random() % rowCodes.size()];
        const int values = other ? OtherStepValues[code] : LayerCount;
        if (bytes.size() + (values ? 2 : 1) > maxSize)
            break;
        bytes.push_back(code);
        if (values)
            bytes.push_back(uint8_t(random() % unsigned(values)));
    }
    return bytes;
}
