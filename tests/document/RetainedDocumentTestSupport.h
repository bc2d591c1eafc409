#pragma once

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorRetainedBitmapWriting.h"
#include "platform/WorkingFormat.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>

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

// A 512² bitmap of one colour.
inline QImage solid(QColor color)
{
    QImage image(512, 512, workingFormat);
    image.fill(color);
    return image;
}

inline QImage filled(QImage bitmap, const QRect& rect, quint32 color)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::fill_n(reinterpret_cast<quint32*>(bitmap.scanLine(y)) + rect.left(), rect.width(), color);
    return bitmap;
}

// Writes `rect` of `bitmap` in place with `color`, as a stroke does: the
// block's pixels as they were go to the history.
inline void writeInPlace(QImage& bitmap, const QRect& rect, quint32 color)
{
    InPlaceBitmapWrite write(bitmap);
    const WrittenBlock block{rect, bitmap.copy(rect)};
    const uchar* bytes = bitmap.constBits();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::fill_n(reinterpret_cast<quint32*>(bitmap.scanLine(y)) + rect.left(), rect.width(), color);
    EXPECT_EQ(bitmap.constBits(), bytes); // written where it was
    write.finish({&block, 1});
}

} // namespace nilt::test
