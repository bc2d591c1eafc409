#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/selection/ImageEditorSelectionMatching.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace nilt {
namespace {

// A shape against a mask of the canvas's pixels: a mask that is the shape's
// own rasterisation matches it, and one selecting a pixel more or less, near
// the shape or far from it, does not, whichever side each is on.
TEST(SelectionsMatch, AShapeAndACanvasSizedMaskMatchOnlyWhereTheyCoverTheSamePixels)
{
    const QSizeF canvas(64, 48);
    // Fractional edges: the shape's border pixels are partly covered.
    const ImageEditorSelection shape = ImageEditorSelection::fromRect(QRectF(10.5, 8.25, 20, 12.5));
    const std::optional<ImageEditorSelectionMask> drawn = rasterizedMask(shape, canvas);
    ASSERT_TRUE(drawn.has_value());
    const auto maskSelection = [&](const std::function<void(std::uint8_t*)>& change) {
        ImageEditorSelectionMask mask = *drawn;
        change(mask.alpha.mutableData());
        return ImageEditorSelection::fromRasterMask(std::move(mask), QRectF(QPointF(0, 0), canvas));
    };
    const auto at = [&](int x, int y) { return std::size_t(y) * std::size_t(canvas.width()) + std::size_t(x); };
    struct Case {
        const char* name;
        std::function<void(std::uint8_t*)> change;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"its own rasterisation", [](std::uint8_t*) {}, true},
        {"a pixel far outside", [&](std::uint8_t* bytes) { bytes[at(60, 44)] = 1; }, false},
        {"a pixel beside its edge", [&](std::uint8_t* bytes) { bytes[at(9, 12)] = 255; }, false},
        {"a pixel inside left out", [&](std::uint8_t* bytes) { bytes[at(20, 14)] = 0; }, false},
        {"a border pixel covered more", [&](std::uint8_t* bytes) { bytes[at(10, 14)] = 255; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageEditorSelection mask = maskSelection(c.change);
        EXPECT_EQ(selectionsMatch(shape, mask, canvas), c.matches);
        EXPECT_EQ(selectionsMatch(mask, shape, canvas), c.matches);
    }
    // Inverted, the shape reaches the whole canvas: the masks are compared.
    ImageEditorSelection inverted = shape;
    inverted.isInverted = true;
    ImageEditorSelection invertedMask = maskSelection([](std::uint8_t*) {});
    invertedMask.isInverted = true;
    EXPECT_TRUE(selectionsMatch(inverted, invertedMask, canvas));
    EXPECT_FALSE(selectionsMatch(inverted, maskSelection([](std::uint8_t*) {}), canvas));
}

} // namespace
} // namespace nilt
