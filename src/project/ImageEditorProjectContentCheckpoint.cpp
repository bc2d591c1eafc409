/*
 * Splits a project record into values compared directly and a remainder compared as encoded bytes.
 * Both make and matches go through remainingEncoding, so the two sides leave out the same parts
 * and their bytes can be compared. The values are checked first, which spares the encoding when
 * they already differ.
 */
#include "project/ImageEditorProjectContentCheckpoint.h"

#include "project/ImageEditorProjectDocument.h"

#include <bit>
#include <cmath>
#include <cstdint>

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
    // Two absent selections match; an absent one never matches a present one.
    if (!a || !b)
        return !a && !b;
    if (a->isPolygon != b->isPolygon || a->isInverted != b->isInverted || a->rasterMask != b->rasterMask
        || a->points.size() != b->points.size())
        return false;
    // The sizes are equal here, so one index serves both lists. Points are compared in order: the
    // same outline started at another point counts as different.
    for (std::size_t index = 0; index < a->points.size(); ++index) {
        if (!sameCoordinate(a->points[index].x(), b->points[index].x())
            || !sameCoordinate(a->points[index].y(), b->points[index].y()))
            return false;
    }
    return true;
}

// The record without the parts compared as values.
std::expected<QByteArray, QString> remainingEncoding(const ImageEditorProjectDocument& project)
{
    ImageEditorProjectDocument remaining = project;
    // The parts emptied here must be exactly those that matches compares as values. One emptied
    // but not compared there would let its changes pass as a match.
    remaining.selection.reset();
    remaining.savedSelection.reset();
    remaining.alphaChannels.clear();
    return remaining.encodedData();
}

} // namespace

std::expected<ImageEditorProjectContentCheckpoint, QString>
ImageEditorProjectContentCheckpoint::make(const ImageEditorProjectDocument& project)
{
    auto remainingData = remainingEncoding(project);
    if (!remainingData)
        return std::unexpected(remainingData.error());
    return ImageEditorProjectContentCheckpoint{project.selection, project.savedSelection, project.alphaChannels,
                                               std::move(*remainingData)};
}

std::expected<std::optional<bool>, QString>
ImageEditorProjectContentCheckpoint::matches(const ImageEditorProjectDocument& project) const
{
    // A difference here gives the empty optional, not false, because it leaves the question open.
    if (!sameSelection(project.selection, selection) || !sameSelection(project.savedSelection, savedSelection)
        || project.alphaChannels != alphaChannels)
        return std::optional<bool>();
    auto encoded = remainingEncoding(project);
    if (!encoded)
        return std::unexpected(encoded.error());
    return std::optional<bool>(*encoded == remainingData);
}

} // namespace nilt
