// A foreground/background gradient fill layer keeps the colours it was made
// with: renders away from the canvas (merge, rasterise, thumbnails) must not
// pick up whatever colours another window set last.
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "adjustments/ImageEditorFillLayerOperations.h"
#include "document/ImageEditorLayerThumbnails.h"
#include "editor/ImageEditorViewModel.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Near: the end columns sit half a pixel inside the gradient.
bool near(QRgb got, QRgb expected)
{
    return std::abs(qRed(got) - qRed(expected)) <= 8 && std::abs(qGreen(got) - qGreen(expected)) <= 8
           && std::abs(qBlue(got) - qBlue(expected)) <= 8;
}

TEST(FillLayerColours, AForegroundBackgroundFillKeepsItsOwnColoursEverywhere)
{
    test::ViewModelFixture a{QStringLiteral("A"), 64, 4, Qt::transparent};
    test::ViewModelFixture b{QStringLiteral("B"), 64, 4, Qt::transparent};
    a.model().colors.foregroundColor = RGBAColor{0, 0, 1, 1};
    a.model().colors.backgroundColor = RGBAColor{1, 1, 0, 1};
    a.model().fillControls.selectedGradientFillPreset = ImageEditorGradientFillPreset::foregroundBackground;
    a.model().fillControls.selectedGradientFillStyle = ImageEditorGradientFillStyle::linear;
    a.model().fillControls.gradientFillAngle = 0;
    test::settlePublishedChanges();
    newGradientFillLayerFromControls(a.model());
    const ImageEditorLayer layer = a.model().document.get().layers.back();
    ASSERT_TRUE(layer.gradientFill());

    // Both windows change their colours afterwards; B changed them last.
    a.model().colors.foregroundColor = RGBAColor{0, 1, 0, 1};
    b.model().colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    b.model().colors.backgroundColor = RGBAColor{0, 0, 0, 1};
    test::settlePublishedChanges();

    const QImage canvas = a.model().currentImage().bitmap;
    const QImage merged = renderedImage(a.model().document.get()).bitmap;
    const QImage small = thumbnail(layer, QSizeF(64, 4)).bitmap;
    for (const auto& [name, image] :
         {std::pair{"canvas", &canvas}, std::pair{"merged", &merged}, std::pair{"thumbnail", &small}}) {
        ASSERT_FALSE(image->isNull()) << name;
        const int last = image->width() - 1;
        EXPECT_TRUE(near(image->pixel(0, 1), qRgb(0, 0, 255))) << name;
        EXPECT_TRUE(near(image->pixel(last, 1), qRgb(255, 255, 0))) << name;
    }
}

} // namespace
} // namespace nilt
