/*
 * Draws a mask preview on a button of fixed size, in layers: dark backing, mask image, border,
 * then a slash when the mask is off. The constructor and the setters store the values that
 * painting reads, and a setter schedules a repaint rather than drawing at once. Clicks go to the
 * caller's callback and change none of those values here.
 */
#include "ui/filters/ImageEditorSmartFilterMaskThumbnail.h"

#include "platform/L10n.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <utility>

namespace nilt {

ImageEditorSmartFilterMaskThumbnail::ImageEditorSmartFilterMaskThumbnail(PlatformImage image, bool isMaskEnabled,
                                                                         bool isEditing,
                                                                         const QString& accessibilityLabel,
                                                                         const QString& accessibilityValue,
                                                                         const QString& accessibilityIdentifier,
                                                                         std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent),
      image_(std::move(image)),
      isMaskEnabled_(isMaskEnabled),
      isEditing_(isEditing)
{
    setFixedSize(side, side);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(accessibilityLabel);
    setAccessibleDescription(accessibilityValue);
    setObjectName(accessibilityIdentifier);
    setToolTip(L10n::string(QStringLiteral("imageEditor.action.smartFilterMaskThumbnailHelp")));
    // Calling an empty std::function throws, so without a callback no click handler is connected.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void ImageEditorSmartFilterMaskThumbnail::setImage(PlatformImage image)
{
    image_ = std::move(image);
    update();
}

void ImageEditorSmartFilterMaskThumbnail::setMaskEnabled(bool enabled)
{
    isMaskEnabled_ = enabled;
    update();
}

void ImageEditorSmartFilterMaskThumbnail::setEditing(bool editing)
{
    isEditing_ = editing;
    update();
}

void ImageEditorSmartFilterMaskThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF box(0, 0, side, side);
    painter.fillRect(box, QColor::fromRgbF(0, 0, 0, 0.24f));

    // Scaled to fill, cropped along the longer side, nearest pixel so the
    // mask's pixels stay sharp.
    const QImage& bitmap = image_.bitmap;
    if (!bitmap.isNull() && bitmap.width() > 0 && bitmap.height() > 0) {
        // The larger ratio makes the image cover the box on both axes. A 48 by 24 mask gives
        // max(0.5, 1.0) = 1, is drawn 48 wide from x = -12, and the clip below keeps its middle 24
        // pixels.
        const double scale = std::max(box.width() / bitmap.width(), box.height() / bitmap.height());
        const QSizeF drawn(bitmap.width() * scale, bitmap.height() * scale);
        const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2, drawn.width(),
                            drawn.height());
        painter.save();
        painter.setClipRect(box);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setOpacity(isMaskEnabled_ ? 1.0 : 0.45);
        painter.drawImage(target, bitmap);
        // Drops the clip and the dimming, so the border and slash keep their full strength when
        // the mask is off.
        painter.restore();
    }

    const QColor border = isEditing_ ? QColor::fromRgbF(0.25f, 0.48f, 0.78f, 1.0f) : QColor::fromRgbF(1, 1, 1, 0.55f);
    QPen pen(border, 1.4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The inset is half the 1.4 pen width, which keeps the stroke inside the widget instead of
    // having its outer half cut off.
    painter.drawRect(box.adjusted(0.7, 0.7, -0.7, -0.7));

    if (!isMaskEnabled_) {
        // The slash: a bold diagonal with a thin dark halo for contrast.
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Runs from upper right to lower left, for a side of 24 from (16.8, 5.28) to (7.2, 18.72).
        // The dark line must come first: the white one covers its middle and leaves 0.9 on either
        // side.
        const QLineF slash(box.width() * 0.7, box.height() * 0.22, box.width() * 0.3, box.height() * 0.78);
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.8f), 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(slash);
        painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(slash);
    }
}

} // namespace nilt
