/*
 * Keeps the stops of the four fixed gradient presets in constant tables and hands out views of
 * them, so a caller neither copies nor frees anything.
 */
#include "document/ImageEditorGradientMapPreset.h"

namespace nilt {

std::span<const ImageEditorGradientMapStop> fixedStops(ImageEditorGradientMapPreset preset)
{
    // Static storage lets the returned span outlive the call; an ordinary local array would leave
    // it dangling.
    static constexpr ImageEditorGradientMapStop blackWhite[] = {{0, 0, 0, 0}, {1, 1, 1, 1}};
    static constexpr ImageEditorGradientMapStop sepia[] = {
        {0, 0.1, 0.06, 0.02}, {0.58, 0.62, 0.39, 0.18}, {1, 1, 0.88, 0.58}};
    static constexpr ImageEditorGradientMapStop blueOrange[] = {
        {0, 0.02, 0.08, 0.2}, {0.52, 0.33, 0.4, 0.5}, {1, 1, 0.58, 0.16}};
    static constexpr ImageEditorGradientMapStop purpleTeal[] = {
        {0, 0.18, 0.04, 0.3}, {0.5, 0.16, 0.56, 0.55}, {1, 0.84, 1, 0.86}};
    switch (preset) {
    case ImageEditorGradientMapPreset::blackWhite:
        return blackWhite;
    case ImageEditorGradientMapPreset::sepia:
        return sepia;
    case ImageEditorGradientMapPreset::blueOrange:
        return blueOrange;
    case ImageEditorGradientMapPreset::purpleTeal:
        return purpleTeal;
    // Named, with no default label, so a compiler that warns about unhandled enumerators will
    // report a preset added later.
    case ImageEditorGradientMapPreset::custom:
        break;
    }
    return {};
}

} // namespace nilt
