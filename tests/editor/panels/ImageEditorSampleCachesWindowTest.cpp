// Through a whole editor window with the navigator open: right after a write
// that leaves a large canvas's composite to a worker, the pointer's colour
// readout, its histogram and the eyedropper read the new pixels without
// compositing the canvas on the window's thread.
#include "canvas/LargeWriteWindowFixture.h"

#include "editor/panels/ImageEditorHistogramComputation.h"
#include "editor/panels/ImageEditorSampleCaches.h"
#include "panels/ImageEditorColorSampling.h"
#include "panels/ImageEditorHistogramReadouts.h"
#include "panels/ImageEditorInfoReadouts.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/panels/navigator/ImageEditorNavigatorPanel.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include <functional>
#include <string>
#include <vector>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;
using Side = test::LargeWriteWindowFixture;
using SampleSize = ImageEditorColorSamplerSampleSize;

class SampledAfterALargeWrite : public ::testing::Test, public test::LargeWriteWindowFixture {
public:
    SampledAfterALargeWrite()
    {
        // Gradients both ways: a pixel off by one reads another colour.
        model().document.modify([](ImageEditorDocument& document) {
            document.layers.edit(0).image = PlatformImage(gradient(QColor(0, 40, 255), QColor(250, 200, 10), 255));
            document.layers.edit(1).image = PlatformImage(gradient(QColor(255, 0, 30), QColor(20, 240, 120), 150));
        });
        view().updateState([](ImageEditorViewState& state) { state.isNavigatorDockExpanded = true; });
        EXPECT_TRUE(waitUntil([&] { return pointerLine() && pointerLine()->isVisible(); }));
        (void)model().currentImage();
        settle();
    }

    static QImage gradient(QColor from, QColor to, int alpha)
    {
        QImage pixels(Side::side, Side::side, workingFormat);
        pixels.fill(Qt::transparent);
        from.setAlpha(alpha);
        to.setAlpha(alpha);
        QLinearGradient ramp(0, 0, Side::side, Side::side / 3.0);
        ramp.setColorAt(0, from);
        ramp.setColorAt(1, to);
        QPainter painter(&pixels);
        painter.fillRect(pixels.rect(), ramp);
        return pixels;
    }

    QLabel* pointerLine() const
    {
        return window->findChild<QLabel*>(QStringLiteral("image-editor-info-pointer-color"));
    }
    QLabel* averageLine() const
    {
        return window->findChild<QLabel*>(QStringLiteral("image-editor-info-channel-average"));
    }
    void hover(QPointF canvasPoint) const
    {
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at(canvasPoint.x(), canvasPoint.y()));
    }
    void changeTopLayer(const std::function<void(ImageEditorLayer&)>& change) const
    {
        model().document.modify([&](ImageEditorDocument& document) { change(document.layers.edit(1)); });
        settle();
    }
};

TEST_F(SampledAfterALargeWrite, TheFirstHoverReadsTheNewPixelsWithoutCompositingTheCanvas)
{
    struct Case {
        const char* name;
        std::function<void(SampledAfterALargeWrite&)> write;
    };
    const std::vector<Case> writes = {
        {"blend mode", [](SampledAfterALargeWrite& w) { w.pickMultiply(); }},
        {"opacity", [](SampledAfterALargeWrite& w) { w.changeTopLayer([](ImageEditorLayer& l) { l.opacity = 0.4; }); }},
        {"eye", [](SampledAfterALargeWrite& w) { w.clickEye(); }},
    };
    // Corners, edges and within, where the squares averaged leave the canvas
    // and where they do not.
    const std::vector<QPointF> points = {{0.3, 0.3},        {side - 0.5, side - 0.5}, {side - 0.5, 0.4},
                                         {0.4, side / 2.0}, {side / 3.0, side / 5.0}, {side * 0.71, side * 0.43},
                                         {side / 2.0, 1.5}};
    for (const Case& write : writes) {
        for (const SampleSize size : {SampleSize::oneByOne, SampleSize::fiveByFive}) {
            SCOPED_TRACE(std::string(write.name) + (size == SampleSize::oneByOne ? " 1x1" : " 5x5"));
            model().readouts.selectedColorSamplerSampleSize = size;
            hover(points.back());
            settle();
            const QString averageBefore = averageLine()->text();
            holdWorkers();
            const std::int64_t composites = wholeCanvasCompositesMadeHere();
            write.write(*this);
            ASSERT_FALSE(model().cachedCurrentImage.has_value());
            std::vector<QPointF> read;
            std::vector<QString> shown;
            std::vector<std::optional<RGBAColor>> picked;
            for (const QPointF& point : points) {
                hover(point);
                const std::optional<QPointF> under = model().workspace.pointerCanvasPoint.get();
                ASSERT_TRUE(under.has_value());
                read.push_back(*under);
                shown.push_back(pointerLine()->text());
                picked.push_back(eyedropperColor(model(), *under));
            }
            EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
            EXPECT_FALSE(model().cachedCurrentImage.has_value());
            // The histogram waits for the composite rather than make it.
            EXPECT_EQ(averageLine()->text(), averageBefore);

            letWorkersGo();
            ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
            settle();
            // Of the composite that landed, sampled where it was made.
            EXPECT_EQ(averageLine()->text(),
                      histogramSelectedChannelAverageText(
                          model(), ImageEditorHistogram::compute(model().currentImage().bitmap)));
            for (std::size_t i = 0; i < read.size(); ++i) {
                SCOPED_TRACE(i);
                // Read again off the whole composite, now made.
                model().workspace.pointerCanvasPoint = read[i];
                EXPECT_EQ(shown[i], pointerColorReadoutText(model()));
                EXPECT_EQ(picked[i], eyedropperColor(model(), read[i]));
            }
            changeTopLayer([](ImageEditorLayer& layer) {
                layer.opacity = 1;
                layer.blendMode = ImageEditorBlendMode::normal;
                layer.isVisible = true;
            });
            ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
            settle();
        }
    }
}

// The layer sources sample a part as well once a write changed the layers,
// with the values of the whole layers' image.
TEST_F(SampledAfterALargeWrite, TheLayerSourcesSampleAPartWithTheWholeImagesValues)
{
    const QPointF point(side - 1.5, side / 4.0);
    for (const auto source :
         {ImageEditorColorSamplerSource::selectedLayer, ImageEditorColorSamplerSource::currentAndBelow}) {
        SCOPED_TRACE(int(source));
        changeTopLayer([](ImageEditorLayer& layer) { layer.opacity = layer.opacity > 0.5 ? 0.3 : 0.9; });
        invalidatePointerSampleCaches(model());
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        const std::optional<RGBAColor> part =
            sampledColor(model(), SampleSize::fiveByFive, source, std::nullopt, point);
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        ASSERT_TRUE(part.has_value());
        const std::optional<PlatformImage> whole = colorSamplerSourceImage(model(), source, false);
        ASSERT_TRUE(whole.has_value());
        EXPECT_EQ(part, sampledColor(model(), SampleSize::fiveByFive, source, std::nullopt, point));
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites + 1);
    }
}

} // namespace
} // namespace nilt
