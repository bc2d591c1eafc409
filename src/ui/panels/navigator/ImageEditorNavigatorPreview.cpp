/*
 * Draws a reduced picture of the canvas in a strip of fixed height, tints and outlines the part in
 * view, and turns left clicks and drags into moves of the view. Painting and pointer handling each
 * work out the preview rectangle afresh from the canvas size and the widget size, so a point under
 * the pointer maps back through the same geometry that placed the picture. Only the last scaled
 * picture is kept from one paint to the next, to stand in while a new display image is still being
 * made.
 */
#include "ui/panels/navigator/ImageEditorNavigatorPreview.h"

#include "editor/ImageEditorViewModel.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "platform/L10n.h"
#include "platform/PainterRowBands.h"
#include "canvas/ImageEditorCanvasDisplayGeometry.h"
#include "canvas/ImageEditorCanvasDisplayImage.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/panels/ImageEditorNavigatorGeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace nilt {

ImageEditorNavigatorPreview::ImageEditorNavigatorPreview(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-navigator-preview"));
    setAccessibleName(L10n::string(QStringLiteral("imageEditor.navigator.preview")));
    setFixedHeight(92);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ImageEditorNavigatorPreview::paintEvent(QPaintEvent*)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const QSizeF canvas = viewModel.document.get().canvasSize;
    const QRectF preview = ImageEditorNavigatorGeometry::previewRect(canvas, size());
    const qreal ratio = std::max<qreal>(devicePixelRatioF(), 1);
    // The level follows the device pixels that one canvas pixel covers: a 4000 wide canvas shown
    // 120 wide at ratio 2 gives 120 / 4000 * 2 = 0.06. The empty check comes first, so nothing is
    // divided for a preview without area.
    const std::optional<PlatformImage> image =
        preview.isEmpty() ? std::nullopt
                          : canvasDisplayImageUnlessComing(viewModel, ImageEditorCanvasDisplayGeometry::reductionLevel(
                                                                          preview.width() / canvas.width() * ratio));
    // There are three outcomes: a bitmap replaces the kept picture, an image without one clears
    // it, and no image at all leaves the earlier picture to be drawn again.
    if (image && image->hasBitmap()) {
        // Sized in device pixels, so a 120 × 80 preview at ratio 2 keeps 240 × 160 pixels and
        // stays sharp when drawn back into the preview rectangle.
        shown_ = QImage((preview.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        shown_.fill(Qt::transparent);
        QPainter scaled(&shown_);
        scaled.setRenderHint(QPainter::SmoothPixmapTransform);
        // Each of these draws would go to Qt's global pool in pieces, the
        // window's thread waiting for them: in bands it does them itself.
        paintInRowBands(scaled, QRectF(shown_.rect()), 3,
                        [&] { scaled.drawImage(QRectF(shown_.rect()), image->bitmap); });
    } else if (image) {
        shown_ = {};
    }
    const std::optional<QRectF> viewport =
        preview.isEmpty() ? std::nullopt
                          : ImageEditorNavigatorGeometry::viewportRect(canvas, viewModel.tool.canvasViewportSize.get(),
                                                                       viewModel.tool.zoom.get(),
                                                                       viewModel.tool.canvasOffset.get(), preview);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 4, 4);
    painter.setClipPath(clip);
    // The returns inside leave only this lambda: the backing is filled in any case, the picture
    // needs a preview with area, and the outline also needs a viewport.
    paintRoundedInRowBands(painter, QRectF(rect()), 4, 4, [&](const RoundedRowBand&) {
        painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.22f));
        if (preview.isEmpty())
            return;
        if (!shown_.isNull())
            painter.drawImage(preview, shown_);
        if (!viewport)
            return;
        const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent());
        painter.fillRect(*viewport, ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.14));
        QPen outline(accent, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        outline.setDashPattern({4, 3});
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(*viewport);
    });
}

void ImageEditorNavigatorPreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        centreOn(event->position());
}

void ImageEditorNavigatorPreview::mouseMoveEvent(QMouseEvent* event)
{
    // A move event names no single button that caused it, so the held buttons are tested here,
    // where the press handler tests the one pressed.
    if (event->buttons() & Qt::LeftButton)
        centreOn(event->position());
}

void ImageEditorNavigatorPreview::centreOn(QPointF previewPoint)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const QSizeF canvas = viewModel.document.get().canvasSize;
    const QRectF preview = ImageEditorNavigatorGeometry::previewRect(canvas, size());
    // Where the geometry gives no canvas point, the view stays where it is.
    if (const std::optional<QPointF> point = ImageEditorNavigatorGeometry::canvasPoint(previewPoint, preview, canvas))
        centerCanvasOnPoint(viewModel, point->x(), point->y());
}

} // namespace nilt
