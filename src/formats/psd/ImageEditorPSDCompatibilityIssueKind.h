/*
 * Names the kinds of finding a compatibility report can hold and gives each its text name. The
 * numeric order matters: the report compares kinds with < to find where an issue is inserted, so
 * moving an enumerator changes the order of issues.
 */
#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// What a PSD compatibility report found; the declaration order is the order
// of a report's issues.
enum class ImageEditorPSDCompatibilityIssueKind {
    unsupportedVersion,
    unsupportedBitDepth,
    unsupportedColorMode,
    unsupportedCompression,
    additionalChannels,
    textRasterized,
    textStylesMerged,
    textTurnDropped,
    vectorRasterized,
    smartObjectRasterized,
    adjustmentLayerRasterized,
    layerEffectsRasterized,
    fillLayerRasterized,
    colorProfileIgnored,
    vectorMaskSettingsIgnored,
    nonZeroFillOutlined,
    strokePaintSimplified,
    unknownBlendMode,
    unknownLayerData,
    layerDataUnreadable,
    maskDataUnreadable,
    // Stays last: the report appends this kind at the end without looking for its place.
    flattenedFallback,
};

template <>
struct EnumNames<ImageEditorPSDCompatibilityIssueKind> {
    // One name per enumerator in the same order. A kind added above needs its name at the same
    // position and the size raised; too few names still compile and leave empty ones at the end.
    static constexpr std::array<std::string_view, 22> names{
        "unsupportedVersion",    "unsupportedBitDepth",   "unsupportedColorMode",      "unsupportedCompression",
        "additionalChannels",    "textRasterized",        "textStylesMerged",          "textTurnDropped",
        "vectorRasterized",      "smartObjectRasterized", "adjustmentLayerRasterized", "layerEffectsRasterized",
        "fillLayerRasterized",   "colorProfileIgnored",   "vectorMaskSettingsIgnored", "nonZeroFillOutlined",
        "strokePaintSimplified", "unknownBlendMode",      "unknownLayerData",          "layerDataUnreadable",
        "maskDataUnreadable",    "flattenedFallback"};
    static constexpr std::string_view titlePrefix = "imageEditor.psd.compatibility.issue.";
};

} // namespace nilt
