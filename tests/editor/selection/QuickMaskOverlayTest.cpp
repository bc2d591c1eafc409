// The quick mask's overlay, pixel by pixel: each mask byte gives the colour
// at its coverage of the target areas times the opacity, premultiplied, on
// a whole large overlay drawn in bands as on a redraw of a part.
#include "editor/selection/ImageEditorQuickMaskOverlay.h"

#include "platform/StraightAlpha.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace nilt {
namespace {

// The overlay pixel of mask byte `value`, straight and premultiplied alone.
QRgb expectedPixel(const ImageEditorQuickMaskOverlayLook& look, int value)
{
    const int coverage = look.target == ImageEditorQuickMaskOverlayTarget::selectedAreas ? value : 255 - value;
    uchar pixel[4] = {uchar(std::lround(look.color.red * 255)), uchar(std::lround(look.color.green * 255)),
                      uchar(std::lround(look.color.blue * 255)), uchar(std::round(coverage * look.opacity))};
    premultiplyRowRgba8(pixel, pixel, 1);
    QImage one(1, 1, workingFormat);
    std::memcpy(one.bits(), pixel, 4);
    return one.pixel(0, 0);
}

TEST(QuickMaskOverlay, EachMaskByteGivesItsOwnPremultipliedTintAcrossALargeOverlayAndARedrawnPart)
{
    // 256 columns, one per mask byte, over enough rows to be drawn in bands.
    constexpr int width = 256;
    constexpr int height = 600;
    ImageEditorSelectionMask mask{width, height, SharedBytes(std::size_t(width) * height, 0)};
    std::uint8_t* bytes = mask.alpha.mutableData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bytes[std::size_t(y) * width + x] = std::uint8_t((x + y) % 256);
    for (const ImageEditorQuickMaskOverlayTarget target :
         {ImageEditorQuickMaskOverlayTarget::maskedAreas, ImageEditorQuickMaskOverlayTarget::selectedAreas}) {
        const ImageEditorQuickMaskOverlayLook look{RGBAColor{0.9, 0.2, 0.4, 1}, target, 0.6};
        QImage overlay(width, height, workingFormat);
        overlay.fill(Qt::green);
        const QRect part(10, 300, 100, 200);
        redrawQuickMaskOverlay(overlay, look, mask, part);
        EXPECT_EQ(overlay.pixel(9, 300), QColor(Qt::green).rgba()) << "outside the part";
        EXPECT_EQ(overlay.pixel(10, 299), QColor(Qt::green).rgba()) << "outside the part";
        EXPECT_EQ(overlay.pixel(20, 400), expectedPixel(look, (20 + 400) % 256));
        redrawQuickMaskOverlay(overlay, look, mask, overlay.rect());
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(overlay.pixel(x, y), expectedPixel(look, (x + y) % 256)) << x << "," << y;
    }
}

} // namespace
} // namespace nilt
