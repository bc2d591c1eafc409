// The peak resident memory of a Figma import, its first composite
// included, as the window's thread runs it in one turn: a 4000 x 3000 file
// of cards, each a clipping frame holding clipping frames `depth` deep, each
// frame a filled rectangle, an ellipse under a sibling mask and a label.
// "peak_mib" is the most the process held during the import over what it
// held before (the kernel's high-water mark, reset before each import);
// "after_mib" what stays once the import's turn and what it let go of are
// done; "canvas_mib" one canvas's bytes, the unit both are best read in.
// There is no peer: the figures are the import's own, held equal across
// runs by the plan, the canvas and the one thread that starts them.

#include "ResidentBytes.h"
#include "editor/ImageEditorViewModel.h"
#include "import/ImageEditorFigmaNodeImport.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace nilt {
namespace {

constexpr double canvasWidth = 4000;
constexpr double canvasHeight = 3000;

NiltFigmaNodeImportItem planItem(QString id, NiltFigmaNodeTargetKind kind, std::optional<QString> parent,
                                 NiltFigmaPlanRect frame)
{
    NiltFigmaNodeImportItem node;
    node.sourceID = std::move(id);
    node.sourceName = QStringLiteral("Node ") + node.sourceID;
    node.sourceType = QStringLiteral("FRAME");
    node.targetKind = kind;
    node.parentSourceID = std::move(parent);
    node.frame = frame;
    return node;
}

// The cards sit inside `wrappers` clipping frames nested one in the next
// below the root, each a little inside its parent, as a design's page,
// section and container frames hold the content they clip.
NiltFigmaNodeImportPlan cardsPlan(int cards, int depth, int wrappers = 0)
{
    NiltFigmaNodeImportPlan plan;
    plan.rootSourceID = QStringLiteral("root");
    NiltFigmaNodeImportItem root =
        planItem(plan.rootSourceID, NiltFigmaNodeTargetKind::group, std::nullopt, {0, 0, canvasWidth, canvasHeight});
    root.clipsContent = true;
    plan.items.push_back(root);
    QString cardsParent = plan.rootSourceID;
    for (int level = 0; level < wrappers; ++level) {
        const QString id = QStringLiteral("w%1").arg(level);
        NiltFigmaNodeImportItem wrapper =
            planItem(id, NiltFigmaNodeTargetKind::group, cardsParent,
                     {double(level), double(level), canvasWidth - 2 * level, canvasHeight - 2 * level});
        wrapper.clipsContent = true;
        plan.items.push_back(wrapper);
        cardsParent = id;
    }
    constexpr int columns = 6;
    const double width = canvasWidth / columns;
    const double height = canvasHeight / ((cards + columns - 1) / columns);
    for (int card = 0; card < cards; ++card) {
        NiltFigmaPlanRect frame{(card % columns) * width, (card / columns) * height, width - 10, height - 10};
        QString parent = cardsParent;
        for (int level = 0; level < depth; ++level) {
            const QString id = QStringLiteral("c%1d%2").arg(card).arg(level);
            NiltFigmaNodeImportItem group = planItem(id, NiltFigmaNodeTargetKind::group, parent, frame);
            group.clipsContent = true;
            plan.items.push_back(group);
            NiltFigmaNodeImportItem fill = planItem(id + QStringLiteral("fill"), NiltFigmaNodeTargetKind::rectangle, id,
                                                    {frame.x + 4, frame.y + 4, frame.width, frame.height / 2});
            fill.solidFill = NiltFigmaPlanColor{0.2, 0.5, 0.8, 0.8};
            plan.items.push_back(fill);
            NiltFigmaNodeImportItem masked =
                planItem(id + QStringLiteral("masked"), NiltFigmaNodeTargetKind::ellipse, id,
                         {frame.x + 8, frame.y + frame.height / 2, frame.width / 2, 40});
            masked.solidFill = NiltFigmaPlanColor{0.9, 0.5, 0.1, 1};
            masked.siblingMaskFrame = NiltFigmaPlanRect{frame.x + 8, frame.y + frame.height / 2, frame.width / 3, 30};
            masked.siblingMaskShape = NiltFigmaPlanMaskShape::ellipse;
            plan.items.push_back(masked);
            NiltFigmaNodeImportItem label = planItem(id + QStringLiteral("label"), NiltFigmaNodeTargetKind::text, id,
                                                     {frame.x + 5, frame.y + frame.height - 30, 100, 24});
            label.text = NiltFigmaPlanText{QStringLiteral("Label"), std::nullopt, 14.0};
            plan.items.push_back(label);
            parent = id;
            frame = {frame.x + 12, frame.y + 12, frame.width - 24, frame.height - 24};
        }
    }
    return plan;
}

void BM_FigmaImportPeakResident(benchmark::State& state)
{
    const int cards = int(state.range(0));
    const int depth = int(state.range(1));
    const int wrappers = int(state.range(2));
    const NiltFigmaNodeImportPlan plan = cardsPlan(cards, depth, wrappers);
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("bench.ini")), QSettings::IniFormat)};
    QImage background(int(canvasWidth), int(canvasHeight), workingFormat);
    background.fill(Qt::white);
    double peak = 0;
    double after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto viewModel =
            std::make_unique<ImageEditorViewModel>(QStringLiteral("bench"), PlatformImage(background), defaults);
        QCoreApplication::processEvents();
        const long before = bench::residentBytes();
        if (!bench::resetHighWaterMark()) {
            state.SkipWithError("the high-water mark cannot be reset");
            return;
        }
        state.ResumeTiming();
        const bool imported = importFigmaNodePlan(*viewModel, plan, std::nullopt);
        state.PauseTiming();
        peak = std::max(peak, double(bench::highWaterMarkBytes() - before));
        QCoreApplication::processEvents();
        after = double(bench::residentBytes() - before);
        if (!imported) {
            state.SkipWithError("the import failed");
            return;
        }
        viewModel.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peak_mib"] = peak / (1 << 20);
    state.counters["after_mib"] = after / (1 << 20);
    state.counters["canvas_mib"] = canvasWidth * canvasHeight * 4 / (1 << 20);
    state.counters["layers"] = double(plan.items.size());
}
BENCHMARK(BM_FigmaImportPeakResident)
    ->ArgNames({"cards", "depth", "wrappers"})
    ->Args({24, 1, 0})
    ->Args({24, 3, 0})
    ->Args({6, 8, 0})
    ->Args({24, 1, 5})
    ->Args({24, 1, 10})
    ->Args({24, 1, 20})
    ->Args({24, 1, 40})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
