/*
 * Draws a preset's thumbnail by putting its style on a small rounded sample shape, rendering that
 * as a layer and fitting the result onto a checkerboard. Finished pictures stay in a cache shared
 * by all threads, guarded by a mutex that is not held while drawing.
 */
#include "styles/ImageEditorLayerStylePresetPreviewRenderer.h"

#include "document/ImageEditorLayer.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "render/ImageEditorLayerRendering.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace nilt::ImageEditorLayerStylePresetPreviewRenderer {
namespace {

constexpr QSize sampleSize{42, 24};
constexpr int cell = 8;

QImage sampleContent()
{
    QImage sample(sampleSize, QImage::Format_ARGB32_Premultiplied);
    sample.fill(Qt::transparent);
    QPainter painter(&sample);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Inset by one pixel on each side, giving the smoothed edges room inside the 42 × 24 image.
    shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(sampleSize)).adjusted(1, 1, -1, -1), 5, 5);
    painter.fillPath(shape, QColor::fromRgbF(0.54f, 0.60f, 0.68f, 1.0f));
    return sample;
}

QImage draw(const ImageEditorLayerStylePreset& preset)
{
    // Everything drawn comes from the preset and constants, never from an open document, so a
    // picture cached by id fits every document.
    ImageEditorLayer layer = ImageEditorLayer::make(preset.name, QSizeF(sampleSize));
    layer.image = PlatformImage(sampleContent());
    layer.style = preset.layerStyle();
    const QImage rendered = renderedImage(layer, -45.0).bitmap;

    QImage thumbnail(thumbnailSize, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::transparent);
    QPainter painter(&thumbnail);
    const int width = thumbnailSize.width();
    const int height = thumbnailSize.height();
    // Rounded up so that partial cells are covered: 80 wide gives 10 columns, 52 high gives 7
    // rows, the last starting at y = -4.
    const int columns = (width + cell - 1) / cell;
    const int rows = (height + cell - 1) / cell;
    // Rows count up from the bottom edge; the last one spills over the top.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const double level = (r + c) % 2 == 0 ? 0.31 : 0.24;
            painter.fillRect(QRect(c * cell, height - (r + 1) * cell, cell, cell),
                             QColor::fromRgbF(level, level, level));
        }
    }
    QRectF target(7, 6, width - 14, height - 12);
    if (rendered.width() > 0 && rendered.height() > 0) {
        // The smaller ratio keeps the proportions and fits the whole result. A 42 × 24 rendering
        // in the 66 × 40 area gives min(1.57, 1.67), so it becomes 66 wide and about 37.7 high,
        // centred. An empty rendering leaves the bare checkerboard.
        const double scale = std::min(target.width() / rendered.width(), target.height() / rendered.height());
        const QSizeF fitted(rendered.width() * scale, rendered.height() * scale);
        target = QRectF(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Presets whose effects are switched off show dimmed.
        painter.setOpacity(preset.layerStyle().effectsEnabled ? 1.0 : 0.46);
        painter.drawImage(target, rendered);
    }
    return thumbnail;
}

} // namespace

QImage image(const ImageEditorLayerStylePreset& preset)
{
    static std::mutex mutex;
    static QCache<QString, QImage> cache(512);
    {
        const std::lock_guard lock(mutex);
        // Locked even for a lookup, because QCache reorders its entries on access. The image is
        // copied out under the lock, as a later insertion may delete the cached one.
        if (const QImage* cached = cache.object(preset.id))
            return *cached;
    }
    // Drawn without the lock so that a slow rendering does not hold up other threads. Two threads
    // may draw the same preset at once; the later insertion then replaces the earlier.
    QImage drawn = draw(preset);
    const std::lock_guard lock(mutex);
    // The cache takes ownership of the pointer. Each entry has the default cost of 1, so up to 512
    // thumbnails are kept.
    cache.insert(preset.id, new QImage(drawn));
    return drawn;
}

} // namespace nilt::ImageEditorLayerStylePresetPreviewRenderer
