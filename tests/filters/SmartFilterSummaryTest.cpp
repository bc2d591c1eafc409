// The smart filter summary, filter by filter, as literal texts: a formula,
// a fallback or an argument's order that drifts shows here.
#include "FilterOpsTestSupport.h"

#include "document/filters/ImageEditorFilterSettingFields.h"
#include "filters/ImageEditorSmartFilterSummary.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <type_traits>

namespace nilt::test {
namespace {

using namespace Qt::StringLiterals;
using SmartFilterSummaryGolden = FilterOpsTest;

// Every field of the table at a value of its own: numbers spread over their
// stored ranges, flags off, choices at their second case.
ImageEditorFilterSettings everyFieldMoved()
{
    ImageEditorFilterSettings settings;
    // Counts the fields in the order the table visits them, so a field's value depends on its
    // place. Inserting or reordering fields shifts the values after that point and with them the
    // expected texts.
    int index = 0;
    forEachFilterSettingField([&](auto member, const ImageEditorFilterSettingField& field) {
        // The member arrives as a pointer to member, so value is a reference into the settings and
        // the assignments below write straight to them.
        auto& value = settings.*member;
        using T = std::remove_cvref_t<decltype(value)>;
        // Gives a share from 0.1 up to just under 0.9, so no number lands on an end of its range.
        // The first field gets 0.237 + 0.1 = 0.337; the fourth gets 0.948, wrapped to 0.148, plus
        // 0.1 = 0.248.
        const double share = std::fmod(0.237 * ++index, 0.8) + 0.1;
        // Places the share between the stored bounds: with bounds 0 and 10, a share of 0.337 would
        // give 3.37.
        const double number =
            field.number.stored.lower + share * (field.number.stored.upper - field.number.stored.lower);
        // Each field type takes its own branch at compile time. What reaches the last one is an
        // optional choice, whose value_type is the enum. Both choice branches read the second
        // case, so an enum in the table needs at least two.
        if constexpr (std::is_same_v<T, double> || std::is_same_v<T, std::optional<double>>)
            value = number;
        else if constexpr (std::is_same_v<T, std::optional<bool>>)
            value = false;
        else if constexpr (std::is_enum_v<T>)
            value = allCases<T>()[1];
        else
            value = allCases<typename T::value_type>()[1];
    });
    return settings;
}

// The plain numbers moved, every optional field left out: the summary falls
// back to its formulas over the intensity and those numbers.
ImageEditorFilterSettings plainFieldsMoved()
{
    // Starts from the same moved values, so a plain number is identical in both sets and any
    // difference in the text comes from the optional fields.
    ImageEditorFilterSettings settings = everyFieldMoved();
    forEachFilterSettingField([&](auto member, const ImageEditorFilterSettingField&) {
        auto& value = settings.*member;
        // Only the optional members have reset(). For plain numbers and enums the requirement is
        // false, the statement is dropped at compile time, and their moved value stays.
        if constexpr (requires { value.reset(); })
            value.reset();
    });
    return settings;
}

// A 640 × 480 canvas, the layer as large: the offset and the push scale
// with it. Columns: no settings at 0.37; every field set, on the backdrop,
// at 0.61; the plain numbers alone at 0.61; NaN intensity, disabled.
TEST_F(SmartFilterSummaryGolden, EveryFilterReadsItsOwnFields)
{
    using F = ImageEditorFilter;
    // One row per filter kind with its four expected texts. Without an amount of its own, sharpen
    // fits 150 times the intensity: 0.37 gives 55.5, shown as 56, and 0.61 gives 91.5, shown as
    // 92. The second and fourth columns both apply to the backdrop, yet only the Gaussian blur's
    // second text says so.
    struct Case {
        F kind;
        QString plain, set, fallback, odd;
    } const cases[] = {
        {F::gaussianBlur, u"Gaussian Blur 37%"_s, u"Background Gaussian Blur 337.0 px"_s, u"Gaussian Blur 61%"_s,
         u"Gaussian Blur 100% (off)"_s},
        {F::sharpen, u"Sharpen 56%"_s, u"Sharpen 115%"_s, u"Sharpen 92%"_s, u"Sharpen 150% (off)"_s},
        {F::pixelate, u"Pixelate 37%"_s, u"Pixelate 145 px cells"_s, u"Pixelate 61%"_s, u"Pixelate 100% (off)"_s},
        {F::motionBlur, u"Motion Blur 37%"_s, u"Motion Blur 133° 307 px"_s, u"Motion Blur 61%"_s,
         u"Motion Blur 100% (off)"_s},
        {F::addNoise, u"Add Noise 37.0% Uniform Monochromatic"_s, u"Add Noise 63.7% Gaussian Color"_s,
         u"Add Noise 61.0% Uniform Monochromatic"_s, u"Add Noise 100.0% Uniform Monochromatic (off)"_s},
        {F::median, u"Median 37%"_s, u"Median 61%"_s, u"Median 61%"_s, u"Median 100% (off)"_s},
        {F::unsharpMask, u"Unsharp Mask 127% 1.0 px threshold 0"_s, u"Unsharp Mask 95% 106.3 px threshold 169"_s,
         u"Unsharp Mask 170% 4.5 px threshold 86"_s, u"Unsharp Mask 240% 1.0 px threshold 0 (off)"_s},
        {F::highPass, u"High Pass 37% 4 px"_s, u"High Pass 811 px"_s, u"High Pass 61% 6 px"_s,
         u"High Pass 100% 10 px (off)"_s},
        {F::emboss, u"Emboss 37%"_s, u"Emboss 61% 16° height 8"_s, u"Emboss 61%"_s, u"Emboss 100% (off)"_s},
        {F::findEdges, u"Find Edges 37%"_s, u"Find Edges 61%"_s, u"Find Edges 61%"_s, u"Find Edges (off)"_s},
        {F::minimum, u"Minimum 2 px"_s, u"Minimum 125 px"_s, u"Minimum 3 px"_s, u"Minimum 5 px (off)"_s},
        {F::maximum, u"Maximum 2 px"_s, u"Maximum 125 px"_s, u"Maximum 3 px"_s, u"Maximum 5 px (off)"_s},
        {F::oilPaint,
         u"Oil Paint radius 3, 14 levels, stylization 10.0, cleanliness 0.0, bristles 0.0, shine 0.0, light 135° on"_s,
         u"Oil Paint radius 7, 8 levels, stylization 3.7, cleanliness 6.0, bristles 8.4, shine 2.8, light 5° off"_s,
         u"Oil Paint radius 4, 12 levels, stylization 10.0, cleanliness 0.0, bristles 0.0, shine 0.0, light 135° on"_s,
         u"Oil Paint radius 6, 8 levels, stylization 10.0, cleanliness 0.0, bristles 0.0, shine 0.0, light 135° on (off)"_s},
        {F::vignette, u"Vignette -31% midpoint 28%"_s, u"Vignette -56% midpoint 43%"_s, u"Vignette -52% midpoint 28%"_s,
         u"Vignette -85% midpoint 28% (off)"_s},
        {F::offset, u"Offset +30, +0 px Wrap Around"_s, u"Offset +7379, -3880 px Repeat Edge Pixels"_s,
         u"Offset +17, +82 px Repeat Edge Pixels"_s, u"Offset +80, +0 px Wrap Around (off)"_s},
        {F::wave, u"Wave +19% frequency 25%"_s, u"Wave -9% frequency 13%"_s, u"Wave +23% frequency 13%"_s,
         u"Wave +50% frequency 25% (off)"_s},
        {F::ripple, u"Ripple +19% frequency 25%"_s, u"Ripple -27% frequency 84%"_s, u"Ripple +12% frequency 84%"_s,
         u"Ripple +50% frequency 25% (off)"_s},
        {F::pinch, u"Pinch +19%"_s, u"Pinch -45%"_s, u"Pinch +2%"_s, u"Pinch +50% (off)"_s},
        {F::spherize, u"Spherize +19%"_s, u"Spherize +50%"_s, u"Spherize -38%"_s, u"Spherize +50% (off)"_s},
        {F::lensCorrection, u"Lens Correction +13%"_s, u"Lens Correction -15%"_s, u"Lens Correction +20%"_s,
         u"Lens Correction +35% (off)"_s},
        {F::liquifyPush, u"Liquify Push +8, +0 px"_s, u"Liquify Push +1460, +6199 px"_s, u"Liquify Push -28, -2 px"_s,
         u"Liquify Push +23, +0 px (off)"_s},
        {F::liquifyTwirl, u"Liquify Twirl +50°"_s, u"Liquify Twirl +442°"_s, u"Liquify Twirl -113°"_s,
         u"Liquify Twirl +135° (off)"_s},
        {F::liquifyPuckerBloat, u"Liquify Pucker/Bloat +19%"_s, u"Liquify Pucker/Bloat -21%"_s,
         u"Liquify Pucker/Bloat +16%"_s, u"Liquify Pucker/Bloat +50% (off)"_s},
    };
    // The canvas size has to be set before the layer is added, because the new layer takes its
    // size from the canvas.
    edit([](ImageEditorDocument& d) { d.canvasSize = QSizeF(640, 480); });
    select(addLayer());
    const ImageEditorFilterSettings moved = everyFieldMoved();
    const ImageEditorFilterSettings plainMoved = plainFieldsMoved();
    // Compares the table with the full list of kinds, so a new filter fails here until it gets a
    // row. Only the number is checked, not that each kind appears once.
    EXPECT_EQ(std::size(cases), allCases<F>().size());
    for (const Case& c : cases) {
        // The table rows have no names of their own, so the kind is added to each failure message.
        const std::string kind = toString(c.kind).toStdString();
        EXPECT_EQ(smartFilterSummaryItem(model(), smartFilter(c.kind, 0.37)), c.plain) << kind;
        ImageEditorSmartFilter set = ImageEditorSmartFilter::make(QUuid::createUuid(), c.kind, 0.61, moved);
        // Set on every kind, which also shows that the others do not mention the backdrop in their
        // text.
        set.appliesToBackdrop = true;
        EXPECT_EQ(smartFilterSummaryItem(model(), set), c.set) << kind;
        EXPECT_EQ(smartFilterSummaryItem(model(),
                                         ImageEditorSmartFilter::make(QUuid::createUuid(), c.kind, 0.61, plainMoved)),
                  c.fallback)
            << kind;
        // A NaN intensity reads as full strength: the Gaussian blur shows 100% and sharpen its
        // 150%. The disabled state only appends "(off)" and leaves the numbers in place.
        ImageEditorSmartFilter odd = smartFilter(c.kind, std::numeric_limits<double>::quiet_NaN());
        odd.isEnabled = false;
        odd.appliesToBackdrop = true;
        EXPECT_EQ(smartFilterSummaryItem(model(), odd), c.odd) << kind;
    }
}

// A layer larger than the canvas: the push reaches across the layer, the
// offset across the canvas; at no strength only the unsharp amount is held
// in its stored range.
TEST_F(SmartFilterSummaryGolden, StandInsScaleWithTheirOwnExtent)
{
    using F = ImageEditorFilter;
    // The order matters: the layer is created while the canvas is 640 × 480 and keeps that size
    // when the canvas shrinks to 8 × 8 afterwards. From then on the two extents differ, and a
    // summary that used the wrong one would show it.
    edit([](ImageEditorDocument& d) { d.canvasSize = QSizeF(640, 480); });
    select(addLayer());
    edit([](ImageEditorDocument& d) { d.canvasSize = QSizeF(8, 8); });
    // The offset at full strength fits an eighth of the canvas width: 640 gives 80 in the test
    // above, 8 gives 1 here. The push stays at 23 as before, because the layer is still 640 wide.
    const struct {
        F kind;
        // At intensity 0 the unsharp amount does not drop to 0. Its texts fit 60 + 180 ×
        // intensity: 0.37 gives 126.6, shown as 127, and 0 leaves 60. The high pass radius
        // likewise stays at 1 px while its percentage reads 0.
        double intensity;
        QString text;
    } cases[] = {
        {F::liquifyPush, 1, u"Liquify Push +23, +0 px"_s},
        {F::offset, 1, u"Offset +1, +0 px Wrap Around"_s},
        {F::addNoise, 0, u"Add Noise 0.0% Uniform Monochromatic"_s},
        {F::unsharpMask, 0, u"Unsharp Mask 60% 1.0 px threshold 0"_s},
        {F::highPass, 0, u"High Pass 0% 1 px"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(smartFilterSummaryItem(model(), smartFilter(c.kind, c.intensity)), c.text)
            << toString(c.kind).toStdString();
}

} // namespace
} // namespace nilt::test
