#include "formats/project/ImageEditorProjectContentCheckpoint.h"

#include "document/project/ImageEditorProjectEncoding.h"
#include "formats/project/ImageEditorProjectDocument.h"

#include <QCryptographicHash>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

namespace nilt {
namespace {

// Bit for bit, so that 0 and -0 differ, and never for a coordinate that is
// not finite: such a selection always sends the caller to the full
// comparison.
bool sameCoordinate(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b) && std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool sameSelection(const std::optional<ImageEditorSelection>& a, const std::optional<ImageEditorSelection>& b)
{
    if (!a || !b)
        return !a && !b;
    if (a->isPolygon != b->isPolygon || a->isInverted != b->isInverted || a->rasterMask != b->rasterMask
        || a->points.size() != b->points.size())
        return false;
    for (std::size_t index = 0; index < a->points.size(); ++index) {
        if (!sameCoordinate(a->points[index].x(), b->points[index].x())
            || !sameCoordinate(a->points[index].y(), b->points[index].y()))
            return false;
    }
    return true;
}

// The only numbers of a selection that are not integers are its points.
std::expected<void, QString> checkEncodable(const std::optional<ImageEditorSelection>& selection, const char* key)
{
    if (!selection)
        return {};
    for (const QPointF& point : selection->points) {
        if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
            return std::unexpected(QStringLiteral("%1.points: number is not finite").arg(QLatin1String(key)));
    }
    return {};
}

// Unchanged payloads are mostly the very bytes the checkpoint holds (the
// encoded-image cache hands out shared copies), so identity answers first.
bool samePayload(const std::optional<QByteArray>& a, const std::optional<QByteArray>& b)
{
    if (!a || !b)
        return !a && !b;
    if (a->size() != b->size())
        return false;
    return a->isSharedWith(*b) || std::memcmp(a->constData(), b->constData(), std::size_t(a->size())) == 0;
}

void takePayload(std::optional<QByteArray>& field, std::vector<std::optional<QByteArray>>& payloads)
{
    payloads.push_back(std::exchange(field, std::nullopt));
}

void takePayload(std::optional<ImageEditorProjectPayload>& field, std::vector<std::optional<QByteArray>>& payloads)
{
    payloads.push_back(field ? std::optional(field->bytes()) : std::nullopt);
    field.reset();
}

void takeMasks(std::vector<ImageEditorSmartFilter>& filters,
               std::vector<std::optional<ImageEditorSelectionMask>>& masks)
{
    for (ImageEditorSmartFilter& filter : filters)
        masks.push_back(std::exchange(filter.mask, std::nullopt));
}

} // namespace

QByteArray projectEncodingDigest(const QByteArray& encoded)
{
    return QCryptographicHash::hash(encoded, QCryptographicHash::Blake2b_256);
}

std::expected<ImageEditorProjectContentRemainder, QString>
ImageEditorProjectContentRemainder::of(const ImageEditorProjectDocument& project)
{
    // Everything left in `rest` is encoded; only fields whose encoding is a
    // plain function of their bytes (Base64 text, one integer per mask
    // pixel) are taken out, so comparing them as bytes is the same as
    // comparing their encodings. An emptied source payload stays in place
    // because the key is required; the real bytes sit in the list.
    ImageEditorProjectDocument rest = project.withoutLayers();
    rest.selection.reset();
    rest.savedSelection.reset();
    rest.alphaChannels.clear();

    // The layers' bulk comes first in the lists, then the rest's.
    std::vector<std::optional<QByteArray>> restPayloads;
    std::vector<std::optional<ImageEditorSelectionMask>> restMasks;
    if (rest.smartObjectSources) {
        for (ImageEditorProjectSmartObjectSource& source : *rest.smartObjectSources)
            restPayloads.emplace_back(std::exchange(source.imageData, QByteArray()));
    }
    if (rest.layerComps) {
        for (ImageEditorLayerComp& comp : *rest.layerComps) {
            for (ImageEditorLayerCompLayerState& state : comp.layerStates) {
                takePayload(state.maskData, restPayloads);
                takePayload(state.postFilterCutoutMaskData, restPayloads);
                if (state.smartFilters)
                    takeMasks(*state.smartFilters, restMasks);
            }
        }
    }

    // The same tree with or without white space: compact bytes are equal
    // exactly when the pretty ones are, and encoding fails on the same
    // numbers, since nothing taken out holds a fraction. Only their digest
    // is kept, taken a layer at a time: a saved baseline holds it for as
    // long as the window lives, and the bytes, like the record's whole
    // value tree, would cost kilobytes a layer.
    ImageEditorProjectContentRemainder remainder;
    const auto fields = projectEncodingDigest(
        rest, project.layers.size(),
        [&](std::size_t index) {
            ImageEditorProjectLayer layer = project.layers[index];
            takePayload(layer.imageData, remainder.payloads);
            takePayload(layer.maskData, remainder.payloads);
            takePayload(layer.postFilterCutoutMaskData, remainder.payloads);
            takePayload(layer.niltFigmaImageFillSourceImageData, remainder.payloads);
            takeMasks(layer.smartFilters, remainder.masks);
            return QJsonValue(toJson(layer));
        },
        ImageEditorProjectEncoding::Layout::compact);
    if (!fields)
        return std::unexpected(fields.error());
    remainder.fields = *fields;
    std::ranges::move(restPayloads, std::back_inserter(remainder.payloads));
    std::ranges::move(restMasks, std::back_inserter(remainder.masks));
    return remainder;
}

bool operator==(const ImageEditorProjectContentRemainder& a, const ImageEditorProjectContentRemainder& b)
{
    // The fields first: when they agree the records have the same shape, so
    // the bulk lists line up entry by entry.
    if (a.fields != b.fields || a.payloads.size() != b.payloads.size() || a.masks != b.masks)
        return false;
    for (std::size_t index = 0; index < a.payloads.size(); ++index) {
        if (!samePayload(a.payloads[index], b.payloads[index]))
            return false;
    }
    return true;
}

std::expected<ImageEditorProjectContentCheckpoint, QString>
ImageEditorProjectContentCheckpoint::make(const ImageEditorProjectDocument& project, QByteArray encodedDigest)
{
    auto remainder = ImageEditorProjectContentRemainder::of(project);
    if (!remainder)
        return std::unexpected(remainder.error());
    return ImageEditorProjectContentCheckpoint{project.selection, project.savedSelection, project.alphaChannels,
                                               std::move(*remainder), std::move(encodedDigest)};
}

std::expected<std::optional<bool>, QString>
ImageEditorProjectContentCheckpoint::matches(const ImageEditorProjectDocument& project) const
{
    if (!sameSelection(project.selection, selection) || !sameSelection(project.savedSelection, savedSelection)
        || project.alphaChannels != alphaChannels)
        return std::optional<bool>();
    auto other = ImageEditorProjectContentRemainder::of(project);
    if (!other)
        return std::unexpected(other.error());
    return std::optional<bool>(*other == remainder);
}

std::expected<bool, QString>
ImageEditorProjectContentCheckpoint::encodesAsSaved(const ImageEditorProjectDocument& project) const
{
    auto other = ImageEditorProjectContentRemainder::of(project);
    if (!other)
        return std::unexpected(other.error());
    if (auto encodable = checkEncodable(project.selection, "selection"); !encodable)
        return std::unexpected(encodable.error());
    if (auto encodable = checkEncodable(project.savedSelection, "savedSelection"); !encodable)
        return std::unexpected(encodable.error());
    // Finite numbers are written alike exactly when they are equal as values
    // (0 and -0 are both written 0), so once the record is known to encode,
    // equality of the selections as values is equality of their encodings;
    // channels hold only integers, text and bytes, where the same holds.
    return project.selection == selection && project.savedSelection == savedSelection
           && project.alphaChannels == alphaChannels && *other == remainder;
}

} // namespace nilt
