#pragma once

#include "support/PaintFixture.h"

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "platform/L10n.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace nilt::test {

inline QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }

inline std::vector<ImageEditorBrushStrokeSample> line(QPointF from, QPointF to, int steps = 16)
{
    std::vector<ImageEditorBrushStrokeSample> samples;
    for (int i = 0; i <= steps; ++i)
        samples.push_back({from + (to - from) * (double(i) / steps), std::nullopt, std::nullopt});
    return samples;
}

// The selection: the canvas's columns left of `full` wholly, those left of
// `partly` at `partial`, none beyond.
inline void selectColumns(ImageEditorViewModel& model, int full, int partly, std::uint8_t partial)
{
    const QSizeF canvas = model.document.get().canvasSize;
    const int width = int(canvas.width());
    const int height = int(canvas.height());
    ImageEditorSelectionMask mask{width, height, SharedBytes(std::size_t(width) * std::size_t(height), 0)};
    for (int i = 0; i < width * height; ++i)
        mask.alpha.mutableData()[i] = std::uint8_t(i % width < full ? 255 : i % width < partly ? partial : 0);
    model.document.modify([&](ImageEditorDocument& d) {
        d.selection = ImageEditorSelection::fromRasterMask(mask, QRectF(QPointF(0, 0), canvas));
    });
}

inline void lockTopLayerTransparency(ImageEditorViewModel& model)
{
    model.document.modify([](ImageEditorDocument& d) { d.layers.editBack().locksTransparentPixels = true; });
}

inline void moveTopLayer(ImageEditorViewModel& model, QPointF to)
{
    model.document.modify([&](ImageEditorDocument& d) { d.layers.editBack().frame.moveTopLeft(to); });
}

// The background in blue bands, `band` rows every `period`, for a stroke
// sampling other layers to read where the layer is clear.
inline void paintBackgroundBands(ImageEditorViewModel& model, int period, int band)
{
    model.document.modify([&](ImageEditorDocument& d) {
        QImage ground = d.layers.front().image.bitmap.convertToFormat(workingFormat);
        QPainter painter(&ground);
        for (int y = 0; y < ground.height(); y += period)
            painter.fillRect(QRect(0, y, ground.width(), band), QColor(20, 40, 150 + y % 100));
        painter.end();
        d.layers.editFront().image.bitmap = ground;
    });
}

// An edit made on two layers drawn alike: one that is its own working
// bitmap, which the edit writes in place, and one in another pixel format,
// which takes the whole-layer path. `setUp` runs on both first. The two come
// out with the same bytes and say the same; the first is written where it
// was, is changed, and comes back as it was after undoing every step and as
// edited after redoing them.
inline void expectWrittenInPlaceAsTheWholeLayerPath(int width, int height, const std::function<void(QPainter&)>& draw,
                                                    const std::function<void(ImageEditorViewModel&)>& setUp,
                                                    const std::function<void(ImageEditorViewModel&)>& edit)
{
    PaintFixture inPlace(width, height, draw);
    PaintFixture copied(width, height, draw);
    for (PaintFixture* f : {&inPlace, &copied}) {
        setUp(f->model);
        f->model.undoStack.clear();
    }
    copied.edit([](ImageEditorLayer& layer) {
        layer.image.bitmap = layer.image.bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    });
    const QImage before = inPlace.pixels().copy();
    const uchar* bits = inPlace.pixels().constBits();
    edit(inPlace.model);
    edit(copied.model);
    EXPECT_EQ(inPlace.pixels().constBits(), bits);
    EXPECT_EQ(inPlace.pixels(), copied.pixels().convertToFormat(inPlace.pixels().format()));
    EXPECT_NE(inPlace.pixels(), before);
    EXPECT_EQ(inPlace.status(), copied.status());
    EXPECT_EQ(inPlace.model.undoStack.size(), copied.model.undoStack.size());
    const QImage after = inPlace.pixels().copy();
    while (inPlace.model.canUndo())
        inPlace.model.undo();
    EXPECT_EQ(inPlace.pixels(), before);
    while (inPlace.model.canRedo())
        inPlace.model.redo();
    EXPECT_EQ(inPlace.pixels(), after);
}

} // namespace nilt::test
