#pragma once

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"

#include <QImage>

namespace nilt::test {

// A canvas the bitmap's size holding one layer of it, as the history's tests
// retain and write it.
inline ImageEditorDocument documentOfOneLayer(const QImage& bitmap)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(bitmap.size());
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("paint"), document.canvasSize);
    layer.image = PlatformImage(bitmap);
    document.layers.push_back(layer);
    return document;
}

} // namespace nilt::test
