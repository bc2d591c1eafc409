/*
 * Gives paint tests a view model whose top layer holds known pixels, built through
 * ViewModelFixture; the readers and `edit` go to the topmost layer, not to `layerID`, so a layer
 * pushed later takes its place.
 */
#pragma once

#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <functional>

namespace nilt::test {

// A document with one unlocked pixel layer on top of the locked background,
// selected, its image drawn by `draw` on a white ground.
class PaintFixture {
public:
    explicit PaintFixture(
        int width = 64, int height = 64, const std::function<void(QPainter&)>& draw = [](QPainter&) {},
        const QString& name = QStringLiteral("Paint"))
        : fixture(name, width, height)
    {
        QImage bitmap(width, height, workingFormat);
        bitmap.fill(Qt::white);
        {
            // The inner scope ends the painter before the bitmap is handed to the layer.
            QPainter painter(&bitmap);
            draw(painter);
        }
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Pixels"), QSizeF(width, height));
        layer.image = PlatformImage(QSizeF(width, height), bitmap);
        layerID = fixture.addSelectedLayer(std::move(layer));
        // Leaves no undo step of the setup for a test's first undo to meet.
        model.undoStack.clear();
    }

    // Refers into the current document: to compare before and after an edit, keep a QImage copy.
    const QImage& pixels() const { return model.document.get().layers.back().image.bitmap; }
    QColor pixel(int x, int y) const { return pixels().pixelColor(x, y); }
    void edit(const std::function<void(ImageEditorLayer&)>& change)
    {
        fixture.editDocument([&](ImageEditorDocument& d) { change(d.layers.editBack()); });
        model.undoStack.clear();
    }
    std::size_t historyCount() const { return model.document.get().history.size(); }
    QString status() const { return model.workspace.statusText.get(); }

    ViewModelFixture fixture;
    // Bound from `fixture`, which must stay declared above it.
    ImageEditorViewModel& model = fixture.model();
    QUuid layerID;
};

} // namespace nilt::test
