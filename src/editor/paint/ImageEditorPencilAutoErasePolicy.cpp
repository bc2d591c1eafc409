/*
 * Decides whether a pencil stroke erases by comparing the sampled value with a reference.
 */
#include "editor/paint/ImageEditorPencilAutoErasePolicy.h"

#include <cmath>

namespace nilt::ImageEditorPencilAutoErasePolicy {

bool shouldErase(bool isEnabled, const std::optional<RGBAColor>& sampled, const RGBAColor& foreground)
{
    if (!isEnabled || !sampled)
        return false;
    // A NaN difference fails the comparison, so an unusable colour never matches.
    const auto near = [](double a, double b) { return std::abs(a - b) <= colorTolerance; };
    // A channel difference of 0.003 passes and one of 0.005 fails; a single failing channel, alpha
    // included, rules out the match.
    return near(sampled->red, foreground.red) && near(sampled->green, foreground.green)
           && near(sampled->blue, foreground.blue) && near(sampled->alpha, foreground.alpha);
}

bool shouldEraseMaskValue(bool isEnabled, std::optional<std::uint8_t> sampled, std::uint8_t reference)
{
    // Bytes get no tolerance: 200 does not match 201.
    return isEnabled && sampled && *sampled == reference;
}

} // namespace nilt::ImageEditorPencilAutoErasePolicy
