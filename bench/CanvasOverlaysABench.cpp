// What the selection ants, the move-tool hover and the mask preview cost
// per canvas frame. The ants redraw 20 times a second while a selection
// shows; the hover outline is rebuilt on every pointer move; the mask
// preview stretches a canvas-size image at any zoom. And the rulers drawn
// again for a view that moved (a scroll, a crop, a resized canvas), which
// the frames between copy.

#include "canvas/ImageEditorMoveToolOverlaysContent.h"
#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorQuickMaskOverlay.h"
#include "paint/ImageEditorStylusToolOverride.h"
#include "platform/UserDefaults.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"
#include "ui/canvas/ImageEditorRulersOverlay.h"
#include "ui/canvas/overlays/ImageEditorMaskPreviewOverlay.h"
#include "ui/canvas/overlays/ImageEditorSelectionOutlineOverlay.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace nilt {
namespace {

constexpr QSizeF overlaysViewSize(1600, 1000);

struct Editor {
    explicit Editor(int side)
        : defaults(std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat))
    {
        QImage bitmap(side, side, workingFormat);
        bitmap.fill(Qt::white);
        viewModel = ImageEditorViewModel::makeShared(QStringLiteral("bench.png"), PlatformImage(bitmap), defaults);
        view = std::make_unique<ImageEditorView>(viewModel, defaults);
    }
    ImageEditorCanvasOverlayContext context(double time)
    {
        const QSizeF canvasSize = viewModel->document.get().canvasSize;
        return {*view,
                *viewModel,
                state,
                *view,
                overlaysViewSize,
                canvasSize,
                ImageEditorCanvasGeometry::canvasRect(canvasSize, overlaysViewSize, viewModel->tool.zoom.get(),
                                                      viewModel->tool.canvasOffset.get()),
                ImageEditorStylusToolOverride::effectiveTool(*viewModel, state.stylusProximity),
                time};
    }

    QTemporaryDir dir;
    UserDefaults defaults;
    ImageEditorViewModel::Pointer viewModel;
    std::unique_ptr<ImageEditorView> view;
    ImageEditorViewState state;
};

// A disc with a ring-shaped hole as a raster selection: a long traced outline.
ImageEditorSelection discSelection(int side)
{
    std::vector<std::uint8_t> alpha(std::size_t(side) * std::size_t(side), 0);
    const double centre = side / 2.0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - centre;
            const double dy = y + 0.5 - centre;
            const double d2 = dx * dx + dy * dy;
            const bool inHole = d2 < side * side * 0.04 && d2 >= side * side * 0.01;
            alpha[std::size_t(y) * std::size_t(side) + std::size_t(x)] = d2 < side * side * 0.2 && !inHole ? 255 : 0;
        }
    }
    return ImageEditorSelection::fromRasterMask(ImageEditorSelectionMask{side, side, std::move(alpha)},
                                                QRectF(0, 0, side, side));
}

// One frame of the ants over a traced selection of the argument's side.
void BM_SelectionAntsFrame(benchmark::State& state)
{
    const int side = int(state.range(0));
    Editor editor(side);
    ImageEditorDocument document = editor.viewModel->document.get();
    document.selection = discSelection(side);
    editor.viewModel->document = std::move(document);
    QImage target(overlaysViewSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    ImageEditorSelectionOutlineOverlay overlay;
    double time = 0;
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto context = editor.context(time += 0.05);
        if (overlay.isPresent(context))
            overlay.paint(painter, context);
    }
}
BENCHMARK(BM_SelectionAntsFrame)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

// The hover outline rebuilt for a pointer move over a document of the
// argument's number of 256-pixel layers, most of them transparent where
// the pointer is.
void BM_MoveToolHoverContent(benchmark::State& state)
{
    Editor editor(4096);
    ImageEditorDocument document = editor.viewModel->document.get();
    for (int i = 0; i < state.range(0); ++i) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer"), QSizeF(256, 256));
        QImage bitmap(256, 256, workingFormat);
        bitmap.fill(Qt::transparent);
        QPainter(&bitmap).fillRect(0, 0, 16, 16, Qt::red);
        layer.image = PlatformImage(bitmap);
        layer.frame = QRectF(i % 16 * 200, i / 16 * 200, 256, 256);
        document.layers.push_back(std::move(layer));
    }
    document.selectedLayerIDs.clear();
    document.selectedLayerID.reset();
    editor.viewModel->document = std::move(document);
    editor.state.isPointerInsideCanvas = true;
    const QRectF canvasRect = editor.context(0).canvasRect;
    int step = 0;
    for (auto _ : state) {
        const QPointF imagePoint(1000 + step % 64, 1000 + step / 64 % 64);
        ++step;
        editor.state.hoverViewPoint = ImageEditorCanvasGeometry::viewPoint(imagePoint, canvasRect, QSizeF(4096, 4096));
        benchmark::DoNotOptimize(
            ImageEditorMoveToolHoverOverlayContent::make(*editor.viewModel, editor.state, overlaysViewSize));
    }
}
BENCHMARK(BM_MoveToolHoverContent)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

// One frame of the quick-mask overlay of an 8192 × 8192 document at 100 %
// (zoom 1 is fit) and at the maximum zoom.
void BM_MaskPreviewFrame(benchmark::State& state)
{
    Editor editor(8192);
    ImageEditorDocument document = editor.viewModel->document.get();
    document.selection = ImageEditorSelection::fromRect(QRectF(1000, 1000, 5000, 4000));
    editor.viewModel->document = std::move(document);
    editor.viewModel->selectionSettings.isQuickMaskMode = true;
    editor.viewModel->refreshQuickMaskOverlay();
    editor.viewModel->tool.zoom = double(state.range(0));
    QImage target(overlaysViewSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    ImageEditorMaskPreviewOverlay overlay;
    for (auto _ : state) {
        QPainter painter(&target);
        const auto context = editor.context(0);
        if (overlay.isPresent(context))
            overlay.paint(painter, context);
    }
}
BENCHMARK(BM_MaskPreviewFrame)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// The rulers of a 4096 x 4096 canvas fitted in the view, drawn again on
// every frame as the canvas moves by a point, the step and the numbers
// staying (`moves` 1), or copied, the view staying (`moves` 0).
void BM_RulersFrame(benchmark::State& state)
{
    const bool moves = state.range(0) != 0;
    Editor editor(4096);
    editor.viewModel->document.modify([](ImageEditorDocument& document) { document.areRulersVisible = true; });
    editor.viewModel->tool.zoom = 0.2;
    QImage target(overlaysViewSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::darkGray);
    ImageEditorRulersOverlay overlay;
    int frame = 0;
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        auto context = editor.context(0);
        if (moves)
            context.canvasRect.translate(frame++ % 2, 0);
        overlay.paint(painter, context);
    }
}
BENCHMARK(BM_RulersFrame)->ArgNames({"moves"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace nilt
