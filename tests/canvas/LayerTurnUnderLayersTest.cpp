// A rotation drag of a layer between layers, where the turn's picture cannot
// be its start picture turned: effects keep to the canvas's directions (a
// shadow's fall, a stroke's width) and a turned text layer lays its type out
// upright again in its turned frame. The picture draws such a layer again,
// turned as the release lands it, over a backdrop composited once: it is the
// composite of the document the step leaves, halved as the canvas would.
#include "canvas/ImageEditorLayerTransformPreview.h"
#include "canvas/UnderLayersTestSupport.h"

#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerRotation.h"
#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace nilt {
namespace {

using namespace test;

struct TurnedCase {
    const char* name;
    std::function<ImageEditorLayer()> turned;
    // Whether the turn is drawn apart from its backdrop.
    bool turnsApart;
};

std::vector<TurnedCase> turnedCases()
{
    return {
        {"a layer with a drop shadow and a stroke",
         [] {
             ImageEditorLayer styled = blockLayer("styled", QRect(16, 12, 24, 20), 17, 255);
             styled.style.edit().shadowEnabled = true;
             styled.style.edit().shadowUsesGlobalLight = false;
             styled.style.edit().shadowAngle = 30;
             styled.style.edit().shadowDistance = 6;
             styled.style.edit().strokeEnabled = true;
             return styled;
         },
         true},
        {"a layer with an outer glow and a gradient overlay multiplied onto it",
         [] {
             ImageEditorLayer styled = blockLayer("glowing", QRect(16, 12, 20, 16), 18, 255);
             styled.style.edit().outerGlowEnabled = true;
             styled.style.edit().gradientOverlayEnabled = true;
             styled.style.edit().gradientOverlayBlendMode = ImageEditorBlendMode::multiply;
             return styled;
         },
         true},
        {"text between pixels at part opacity",
         [] {
             ImageEditorLayer text = textAbove(10.5, 6.25);
             text.opacity = 0.7;
             return text;
         },
         true},
        {"text with a drop shadow, whose mask is linked to it",
         [] {
             ImageEditorLayer text = textAbove(10, 6);
             text.style.edit().shadowEnabled = true;
             text.setMask(rampMask(text.image.size.toSize()));
             return text;
         },
         true},
        {"text multiplied",
         [] {
             ImageEditorLayer text = textAbove(10, 6);
             text.style.edit().shadowEnabled = true;
             text.blendMode = ImageEditorBlendMode::multiply;
             return text;
         },
         false},
    };
}

// A point `radius` from the pivot, `degrees` clockwise from straight up.
QPointF turnedFromUp(QPointF pivot, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180;
    return pivot + QPointF(std::sin(radians), -std::cos(radians)) * 20;
}

TEST(LayerTurnUnderLayers, ATurnedLayerWithEffectsOrTextIsDrawnAgainAsTheCompositeOfEachStep)
{
    for (const TurnedCase& c : turnedCases()) {
        for (const int level : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.name << ", level " << level);
            ViewModelFixture fixture{QStringLiteral("Turned"), underCanvasWidth, underCanvasHeight, Qt::white};
            ImageEditorViewModel& viewModel = fixture.model();
            const QUuid turnedID = putBetweenLayers(viewModel, c.turned());
            const ImageEditorDocument start = viewModel.document.get();
            const std::size_t index = *start.layers.indexOf(turnedID);
            EXPECT_EQ(transformsApartFromItsBackdrop(start, {turnedID}, true), c.turnsApart);

            const QPointF centre = start.layers[index].frame.center();
            beginLayerRotation(viewModel, turnedFromUp(centre, 0));
            const ImageEditorLiveEditState& live = viewModel.liveEdit;
            ASSERT_TRUE(live.rotatingReferencePoint);
            const QPointF pivot = *live.rotatingReferencePoint;
            EXPECT_EQ(live.rotatingTurnsPixelsAtRelease, c.turnsApart);
            // The first step composites the backdrop once; the next ones
            // draw the turned layer alone.
            QImage landedWhole;
            for (const double degrees : {20.0, -20.0, 35.0}) {
                SCOPED_TRACE(testing::Message() << degrees << " degrees");
                const std::int64_t composites = wholeCanvasCompositesMadeHere();
                updateLayerRotation(viewModel, turnedFromUp(pivot, degrees), false);
                ASSERT_NEAR(live.rotatingPreviewDegrees.get().value_or(0), degrees, 1e-6);
                const std::optional<PlatformImage> picture = layerTransformPreviewImage(viewModel, level);
                if (degrees != 20.0 && c.turnsApart) {
                    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
                }
                // What the release lands: the layer's pixels turned.
                ImageEditorDocument landed = start;
                const std::optional<std::map<QUuid, ImageEditorLayer>> turned =
                    rotatedLayers({{turnedID, start.layers[index]}}, degrees, pivot);
                ASSERT_TRUE(turned);
                landed.layers.assign(index, turned->at(turnedID));
                landedWhole = renderedImage(landed).bitmap;
                if (!c.turnsApart) {
                    EXPECT_FALSE(picture);
                    continue;
                }
                ASSERT_TRUE(picture);
                EXPECT_LE(largestDifference(picture->bitmap, halvedTo(landedWhole, level)), associationTolerance);
            }
            finishLayerRotation(viewModel);
            EXPECT_EQ(viewModel.currentImage().bitmap, landedWhole);
        }
    }
}

} // namespace
} // namespace nilt
