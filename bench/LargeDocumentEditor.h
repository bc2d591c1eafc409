#pragma once

// A view model over a 4096 x 4096 document made in this process: a white
// background and layers of half-transparent flat colours above it, the
// document the benchmarks of edits on a large document share.

#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "platform/UserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace nilt::bench {

struct LargeDocumentEditor {
    static constexpr int side = 4096;

    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("bench.ini")), QSettings::IniFormat)};
    std::unique_ptr<ImageEditorViewModel> viewModel;

    // `layers` in all, the background included; `selected` is the index of
    // the layer made selected, or -1 for none.
    explicit LargeDocumentEditor(int layers, int selected = -1)
    {
        QImage background(side, side, workingFormat);
        background.fill(Qt::white);
        viewModel =
            std::make_unique<ImageEditorViewModel>(QStringLiteral("bench"), PlatformImage(background), defaults);
        viewModel->document.modify([&](ImageEditorDocument& document) {
            for (int i = int(document.layers.size()); i < layers; ++i) {
                ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("layer"), QSizeF(side, side));
                QImage pixels(side, side, workingFormat);
                pixels.fill(QColor::fromHsv((i * 17) % 360, 180, 200, 128));
                layer.image = PlatformImage(pixels);
                document.layers.push_back(layer);
            }
            if (selected >= 0 && selected < int(document.layers.size())) {
                const QUuid id = document.layers[std::size_t(selected)].id;
                document.selectedLayerID = id;
                document.selectedLayerIDs = {id};
            }
        });
    }

    // The brush, `size` pixels wide, as the edits' strokes paint with it.
    void selectBrush(double size = 25) const
    {
        viewModel->tool.selectedTool = ImageEditorTool::brush;
        viewModel->brush.brushSize = size;
    }

    // A short stroke from `at`, `length` long.
    static std::vector<ImageEditorBrushStrokeSample> shortStroke(QPointF at, QPointF length = QPointF(25, 0))
    {
        return {{at, std::nullopt, std::nullopt}, {at + length, std::nullopt, std::nullopt}};
    }

    // Selects a 50 x 25 rectangle at the `round`-th of twenty places spread
    // over the document, so that rounds of an edit each change pixels.
    void selectSmallRectangle(int round)
    {
        const QPointF at(290 + 173 * (round % 5), 290 + 211 * (round / 5 % 4));
        viewModel->document.modify([&](ImageEditorDocument& document) {
            document.selection = ImageEditorSelection::fromRect(QRectF(at, QSizeF(50, 25)));
        });
    }
};

} // namespace nilt::bench
