#include "formats/psd/PSDVectorMask.h"

#include "formats/psd/PSDFileLayout.h"
#include "formats/psd/PSDReadCursor.h"

#include <QtEndian>

#include <cmath>

namespace nilt::PSDVectorMask {

namespace {

using namespace PSDFileLayout;

std::optional<ImageEditorPathComponentOperation> operationFor(std::int16_t value)
{
    using Operation = ImageEditorPathComponentOperation;
    switch (value) {
    case -1:
        return Operation::continuePrevious;
    case 0:
        return Operation::exclude;
    case 1:
        return Operation::combine;
    case 2:
        return Operation::subtract;
    case 3:
        return Operation::intersect;
    default:
        return std::nullopt;
    }
}

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

QPointF finiteOr(QPointF point, QPointF fallback)
{
    return {finiteOr(point.x(), fallback.x()), finiteOr(point.y(), fallback.y())};
}

ImageEditorSubpath unclamped(const ImageEditorSubpath& source, const ImageEditorSubpath& fitted)
{
    if (source.size() != fitted.size())
        return fitted;
    ImageEditorSubpath result = fitted;
    for (size_t i = 0; i < result.size(); ++i) {
        ImageEditorPathAnchor& anchor = result[i];
        anchor.point = finiteOr(source[i].point, anchor.point);
        if (anchor.inControl && source[i].inControl)
            anchor.inControl = finiteOr(*source[i].inControl, *anchor.inControl);
        if (anchor.outControl && source[i].outControl)
            anchor.outControl = finiteOr(*source[i].outControl, *anchor.outControl);
    }
    return result;
}

} // namespace

ImageEditorShapeContent withSourceAnchors(const ImageEditorShapeContent& fitted, const ImageEditorShapeContent& source)
{
    if (fitted.kind != ImageEditorShapeKind::path)
        return fitted;
    ImageEditorShapeContent result = fitted;
    result.pathAnchors = unclamped(source.resolvedPathAnchors(), fitted.pathAnchors);
    result.pathPoints.clear();
    for (const ImageEditorPathAnchor& anchor : result.pathAnchors)
        result.pathPoints.push_back(anchor.point);
    // Sanitizing drops the subpaths of fewer than two anchors and keeps the
    // others in order.
    size_t kept = 0;
    for (const ImageEditorSubpath& subpath : source.pathSubpaths) {
        if (subpath.size() < 2)
            continue;
        if (kept >= result.pathSubpaths.size())
            break;
        result.pathSubpaths[kept] = unclamped(subpath, result.pathSubpaths[kept]);
        ++kept;
    }
    return result;
}

double readFixedPoint(QByteArrayView bytes, qint64 offset)
{
    return double(qFromBigEndian<qint32>(bytes.data() + offset)) / fixedPointOne;
}

std::optional<PSDVectorMaskInfo> readVectorMaskPath(QByteArrayView block)
{
    if (block.size() < 8)
        return std::nullopt;
    const auto version = qFromBigEndian<quint32>(block.data());
    const auto flags = qFromBigEndian<quint32>(block.data() + 4);
    if (version != vectorMaskVersion)
        return std::nullopt;

    PSDVectorMaskInfo info;
    // The operation of the subpath whose knots are being read, while one is
    // (a flag beside a value rather than an optional: GCC took the
    // optional's copy into the list for a read of one never set).
    bool isSubpathOpen = false;
    ImageEditorPathComponentOperation pendingOperation = ImageEditorPathComponentOperation::combine;
    qint64 expectedKnots = 0;
    std::vector<ImageEditorPathAnchor> open;
    for (qint64 offset = 8; offset + pathRecordSize <= block.size(); offset += pathRecordSize) {
        const auto selector = qFromBigEndian<quint16>(block.data() + offset);
        const QByteArrayView record = block.sliced(offset + 2, pathRecordSize - 2);
        switch (selector) {
        case pathFillRule:
        case pathClipboard:
            break;
        case pathClosedLength: {
            if (isSubpathOpen)
                return std::nullopt;
            const qint64 count = qFromBigEndian<quint16>(record.data());
            auto operation = operationFor(qFromBigEndian<qint16>(record.data() + 2));
            if (count <= 2 || !operation)
                return std::nullopt;
            // With nothing before it to continue, the first subpath's -1
            // (what common writers store there) combines.
            if (info.subpaths.empty() && *operation == ImageEditorPathComponentOperation::continuePrevious)
                operation = ImageEditorPathComponentOperation::combine;
            pendingOperation = *operation;
            isSubpathOpen = true;
            expectedKnots = count;
            open.clear();
            open.reserve(size_t(count));
            break;
        }
        case pathClosedKnotLinked:
        case pathClosedKnotUnlinked: {
            if (!isSubpathOpen || qint64(open.size()) >= expectedKnots)
                return std::nullopt;
            const QPointF in(readFixedPoint(record, 4), readFixedPoint(record, 0));
            const QPointF point(readFixedPoint(record, 12), readFixedPoint(record, 8));
            const QPointF out(readFixedPoint(record, 20), readFixedPoint(record, 16));
            open.push_back({point, in, out});
            if (qint64(open.size()) == expectedKnots) {
                info.subpaths.push_back(std::move(open));
                info.operations.push_back(pendingOperation);
                open = {};
                isSubpathOpen = false;
            }
            break;
        }
        case pathInitialFill: {
            if (info.initialFillStartsWithAllPixels)
                return std::nullopt;
            const auto value = qFromBigEndian<quint16>(record.data());
            if (value > 1)
                return std::nullopt;
            info.initialFillStartsWithAllPixels = value == 1;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    if (isSubpathOpen)
        return std::nullopt;
    if (info.subpaths.empty() && !info.initialFillStartsWithAllPixels)
        return std::nullopt;
    info.isInverted = (flags & vectorMaskInverted) != 0;
    info.isEnabled = (flags & vectorMaskDisabled) == 0;
    info.isLinked = (flags & vectorMaskNotLinked) == 0;
    return info;
}

std::optional<ImageEditorShapeContent> shapeContent(const PSDVectorMaskInfo* info, QSizeF referenceSize,
                                                    QRectF layerFrame)
{
    if (!info)
        return std::nullopt;
    const QPointF origin = layerFrame.topLeft();
    const auto place = [&](QPointF fraction) {
        return QPointF(fraction.x() * referenceSize.width(), fraction.y() * referenceSize.height()) - origin;
    };
    std::vector<ImageEditorSubpath> subpaths;
    if (!info->subpaths.empty()) {
        for (const auto& stored : info->subpaths) {
            ImageEditorSubpath subpath;
            subpath.reserve(stored.size());
            for (const auto& anchor : stored) {
                ImageEditorPathAnchor placed{place(anchor.point), std::nullopt, std::nullopt};
                if (anchor.inControl)
                    placed.inControl = place(*anchor.inControl);
                if (anchor.outControl)
                    placed.outControl = place(*anchor.outControl);
                subpath.push_back(placed);
            }
            subpaths.push_back(std::move(subpath));
        }
    } else {
        if (!info->initialFillStartsWithAllPixels)
            return std::nullopt;
        const double width = layerFrame.width();
        const double height = layerFrame.height();
        subpaths.push_back({{QPointF(0, 0), {}, {}},
                            {QPointF(width, 0), {}, {}},
                            {QPointF(width, height), {}, {}},
                            {QPointF(0, height), {}, {}}});
    }
    if (subpaths.front().size() < 3)
        return std::nullopt;

    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.fillColor = RGBAColor::white();
    content.fillOpacity = 1;
    content.strokeColor = RGBAColor::clear();
    content.strokeWidth = 1;
    content.strokeOpacity = 0;
    for (const auto& anchor : subpaths.front())
        content.pathPoints.push_back(anchor.point);
    content.pathAnchors = subpaths.front();
    // The model keeps the first subpath as the main path and only the
    // others as further subpaths; listing the first again would draw it
    // twice, and the odd-even rule would cancel it out.
    content.pathSubpaths.assign(subpaths.begin() + 1, subpaths.end());
    if (!info->subpaths.empty())
        content.pathComponentOperations = info->operations;
    content.pathStartsWithAllPixels = info->initialFillStartsWithAllPixels.value_or(false) && !info->subpaths.empty();
    content.isPathClosed = true;
    return withSourceAnchors(content.sanitized(layerFrame.size()), content);
}

} // namespace nilt::PSDVectorMask
