/*
 * Checks the text, size and position of a transform's label. A mode supplies the change and the
 * frame supplies position and size, and both go into one text.
 */
#include "layers/ImageEditorTransformHUD.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace ImageEditorTransformHUD;
using Mode = ImageEditorTransformHUDMode;

TEST(TransformHUD, NumbersRoundToOneDecimalWithoutLocale)
{
    // A trailing zero is dropped, so 99.96 reads 100, and a value that rounds to zero loses its
    // minus sign, so -0.04 reads 0.
    const std::pair<double, const char*> cases[] = {
        {12.04, "12"}, {12.05, "12.1"}, {-0.04, "0"}, {99.96, "100"}, {-2.5, "-2.5"}, {-0.05, "-0.1"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(numberText(value), QString::fromUtf8(expected)) << value;
}

TEST(TransformHUD, TextsPerMode)
{
    const QRectF frame(10, 20, 100, 50);
    EXPECT_EQ(text(Mode{Mode::Move{QSizeF(5, -2.5)}}, frame), QString::fromUtf8("X 10  Y 20  ·  ΔX 5  ΔY -2.5"));
    EXPECT_EQ(text(Mode{Mode::Move{}}, frame), QString::fromUtf8("X 10  Y 20  ·  100 × 50"));
    // The mode's 150 by 100 are percentages, while the 150 × 50 comes from the frame.
    EXPECT_EQ(text(Mode{Mode::Resize{QSizeF(150, 100)}}, QRectF(0, 0, 150, 50)),
              QString::fromUtf8("150 × 50  ·  W 150%  H 100%"));
    EXPECT_EQ(text(Mode{Mode::Resize{}}, QRectF(0, 0, 150, 50)), QString::fromUtf8("150 × 50"));
    EXPECT_EQ(text(Mode{Mode::Rotate{45.25}}, frame), QString::fromUtf8("45.3°"));
    // The distance is the length of the offset, √(3² + 4²) = 5. With a drag axis, an arrow goes in
    // front and the distance is left out.
    EXPECT_EQ(text(Mode{Mode::PatchTransfer{QSizeF(3, 4), std::nullopt}}, frame),
              QString::fromUtf8("ΔX 3  ΔY 4  ·  D 5"));
    EXPECT_EQ(text(Mode{Mode::PatchTransfer{QSizeF(3, 0), ImageEditorObjectDragAxis::horizontal}}, frame),
              QString::fromUtf8("⇧↔  ΔX 3  ΔY 0"));
    EXPECT_EQ(text(Mode{Mode::PatchTransfer{QSizeF(0, 4), ImageEditorObjectDragAxis::vertical}}, frame),
              QString::fromUtf8("⇧↕  ΔX 0  ΔY 4"));
    // A flipped frame reads as its standardised form.
    EXPECT_EQ(text(Mode{Mode::Move{}}, QRectF(110, 70, -100, -50)), QString::fromUtf8("X 10  Y 20  ·  100 × 50"));

    EXPECT_EQ(Mode{Mode::Move{}}, Mode{Mode::Move{}});
    EXPECT_NE(Mode{Mode::Move{}}, Mode{Mode::Move{QSizeF(0, 0)}});
    EXPECT_NE(Mode{Mode::Move{QSizeF(0, 0)}}, Mode{Mode::Resize{QSizeF(0, 0)}});
}

TEST(TransformHUD, LabelSizeAndPlacement)
{
    EXPECT_EQ(labelSize(QString(40, QLatin1Char('x'))), QSizeF(220, 24));
    EXPECT_EQ(labelSize(QStringLiteral("12345")), QSizeF(88, 24));

    // The first centre is the frame's bottom 150, plus a gap of 8, plus half the label height, 12.
    // The second mirrors it as 500 - 8 - 12 = 480, since 620 would lie outside the area.
    const QSizeF label(100, 24);
    // Below the frame when there is room.
    EXPECT_EQ(labelCenter(QRectF(200, 100, 100, 50), {800, 600}, label), QPointF(250, 170));
    // A frame touching the bottom of the area puts the label above it.
    EXPECT_EQ(labelCenter(QRectF(200, 500, 100, 100), {800, 600}, label), QPointF(250, 480));
    // A label wider than the area is centred at half its width plus 6.
    EXPECT_EQ(labelCenter(QRectF(0, 0, 10, 10), {50, 600}, label).x(), 56);
}

} // namespace
} // namespace nilt
