/*
 * Pins down two rules of the paint tools: how out-of-range brush settings are brought into range,
 * and when the pencil's auto erase counts a sampled pixel as a match. The clamping test is a
 * table: each row spoils one field of a valid base, clamps, and reads that field back. The
 * auto-erase test calls the policy directly with colours, mask values and missing samples.
 */
#include "editor/paint/ImageEditorBrushStrokeSettings.h"
#include "editor/paint/ImageEditorPencilAutoErasePolicy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

// Every value set here is already in range, so a case sees only the effect of the one field it
// changes.
ImageEditorBrushStrokeSettings base()
{
    return {.diameter = 10, .hardness = 1, .opacity = 1, .flow = 1, .spacing = 0.25};
}

TEST(BrushStrokeSettings, ClampedHoldsEveryFieldInItsRangeUpperBoundFirst)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The setter and getter are plain function pointers, so the lambdas in the table must not
    // capture anything.
    struct Case {
        const char* name;
        void (*set)(ImageEditorBrushStrokeSettings&);
        double (*get)(const ImageEditorBrushStrokeSettings&);
        double expected;
    };
    // Static copies, because a lambda without captures can read a static local but not the
    // automatic nan and inf above.
    static const double nanValue = nan;
    static const double infValue = inf;
    // The rows cover both ends of the ranges and values that are not finite: infinity ends at the
    // maximum diameter, while NaN ends at 1 for both diameter and hardness. scatterCount is cast
    // to double only to fit the shared getter type.
    const Case cases[] = {
        {"diameter 0.3", [](auto& s) { s.diameter = 0.3; }, [](const auto& s) { return s.diameter; }, 1},
        {"diameter 5000 stays", [](auto& s) { s.diameter = 5000; }, [](const auto& s) { return s.diameter; }, 5000},
        {"diameter NaN takes 1", [](auto& s) { s.diameter = nanValue; }, [](const auto& s) { return s.diameter; }, 1},
        {"diameter 1e9 capped", [](auto& s) { s.diameter = 1e9; }, [](const auto& s) { return s.diameter; },
         ImageEditorBrushStrokeSettings::maximumDiameter},
        {"diameter inf capped", [](auto& s) { s.diameter = infValue; }, [](const auto& s) { return s.diameter; },
         ImageEditorBrushStrokeSettings::maximumDiameter},
        {"spacing 5", [](auto& s) { s.spacing = 5; }, [](const auto& s) { return s.spacing; }, 2},
        {"flow 0", [](auto& s) { s.flow = 0; }, [](const auto& s) { return s.flow; }, 0.01},
        {"hardness NaN", [](auto& s) { s.hardness = nanValue; }, [](const auto& s) { return s.hardness; }, 1},
        {"tipRoundness 0", [](auto& s) { s.tipRoundness = 0; }, [](const auto& s) { return s.tipRoundness; }, 0.1},
        {"tipAngle 270", [](auto& s) { s.tipAngleDegrees = 270; }, [](const auto& s) { return s.tipAngleDegrees; },
         180},
        {"scatter 11", [](auto& s) { s.scatter = 11; }, [](const auto& s) { return s.scatter; }, 10},
        {"minimumRoundness 0", [](auto& s) { s.minimumRoundness = 0; },
         [](const auto& s) { return s.minimumRoundness; }, 0.01},
        {"scatterCount 0", [](auto& s) { s.scatterCount = 0; }, [](const auto& s) { return double(s.scatterCount); },
         1},
        {"scatterCount -4", [](auto& s) { s.scatterCount = -4; }, [](const auto& s) { return double(s.scatterCount); },
         1},
        {"scatterCount 40", [](auto& s) { s.scatterCount = 40; }, [](const auto& s) { return double(s.scatterCount); },
         16},
    };
    for (const Case& c : cases) {
        ImageEditorBrushStrokeSettings s = base();
        c.set(s);
        const ImageEditorBrushStrokeSettings once = s.clamped();
        // An exact comparison also catches a NaN that slips through, since NaN equals nothing.
        EXPECT_EQ(c.get(once), c.expected) << c.name;
        // A clamped value must already be a fixed point: scatter 11 becomes 10, and 10 has to stay
        // 10.
        EXPECT_EQ(once.clamped(), once) << c.name << ": clamping twice differs";
    }
}

TEST(PencilAutoErasePolicy, MatchesWithinOneByteStepInclusive)
{
    // Channels run from 0 to 1, so one byte step is 1/255. A red of 1/255 against 0 still matches,
    // 2/255 does not.
    const RGBAColor fg{0, 0, 0, 1};
    EXPECT_TRUE(ImageEditorPencilAutoErasePolicy::shouldErase(true, RGBAColor{1.0 / 255, 0, 0, 1}, fg));
    EXPECT_FALSE(ImageEditorPencilAutoErasePolicy::shouldErase(true, RGBAColor{2.0 / 255, 0, 0, 1}, fg));
    // Alpha counts like the colour channels: equal black with alpha two steps lower is no match.
    EXPECT_FALSE(ImageEditorPencilAutoErasePolicy::shouldErase(true, RGBAColor{0, 0, 0, 1 - 2.0 / 255}, fg));
    // With the first argument false, even identical colours do not erase.
    EXPECT_FALSE(ImageEditorPencilAutoErasePolicy::shouldErase(false, fg, fg));
    EXPECT_FALSE(ImageEditorPencilAutoErasePolicy::shouldErase(true, std::nullopt, fg));
    // Mask values get no tolerance, unlike colours: 8 against 7 is already a miss.
    EXPECT_TRUE(ImageEditorPencilAutoErasePolicy::shouldEraseMaskValue(true, 7, 7));
    EXPECT_FALSE(ImageEditorPencilAutoErasePolicy::shouldEraseMaskValue(true, 8, 7));
    // Compared with 0 on purpose: a missing mask value must not be taken for an empty one.
    EXPECT_FALSE(ImageEditorPencilAutoErasePolicy::shouldEraseMaskValue(true, std::nullopt, 0));
    EXPECT_FALSE(ImageEditorPencilAutoErasePolicy::shouldEraseMaskValue(false, 7, 7));
}

} // namespace
} // namespace nilt
