/*
 * Supplies the order in which guide kinds are cycled and the line positions that guideSegments
 * scales to the box.
 */
#include "canvas/crop/ImageEditorCropGuideKind.h"

namespace nilt {
namespace {

constexpr std::array<double, 2> thirds{1.0 / 3.0, 2.0 / 3.0};
constexpr std::array<double, 3> quarters{0.25, 0.5, 0.75};
// The two values add up to 1, so the lines lie symmetrically about the centre.
constexpr std::array<double, 2> goldenSections{0.38196601125, 0.61803398875};

} // namespace

ImageEditorCropGuideKind next(ImageEditorCropGuideKind kind)
{
    // The cycle follows declaration order: none has value 4, so index 5 fails the bound and wraps
    // to the first case.
    const auto index = std::size_t(std::to_underlying(kind)) + 1;
    return index < caseCount<ImageEditorCropGuideKind>() ? static_cast<ImageEditorCropGuideKind>(index)
                                                         : ImageEditorCropGuideKind::ruleOfThirds;
}

// The spans point at the constant arrays above, so they stay valid after the call.
std::span<const double> cropGuideFractions(ImageEditorCropGuideKind kind)
{
    switch (kind) {
    case ImageEditorCropGuideKind::ruleOfThirds:
        return thirds;
    case ImageEditorCropGuideKind::grid:
        return quarters;
    case ImageEditorCropGuideKind::goldenRatio:
        return goldenSections;
    case ImageEditorCropGuideKind::diagonal:
    case ImageEditorCropGuideKind::none:
        break;
    }
    return {};
}

} // namespace nilt
