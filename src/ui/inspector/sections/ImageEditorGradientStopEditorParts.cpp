/*
 * Paints and lays out the pieces a gradient stop editor is made of. The two paint functions draw
 * with a painter the caller has already opened and keep nothing between calls. The row builder
 * creates the controls, puts them in the caller's column and hands them back, leaving the signal
 * connections to the caller.
 */
#include "ui/inspector/sections/ImageEditorGradientStopEditorParts.h"

#include "platform/L10n.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/controls/ImageEditorGlyphButton.h"
#include "workspace/ImageEditorTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <algorithm>

namespace nilt {

void paintGradientStopBand(QPainter& painter, const QRectF& band, std::span<const ImageEditorGradientColorStop> stops,
                           ImageEditorGradientStopBandBackdrop backdrop)
{
    constexpr int square = 4;
    QPainterPath outline;
    // The path serves twice, first as the clip for the backdrop and gradient, then as the line
    // drawn around them.
    outline.addRoundedRect(band, 3, 3);
    painter.save();
    painter.setClipPath(outline);
    if (backdrop == ImageEditorGradientStopBandBackdrop::checkerboard) {
        // Squares start at the top left corner and may overshoot the far edges: a band 10 high
        // gets rows at 0, 4 and 8, and the clip trims the last one.
        for (int row = 0; row * square < band.height(); ++row) {
            for (int column = 0; column * square < band.width(); ++column)
                painter.fillRect(QRectF(band.left() + column * square, band.top() + row * square, square, square),
                                 (row + column) % 2 ? QColor(204, 204, 204) : QColor(Qt::white));
        }
    } else {
        painter.fillRect(band, Qt::white);
    }
    QLinearGradient gradient(band.topLeft(), band.topRight());
    // QGradient ignores positions outside 0 to 1, so they are clamped first. Of two stops at one
    // position the later in the span wins, and without stops Qt falls back to black to white.
    for (const ImageEditorGradientColorStop& stop : stops)
        gradient.setColorAt(std::clamp(stop.position, 0.0, 1.0), stop.color().toQColor());
    painter.fillRect(band, gradient);
    painter.restore();
    // The clip is gone by now; under it the outer half of the outline's pen would be cut off.
    painter.save();
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.45f), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.restore();
}

void paintGradientStopHandle(QPainter& painter, const QRectF& rect, const QColor& fill, bool isSelected)
{
    // Brush and pen stay set on the painter after the call, so a caller that draws more must set
    // its own.
    painter.setBrush(fill);
    painter.setPen(isSelected ? QPen(ImageEditorTheme::qColor(ImageEditorTheme::accent()), 2)
                              : QPen(QColor::fromRgbF(1, 1, 1, 0.86f), 1));
    painter.drawRoundedRect(rect, 2, 2);
}

ImageEditorGradientStopButtons addGradientStopRow(QWidget* owner, QBoxLayout* column, QLabel* stopCaption,
                                                  const QString& name)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    QToolButton* add = glyphButton(QStringLiteral("+"), {}, name + QStringLiteral("-add"), owner);
    add->setToolTip(L10n::string(QStringLiteral("imageEditor.action.shapeGradientStopAdd")));
    QToolButton* remove = glyphButton(QStringLiteral("\u2212"), {}, name + QStringLiteral("-remove"), owner);
    remove->setToolTip(L10n::string(QStringLiteral("imageEditor.action.shapeGradientStopRemove")));
    auto* well = new ImageEditorColorWellControl(owner);
    well->setObjectName(name + QStringLiteral("-color"));
    well->setFixedWidth(32);
    well->setFocusPolicy(Qt::NoFocus);
    row->addWidget(add);
    row->addWidget(remove);
    row->addStretch(1);
    row->addWidget(stopCaption);
    row->addWidget(well);
    column->addLayout(row);
    // The order must match the fields of the struct, as two of them share a type and a swap would
    // still compile.
    return {add, remove, well};
}

} // namespace nilt
