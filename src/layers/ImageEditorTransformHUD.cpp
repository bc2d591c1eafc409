/*
 * Builds the short readout shown for a transform and works out where it goes. The mode's variant
 * selects the wording, numberText formats the figures, and labelSize feeds labelCenter, which
 * places the label by the frame and inside the area. Equality of modes compares the exact values,
 * not the rounded text.
 */
#include "layers/ImageEditorTransformHUD.h"

#include "platform/Numeric.h"
#include "platform/RectMath.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

bool sameSize(QSizeF a, QSizeF b) { return a.width() == b.width() && a.height() == b.height(); }

bool sameOptionalSize(const std::optional<QSizeF>& a, const std::optional<QSizeF>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Both are set or both empty by now, and two empty ones are equal.
    return !a || sameSize(*a, *b);
}

const QString separator = QStringLiteral("  \u00B7  ");

QString deltaText(QSizeF delta)
{
    using ImageEditorTransformHUD::numberText;
    return QStringLiteral("\u0394X ") + numberText(delta.width()) + QStringLiteral("  \u0394Y ")
           + numberText(delta.height());
}

} // namespace

bool operator==(const ImageEditorTransformHUDMode& a, const ImageEditorTransformHUDMode& b)
{
    // The alternatives must match before the cases below read both sides, as std::get throws on
    // the wrong one.
    if (a.value.index() != b.value.index())
        return false;
    using Mode = ImageEditorTransformHUDMode;
    switch (a.kind()) {
    case Mode::Case::move:
        return sameOptionalSize(std::get<Mode::Move>(a.value).delta, std::get<Mode::Move>(b.value).delta);
    case Mode::Case::resize:
        return sameOptionalSize(std::get<Mode::Resize>(a.value).scalePercent,
                                std::get<Mode::Resize>(b.value).scalePercent);
    case Mode::Case::rotate:
        return std::get<Mode::Rotate>(a.value).degrees == std::get<Mode::Rotate>(b.value).degrees;
    case Mode::Case::patchTransfer: {
        const auto& p = std::get<Mode::PatchTransfer>(a.value);
        const auto& q = std::get<Mode::PatchTransfer>(b.value);
        return sameSize(p.delta, q.delta) && p.constrainedAxis == q.constrainedAxis;
    }
    }
    return false;
}

QString ImageEditorTransformHUD::numberText(double value)
{
    // Rounds to one decimal: 12.34 becomes 12.3, while 5.96 becomes 6 and is printed without a
    // decimal.
    const double r = std::round(value * 10) / 10;
    const double whole = std::round(r);
    if (std::abs(r - whole) <= 0.001) {
        // Through an integer so that -0.04 reads "0", not "-0".
        if (const std::optional<qint64> integer = checkedIntegral<qint64>(whole))
            return QString::number(*integer);
        // Reached for a whole value that the checked conversion to qint64 turns down.
        return QString::number(whole, 'f', 0);
    }
    // QString::number is locale-independent, like "%.1f" in en_US_POSIX.
    return QString::number(r, 'f', 1);
}

QString ImageEditorTransformHUD::text(const ImageEditorTransformHUDMode& mode, const QRectF& frame)
{
    const QRectF f = RectMath::standardized(frame);
    const QString size = numberText(f.width()) + QStringLiteral(" \u00D7 ") + numberText(f.height());
    const QString origin = QStringLiteral("X ") + numberText(f.x()) + QStringLiteral("  Y ") + numberText(f.y());
    using Mode = ImageEditorTransformHUDMode;
    switch (mode.kind()) {
    case Mode::Case::move: {
        const std::optional<QSizeF>& delta = std::get<Mode::Move>(mode.value).delta;
        // Without a delta the frame's size takes its place beside the origin.
        return origin + separator + (delta ? deltaText(*delta) : size);
    }
    case Mode::Case::resize: {
        const std::optional<QSizeF>& scale = std::get<Mode::Resize>(mode.value).scalePercent;
        if (!scale)
            return size;
        return size + separator + QStringLiteral("W ") + numberText(scale->width()) + QStringLiteral("%  H ")
               + numberText(scale->height()) + QStringLiteral("%");
    }
    case Mode::Case::rotate:
        return numberText(std::get<Mode::Rotate>(mode.value).degrees) + QStringLiteral("\u00B0");
    case Mode::Case::patchTransfer: {
        const auto& patch = std::get<Mode::PatchTransfer>(mode.value);
        // A free drag adds the straight distance: a delta of 30 and 40 reads D 50. A drag held to
        // one axis shows an arrow for that axis instead.
        if (!patch.constrainedAxis) {
            return deltaText(patch.delta) + separator + QStringLiteral("D ")
                   + numberText(std::hypot(patch.delta.width(), patch.delta.height()));
        }
        const QString prefix = *patch.constrainedAxis == ImageEditorObjectDragAxis::horizontal
                                   ? QStringLiteral("\u21E7\u2194  ")
                                   : QStringLiteral("\u21E7\u2195  ");
        return prefix + deltaText(patch.delta);
    }
    }
    return {};
}

QSizeF ImageEditorTransformHUD::labelSize(const QString& text)
{
    // The width is estimated from the character count, not measured: 10 characters give 78 and are
    // raised to 88, 20 give 140, and 40 give 264 and are cut to 220.
    return QSizeF(std::clamp(6.2 * double(text.size()) + 16, 88.0, 220.0), 24);
}

QPointF ImageEditorTransformHUD::labelCenter(const QRectF& frame, QSizeF areaSize, QSizeF labelSize)
{
    const QRectF f = RectMath::standardized(frame);
    const double halfWidth = labelSize.width() / 2;
    const double halfHeight = labelSize.height() / 2;
    // The label goes 8 below the frame if it fits, else 8 above. For a frame at y 100 with height
    // 50 and a label 24 high, the center is at 170; in an area 180 high the limit is 162, so it
    // moves to 80.
    double y = f.y() + f.height() + 8 + halfHeight;
    if (y > areaSize.height() - 6 - halfHeight)
        y = f.y() - 8 - halfHeight;
    // The lower bound wins when the label is wider or taller than the area.
    const auto held = [](double value, double low, double high) { return std::clamp(value, low, std::max(low, high)); };
    const double x = held(f.x() + f.width() / 2, halfWidth + 6, areaSize.width() - 6 - halfWidth);
    // The place above may lie outside too: a frame filling that 180 high area gives -20, which is
    // held at 18, over the frame itself.
    return QPointF(x, held(y, halfHeight + 6, areaSize.height() - 6 - halfHeight));
}

} // namespace nilt
