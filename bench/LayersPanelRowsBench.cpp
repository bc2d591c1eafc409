// The layers panel's rows of a 10,000-layer document nested as deep as a
// document may be: the rows, each with its depth, inherited lock and links,
// as one refresh asks for them. Beside it, the same questions asked of the
// document's own walks (each step up a search of the stack), on the same
// document and the same filter, so the two differ only in the look-ups.
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerNesting.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerPanelRows.h"
#include "platform/UserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace nilt {
namespace {

// `count` layers: a chain of groups as deep as allowed, the rest of the
// layers spread evenly over the levels, bottom first as the stack lies.
std::shared_ptr<ImageEditorViewModel> nestedDocument(UserDefaults& defaults, int count)
{
    QImage image(8, 8, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::gray);
    auto viewModel = ImageEditorViewModel::makeShared(QStringLiteral("bench.png"), PlatformImage(image), defaults);
    ImageEditorDocument document = viewModel->document.get();
    constexpr int depth = int(ImageEditorLayerNesting::maximumDepth);
    std::vector<ImageEditorLayer> groups;
    std::optional<QUuid> parent;
    for (int level = 0; level < depth; ++level) {
        groups.push_back(ImageEditorLayer::group(QStringLiteral("Group %1").arg(level), QSizeF(8, 8)));
        groups.back().groupID = parent;
        parent = groups.back().id;
    }
    const int perLevel = (count - depth) / depth;
    for (int level = depth - 1; level >= 0; --level) {
        for (int i = 0; i < perLevel; ++i) {
            ImageEditorLayer layer =
                ImageEditorLayer::make(QStringLiteral("Layer %1.%2").arg(level).arg(i), QSizeF(8, 8));
            layer.groupID = groups[std::size_t(level)].id;
            document.layers.push_back(std::move(layer));
        }
        document.layers.push_back(groups[std::size_t(level)]);
    }
    viewModel->document = std::move(document);
    return viewModel;
}

struct Rig {
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    std::shared_ptr<ImageEditorViewModel> viewModel;

    explicit Rig(int count) : viewModel(nestedDocument(defaults, count)) {}
};

void BM_LayersPanelRowsNested(benchmark::State& state)
{
    Rig rig(int(state.range(0)));
    const ImageEditorLayerPanelFilter filter{.state = ImageEditorLayerStateFilter::unlocked};
    for (auto _ : state)
        benchmark::DoNotOptimize(listedLayerRows(*rig.viewModel, filter));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayersPanelRowsNested)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Yardstick: the document's walks for the same rows and facts.
void BM_LayersPanelRowsNestedDocumentWalks(benchmark::State& state)
{
    Rig rig(int(state.range(0)));
    const ImageEditorDocument& document = rig.viewModel->document.get();
    for (auto _ : state) {
        std::vector<ImageEditorLayerPanelRow> rows;
        rows.reserve(document.layers.size());
        for (auto it = document.layers.rbegin(); it != document.layers.rend(); ++it) {
            const std::vector<ImageEditorLayer> groups = document.enclosingGroups(*it);
            const bool shown = std::ranges::all_of(groups, [](const ImageEditorLayer& g) { return g.isGroupExpanded; });
            // The unlocked filter, as the document answers it.
            const bool locked = document.isLayerLockedInHierarchy(*it);
            if (shown && !locked)
                rows.push_back({*it, std::size_t(document.nestingDepth(*it)), locked, false});
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayersPanelRowsNestedDocumentWalks)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
} // namespace nilt
