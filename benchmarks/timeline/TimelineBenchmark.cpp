// The frame grid of a long timeline at 1280 x 400: a full repaint of the
// visible grid (cells, tweens, labels, sound waves), a page scrolled by the
// horizontal bar, and a click's hit test as the number of layers grows. The
// layer list of the same 200 layers at 250 x 400: a full repaint, and the
// drop line of a layer drag moved from row to row.

#include "LayerBuilder.h"
#include "benchmarks/support/WidgetBenchmarks.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "mordalen/sound/SoundObject.h"
#include "timeline/TimeLineView.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <memory>
#include <string>

namespace {

constexpr int kSpan = 50;

// A movie of the layers, each of the frames in spans of kSpan frames. Every
// fourth layer holds elements, with a motion tween on every other span and
// a label on each keyframe; the others hold blank keyframes, a sound on every
// fifth one.
struct LongTimeline : CBenchmarkMovie
{
    LongTimeline(int layers, int frames)
    {
        scene = movie->NewScene("");
        movie->SetCurrentTimeline(scene);
        auto sound = std::make_unique<CSoundItem>();
        auto* object = new CSoundObject;
        object->m_rateCode = 3;
        object->m_sampleCount = 44000 * 2;
        sound->SetInstance(object);
        const int soundId = movie->AddSound(std::move(sound));
        while (scene->GetLayers().GetCount() < layers)
            scene->InsertLayer("", 1, true);
        std::string filled, blank;
        for (int n = 0; n < frames; n += kSpan) {
            filled += "K" + std::string(kSpan - 1, '.');
            blank += "E" + std::string(kSpan - 1, '_');
        }
        int index = 0;
        for (CLayerModel* layer = scene->GetLayers().GetHead(); layer; layer = layer->GetNext(), ++index) {
            const bool holds = index % 4 == 0;
            BuildLayer(*layer, (holds ? filled : blank).substr(0, static_cast<size_t>(frames)));
            int key = 0;
            for (CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext()) {
                if (!f->IsKeyFrame())
                    continue;
                if (holds) {
                    f->m_label = ("Scene part " + std::to_string(key)).c_str();
                    if (key % 2 == 0)
                        f->m_tweenState = 1;
                } else if (key % 5 == 0) {
                    f->m_sound.m_soundId = soundId;
                }
                ++key;
            }
        }
        scene->SetCurrentLayer(scene->GetLayers().GetHead()->m_id);
        view = std::make_unique<CTimeLineView>();
        view->resize(1280, 400);
        view->show();
        QApplication::processEvents();
        scene->GetLayout().m_firstVisibleFrame = frames / 2;
        scene->GetLayout().m_frameRange = frames + CTimelineLayout::FrameRangeStep;
        view->UpdateScrollBars();
    }
    ~LongTimeline() { view.reset(); }

    CTimelineModel* scene;
    std::unique_ptr<CTimeLineView> view;
};

// 200 layers of 5,000 frames, made once: freeing a million frame records
// takes the model minutes, which is not what is measured here.
LongTimeline& Long()
{
    static LongTimeline* timeline = new LongTimeline(200, 5000);
    return *timeline;
}

void BM_GridRepaint(benchmark::State& state)
{
    LongTimeline& timeline = Long();
    for (auto _ : state)
        timeline.view->Refresh();
}
BENCHMARK(BM_GridRepaint)->Unit(benchmark::kMillisecond);

void BM_ScrollPage(benchmark::State& state)
{
    QScrollBar* bar = Long().view->GetHorizontalBar();
    bool right = true;
    for (auto _ : state) {
        bar->triggerAction(right ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
        right = !right;
    }
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond);

void BM_ClickHitTest(benchmark::State& state)
{
    LongTimeline timeline(int(state.range(0)), 10);
    CTimelineLayout& layout = timeline.scene->GetLayout();
    layout.Rebuild(timeline.scene);
    // The last line of a timeline scrolled to its end.
    layout.m_firstVisibleRow = std::max(1, layout.m_rowCount - 10);
    layout.LayoutRows();
    int row = 0, frame = 0;
    for (auto _ : state) {
        bool onRow = true;
        benchmark::DoNotOptimize(layout.HitTestFrame(100, 23 + 19 * 9 + 5, false, &row, &frame, &onRow));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClickHitTest)->Arg(20)->Arg(200)->Arg(2000)->Complexity(benchmark::o1);

// The layer list beside the long timeline, its picture built once.
CLayerView& LayerList()
{
    static CLayerView* view = [] {
        Long();
        auto* list = new CLayerView;
        list->resize(250, 400);
        list->show();
        QApplication::processEvents();
        return list;
    }();
    return *view;
}

void BM_LayerListRepaint(benchmark::State& state)
{
    CLayerView& view = LayerList();
    for (auto _ : state)
        view.Refresh();
}
BENCHMARK(BM_LayerListRepaint)->Unit(benchmark::kMillisecond);

void SendMouse(QWidget& widget, QEvent::Type type, int y)
{
    const QPointF at(60, y);
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Each step moves the drop line to the next row and paints what changed.
void BM_LayerDragFeedback(benchmark::State& state)
{
    CLayerView& view = LayerList();
    SendMouse(view, QEvent::MouseButtonPress, 23 + 19 * 2 + 9);
    QApplication::processEvents();
    int row = 0;
    for (auto _ : state) {
        SendMouse(view, QEvent::MouseMove, 23 + 19 * row + 14);
        QApplication::processEvents();
        row = (row + 1) % 10;
    }
    // Dropped outside the rows' order: back where it was.
    SendMouse(view, QEvent::MouseMove, 23 + 19 * 2 + 5);
    SendMouse(view, QEvent::MouseButtonRelease, 23 + 19 * 2 + 5);
}
BENCHMARK(BM_LayerDragFeedback)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
