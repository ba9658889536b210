/*
 * Builds a layered scene with tweens, a mask and a motion guide by running the editing commands
 * and sending mouse events to a shown stage view, then examines what further commands leave. The
 * constructor builds and saves the movie once, and Reset reopens that file, so each sequence can
 * start from the same state. Elements are picked by hit tests and clicks. The checks compare the
 * movie with a clone whose tweens are rebuilt, or compare exported movies. Current movie, views,
 * profile and history recorder are shared by the whole process, so only one bench may live at a
 * time.
 */
#include "CommandBench.h"

#include "ArchiveBytes.h"
#include "LayerBuilder.h"
#include "SwfFrames.h"

#include "editing/CommandLayer.h"
#include "editing/ElementAdders.h"
#include "editing/ModifyCommands.h"
#include "editing/SelectionCommands.h"
#include "editing/SymbolCommands.h"
#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/document/HistoryRecorder.h"
#include "model/document/ProjectHeader.h"
#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PathSegment.h"
#include "model/geometry/PlaneGeometry.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FillStyle.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "model/movie/TweenPairing.h"
#include "model/text/TextField.h"
#include "mordalen/reader/SwfInflate.h"
#include "platform/Document.h"
#include "platform/Event.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "stage/DrawView.h"
#include "swf/export/ExportMovieWork.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string_view>

namespace {

// The length Build gives each layer. Its tween ends and the frames in FrameOf's table have to stay
// within it.
constexpr int Frames = 20;
// Client (22, 22) is stage (100, 100), one pixel a unit.
QPoint ClientOf(double x, double y)
{
    // 78 is stage 100 less client 22, so stage (300, 250) comes to client (222, 172). This holds
    // only for the viewport the constructor and Reset set.
    return QPoint(qRound(x - 78), qRound(y - 78));
}

// The recorder that was in place before the bench, for the destructor to put back. A second bench
// alive at the same time would overwrite it with the first one's.
HistoryRecorder g_previousRecorder;

// A shape, text or group is told by its content (DescribeContent), not by
// its id: an edit of an item that another layer shows too gives one side a
// copy, equal to it but under a new id.
bool ToldByContent(const CElementRef& r)
{
    return r.m_kind == CElementRef::Shape || r.m_kind == CElementRef::Text || r.m_kind == CElementRef::Group;
}

// One element as a tween or a command leaves it: kind, what it shows,
// matrix and colour; not its id, which a span's rebuild renews.
void Describe(std::ostream& out, const CElementInst& e)
{
    // Numbers are written with the precision the caller gave the stream, so the caller decides how
    // close two elements must be to read the same: 12 digits in a digest, 17 in a comparison with
    // a rebuild.
    out << " kind " << e.GetKind() << " refs";
    for (const CElementRef* r = e.GetRefs().GetHead(); r; r = r->GetNext()) {
        out << ' ' << int(r->m_kind);
        // Kinds not told by content, such as a graphic symbol, keep their id in the text, because
        // there the id says what is shown.
        if (!ToldByContent(*r))
            out << ':' << int(r->m_id);
    }
    out << " matrix " << int(e.m_matrixOn) << ' ' << e.m_scaleX << ' ' << e.m_scaleY << ' ' << e.m_a << ' ' << e.m_b
        << ' ' << e.m_c << ' ' << e.m_d << ' ' << e.m_translateX << ' ' << e.m_translateY << " colour "
        << int(e.m_colorEffectOn);
    for (const int* channel : CColorValues::Channels(e.m_color))
        out << ' ' << *channel;
    out << ' ' << e.m_color.effectAmount;
}

// Declared ahead because the two functions call each other: a layer's digest describes its
// elements, and a group element's content is the digests of its layers.
std::string DigestOf(const CLayerModel& layer);

// Equal bytes give equal hashes, but std::hash promises the same value only within one run, so a
// digest must not be stored and compared with a later run's.
size_t HashOf(const Bytes& bytes)
{
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// What an element shows beyond its refs: each shape's and text's stored
// bytes, and a group's layers.
void DescribeContent(std::ostream& out, const CElementInst& e)
{
    for (const CElementRef* r = e.GetRefs().GetHead(); r; r = r->GetNext()) {
        if (r->m_kind == CElementRef::Shape) {
            // A reference whose shape is not found adds nothing here; only the kind written by
            // Describe then stands for it.
            if (const CShapeModel* shape = FindShape(r->m_id)) {
                // Cloned so that the id can be set to 0 without touching the movie. The id would
                // otherwise be stored with the rest, and two equal shapes under different ids
                // would hash differently.
                std::unique_ptr<CShapeModel> content = shape->Clone();
                content->m_id = 0;
                out << " shape#" << HashOf(StoreBytes(*content, ProjectDataVersion));
            }
        } else if (r->m_kind == CElementRef::Text) {
            if (const CTextField* text = FindText(r->m_id)) {
                std::unique_ptr<CTextField> content = text->Clone();
                content->m_id = 0;
                out << " text#" << HashOf(StoreBytes(*content, ProjectDataVersion));
            }
        } else if (r->m_kind == CElementRef::Group) {
            // The group is looked up in the current movie, so a digest is right only for a layer
            // of that movie. Groups within groups are followed by the same recursion.
            if (const CTimelineModel* group = GetCurrentMovie()->FindTimeline(CTimelineModel::Group, r->m_id))
                for (const CLayerModel* l = group->GetLayers().GetHead(); l; l = l->GetNext())
                    out << " {" << DigestOf(*l) << '}';
        }
    }
}

std::string DigestOf(const CLayerModel& layer)
{
    std::ostringstream out;
    // Twelve digits leave out differences in the last bits of a double, which the same edit done
    // in another order of arithmetic can produce.
    out.precision(12);
    for (const CFrameModel* f = layer.GetFrames().GetHead(); f; f = f->GetNext()) {
        // Whether the frame is tweened, not how the frame grid marks the span
        // (a click on a layer's cell marks its spans anew).
        out << "frame " << f->m_number << (f->IsKeyFrame() ? " key" : "") << " tween " << f->IsTweened();
        if (f->IsKeyFrame())
            out << " eases " << f->m_moveEase << ' ' << f->m_rotateEase << ' ' << f->m_scaleEase << ' '
                << f->m_colorEase;
        for (const CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext()) {
            Describe(out, *e);
            DescribeContent(out, *e);
        }
        out << '\n';
    }
    return out.str();
}

// Every timeline of the movie: scenes, groups and symbols.
template <class Visit>
void ForEachTimeline(CMovieModel& movie, Visit visit)
{
    // A kind without a list is passed over. The order is the same for a movie and its clone, which
    // DifferenceFromRebuild uses to pair their timelines. The visitor must not remove the timeline
    // it is given, since the next one is read from it afterwards.
    for (const int kind : CMovieModel::TimelineKinds)
        if (CModelList<CTimelineModel>* list = movie.GetTimelineList(kind))
            for (CTimelineModel* timeline = list->GetHead(); timeline; timeline = timeline->GetNext())
                visit(*timeline);
}

// Every element that starts a tween with a partner at the tween's end, in
// every timeline, with its position in the start keyframe (the in-betweens
// hold its copies there).
struct TweenedElement
{
    // References into the visited movie: they are good for the length of the visit and must not be
    // kept once the movie can change or go away.
    const CTimelineModel& timeline;
    int layerIndex;
    const CLayerModel& layer;
    const CFrameModel &start, &end;
    int position;
    const CElementInst &s, &t;
};

template <class Visit>
void ForEachTweenedElement(CMovieModel& movie, Visit visit)
{
    ForEachTimeline(movie, [&](CTimelineModel& timeline) {
        int index = 0;
        for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext(), ++index)
            for (const CFrameModel* k = layer->GetFrames().GetHead(); k; k = k->GetNext()) {
                // Null for a frame that starts no tween and for a tweened keyframe with no
                // keyframe after it; the element loop below then does not run.
                const CFrameModel* e = k->IsKeyFrame() && k->IsTweened() ? k->GetNextKeyFrame() : nullptr;
                int position = 0;
                // The position counts the elements without a partner too. The in-betweens hold
                // copies of those as well, and WhyNotWalking counts its way to the right copy by
                // this number.
                for (const CElementInst* s = e ? k->GetElements().GetHead() : nullptr; s; s = s->GetNext(), ++position)
                    if (const CElementInst* t = FindTweenPartner(*s, e->GetElements()))
                        visit(TweenedElement{timeline, index, *layer, *k, *e, position, *s, *t});
            }
    });
}

// How far the point lies from the nearest path the guide frame shows.
double DistanceToPaths(const CFrameModel* guideFrame, const CPointD& p)
{
    // Stays infinite when there is no frame or no path on it, so such a guide frame loses every
    // comparison for the nearest.
    double nearest = INFINITY;
    const auto piece = [&](const CPointD& a, const CPointD& b) {
        nearest = std::min(nearest, DistanceToSegment(a.x, a.y, b.x, b.y, p.x, p.y));
    };
    // Asking for an element's display item can build it, which is why the walking checks measure
    // on a clone of the movie.
    for (CElementInst* e = guideFrame ? guideFrame->GetElements().GetHead() : nullptr; e; e = e->GetNext())
        for (const CPathContour* c = e->GetDisplayItem()->GetFirstContour(); c; c = c->GetNext())
            for (const CPathSegment* s = c->m_segments.GetHead(); s; s = s->GetNext()) {
                const CSegmentPoints& points = s->m_model;
                // A curve is measured along its flattened points, piece by piece. A straight
                // segment, or a curve with fewer than two such points, counts as the line from its
                // start to its end.
                if (s->IsStraight() || points.points.size() < 2)
                    piece(points.start, points.end);
                else
                    for (size_t i = 1; i < points.points.size(); ++i)
                        piece(points.points[i - 1], points.points[i]);
            }
    return nearest;
}

// The guide the tween's layer follows, or null.
const CLayerModel* GuideOf(const TweenedElement& tween)
{
    return tween.layer.m_guideId ? tween.timeline.FindLayer(tween.layer.m_guideId) : nullptr;
}

// Why the tweened element does not walk its layer's guide; empty when it
// does. A tween without in-betweens walks nothing.
std::string WhyNotWalking(const TweenedElement& tween)
{
    const CLayerModel* guide = GuideOf(tween);
    if (!guide)
        return "its layer follows no guide";
    // Both ends must name this very guide: an end attached to another one, or to none, does not
    // hold the tween to the path.
    for (const CElementInst* end : {&tween.s, &tween.t})
        if (!end->IsGuideAttached() || end->m_guideLayerId != guide->m_id)
            return std::string(end == &tween.s ? "its start" : "its end") + " is not attached to the layer's guide";
    // Only the frames strictly between the two keyframes are measured. Without any, the loop does
    // not run and the tween passes.
    for (const CFrameModel* p = tween.start.GetNext(); p && p != &tween.end; p = p->GetNext()) {
        const CElementInst* copy = p->GetElements().GetHead();
        for (int i = 0; copy && i < tween.position; ++i)
            copy = copy->GetNext();
        if (!copy)
            return "frame " + std::to_string(p->m_number) + " holds no copy of its element";
        // The transform point is what rides the path, so it is mapped to the stage and measured,
        // not the translation.
        const CPointD at = copy->MapPoint(copy->m_transformPointX, copy->m_transformPointY);
        // The walk follows the path its start stands on, also past the
        // guide's end and where a keyframe of the guide between the ends
        // shows the path elsewhere.
        const double off = std::min(DistanceToPaths(guide->GetFrame(p->m_number), at),
                                    DistanceToPaths(guide->GetFrame(tween.s.m_guideFrame), at));
        // The straight way passes the bench's curve 12 pixels inside it.
        if (off > 1.5) {
            std::ostringstream why;
            why << "at frame " << p->m_number << " it stands at (" << at.x << ", " << at.y << "), " << off
                << " pixels off the guide's path";
            return why.str();
        }
    }
    return {};
}

// The same place means less than 0.01 apart in x and in y, which takes up rounding but no move a
// user could make by a pixel.
bool Near(double x0, double y0, double x1, double y1)
{
    return std::fabs(x0 - x1) < 0.01 && std::fabs(y0 - y1) < 0.01;
}

// Whether two frames of a guide show one path, or copies of it in the same
// place.
bool ShowOnePath(const CFrameModel* a, const CFrameModel* b)
{
    // One matching pair is enough, whatever else the two frames show. A null or empty frame
    // matches nothing, so the answer is then no.
    for (const CElementInst* x = a ? a->GetElements().GetHead() : nullptr; x; x = x->GetNext())
        for (const CElementInst* y = b ? b->GetElements().GetHead() : nullptr; y; y = y->GetNext())
            if ((x->OriginForCopies() == y->OriginForCopies() || IsTweenPartner(*x, *y)) &&
                Near(x->m_translateX, x->m_translateY, y->m_translateX, y->m_translateY))
                return true;
    return false;
}

// The guide frame an element at the frame stands on: past the guide's end,
// its last.
int StandsOn(const TweenedElement& tween, int frame)
{
    const CLayerModel* guide = GuideOf(tween);
    // With a guide of 15 frames, an element at frame 20 stands on guide frame 15. Without a guide
    // the frame is returned as it is.
    return guide ? std::min(frame, guide->GetFrameCount()) : frame;
}

// Whether the guide shows the path the tween's start walks, or a copy of it
// in the same place, at the frames the tween starts and ends on: a keyframe
// made where an earlier edit left the guide another path, or moved the path
// there, stands on no copy of the path walked, and the tween up to it walks
// straight.
bool GuideShowsOnePath(const TweenedElement& tween)
{
    const CLayerModel* guide = GuideOf(tween);
    // With no guide to compare there is nothing to object to here, so the verdict is left to
    // WhyNotWalking.
    if (!guide || guide->GetFrameCount() < 1)
        return true;
    const CFrameModel* end = guide->GetFrame(StandsOn(tween, tween.end.m_number));
    // The start may name a guide frame that is no longer there. It is then left out of the
    // comparison instead of failing it.
    const CFrameModel* walked = guide->GetFrame(tween.s.m_guideFrame);
    return ShowOnePath(guide->GetFrame(StandsOn(tween, tween.start.m_number)), end) &&
           (!walked || ShowOnePath(walked, end));
}

// The layer's stored in-between frames against its rebuilt copy's; empty
// when they agree, else the first frame that differs.
std::string TweenDifference(const CLayerModel& stored, const CLayerModel& rebuilt)
{
    const CFrameModel* a = stored.GetFrames().GetHead();
    const CFrameModel* b = rebuilt.GetFrames().GetHead();
    // Frames are paired by their place in the list, not by number. Each side is moved on only
    // while it has frames, so a shorter list shows up as one null beside a frame.
    for (int frame = 1; a || b; a = a ? a->GetNext() : nullptr, b = b ? b->GetNext() : nullptr, ++frame) {
        const std::string where = "frame " + std::to_string(frame);
        if (!a || !b)
            return where + ": the rebuild has " + (a ? "fewer" : "more") + " frames";
        const CElementInst* x = a->GetElements().GetHead();
        const CElementInst* y = b->GetElements().GetHead();
        for (int n = 1; x || y; x = x ? x->GetNext() : nullptr, y = y ? y->GetNext() : nullptr, ++n) {
            if (!x || !y)
                return where + ": the rebuild has " + (x ? "fewer" : "more") + " elements";
            std::ostringstream storedText, rebuiltText;
            // Seventeen digits tell any two different doubles apart, so the stored in-betweens
            // must match the rebuilt ones exactly, not just closely.
            storedText.precision(17);
            rebuiltText.precision(17);
            Describe(storedText, *x);
            Describe(rebuiltText, *y);
            if (storedText.str() != rebuiltText.str())
                return where + " element " + std::to_string(n) + ": stored" + storedText.str() + "; rebuilt" +
                       rebuiltText.str();
        }
    }
    return {};
}

// The layer's stored tween marks against its rebuilt copy's tweens: a
// tween's frames say working (2) where its end keyframe holds a partner its
// in-betweens move to, broken (1) where it holds none, and a span that is
// not tweened carries no mark; empty when they agree, else the first frame
// that says otherwise.
std::string TweenStateDifference(const CLayerModel& stored, const CLayerModel& rebuilt)
{
    // Set at each keyframe and carried over the frames up to the next one, since a whole span
    // bears the mark of its tween.
    int expected = 0;
    const CFrameModel* f = stored.GetFrames().GetHead();
    // Ends with the shorter list; a difference in the number of frames is for TweenDifference to
    // report.
    for (const CFrameModel* r = rebuilt.GetFrames().GetHead(); f && r; f = f->GetNext(), r = r->GetNext()) {
        if (r->IsKeyFrame()) {
            const CFrameModel* end = r->GetNextKeyFrame();
            // A tweened keyframe followed by no other keyframe counts as broken (1), the same as
            // one whose end holds no partner.
            expected = !r->IsTweened() ? 0 : end && HasTweenPartner(r->GetElements(), end->GetElements()) ? 2 : 1;
            // A tween without in-between frames draws no span.
            if (!r->GetNext() || r->GetNext()->IsKeyFrame())
                continue;
        }
        // The keyframe that starts a span is held to the mark as well as its in-betweens, unless
        // the span has none and was passed over above.
        if (f->m_tweenState != expected)
            return "frame " + std::to_string(f->m_number) + " is marked " + std::to_string(int(f->m_tweenState)) +
                   " where its tween " +
                   (expected == 2 ? "moves to its end (2)" : expected == 1 ? "has no end to move to (1)"
                                                                           : "is not tweened (0)");
    }
    return {};
}

// Each layer of every scene and symbol against its copy in a clone of the
// movie, the copy's tweens built again, by the comparison; empty when all
// agree, else the first difference with its layer.
template <class Compare>
std::string DifferenceFromRebuild(Compare compare)
{
    // The tweens are rebuilt on a clone, so asking the question changes nothing in the movie under
    // test.
    const std::unique_ptr<CMovieModel> copy(GetCurrentMovie()->Clone());
    std::vector<CTimelineModel*> stored, rebuilt;
    ForEachTimeline(*GetCurrentMovie(), [&](CTimelineModel& timeline) { stored.push_back(&timeline); });
    ForEachTimeline(*copy, [&](CTimelineModel& timeline) { rebuilt.push_back(&timeline); });
    // The two lists are paired by index below, so they must be equally long.
    if (stored.size() != rebuilt.size())
        return "the movie's copy has " + std::to_string(rebuilt.size()) + " timelines, not " +
               std::to_string(stored.size());
    for (size_t timeline = 0; timeline < stored.size(); ++timeline) {
        // The bench's scene by its layers alone.
        const std::string name = timeline ? std::string(stored[timeline]->m_name.GetString()) + " " : "";
        const CLayerModel* a = stored[timeline]->GetLayers().GetHead();
        CLayerModel* b = rebuilt[timeline]->GetLayers().GetHead();
        for (int index = 0; a && b; a = a->GetNext(), b = b->GetNext(), ++index) {
            // Only the copy is rebuilt. The left side is what the commands stored, the right side
            // what the keyframes alone give.
            b->RebuildTweens();
            if (std::string difference = compare(*a, *b); !difference.empty())
                return name + "layer " + std::to_string(index) + " " + difference;
        }
    }
    return {};
}

} // namespace

// The mask (0) is linked to the box's layer (1) and the guide (3) to the instance's layer (4) by
// BuildMask and BuildGuide. Group and text share layer 2, oval and instance share layer 4, and
// ElementAt tells those apart by kind.
int LayerOf(Target target)
{
    switch (target) {
    case Target::MaskShape:
        return 0;
    case Target::Box:
        return 1;
    case Target::Group:
    case Target::Text:
        return 2;
    case Target::Path:
        return 3;
    case Target::Oval:
    case Target::Instance:
        return 4;
    }
    return 0;
}

// The group's layer for any other, and the box's layer for the group's own, so the result is never
// the layer passed in.
int OtherLayerThan(int layer)
{
    return layer == LayerOf(Target::Group) ? LayerOf(Target::Box) : LayerOf(Target::Group);
}

const char* NameOf(Target target)
{
    switch (target) {
    case Target::Box:
        return "the box";
    case Target::Group:
        return "the group";
    case Target::Text:
        return "the text";
    case Target::Oval:
        return "the oval";
    case Target::Instance:
        return "the instance";
    case Target::Path:
        return "the guide's path";
    case Target::MaskShape:
        return "the mask's shape";
    }
    return "";
}

const char* NameOf(Place place)
{
    switch (place) {
    case Place::Keyframe:
        return "at a keyframe";
    case Place::PlainFrame:
        return "at a plain frame";
    case Place::TweenedFrame:
        return "at a tweened frame";
    case Place::WalkedGuideFrame:
        return "at the guide frame the tween walks";
    }
    return "";
}

int FrameOf(int layer, Place place)
{
    // The tween's end keyframe, a plain frame after it and a frame inside
    // it: the commands at a tween's first keyframe and at the plain frames
    // before it are the sequences'.
    static const int frames[LayerCount][4] = {{8, 16, 4, 1}, {10, 15, 5, 1}, {15, 17, 10, 5}, {12, 16, 6, 1},
                                              {12, 16, 6, 1}};
    // The place's value picks the column, so the enum's order and the table must agree. The
    // group's layer tweens from 5 to 15: its row gives the end keyframe 15, the plain frame 17,
    // the tweened frame 10 and the tween's start 5.
    return frames[layer][int(place)];
}

// Makes a program folder whose Effects subfolder links to the test wizard, the effects plugin and
// its configuration. Returns the folder's path, or an empty string with the reason in error. The
// folder must not hold these links already, since creating a link over an existing name fails.
std::string MakeEffectsProgramFolder(const std::string& folder, std::string* error)
{
    namespace fs = std::filesystem;
    const std::string program = folder + "/program", effects = program + "/Effects";
    std::error_code failed;
    fs::create_directories(effects, failed);
    const std::pair<const char*, const char*> links[] = {{KESTRAVA_TEST_WIZARD, "/EffectWizard.so"},
                                                         {KESTRAVA_EFFECTS_PLUGIN, "/Effects.so"},
                                                         {KESTRAVA_EFFECTS_CONFIG, "/EffectsConfig.xml"}};
    // After a first failure the rest are skipped, because a later success would clear the error
    // code and hide it.
    for (const auto& [target, name] : links)
        if (!failed)
            fs::create_symlink(target, effects + name, failed);
    if (failed) {
        *error = "the effects folder " + effects + " was not made: " + failed.message();
        return {};
    }
    // Set only once the links are made. The variables belong to the process and stay set after the
    // call.
    setenv("KESTRAVA_TEST_WIZARD_LOG", (folder + "/wizard.log").c_str(), 1);
    setenv("KESTRAVA_TEST_WIZARD", "1 30", 1);
    return program;
}

CommandBench::CommandBench(const std::string& folder, const std::string& effectsFolder)
    : m_folder(folder), m_effectsFolder(effectsFolder)
{
    // Both are set before the document and the view exist, so that what these read and write stays
    // in the bench's folder.
    SetProfileFile((folder + "/profile.ini").c_str());
    SetTempRootForTesting(folder.c_str());
    // Counts each recorded step and notes the current layer before passing the caption on to the
    // usual recording. The lambda holds this bench's address, so it must not stay installed after
    // the bench is gone.
    g_previousRecorder = SetHistoryRecorder([this](int captionId) {
        ++m_steps;
        m_stepLayer = CurrentLayer();
        return AddHistoryToMovieDocument(captionId);
    });
    m_document = std::make_unique<CUntitledDoc>();
    if (!m_document->OnNewDocument()) {
        // A failure is kept as text and ends the constructor early. The bench is then only partly
        // built: after this one there is not even a view.
        m_buildError = "the new document failed";
        return;
    }
    GetWorkspace().SetCurrentMovie(m_document->GetMovie());
    m_view = std::make_unique<CDrawView>();
    m_view->resize(640, 480);
    m_view->show();
    if (!QTest::qWaitForWindowExposed(m_view.get())) {
        m_buildError = "the stage was not shown";
        return;
    }
    SetCurrentViews(m_view.get(), &m_timeline, &m_layers);
    // A fixed viewport at scale 1, which ClientOf's arithmetic relies on.
    SetCurrentViewport(0, 0, 100, 100, 1.0, 22);
    if (!effectsFolder.empty())
        m_view->SetProgramFolder(effectsFolder.c_str());
    m_buildError = Build();
    // Even the first sequence starts from the reopened file, so it meets the same state as those
    // after a later Reset.
    if (m_buildError.empty())
        m_buildError = Reset();
}

CommandBench::~CommandBench()
{
    // There is no view if the document could not be made.
    if (m_view)
        m_view->StopPlayback();
    // The order matters from here on: the registered pointers go before the view, the recorder
    // before the object it calls into, and the active document and current movie before the
    // document that owns them.
    SetCurrentViews(nullptr, nullptr, nullptr);
    m_view.reset();
    SetHistoryRecorder(g_previousRecorder);
    SetActiveDocument(nullptr);
    GetWorkspace().SetCurrentMovie(nullptr);
    m_document.reset();
    SetTempRootForTesting(CString());
    SetProfileFile(CString());
}

std::string CommandBench::Build()
{
    CTimelineModel* scene = Scene();
    // An empty keyframe followed by 19 frames, 20 in all.
    const std::string empty = "E" + std::string(Frames - 1, '_');
    BuildLayer(*scene->GetLayers().GetHead(), empty, 0);
    // Starts at 1 because a new scene already has one layer, which the line above has filled.
    for (int position = 1; position < LayerCount; ++position) {
        CLayerModel* layer = scene->InsertLayer("", 0, true);
        if (!layer)
            return "a layer could not be inserted";
        BuildLayer(*layer, empty, 0);
    }
    if (scene->GetLayers().GetCount() != LayerCount)
        return "the scene has " + std::to_string(scene->GetLayers().GetCount()) + " layers, not " +
               std::to_string(LayerCount);
    GetWorkspace().SetCurrentLine(true, 2.0f, RGB(0, 0, 128), 100, false);
    // Moves the layer's element of the kind at the frame, made a keyframe,
    // and tweens from the keyframe before with the ease.
    const auto tween = [](int index, int from, int to, int kind, double dx, double dy, int ease) {
        CLayerModel* layer = Layer(index);
        // The new keyframe takes over what the frame showed, so the element looked up next is the
        // end's own copy, and moving it leaves the start where it was.
        layer->ConvertToKeyFrame(to);
        CElementInst* moved =
            layer->GetFrame(to)->GetElements().FindIf([kind](const CElementInst& e) { return e.GetKind() == kind; });
        if (!moved)
            return false;
        moved->m_translateX += dx;
        moved->m_translateY += dy;
        // The element was changed directly and not through a command, so the frame has to be
        // marked by hand.
        layer->GetFrame(to)->m_dirty = true;
        layer->CreateMotionTween(from);
        layer->GetFrame(from)->m_moveEase = ease;
        layer->GetFrame(from)->m_dirty = true;
        // Comes last, so the in-betweens are built with the moved end and with the ease already
        // set.
        layer->UpdateTweens();
        return true;
    };

    // The box has a gradient for the Fill Transform tool; the others a
    // solid fill.
    const int ratios[2] = {0, 255};
    const COLORREF colors[2] = {RGB(255, 255, 255) | 0x64000000, RGB(0, 0, 255) | 0x64000000};
    GetWorkspace().SetCurrentFill(CFillStyle::LinearGradient, RGB(0, 0, 255), 100, 2, ratios, colors, 0, false);
    // The adders draw on the current layer and frame with the workspace's current fill, so all
    // three are set before each shape. The solid fill set afterwards leaves the box its gradient.
    MakeCurrent(LayerOf(Target::Box));
    GoToFrame(1);
    if (!AddRectangleElement(100, 100, 200, 160, 0))
        return "the box was not drawn";
    GetWorkspace().SetCurrentFill(CFillStyle::Solid, RGB(0, 128, 0), 100, 0, nullptr, nullptr, 0, false);
    if (!tween(LayerOf(Target::Box), 1, 10, CElementRef::Shape, 150, 0, -100))
        return "the box's tween was not made";

    MakeCurrent(LayerOf(Target::Group));
    GoToFrame(1);
    const CElementInst* small = AddRectangleElement(100, 250, 180, 300, 0);
    if (!small)
        return "the group's box was not drawn";
    // Grouping works on the selection, so the new box is selected first and the selection cleared
    // afterwards; the text that follows is then not caught up in it.
    SelectElements(small->m_layerId, 1, &small->m_elementId, 1);
    if (!ModifyGroup())
        return "the group was not made";
    ClearSelection();
    UseTool(ToolDrawing, TextToolSubKind);
    Rebuild();
    // The text is made as a user would make it: a drag with the Text tool opens the editor, keys
    // go to the view, and ending the edit puts the element on the frame.
    Drag(ClientOf(300, 250), ClientOf(420, 275));
    if (!m_view->GetTextEditor())
        return "the Text tool opened no text";
    QTest::keyClicks(m_view.get(), "ab");
    m_view->EndTextEditing();
    if (!ElementAt(Target::Text, 1))
        return "the text was not typed";
    // The tween starts at 5, which leaves frames 1 to 4 plain before it. The text is carried into
    // both keyframes but stays where it is, as only the group is moved.
    Layer(LayerOf(Target::Group))->ConvertToKeyFrame(5);
    if (!tween(LayerOf(Target::Group), 5, 15, CElementRef::Group, 100, 0, 50))
        return "the group's tween was not made";

    MakeCurrent(LayerOf(Target::Instance));
    GoToFrame(1);
    // The box spans 450 to 500 and 80 to 130, so its centre is (475, 105), the point where
    // BuildGuide starts its path. The tween's 60 down brings the centre to (475, 165), where the
    // path ends.
    const CElementInst* star = AddRectangleElement(450, 80, 500, 130, 0);
    if (!star)
        return "the symbol's box was not drawn";
    SelectElements(star->m_layerId, 1, &star->m_elementId, 1);
    m_symbolId = WrapSelectionInSymbol(CElementRef::Graphic, "Star");
    if (m_symbolId < 0)
        return "the symbol was not made";
    ClearSelection();
    // Drawn after the symbol is made and the selection cleared, so the oval remains a plain shape
    // beside the instance.
    if (!AddOvalElement(350, 330, 420, 380, 0))
        return "the oval was not drawn";
    if (!tween(LayerOf(Target::Instance), 1, 12, CElementRef::Graphic, 0, 60, -50))
        return "the instance's tween was not made";

    if (std::string why = BuildMask(); !why.empty())
        return why;
    if (std::string why = BuildGuide(); !why.empty())
        return why;

    // Reset opens this file each time, so nothing may write to it again; ExportReopened saves
    // under another name.
    m_project = m_folder + "/built.kvp";
    if (!m_document->DoSave(m_project.c_str()))
        return "the built movie was not saved";
    return {};
}

// The mask spans x 60 to 420 and y 60 to 125. The box starts at x 100 to 200 and ends 150 further
// right at 250 to 350, so its top edge at 100 is covered all the way, while its middle at 130 lies
// below the mask.
std::string CommandBench::BuildMask()
{
    CTimelineModel* scene = Scene();
    const int mask = LayerOf(Target::MaskShape), masked = LayerOf(Target::Box);
    MakeCurrent(mask);
    GoToFrame(1);
    // Over the top of the box on its whole way, clear of its middle.
    if (!AddRectangleElement(60, 60, 420, 125, 0))
        return "the mask's rectangle was not drawn";
    // A second keyframe with the same rectangle, so that commands have one to work on in this
    // layer too, without a tween.
    Layer(mask)->ConvertToKeyFrame(8);
    // The link is made with the commands for the current layer, so the mask is made first and the
    // box's layer is made current before it is masked.
    if (!scene->MakeCurrentLayerMask())
        return "layer " + std::to_string(mask) + " was not made a mask";
    MakeCurrent(masked);
    if (!scene->MakeCurrentLayerMasked())
        return "layer " + std::to_string(masked) + " was not masked";
    // As a click on the lock column unlocks them.
    Layer(mask)->m_flags |= CLayerModel::Editable;
    Layer(masked)->m_flags |= CLayerModel::Editable;
    return {};
}

std::string CommandBench::BuildGuide()
{
    CTimelineModel* scene = Scene();
    const int guide = LayerOf(Target::Path), guided = LayerOf(Target::Instance);
    MakeCurrent(guide);
    GoToFrame(1);
    // From the instance's centre at frame 1 to its centre at frame 12,
    // bending right.
    const CPointD curve[3] = {{475, 105}, {575, 135}, {475, 165}};
    if (!AddPathElement(3, curve, false, 0))
        return "the guide's path was not drawn";
    // The guide gets a keyframe where the instance's tween ends, so each end of the tween has a
    // guide keyframe of its own.
    Layer(guide)->ConvertToKeyFrame(12);
    if (!scene->MakeCurrentLayerGuide())
        return "layer " + std::to_string(guide) + " was not made a guide";
    MakeCurrent(guided);
    if (!scene->MakeCurrentLayerGuided())
        return "layer " + std::to_string(guided) + " was not guided";
    // The instance dragged a little at each keyframe of its tween: the drag
    // snaps its centre to the path.
    for (const int frame : {1, 12}) {
        GoTo(frame);
        if (std::string why = Pick(Target::Instance); !why.empty())
            return why;
        // A press on the instance and a move of three pixels is enough to count as a drag, and
        // small enough for the snap to bring the centre back to the path.
        const QPoint from = OnElement(*ElementAt(Target::Instance, frame));
        Drag(from, from + QPoint(3, 0));
        if (!ElementAt(Target::Instance, frame)->IsGuideAttached())
            return "the instance was not snapped to the path at frame " + std::to_string(frame);
    }
    ClearSelection();
    // Halfway, the straight way would pass x = 478.
    const CElementInst* halfway = ElementAt(Target::Instance, 6);
    // 490 is 12 pixels right of the straight way, so a tween that ignores the path cannot pass.
    if (!halfway || halfway->m_translateX < 490)
        return "the instance's tween does not follow the path";
    return {};
}

std::string CommandBench::Reset()
{
    // An open text editor works on the movie about to be replaced, so it is closed first.
    m_view->EndTextEditing();
    // Opened in full before anything is replaced. If that fails, the bench keeps its old document.
    auto reopened = std::make_unique<CUntitledDoc>();
    if (!reopened->OnOpenDocument(m_project.c_str()))
        return "the built movie did not open again";
    GetWorkspace().SetCurrentMovie(reopened->GetMovie());
    // As the movie frame starts an opened project's undo history.
    reopened->ResetHistory();
    // This destroys the old document, so the workspace must have been pointed at the new movie
    // before.
    m_document = std::move(reopened);
    // Viewport, frame, layer and tool are not part of the document, or may have been moved by the
    // sequence, so each is set again.
    SetCurrentViewport(0, 0, 100, 100, 1.0, 22);
    GoTo(1);
    MakeCurrent(0);
    UseTool(ToolTransform);
    Rebuild();
    // Emptied last, so that nothing the reopening reported counts towards the next sequence. The
    // step count is not set back here.
    m_boxes.Clear();
    m_journal.clear();
    return {};
}

// The first scene of the current movie, whatever timeline is being edited, so it stays the bench's
// scene while a command works inside a group or symbol.
CTimelineModel* CommandBench::Scene()
{
    return GetCurrentMovie()->GetTimelineList(CTimelineModel::Scene)->GetHead();
}

// Found by position, so once a sequence inserts, moves or deletes layers an index can mean another
// layer or none. ElementAt and MakeCurrent therefore check the result.
CLayerModel* CommandBench::Layer(int index)
{
    return Scene()->GetLayers().GetAt(index);
}

CElementInst* CommandBench::ElementAt(Target target, int frame)
{
    const CLayerModel* layer = Layer(LayerOf(target));
    const CFrameModel* record = layer ? layer->GetFrame(frame) : nullptr;
    if (!record)
        return nullptr;
    // The layer narrows the search and the kind decides. The box, the oval, the path and the
    // mask's shape are all shapes and are told apart by their layers. The first match is taken, so
    // a shape a sequence adds to such a layer may be found instead.
    const auto isTarget = [target](const CElementInst& e) {
        switch (target) {
        case Target::Box:
        case Target::Oval:
        case Target::Path:
        case Target::MaskShape:
            return e.GetKind() == CElementRef::Shape;
        case Target::Group:
            return e.GetKind() == CElementRef::Group;
        case Target::Text:
            return e.GetKind() == CElementRef::Text;
        case Target::Instance:
            return e.GetKind() == CElementRef::Graphic;
        }
        return false;
    };
    return const_cast<CFrameModel*>(record)->GetElements().FindIf(isTarget);
}

// Marks the display list as stale and redraws at once, so hit tests and handle positions read
// right after it fit the movie as it is now.
void CommandBench::Rebuild()
{
    m_view->PaintState().m_rebuildDisplay = true;
    m_view->Redraw();
}

void CommandBench::UseTool(int type, int subKind)
{
    SelectTool(type, subKind, type != ToolTransform, true);
    // The selected tool is global; the view has to read it before the next mouse event for that
    // event to go to the right tool.
    m_view->ReadCurrentTool();
}

void CommandBench::Mouse(int type, QPoint p, int button, bool shift)
{
    const auto eventType = QEvent::Type(type);
    const Qt::MouseButton which = button == 2 ? Qt::RightButton : Qt::LeftButton;
    const bool down = eventType == QEvent::MouseButtonPress || eventType == QEvent::MouseButtonDblClick;
    // A move names no button as held, not even within Drag, so the view has to remember from the
    // press that a drag is under way.
    QMouseEvent event(eventType, p, m_view->mapToGlobal(p), eventType == QEvent::MouseMove ? Qt::NoButton : which,
                      down ? Qt::MouseButtons(which) : Qt::NoButton, shift ? Qt::ShiftModifier : Qt::NoModifier);
    // Sent and not posted: the view has handled the event when this returns, and the caller can
    // look at the result straight away.
    QApplication::sendEvent(m_view.get(), &event);
}

void CommandBench::Click(QPoint p, bool shift)
{
    // The move comes first, as with a real pointer, so the view knows what lies under it before
    // the press.
    Mouse(QEvent::MouseMove, p, 1, shift);
    Mouse(QEvent::MouseButtonPress, p, 1, shift);
    Mouse(QEvent::MouseButtonRelease, p, 1, shift);
}

void CommandBench::DoubleClick(QPoint p)
{
    // The order Qt delivers for a double click: press, release, double click, release.
    Click(p);
    Mouse(QEvent::MouseButtonDblClick, p);
    Mouse(QEvent::MouseButtonRelease, p);
}

void CommandBench::Drag(QPoint from, QPoint to)
{
    Mouse(QEvent::MouseButtonPress, from);
    Mouse(QEvent::MouseMove, from);
    // Six even steps, so the view sees a path and not a jump. The product is taken before the
    // division, so the last step lands exactly on the end: a drag of 120 pixels moves by 20 at a
    // time.
    for (int i = 1; i <= 6; ++i)
        Mouse(QEvent::MouseMove, from + (to - from) * i / 6);
    Mouse(QEvent::MouseButtonRelease, to);
}

void CommandBench::RightClick(QPoint p)
{
    Mouse(QEvent::MouseButtonPress, p, 2);
    Mouse(QEvent::MouseButtonRelease, p, 2);
}

QPoint CommandBench::OnBox(const CElementInst& element, double fx, double fy)
{
    Rebuild();
    const CDisplayItem* item =
        FindDisplayItemById(element.m_layerId, GetCurrentTimeline()->GetCurrentFrame(), element.m_elementId);
    if (!item)
        return {};
    // The handles stand 1.1 pixels outside the outline's middle.
    const double x0 = item->m_handleX[0] + 1.1, y0 = item->m_handleY[0] + 1.1;
    const double x1 = item->m_handleX[2] - 1.1, y1 = item->m_handleY[2] - 1.1;
    return QPoint(qRound(x0 + fx * (x1 - x0)), qRound(y0 + fy * (y1 - y0)));
}

// The client point of the element's handle i, rounded to a pixel, or a null point when it is not
// displayed. The display is rebuilt first, since handles move with the element.
QPoint CommandBench::Handle(const CElementInst& element, int i)
{
    Rebuild();
    const CDisplayItem* item =
        FindDisplayItemById(element.m_layerId, GetCurrentTimeline()->GetCurrentFrame(), element.m_elementId);
    return item ? QPoint(qRound(item->m_handleX[i]), qRound(item->m_handleY[i])) : QPoint();
}

QPoint CommandBench::OnElement(const CElementInst& element)
{
    // The rulers take a press before the stage does.
    const int rulers = m_view->GetRulerWidth();
    const auto finds = [&](QPoint p) {
        // The hit test has to name this element: a point of its box may be covered by another
        // element, or lie outside the outline of an oval or a path.
        const CDisplayItem* item = HitTestDisplayItem(p.x(), p.y());
        return p.x() >= rulers && p.y() >= rulers && item && item->m_elementId == element.m_elementId;
    };
    if (const QPoint middle = OnBox(element, 0.5, 0.5); finds(middle))
        return middle;
    // The middle often serves; failing that, the box is tried in a grid from its top left, and the
    // first point that hits is taken. None gives a null point, which cannot be mistaken for a hit
    // because it lies under the rulers.
    for (double fy = 0.1; fy < 1; fy += 0.1)
        for (double fx = 0.05; fx < 1; fx += 0.05)
            if (const QPoint p = OnBox(element, fx, fy); finds(p))
                return p;
    return {};
}

void CommandBench::GoTo(int frame)
{
    // The selection's entries name elements of the frame being left, so they are dropped before
    // the frame changes.
    ClearSelection();
    GoToFrame(frame);
    Rebuild();
}

// Selects the target alone at the current frame by a real click, and returns an empty string or
// the reason why not. It leaves the Transform tool as the current one.
std::string CommandBench::Pick(Target target)
{
    const int frame = GetCurrentTimeline()->GetCurrentFrame();
    const CElementInst* element = ElementAt(target, frame);
    if (!element)
        return std::string("frame ") + std::to_string(frame) + " shows no " + NameOf(target);
    UseTool(ToolTransform);
    // A click on an element of a wider selection keeps the selection.
    m_view->OnEditDeselectAll();
    const QPoint p = OnElement(*element);
    if (p.isNull())
        return std::string(NameOf(target)) + " is not found on the stage at frame " + std::to_string(frame);
    Click(p);
    const CSelEntry* selected = GetSelectionList();
    const CElementInst* picked = selected ? GetSelectionEntryElement(selected) : nullptr;
    // A second entry in the selection is a failure too: the sequences act on the whole selection,
    // so an extra element would be changed along with the target.
    if (!picked || picked->m_elementId != element->m_elementId || selected->GetNext())
        return std::string("a click on ") + NameOf(target) + " did not select it alone";
    return {};
}

std::string CommandBench::AddToPick(Target target)
{
    const int frame = GetCurrentTimeline()->GetCurrentFrame();
    const CElementInst* element = ElementAt(target, frame);
    // A missing element and one that cannot be hit both give a null point, so the element is not
    // used below unless it exists.
    const QPoint p = element ? OnElement(*element) : QPoint();
    if (p.isNull())
        return std::string(NameOf(target)) + " is not found on the stage at frame " + std::to_string(frame);
    Click(p, true);
    // The whole selection is searched, as the added element need not come first in it.
    for (const CSelEntry* e = GetSelectionList(); e; e = e->GetNext())
        if (e->m_elementId == element->m_elementId)
            return {};
    return std::string("a Shift-click on ") + NameOf(target) + " did not add it to the selection";
}

void CommandBench::MakeCurrent(int layer)
{
    // A sequence's layer may be gone: the layer list's commands take layers.
    if (const CLayerModel* record = Layer(layer))
        SetCurrentLayer(record->m_id);
}

// Tells the current layer by its place in the bench's scene, or -1 if it is not among the first
// LayerCount layers there, as when a symbol's or group's own layer is current.
int CommandBench::CurrentLayer()
{
    const CLayerModel* current = GetCurrentLayer();
    for (int i = 0; i < LayerCount; ++i)
        if (Layer(i) == current)
            return i;
    return -1;
}

std::vector<std::string> CommandBench::BoxTexts() const
{
    std::vector<std::string> texts;
    for (const CString& text : m_boxes.Texts())
        texts.push_back(text.GetString());
    return texts;
}

// Exports the movie to a file and returns its bytes with the body uncompressed, so results can be
// compared tag by tag. On failure the result is empty and error holds the reason. The file is
// overwritten by each export.
SwfBytes CommandBench::Export(CMovieModel* movie, std::string* error) const
{
    const std::string path = m_folder + "/movie.swf";
    CEvent start(true);
    CExportMovieWork work(&start, movie, path.c_str(), 0, 1, nullptr);
    // The thread's procedure is called directly, so the file is complete when it returns.
    ExportMovieThreadProc(work);
    if (!work.m_writeError.IsEmpty()) {
        *error = std::string("the export failed: ") + work.m_writeError.GetString();
        return {};
    }
    std::ifstream file(path, std::ios::binary);
    SwfBytes swf{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The header up to the length field takes eight bytes; less than that is not a movie.
    if (swf.size() < 8) {
        *error = "the export wrote no movie";
        return {};
    }
    if (swf[0] == 'C') {
        // Stored low byte first and counting the header: the bytes 2C 01 00 00 give 300, so the
        // inflated body must have 292.
        const size_t length = size_t(swf[4]) | size_t(swf[5]) << 8 | size_t(swf[6]) << 16 | size_t(swf[7]) << 24;
        std::vector<uint8_t> body;
        if (!InflateSwfBody(swf.data() + 8, swf.size() - 8, length - 8, body)) {
            *error = "the exported movie does not inflate";
            return {};
        }
        // The eight header bytes stay, with the signature of an uncompressed movie, and the
        // inflated body takes the place of the packed one.
        swf.resize(8);
        swf[0] = 'F';
        swf.insert(swf.end(), body.begin(), body.end());
    }
    return swf;
}

SwfBytes CommandBench::ExportLayerAlone(int layer, std::string* error) const
{
    return ExportLayersAlone({layer}, error);
}

SwfBytes CommandBench::ExportLayersAlone(const std::vector<int>& layers, std::string* error) const
{
    const std::unique_ptr<CMovieModel> copy(GetCurrentMovie()->Clone());
    // The bench's scene alone: a scene added or duplicated after it would
    // show its frames after the scene's end. Nothing is left pointing at
    // the scenes taken away.
    CModelList<CTimelineModel>* scenes = copy->GetTimelineList(CTimelineModel::Scene);
    CTimelineModel* scene = scenes->GetHead();
    copy->SetEditPath(scene);
    copy->SetCurrentTimeline(scene);
    scenes->DeleteAfter(scene);
    // The other layers are turned into guides, which are left out of an exported movie, and are
    // not deleted. The positions and ids of the wanted layers, and any links between them, thus
    // stay as they were.
    int index = 0;
    for (CLayerModel* l = scene->GetLayers().GetHead(); l;
         l = l->GetNext(), ++index)
        if (std::find(layers.begin(), layers.end(), index) == layers.end())
            l->m_type = CLayerModel::Guide;
    // The copy is made current for the export, so that lookups in the current movie find its
    // items, and the document's movie is set back before the copy is destroyed.
    GetWorkspace().SetCurrentMovie(copy.get());
    SwfBytes swf = Export(copy.get(), error);
    GetWorkspace().SetCurrentMovie(m_document->GetMovie());
    return swf;
}

// Exports what the saved file holds and not what is in memory, so a difference from a direct
// export shows something lost or changed by saving and loading.
SwfBytes CommandBench::ExportReopened(std::string* error)
{
    const std::string path = m_folder + "/saved.kvp";
    if (!m_document->DoSave(path.c_str())) {
        *error = "the movie was not saved";
        return {};
    }
    CUntitledDoc reopened;
    if (!reopened.OnOpenDocument(path.c_str())) {
        *error = "the saved movie did not open";
        return {};
    }
    GetWorkspace().SetCurrentMovie(reopened.GetMovie());
    SwfBytes swf = Export(reopened.GetMovie(), error);
    // Both are put back while the reopened document still exists: it is a local, and neither the
    // workspace nor the application may be left with it when the function ends.
    GetWorkspace().SetCurrentMovie(m_document->GetMovie());
    SetActiveDocument(m_document.get());
    return swf;
}

// One digest for each layer of the bench's scene, in list order. Comparing them from before and
// after a command and its undo shows which layers are not as they were.
std::vector<std::string> CommandBench::LayerDigests()
{
    std::vector<std::string> digests;
    for (const CLayerModel* layer = Scene()->GetLayers().GetHead(); layer; layer = layer->GetNext())
        digests.push_back(DigestOf(*layer));
    return digests;
}

// Catches a command that changed a keyframe but left in-betweens of the old state behind it.
std::string CommandBench::CheckTweens()
{
    return DifferenceFromRebuild(TweenDifference);
}

std::string CommandBench::CheckTweenStates()
{
    return DifferenceFromRebuild(TweenStateDifference);
}

std::string CommandBench::CheckMaskClips() const
{
    std::string error;
    CMovieModel* movie = GetCurrentMovie();
    const SwfBytes swf = Export(movie, &error);
    if (!error.empty())
        return error;
    // The masks the exported movie applies are held against those the stage has. Only the first
    // fault is returned.
    const std::vector<std::string> faults = SwfMaskFaults(swf, StageMasks(*movie));
    return faults.empty() ? std::string() : faults.front();
}

std::string CommandBench::CheckLayerLinks()
{
    std::string failure;
    ForEachTimeline(*GetCurrentMovie(), [&](CTimelineModel& timeline) {
        int index = 0;
        for (const CLayerModel* l = timeline.GetLayers().GetHead(); l && failure.empty(); l = l->GetNext(), ++index) {
            // The type the leading layer must have, or -1 for a layer that follows none. For -1
            // the id read next is not used.
            const int kind = l->m_type == CLayerModel::Guided ? CLayerModel::Guide
                             : l->m_type == CLayerModel::Masked ? CLayerModel::Mask : -1;
            const int leader = kind == CLayerModel::Guide ? l->m_guideId : l->m_maskId;
            const CLayerModel* found = kind < 0 ? nullptr : timeline.FindLayer(leader);
            // An id that resolves is not enough: a layer masked by id 7 also fails if layer 7 has
            // since become an ordinary layer.
            if (kind >= 0 && (!found || found->m_type != kind))
                failure = std::string(timeline.m_name.GetString()) + " layer " + std::to_string(index) + " is " +
                          (kind == CLayerModel::Guide ? "guided by layer id " : "masked by layer id ") +
                          std::to_string(leader) + ", which is " + (found ? "of another kind" : "not in its timeline");
        }
    });
    return failure;
}

// Taken before a command and handed to CheckWalking after it. The ends are recorded by their
// origins and places, because a rebuild or a frame command renews element ids.
std::vector<WalkedTween> CommandBench::WalkedTweens()
{
    // A copy: the paths' display items are built for the measure.
    const std::unique_ptr<CMovieModel> copy(GetCurrentMovie()->Clone());
    std::vector<WalkedTween> walked;
    ForEachTweenedElement(*copy, [&](const TweenedElement& tween) {
        const CElementInst &s = tween.s, &t = tween.t;
        // Ends at least two frames apart have an in-between to measure, as 1 and 3 have frame 2. A
        // tween that starts and ends in one place is left out, since it goes nowhere along a path.
        if (tween.end.m_number - tween.start.m_number >= 2 &&
            !Near(s.m_translateX, s.m_translateY, t.m_translateX, t.m_translateY))
            walked.push_back({tween.timeline.m_kind, tween.timeline.m_id, tween.layer.m_id, s.OriginForCopies(),
                              t.OriginForCopies(), s.m_translateX, s.m_translateY, t.m_translateX, t.m_translateY,
                              WhyNotWalking(tween).empty()});
    });
    return walked;
}

// Reports the first tween that walked its guide before the command and no longer does, or an empty
// string. The tweens that may rightly go straight are ruled out first, and the rest are measured
// again.
std::string CommandBench::CheckWalking(const std::vector<WalkedTween>& walked, bool leftGuidePassed)
{
    const std::unique_ptr<CMovieModel> copy(GetCurrentMovie()->Clone());
    std::string failure;
    ForEachTweenedElement(*copy, [&](const TweenedElement& tween) {
        const CElementInst &s = tween.s, &t = tween.t;
        if (!failure.empty() || tween.end.m_number - tween.start.m_number < 2 ||
            Near(s.m_translateX, s.m_translateY, t.m_translateX, t.m_translateY))
            return;
        // A tween is recognised by either end. When a keyframe at 6 splits a tween from 1 to 12,
        // the part from 1 to 6 still starts as before and the part from 6 to 12 still ends as
        // before.
        const auto startsAs = [&](const WalkedTween& w) {
            return s.OriginForCopies() == w.startOrigin && Near(s.m_translateX, s.m_translateY, w.startX, w.startY);
        };
        const auto endsAs = [&](const WalkedTween& w) {
            return t.OriginForCopies() == w.endOrigin && Near(t.m_translateX, t.m_translateY, w.endX, w.endY);
        };
        // A tween's own layer says first whether it walked: a part of a tween
        // that stood there stands on, whatever its copies elsewhere do.
        const auto onLayer = [&](const WalkedTween& w) {
            return w.timelineKind == tween.timeline.m_kind && w.timelineId == tween.timeline.m_id &&
                   w.layerId == tween.layer.m_id;
        };
        const auto ownLayer = [&](const WalkedTween& w) { return onLayer(w) && (startsAs(w) || endsAs(w)); };
        // Records of the tween's own layer decide alone where there are some. A layer new since
        // then, such as a duplicate, has none, and records from any layer will do.
        const bool hadOwn = std::any_of(walked.begin(), walked.end(), ownLayer);
        const bool walkedBefore = std::any_of(walked.begin(), walked.end(), [&](const WalkedTween& w) {
            return w.walks && (hadOwn ? ownLayer(w) : startsAs(w) || endsAs(w));
        });
        // This very tween, with both ends unchanged on its own layer, did not walk before, so it
        // is not asked to now, even if another record that shares an end did.
        const bool stoodBefore = std::any_of(walked.begin(), walked.end(), [&](const WalkedTween& w) {
            return !w.walks && onLayer(w) && startsAs(w) && endsAs(w);
        });
        // Only a start that names another guide than the layer's follows it:
        // one that names none was let go of, which leaving a guide keeps.
        const bool leftGuide =
            !tween.layer.m_guideId || (s.m_guideLayerId != 0 && s.m_guideLayerId != tween.layer.m_guideId);
        // A keyframe made of an in-between names the guide frame it stands
        // on; where the tween's other end, from before the command, names
        // that frame while it stands elsewhere (moved there by frame
        // commands), both ends name one guide frame and the tween goes
        // straight.
        const bool endsNameOneFrame =
            s.IsGuideAttached() && t.IsGuideAttached() && s.m_guideFrame == t.m_guideFrame &&
            ((t.m_guideFrame != StandsOn(tween, tween.end.m_number) &&
              std::any_of(walked.begin(), walked.end(), endsAs)) ||
             (s.m_guideFrame != StandsOn(tween, tween.start.m_number) &&
              std::any_of(walked.begin(), walked.end(), startsAs)));
        // Any one of these excuses the tween. leftGuidePassed lets the caller accept a tween whose
        // layer has left the guide its start names.
        if (!walkedBefore || stoodBefore || (leftGuidePassed && leftGuide) || !GuideShowsOnePath(tween) ||
            endsNameOneFrame)
            return;
        if (const std::string why = WhyNotWalking(tween); !why.empty())
            failure = std::string(tween.timeline.m_name.GetString()) + " layer " + std::to_string(tween.layerIndex) +
                      ", the tween from frame " + std::to_string(tween.start.m_number) + " to " +
                      std::to_string(tween.end.m_number) + ": " + why;
    });
    return failure;
}

std::string CommandBench::CompareShown(const SwfBytes& before, const SwfBytes& after, int last)
{
    // Compares what each frame shows and not how the file says it, so two exports that use
    // different tags for the same picture agree.
    const std::vector<std::string> a = ShownSwfFrames(before, last), b = ShownSwfFrames(after, last);
    // Runs to the end of the longer list, so a missing frame is a difference as well. The texts
    // are cut to 400 characters to keep the message readable.
    for (size_t i = 0; i < a.size() || i < b.size(); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            return "frame " + std::to_string(i + 1) +
                   " shows, before: " + (i < a.size() ? a[i].substr(0, 400) : "(none)") +
                   "; after: " + (i < b.size() ? b[i].substr(0, 400) : "(none)");
    return {};
}

// Stricter than CompareShown: the tags must be the same bytes in the same order. The frame number
// in the message is counted along the way to show where in the movie they part.
std::string CommandBench::CompareBytes(const SwfBytes& before, const SwfBytes& after)
{
    const std::vector<SwfTag> a = ReadSwfTags(before), b = ReadSwfTags(after);
    int frame = 1;
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        if (i >= a.size() || i >= b.size())
            return "frame " + std::to_string(frame) + ": the export " + (i >= a.size() ? "before" : "after") +
                   " ends at tag " + std::to_string(i);
        if (a[i].bytes != b[i].bytes)
            return "frame " + std::to_string(frame) + ": tag " + std::to_string(i) + " differs, before " +
                   DescribeSwfTag(a[i]) + ", after " + DescribeSwfTag(b[i]);
        // Tag code 1 is ShowFrame, which ends a frame.
        frame += a[i].code == 1;
    }
    // All tags agree at this point, so what can still differ lies outside them.
    return before == after ? std::string() : std::string("the headers differ");
}

// The last frame that an edit at the given frame leaves as it was. On the group's layer, tweened
// from 5 to 15, an edit at 10 or 15 gives 5, since it changes in-betweens from 6 on, and an edit
// at 17 gives 16.
int CommandBench::UntouchedUpTo(int layer, int frame)
{
    const CLayerModel* record = Layer(layer);
    const CFrameModel* owner = nullptr;
    const CFrameModel* previous = nullptr;
    // Ends with owner as the last keyframe at or before the frame and previous as the one before
    // that. It relies on the list being in frame order.
    for (const CFrameModel* f = record->GetFrames().GetHead(); f && f->m_number <= frame; f = f->GetNext())
        if (f->IsKeyFrame()) {
            previous = owner;
            owner = f;
        }
    if (!owner)
        return frame - 1;
    // The frame is itself a keyframe: if a tween ends on it, changing it reshapes that tween back
    // to its start. Otherwise the frames before it stay.
    if (owner->m_number == frame)
        return previous && previous->IsTweened() ? previous->m_number : frame - 1;
    // A tween from the last keyframe ends at a keyframe made at the frame.
    return owner->IsTweened() ? owner->m_number : frame - 1;
}
