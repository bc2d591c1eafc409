#pragma once

#include "support/EditorWindowFixture.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstddef>
#include <functional>
#include <utility>

namespace nilt::test {

// Changes the window's selected layer in place, as an edit elsewhere would.
inline void editSelectedLayer(EditorWindowFixture& w, const std::function<void(ImageEditorLayer&)>& change)
{
    w.model().document.modify(
        [&](ImageEditorDocument& d) { change(d.layers.edit(std::size_t(*d.selectedLayerIndex()))); });
}

// A canvas-sized layer of `kind` on top, selected; its pixels `imageSize`
// when given.
inline void addSelectedLayer(EditorWindowFixture& w, ImageEditorLayerKind kind, QSizeF imageSize = {})
{
    const QSizeF canvas = w.model().document.get().canvasSize;
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer"), imageSize.isEmpty() ? canvas : imageSize);
    layer.kind = std::move(kind);
    layer.frame = QRectF(QPointF(0, 0), canvas);
    w.model().document.modify([&](ImageEditorDocument& d) {
        d.layers.push_back(layer);
        d.selectedLayerID = layer.id;
        d.selectedLayerIDs = {layer.id};
    });
}

} // namespace nilt::test
