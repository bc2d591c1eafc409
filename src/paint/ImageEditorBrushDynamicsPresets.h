#pragma once

#include <QtGlobal>

#include <array>

namespace nilt {

// The ready values the brush dynamics pickers offer, one list per setting of
// the brush dynamics record, in that setting's unit and inside its range,
// ascending. Tip roundness starts at 10 and minimum roundness at 1, the lower
// ends of their ranges; pressure sensitivity has no 10.

struct ImageEditorPressureSensitivityPresets {
    static constexpr std::array<double, 5> values{0, 25, 50, 75, 100};
};
struct ImageEditorBrushMinimumDiameterPresets {
    static constexpr std::array<double, 6> values{0, 10, 25, 50, 75, 100};
};
struct ImageEditorBrushSizeJitterPresets {
    static constexpr std::array<double, 6> values{0, 10, 25, 50, 75, 100};
};
struct ImageEditorBrushMinimumOpacityPresets {
    static constexpr std::array<double, 6> values{0, 10, 25, 50, 75, 100};
};
struct ImageEditorBrushMinimumFlowPresets {
    static constexpr std::array<double, 6> values{0, 10, 25, 50, 75, 100};
};
struct ImageEditorBrushSmoothingPresets {
    static constexpr std::array<double, 6> values{0, 10, 25, 50, 75, 100};
};
struct ImageEditorBrushRoundnessPresets {
    static constexpr std::array<double, 5> values{10, 25, 50, 75, 100};
};
struct ImageEditorBrushAnglePresets {
    static constexpr std::array<double, 5> values{-90, -45, 0, 45, 90};
};
struct ImageEditorBrushAngleJitterPresets {
    static constexpr std::array<double, 6> values{0, 10, 25, 50, 75, 100};
};
struct ImageEditorBrushRoundnessJitterPresets {
    static constexpr std::array<double, 6> values{0, 10, 25, 50, 75, 100};
};
struct ImageEditorBrushMinimumRoundnessPresets {
    static constexpr std::array<double, 6> values{1, 10, 25, 50, 75, 100};
};
struct ImageEditorBrushScatterPresets {
    static constexpr std::array<double, 7> values{0, 25, 50, 100, 200, 500, 1000};
};
struct ImageEditorBrushScatterCountPresets {
    static constexpr std::array<qint64, 6> values{1, 2, 3, 4, 8, 16};
};
struct ImageEditorBrushScatterCountJitterPresets {
    static constexpr std::array<double, 6> values{0, 10, 25, 50, 75, 100};
};

} // namespace nilt
