// A selection's mask image, made on the window's thread as a stroke in a
// selection lands: none of it goes to Qt's global pool, and its pixels are
// those of the straight fill over a working-format image.
#include "support/GlobalPoolTasks.h"
#include "support/SelectionShapes.h"

#include "document/ImageEditorSelection.h"
#include "document/selection/ImageEditorSelectionMaskImage.h"
#include "pixels/ImageEditorImageProcessing.h"

#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <string>

namespace nilt {
namespace {

// The mask as one straight fill draws it: the shape in white over a clear
// working bitmap, or white with the shape cleared out of it when inverted.
QImage straightMask(const ImageEditorSelection& selection, QSizeF canvas)
{
    const std::optional<PlatformImage> image =
        ImageEditorImageProcessing::renderedImage(canvas, [&](QPainter& painter, const QRectF& rect) {
            painter.translate(0, rect.height());
            painter.scale(1, -1);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath path = selection.path();
            path.setFillRule(Qt::WindingFill);
            if (selection.isInverted)
                painter.fillRect(QRectF(QPointF(0, 0), canvas), Qt::white);
            painter.translate(0, canvas.height());
            painter.scale(1, -1);
            if (selection.isInverted) {
                painter.setCompositionMode(QPainter::CompositionMode_Clear);
                painter.fillPath(path, Qt::transparent);
            } else {
                painter.fillPath(path, Qt::white);
            }
        });
    return image ? image->bitmap : QImage();
}

TEST(SelectionMaskImage, IsMadeWithoutQtsGlobalPoolWithThePixelsOfAStraightFill)
{
    const QSizeF canvas(1500, 1100);
    const ImageEditorSelection ellipse = *ImageEditorSelection::ellipse(QRectF(100.5, 80.25, 1200.3, 900.7), 96);
    const ImageEditorSelection box = ImageEditorSelection::fromRect(QRectF(40.3, 20.6, 700.5, 1000.2));
    struct Case {
        const char* name;
        ImageEditorSelection selection;
    };
    for (const Case& c : {Case{"ellipse", ellipse}, Case{"inverted ellipse", test::invertedSelection(ellipse)},
                          Case{"box", box}, Case{"inverted box", test::invertedSelection(box)}}) {
        SCOPED_TRACE(c.name);
        const int before = test::globalPoolTasksFromMainThread();
        const std::optional<PlatformImage> mask =
            ImageEditorImageProcessing::selectionMaskImage(c.selection, canvas, canvas.height());
        EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
        ASSERT_TRUE(mask);
        EXPECT_EQ(mask->size, canvas);
        const QImage straight = straightMask(c.selection, canvas);
        EXPECT_EQ(mask->bitmap.format(), straight.format());
        EXPECT_TRUE(mask->bitmap == straight);
    }
}

} // namespace
} // namespace nilt
