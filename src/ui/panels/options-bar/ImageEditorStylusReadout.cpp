/*
 * Keeps a small stylus readout in step with the editor view: a ring icon on the left, a pressure
 * figure over a meter on the right. Each stateChanged signal runs refresh, which builds a new
 * model from proximity, pressure and tilt and schedules a repaint when it differs from the stored
 * one. paintEvent reads the stored model and not the view state, so picture, tooltip and
 * accessibility value come from the same sample.
 */
#include "ui/panels/options-bar/ImageEditorStylusReadout.h"

#include "platform/L10n.h"
#include "platform/PainterRowBands.h"
#include "ui/controls/ImageEditorOptionControls.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QPainter>
#include <QPainterPath>

namespace nilt {

ImageEditorStylusReadout::ImageEditorStylusReadout(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-live-pressure"));
    setFocusPolicy(Qt::NoFocus);
    // 14 for the icon, a gap of 4 and 30 for the meter, matching the coordinates paintEvent draws
    // at.
    setFixedWidth(48);
    setAccessibleName(L10n::string(QStringLiteral("imageEditor.option.stylusInput")));
    setAccessibleDescription(L10n::string(QStringLiteral("imageEditor.option.stylusLiveHelp")));
    connect(&editorView_, &ImageEditorView::stateChanged, this, &ImageEditorStylusReadout::refresh);
    refresh();
}

void ImageEditorStylusReadout::refresh()
{
    const ImageEditorViewState& state = editorView_.state();
    ImageEditorStylusReadoutModel next =
        ImageEditorStylusReadoutModel::make(state.stylusProximity, state.activeBrushPressure, state.activeBrushTilt);
    // An equal model ends here without a repaint. The tooltip test lets the first call through
    // even when the new model equals the default one, since tooltip and accessibility value are
    // not set yet.
    if (next == model_ && !toolTip().isEmpty())
        return;
    model_ = std::move(next);
    setToolTip(model_.helpText());
    setProperty("accessibilityValue", model_.accessibilityValue());
    update();
}

void ImageEditorStylusReadout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.9);
    const bool isNear = model_.proximity != ImageEditorStylusProximity::none;

    // Device icon: a ring and the tilt arrow, the near end's symbol or a dot.
    const QRectF icon(0, (height() - 14) / 2.0, 14, 14);
    // In bands of a few rows: at a sharper screen's pixel ratio the ring's
    // rows through its top and bottom hold a span for every pixel or two of
    // the arc, past what Qt keeps on the window's thread in one call.
    QPixmap nearEnd;
    if (!model_.tilt.azimuthDegrees && isNear)
        nearEnd =
            niltSymbolPixmap(model_.proximity == ImageEditorStylusProximity::eraser ? u"eraser.fill" : u"pencil.tip",
                             QSize(8, 8), ImageEditorTheme::qColor(ImageEditorTheme::accent()), devicePixelRatioF());
    paintInRowBands(painter, icon.adjusted(-1, -1, 1, 1), 32, [&] {
        painter.setPen(QPen(isNear ? accent : QColor(255, 255, 255, 71), 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the 1-wide pen inside the 14 × 14 icon: the ellipse is 13
        // across and the stroke adds half a pixel on each side.
        painter.drawEllipse(icon.adjusted(0.5, 0.5, -0.5, -0.5));
        const QPointF center = icon.center();
        if (model_.tilt.azimuthDegrees) {
            painter.save();
            painter.translate(center);
            // The arrow is drawn pointing up, so the extra 90 turns azimuth 0 to the right and
            // azimuth 90 downwards, as Qt rotates clockwise on screen.
            painter.rotate(*model_.tilt.azimuthDegrees + 90);
            // A fraction of 0 gives 0.55, so the arrow stays visible; 0.5 gives 0.775 and 1 the
            // full size.
            const double scale = 0.55 + 0.45 * model_.tilt.magnitudeFraction;
            painter.scale(scale, scale);
            QPainterPath arrow;
            arrow.moveTo(0, -4.5);
            arrow.lineTo(3.5, 3.5);
            arrow.lineTo(0, 2);
            arrow.lineTo(-3.5, 3.5);
            arrow.closeSubpath();
            painter.fillPath(arrow, ImageEditorTheme::qColor(ImageEditorTheme::accent()));
            painter.restore();
        } else if (isNear) {
            painter.drawPixmap(QRectF(center.x() - 4, center.y() - 4, 8, 8).toRect(), nearEnd);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgbF(1, 1, 1, model_.tilt.magnitudePercent ? 0.72 : 0.22));
            painter.drawEllipse(center, 1.5, 1.5);
        }
    });

    // Pressure: the short text over a 30 × 3 meter.
    const QRectF meterArea(18, 0, 30, height());
    painter.setFont(ImageEditorOptionControls::valueFont(9));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(meterArea.left(), meterArea.top(), meterArea.width(), height() / 2.0 + 4),
                     Qt::AlignRight | Qt::AlignBottom, model_.shortPressureText);
    // With a height of 28 the text box ends at 18 and the track covers 20 to 23.
    const QRectF track(meterArea.left(), height() / 2.0 + 6, 30, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.14));
    painter.drawRoundedRect(track, 1.5, 1.5);
    // Missing or zero pressure leaves the bare track; a fraction of 0.5 fills 15 of its 30 pixels.
    if (!model_.isPressureMissing && model_.pressureFraction > 0) {
        painter.setBrush(accent);
        painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * model_.pressureFraction, 3), 1.5,
                                1.5);
    }
}

} // namespace nilt
