/*
 * Turns a pinned colour sample and the current drag and removal state into the values the canvas
 * draws for its marker. Positions go from document to view points through the caller's `toView`,
 * and numbers are counted from 1.
 */
#include "canvas/ImageEditorColorSamplerMarkerContent.h"

#include "workspace/state/ImageEditorColorSamplerDrag.h"

#include <cmath>

namespace nilt {
namespace {

QString channelText(double component)
{
    // 0.5 gives 127.5 and reads 128. A NaN or infinite channel is still so after rounding and
    // reads "-", since casting it to an integer would be undefined.
    const double scaled = std::round(component * 255);
    return std::isfinite(scaled) ? QString::number(qlonglong(scaled)) : QStringLiteral("-");
}

} // namespace

QString ImageEditorColorSamplerMarkerContent::readoutText(std::size_t index, const RGBAColor& color)
{
    return QString::number(qulonglong(index + 1)) + QStringLiteral("  R") + channelText(color.red)
           + QStringLiteral(" G") + channelText(color.green) + QStringLiteral(" B") + channelText(color.blue)
           + QStringLiteral(" A") + channelText(color.alpha);
}

ImageEditorColorSamplerMarkerContent
ImageEditorColorSamplerMarkerContent::make(std::size_t index, const ImageEditorColorSamplerPoint& point,
                                           const std::optional<ImageEditorColorSamplerDrag>& drag,
                                           const std::optional<QUuid>& pendingRemovalID,
                                           const std::function<QPointF(QPointF)>& toView)
{
    const QPointF documentPoint = drag && drag->id == point.id ? drag->previewPoint : point.point;
    // An empty `pendingRemovalID` equals no id, so the marker is then not pending.
    return {
        .center = toView(documentPoint),
        .number = QString::number(qulonglong(index + 1)),
        .readout = readoutText(index, point.color),
        .color = point.color,
        .isPending = pendingRemovalID == point.id,
    };
}

} // namespace nilt
