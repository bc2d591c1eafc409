// Opening the Layer, Select, Filter, View and Window menus on a 500-layer
// document with a large irregular selection: the whole menu is built and
// every item's availability asked, as the menu bar does when one opens.
// One shortcut's check (Select > Feather: build and ask one item) is timed
// on its own. A frame is 16 ms.
#include "commands/NiltCommandContext.h"
#include "commands/NiltMenuBuilder.h"
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace nilt {
namespace {

class BenchContext : public NiltCommandContext {
public:
    std::shared_ptr<ImageEditorViewModel> model;
    ImageEditorViewModel* viewModel() const override { return model.get(); }
};

struct MenuRig {
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    BenchContext context;

    MenuRig()
    {
        QImage image(2000, 2000, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::gray);
        context.model = ImageEditorViewModel::makeShared(QStringLiteral("bench.png"), PlatformImage(image), defaults);
        ImageEditorDocument document = context.model->document.get();
        QImage small(64, 64, QImage::Format_RGBA8888_Premultiplied);
        small.fill(Qt::darkGray);
        for (int i = 0; i < 500; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(64, 64));
            layer.image = PlatformImage(QSizeF(64, 64), small);
            layer.frame.moveTo((i * 37) % 1900, (i * 53) % 1900);
            document.layers.push_back(std::move(layer));
        }
        // A star of 400 points across most of the canvas.
        std::vector<QPointF> points;
        for (int i = 0; i < 400; ++i) {
            const double angle = i * 2 * M_PI / 400;
            const double radius = (i % 2) ? 900 : 450;
            points.emplace_back(1000 + radius * std::cos(angle), 1000 + radius * std::sin(angle));
        }
        document.selection = ImageEditorSelection::fromPolygon(points).value();
        for (std::size_t i = document.layers.size() - 20; i < document.layers.size(); ++i)
            document.selectedLayerIDs.insert(document.layers[i].id);
        document.selectedLayerID = document.layers.back().id;
        context.model->document = std::move(document);
    }
};

int askEveryItem(const std::vector<NiltMenuItem>& items)
{
    int available = 0;
    for (const NiltMenuItem& item : items) {
        available += item.available() ? 1 : 0;
        available += askEveryItem(item.children);
    }
    return available;
}

void BM_OpenMenu(benchmark::State& state)
{
    static MenuRig rig;
    const auto which = NiltTopLevelMenu(state.range(0));
    for (auto _ : state) {
        const NiltMenu menu = buildTopLevelMenu(which, &rig.context);
        benchmark::DoNotOptimize(askEveryItem(menu.items));
    }
}
BENCHMARK(BM_OpenMenu)
    ->Arg(int(NiltTopLevelMenu::layer))
    ->Arg(int(NiltTopLevelMenu::select))
    ->Arg(int(NiltTopLevelMenu::filter))
    ->Arg(int(NiltTopLevelMenu::view))
    ->Arg(int(NiltTopLevelMenu::window))
    ->Unit(benchmark::kMillisecond);

void BM_ShortcutCheck(benchmark::State& state)
{
    static MenuRig rig;
    for (auto _ : state) {
        const NiltMenu menu = buildSelectMenu(&rig.context);
        const NiltMenuItem* feather = findMenuItem(menu.items, QStringLiteral("imageEditor.action.featherSelection"));
        benchmark::DoNotOptimize(feather && feather->available());
    }
}
BENCHMARK(BM_ShortcutCheck)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
