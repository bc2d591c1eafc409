// Through a whole editor window with the navigator open: right after a write
// that leaves a large canvas's composite to a worker, the pointer's colour
// readout, its histogram and the eyedropper read the new pixels without
// compositing the canvas on the window's thread; the histogram of the
// selected layer, the magic wand's selection, the Color Range sheet's
// previews, range and sample, Similar and Grow and a quick selection stroke
// are made on workers, and in documents composited only whole the
// eyedropper's pick and the readout of layers too.
#include "canvas/LargeWriteWindowFixture.h"

#include "document/selection/ImageEditorSelectionColorRange.h"
#include "editor/ImageEditorEdit.h"
#include "editor/panels/ImageEditorHistogramComputation.h"
#include "editor/panels/ImageEditorColorSamplerRestore.h"
#include "editor/panels/ImageEditorSampleCaches.h"
#include "editor/selection/ImageEditorSelectionEdgeGeometry.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "panels/ImageEditorColorSamplerOptions.h"
#include "panels/ImageEditorColorSampling.h"
#include "panels/ImageEditorHistogramReadouts.h"
#include "panels/ImageEditorInfoReadouts.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "selection/ImageEditorColorRangeCommands.h"
#include "selection/ImageEditorMagicWandSelection.h"
#include "ui/panels/navigator/ImageEditorNavigatorPanel.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QLabel>
#include <QLineF>
#include <QLinearGradient>
#include <QPainter>

#include <functional>
#include <string>
#include <utility>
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
        // The navigator samples the large composite for its histogram on a
        // worker: what it reads before a write is that sample's.
        EXPECT_TRUE(waitUntil([&] { return keepsCompositeHistogramSample(model()); }));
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
    void click(QPointF canvasPoint) const
    {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(canvasPoint.x(), canvasPoint.y()));
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(canvasPoint.x(), canvasPoint.y()));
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

// Both layers in a group, pass-through or isolated: the layer sources sample
// a part as well, with the values of the whole layers' image.
TEST_F(SampledAfterALargeWrite, TheLayerSourcesSampleAPartOfLayersInAGroup)
{
    const QPointF point(side / 3.0, side * 0.6);
    for (const auto mode : {ImageEditorBlendMode::passThrough, ImageEditorBlendMode::multiply}) {
        model().document.modify([&](ImageEditorDocument& document) {
            if (!document.layers.front().isGroup()) {
                ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), document.canvasSize);
                for (std::size_t i = 0; i < document.layers.size(); ++i)
                    document.layers.edit(i).groupID = group.id;
                document.layers.insert(document.layers.begin(), std::move(group));
            }
            document.layers.editFront().blendMode = mode;
            document.layers.editBack().opacity = mode == ImageEditorBlendMode::multiply ? 0.6 : 0.8;
        });
        settle();
        for (const auto source :
             {ImageEditorColorSamplerSource::selectedLayer, ImageEditorColorSamplerSource::currentAndBelow}) {
            SCOPED_TRACE(std::to_string(int(mode)) + " " + std::to_string(int(source)));
            invalidatePointerSampleCaches(model());
            const std::int64_t composites = wholeCanvasCompositesMadeHere();
            const std::optional<RGBAColor> part =
                sampledColor(model(), SampleSize::fiveByFive, source, std::nullopt, point);
            EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
            ASSERT_TRUE(part.has_value());
            ASSERT_TRUE(colorSamplerSourceImage(model(), source, false).has_value());
            EXPECT_EQ(part, sampledColor(model(), SampleSize::fiveByFive, source, std::nullopt, point));
        }
    }
}

// The selected layer's histogram, on its own canvas the size of the
// document's, is made on a worker after each write; until it lands the
// navigator shows the one before, then the new layer's own.
TEST_F(SampledAfterALargeWrite, TheSelectedLayersHistogramIsMadeOnAWorker)
{
    model().readouts.selectedHistogramSource = ImageEditorHistogramSource::selectedLayer;
    ASSERT_TRUE(waitUntil([&] { return model().cachedSelectedLayerHistogramSummary.has_value(); }));
    settle();
    const QUuid top = *model().document.get().selectedLayerID;
    const auto layerAlone = [&] {
        return histogramSelectedChannelAverageText(
            model(), ImageEditorHistogram::compute(
                         renderedImageLimitedTo(model().document.get(), ImageEditorLayerIDs{top}).bitmap));
    };
    const QString before = averageLine()->text();
    EXPECT_EQ(before, layerAlone());
    holdWorkers();
    const std::int64_t composites = wholeCanvasCompositesMadeHere();
    changeTopLayer([](ImageEditorLayer& layer) {
        layer.image = PlatformImage(gradient(QColor(10, 20, 30), QColor(60, 50, 40), 255));
    });
    hover(QPointF(side / 3.0, side / 5.0));
    settle();
    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
    EXPECT_EQ(averageLine()->text(), before);
    letWorkersGo();
    ASSERT_TRUE(waitUntil([&] { return model().cachedSelectedLayerHistogramSummary.has_value(); }));
    settle();
    EXPECT_NE(averageLine()->text(), before);
    EXPECT_EQ(averageLine()->text(), layerAlone());
}

// A click of the magic wand right after a large write, contiguous and not,
// selects on a worker what the landed composite gives, in one step, its
// outline traced there too; added to a selection, the outline is the
// union's, traced as it lands.
TEST_F(SampledAfterALargeWrite, TheMagicWandSelectsOnAWorkerWhatTheCompositeGives)
{
    model().tool.selectedTool = ImageEditorTool::magicWand;
    model().selectionSettings.tolerance = 0.1;
    settle();
    const QPointF point(side * 0.71, side * 0.43);
    const QSizeF canvas(side, side);
    const auto outlineOfTheSelection = [&] {
        return ImageEditorSelectionEdgeGeometry::make(*model().document.get().selection, canvas);
    };
    for (const bool contiguous : {true, false}) {
        SCOPED_TRACE(contiguous);
        model().selectionSettings.isMagicWandContiguous = contiguous;
        model().document.modify([](ImageEditorDocument& document) { document.selection.reset(); });
        settle();
        const std::size_t steps = model().undoStack.size();
        holdWorkers();
        changeTopLayer([](ImageEditorLayer& layer) { layer.opacity = layer.opacity > 0.5 ? 0.35 : 0.8; });
        ASSERT_FALSE(model().cachedCurrentImage.has_value());
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        const std::int64_t traced = ImageEditorSelectionEdgeGeometry::rasterMasksTracedHere();
        click(point);
        settle();
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        letWorkersGo();
        ASSERT_TRUE(waitUntil([&] { return model().document.get().selection.has_value(); }));
        settle();
        EXPECT_EQ(ImageEditorSelectionEdgeGeometry::rasterMasksTracedHere(), traced)
            << "the landed mask's outline was traced in the window's turn";
        EXPECT_EQ(model().undoStack.size(), steps + 1);
        EXPECT_EQ(model().document.get().selection, magicWandSampledSelection(model(), point));
        EXPECT_EQ(model().selectionSettings.selectionEdgeGeometry.get(), outlineOfTheSelection());
    }
    model().document.modify([&](ImageEditorDocument& document) {
        document.selection = ImageEditorSelection::fromRect(QRectF(10, 10, side * 0.2, side * 0.2));
    });
    model().selectionSettings.selectionMode = ImageEditorSelectionMode::add;
    settle();
    changeTopLayer([](ImageEditorLayer& layer) { layer.opacity = layer.opacity > 0.5 ? 0.35 : 0.8; });
    const std::optional<ImageEditorSelection> before = model().document.get().selection;
    click(point);
    ASSERT_TRUE(waitUntil([&] { return model().document.get().selection != before; }));
    settle();
    EXPECT_EQ(model().selectionSettings.selectionEdgeGeometry.get(), outlineOfTheSelection());
}

// The Color Range sheet over a large canvas makes its previews on a
// worker, opened right after a write and at each change of its fuzziness:
// the previews shown stand until the new ones land. Its range is applied
// from a worker as well.
TEST_F(SampledAfterALargeWrite, TheColorRangeSheetMakesItsPreviewsOnAWorker)
{
    const auto shownSheet = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("image-editor-color-range-sheet") && widget->isVisible())
                return widget;
        return static_cast<QWidget*>(nullptr);
    };
    const auto preview = [&] {
        QWidget* box = shownSheet()->findChild<QWidget*>(QStringLiteral("image-editor-color-range-preview"));
        return box ? box->grab().toImage() : QImage();
    };
    // A colour of the picture, so that a wider fuzziness takes more of it.
    model().colors.foregroundColor = RGBAColor::fromQColor(compositeNow());
    model().selectionSettings.tolerance = 0.05;
    holdWorkers();
    changeTopLayer([](ImageEditorLayer& layer) { layer.opacity = 0.7; });
    const std::int64_t composites = wholeCanvasCompositesMadeHere();
    menuItem("imageEditor.action.selectColorRange")->trigger();
    ASSERT_TRUE(waitUntil([&] { return shownSheet() != nullptr; }));
    settle();
    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
    const QImage blank = preview();
    letWorkersGo();
    ASSERT_TRUE(waitUntil([&] { return preview() != blank; }));
    const QImage landed = preview();

    holdWorkers();
    model().selectionSettings.colorRangeTolerance = 0.6;
    settle();
    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
    EXPECT_EQ(preview(), landed);
    letWorkersGo();
    EXPECT_TRUE(waitUntil([&] { return preview() != landed; }));
    // Of the composite and the fuzziness now: its middle as drawn in the box.
    const QImage shown = preview();
    const QColor middle = colorRangePreviewImage(model()).bitmap.pixelColor(side / 2, side / 2);
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), middle);

    // Applied right after a write, the range is made on a worker too, and
    // lands as the composite gives it.
    holdWorkers();
    changeTopLayer([](ImageEditorLayer& layer) { layer.opacity = 0.4; });
    QWidget* apply = shownSheet()->findChild<QWidget*>(QStringLiteral("image-editor-color-range-apply"));
    ASSERT_NE(apply, nullptr);
    QTest::mouseClick(apply, Qt::LeftButton);
    settle();
    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
    letWorkersGo();
    ASSERT_TRUE(waitUntil([&] { return model().document.get().selection.has_value(); }));
    EXPECT_TRUE(waitUntil([&] { return shownSheet() == nullptr; }));
    const ImageEditorColorRangePreviewSettings range = colorRangePreviewSettings(model());
    EXPECT_EQ(model().document.get().selection,
              colorRange(range.include, range.exclude, range.inverted, range.tolerance, QSizeF(side, side),
                         model().currentImage()));
}

// Select > Similar and Grow right after a large write range on a worker
// what the landed composite gives.
TEST_F(SampledAfterALargeWrite, SimilarAndGrowRangeOnAWorkerWhatTheCompositeGives)
{
    using Expected =
        std::function<std::optional<ImageEditorSelection>(const ImageEditorSelection&, const PlatformImage&)>;
    const double tolerance = 0.1;
    const QSizeF canvas(side, side);
    struct Case {
        const char* name;
        std::function<void(ImageEditorViewModel&)> command;
        Expected expected;
    };
    const std::vector<Case> cases = {
        {"similar", [](ImageEditorViewModel& model) { selectSimilar(model); },
         [&](const ImageEditorSelection& seed, const PlatformImage& image) {
             return colorRange(sampleColors(seed, canvas, image), {}, false, tolerance, canvas, image);
         }},
        {"grow", [](ImageEditorViewModel& model) { growSelection(model); },
         [&](const ImageEditorSelection& seed, const PlatformImage& image) {
             return grown(seed, tolerance, canvas, image);
         }},
    };
    model().selectionSettings.tolerance = tolerance;
    for (const Case& command : cases) {
        SCOPED_TRACE(command.name);
        const ImageEditorSelection seed = ImageEditorSelection::fromRect(QRectF(side * 0.4, side * 0.3, 40, 30));
        model().document.modify([&](ImageEditorDocument& document) { document.selection = seed; });
        settle();
        holdWorkers();
        changeTopLayer([](ImageEditorLayer& layer) { layer.opacity = layer.opacity > 0.5 ? 0.35 : 0.8; });
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        // As the Select menu's items do.
        command.command(model());
        settle();
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        letWorkersGo();
        ASSERT_TRUE(waitUntil([&] { return model().document.get().selection != seed; }));
        EXPECT_EQ(model().document.get().selection, command.expected(seed, model().currentImage()));
    }
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

// In documents composited only whole, a bottom layer with a drop shadow or
// one off the pixel grid, an eyedropper click right after a large write
// takes its colour from an image made on a worker, of the composite or of
// the layers its source reads, and the pointer readout of those layers
// waits for theirs, without compositing the canvas here until all landed.
TEST_F(SampledAfterALargeWrite, TheEyedropperAndReadoutReadOnAWorkerInDocumentsCompositedOnlyWhole)
{
    model().tool.selectedTool = ImageEditorTool::eyedropper;
    model().readouts.selectedColorSamplerSampleSize = SampleSize::fiveByFive;
    const QPointF point(side * 0.71, side * 0.43);
    struct Kind {
        const char* name;
        std::function<void(ImageEditorLayer&)> place;
    };
    const std::vector<Kind> kinds = {
        {"drop shadow", [](ImageEditorLayer& layer) { layer.style.edit().shadowEnabled = true; }},
        {"off the grid", [](ImageEditorLayer& layer) { layer.frame.translate(0.5, 0.25); }},
    };
    for (const Kind& kind : kinds) {
        model().document.modify([&](ImageEditorDocument& document) {
            ImageEditorLayer& bottom = document.layers.edit(0);
            bottom.style.edit().shadowEnabled = false;
            bottom.frame = QRectF(0, 0, side, side);
            kind.place(bottom);
        });
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        for (const auto source :
             {ImageEditorColorSamplerSource::composite, ImageEditorColorSamplerSource::currentAndBelow}) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(int(source)));
            model().readouts.selectedColorSamplerSource = source;
            hover(point);
            settle();
            const std::optional<QPointF> under = model().workspace.pointerCanvasPoint.get();
            ASSERT_TRUE(under.has_value());
            model().colors.foregroundColor = RGBAColor{0, 0, 0, 1};
            holdWorkers();
            // The write's own turns composite nothing here either.
            const std::int64_t composites = wholeCanvasCompositesMadeHere();
            changeTopLayer([](ImageEditorLayer& layer) { layer.opacity = layer.opacity > 0.5 ? 0.35 : 0.8; });
            click(point);
            settle();
            EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
            EXPECT_EQ(model().colors.foregroundColor.get(), (RGBAColor{0, 0, 0, 1}));
            letWorkersGo();
            ASSERT_TRUE(waitUntil([&] { return model().colors.foregroundColor.get() != RGBAColor{0, 0, 0, 1}; }));
            ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
            settle();
            EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
            EXPECT_EQ(model().colors.foregroundColor.get(), eyedropperColor(model(), *under));

            // The readout of a hover right after another write.
            hover(QPointF(side / 3.0, side / 5.0));
            settle();
            const QString before = pointerLine()->text();
            holdWorkers();
            changeTopLayer([](ImageEditorLayer& layer) { layer.opacity = layer.opacity > 0.5 ? 0.35 : 0.8; });
            hover(point);
            settle();
            EXPECT_EQ(pointerLine()->text(), before);
            letWorkersGo();
            ASSERT_TRUE(waitUntil([&] { return pointerLine()->text() != before; }));
            ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
            settle();
            EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
            EXPECT_EQ(pointerLine()->text(), pointerColorReadoutText(model()));
        }
    }
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

// A click of the Color Range sheet's sample right after a large write reads
// the one pixel where the layers composite in place, and otherwise reads
// the composite on a worker, taking the pixel the composite has there.
TEST_F(SampledAfterALargeWrite, TheColorRangeSampleReadsWithoutCompositingTheCanvasHere)
{
    const QPointF point(side * 0.71, side * 0.43);
    const auto pixelThere = [&] {
        return RGBAColor::fromQColor(model().currentImage().bitmap.pixelColor(int(point.x()), int(point.y())));
    };
    struct Kind {
        const char* name;
        std::function<void(ImageEditorLayer&)> place;
        bool inPlace;
    };
    const std::vector<Kind> kinds = {
        {"plain", [](ImageEditorLayer&) {}, true},
        {"drop shadow", [](ImageEditorLayer& layer) { layer.style.edit().shadowEnabled = true; }, false},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        model().document.modify([&](ImageEditorDocument& document) { kind.place(document.layers.edit(0)); });
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        const RGBAColor unsampled{0, 0, 0, 1};
        model().selectionSettings.colorRangeColor = unsampled;
        holdWorkers();
        changeTopLayer([](ImageEditorLayer& layer) { layer.opacity = layer.opacity > 0.5 ? 0.35 : 0.8; });
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        sampleColorRange(model(), point);
        settle();
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        // Where the layers composite in place, taken in the click's turn.
        if (kind.inPlace) {
            EXPECT_NE(model().selectionSettings.colorRangeColor.get(), unsampled);
        }
        letWorkersGo();
        ASSERT_TRUE(waitUntil([&] { return model().selectionSettings.colorRangeColor.get() != unsampled; }));
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        EXPECT_EQ(model().selectionSettings.colorRangeColor.get(), pixelThere());
    }
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

// A quick selection stroke right after a large write floods on a worker
// what the landed composite gives, in documents of either kind, in one step.
TEST_F(SampledAfterALargeWrite, AQuickSelectionStrokeFloodsOnAWorker)
{
    model().selectionSettings.tolerance = 0.1;
    const std::vector<QPointF> stroke = {
        {side * 0.4, side * 0.3}, {side * 0.45, side * 0.32}, {side * 0.5, side * 0.35}};
    for (const bool shadow : {false, true}) {
        SCOPED_TRACE(shadow);
        model().document.modify([&](ImageEditorDocument& document) {
            document.layers.edit(0).style.edit().shadowEnabled = shadow;
            document.selection.reset();
        });
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        const std::size_t steps = model().undoStack.size();
        holdWorkers();
        changeTopLayer([](ImageEditorLayer& layer) { layer.opacity = layer.opacity > 0.5 ? 0.35 : 0.8; });
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        // As the stroke's release does.
        EXPECT_TRUE(quickSelect(model(), stroke));
        settle();
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        letWorkersGo();
        ASSERT_TRUE(waitUntil([&] { return model().document.get().selection.has_value(); }));
        settle();
        EXPECT_EQ(model().undoStack.size(), steps + 1);
        const std::optional<ImageEditorSelection> landed = model().document.get().selection;
        // The same stroke made here, over the composite now held.
        model().document.modify([](ImageEditorDocument& document) { document.selection.reset(); });
        ImageEditorBackgroundWork::setRunsInBackground(model(), false);
        EXPECT_TRUE(quickSelect(model(), stroke));
        ImageEditorBackgroundWork::setRunsInBackground(model(), true);
        EXPECT_EQ(model().document.get().selection, landed);
    }
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

// A pinned colour sampler in a document composited only whole (a bottom
// layer with a drop shadow) keeps its colour through a large write with a
// history entry until the image it reads, of the composite or of the layers
// its source takes, lands from a worker, and then reads it off that.
TEST_F(SampledAfterALargeWrite, APinnedSamplerReadsOnAWorkerInADocumentCompositedOnlyWhole)
{
    model().document.modify(
        [](ImageEditorDocument& document) { document.layers.edit(0).style.edit().shadowEnabled = true; });
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    settle();
    const QPointF point(side * 0.71, side * 0.43);
    ASSERT_TRUE(addColorSampler(model(), point));
    for (const auto source :
         {ImageEditorColorSamplerSource::composite, ImageEditorColorSamplerSource::currentAndBelow}) {
        SCOPED_TRACE(int(source));
        setColorSamplerSource(model(), source);
        ASSERT_TRUE(waitUntil([&] { return !colorSamplingCompositesWholeCanvas(model()); }));
        settle();
        const RGBAColor before = model().colors.colorSamplerPoints.get().front().color;
        holdWorkers();
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        {
            ImageEditorEdit edit(model());
            ImageEditorLayer& top = edit.document().layers.edit(1);
            top.opacity = top.opacity > 0.5 ? 0.35 : 0.8;
            edit.commit(QStringLiteral("Opacity"), QStringLiteral("Opacity changed"));
        }
        settle();
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        EXPECT_EQ(model().colors.colorSamplerPoints.get().front().color, before);
        letWorkersGo();
        ASSERT_TRUE(waitUntil([&] { return model().colors.colorSamplerPoints.get().front().color != before; }));
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        EXPECT_EQ(
            model().colors.colorSamplerPoints.get().front().color,
            sampledColor(model(), model().readouts.selectedColorSamplerSampleSize.get(), source, std::nullopt, point));
    }
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

// In a document composited only whole (a bottom layer with a drop shadow),
// the colour sampler tool's click and a marker's drag right after a large
// write, and samplers restored from a project then, read their colours off
// the image made on a worker without compositing the canvas here: a new
// sampler is pinned as the image lands, a moved one moves at once keeping
// its colour, and restored ones stand where saved; then each has the colour
// read with the image held.
TEST_F(SampledAfterALargeWrite, PinnedMovedAndRestoredSamplersReadOnAWorkerInADocumentCompositedOnlyWhole)
{
    model().document.modify(
        [](ImageEditorDocument& document) { document.layers.edit(0).style.edit().shadowEnabled = true; });
    model().tool.selectedTool = ImageEditorTool::colorSampler;
    model().readouts.selectedColorSamplerSampleSize = SampleSize::fiveByFive;
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    settle();
    const QPointF first(side * 0.71, side * 0.43);
    const QPointF second(side * 0.3, side * 0.6);
    const auto samplers = [&] { return model().colors.colorSamplerPoints.get(); };
    struct Case {
        const char* name;
        std::function<void(SampledAfterALargeWrite&)> act;
        // What stands before the image lands.
        std::function<void(const std::vector<ImageEditorColorSamplerPoint>&)> waiting;
    };
    RGBAColor movedColor;
    const std::vector<Case> cases = {
        {"pin", [&](SampledAfterALargeWrite& w) { w.click(first); },
         [](const auto& points) { EXPECT_TRUE(points.empty()); }},
        {"move",
         [&](SampledAfterALargeWrite& w) {
             w.dragEvent(QEvent::MouseButtonPress, w.at(first.x(), first.y()));
             w.dragEvent(QEvent::MouseMove, w.at((first.x() + second.x()) / 2, (first.y() + second.y()) / 2));
             w.dragEvent(QEvent::MouseMove, w.at(second.x(), second.y()));
             w.dragEvent(QEvent::MouseButtonRelease, w.at(second.x(), second.y()));
         },
         [&](const auto& points) {
             ASSERT_EQ(points.size(), 1u);
             EXPECT_LT(QLineF(points[0].point, second).length(), 4.0);
             EXPECT_EQ(points[0].color, movedColor);
         }},
        {"restore",
         [&](SampledAfterALargeWrite& w) {
             restoreColorSamplers(
                 w.model(),
                 {{QUuid::createUuid(), second}, {QUuid::createUuid(), {-1, 5}}, {QUuid::createUuid(), first}},
                 ImageEditorColorSamplerReadoutMode::rgb, SampleSize::fiveByFive,
                 ImageEditorColorSamplerSource::composite, false);
         },
         [&](const auto& points) {
             ASSERT_EQ(points.size(), 2u);
             EXPECT_EQ(points[0].point, second);
             EXPECT_EQ(points[1].point, first);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model().colors.colorSamplerPoints = {};
        if (std::string(c.name) == "move") {
            ASSERT_TRUE(addColorSampler(model(), first));
            movedColor = samplers().front().color;
        }
        settle();
        holdWorkers();
        changeTopLayer([](ImageEditorLayer& layer) { layer.opacity = layer.opacity > 0.5 ? 0.35 : 0.8; });
        ASSERT_TRUE(colorSamplingReadsOnAWorker(model()));
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        c.act(*this);
        settle();
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        c.waiting(samplers());
        const auto shown = [&] {
            std::vector<std::pair<QPointF, RGBAColor>> read;
            for (const ImageEditorColorSamplerPoint& sampler : samplers())
                read.emplace_back(sampler.point, sampler.color);
            return read;
        };
        const auto before = shown();
        letWorkersGo();
        ASSERT_TRUE(waitUntil([&] { return shown() != before; }));
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        ASSERT_FALSE(samplers().empty());
        for (const ImageEditorColorSamplerPoint& sampler : samplers())
            EXPECT_EQ(sampler.color,
                      sampledColor(model(), SampleSize::fiveByFive, ImageEditorColorSamplerSource::composite,
                                   std::nullopt, sampler.point));
    }
}

// The navigator opened over a large canvas whose composite a write left to a
// worker, which is held back: its histogram has sampled nothing yet.
class NavigatorOpenedOverALargeWrite : public ::testing::Test, public test::LargeWriteWindowFixture {};

// A reader composites the canvas here while the worker's composite is still
// coming, and the canvas draws it before the worker's lands for
// nothing: the navigator samples the composite made here, as it would have
// the worker's.
TEST_F(NavigatorOpenedOverALargeWrite, SamplesACompositeMadeHereWhileAWorkersWasComing)
{
    holdWorkers();
    model().document.modify([](ImageEditorDocument& document) { document.layers.edit(1).opacity = 0.5; });
    view().updateState([](ImageEditorViewState& state) { state.isNavigatorDockExpanded = true; });
    ASSERT_TRUE(waitUntil([&] {
        const auto* pointerLine = window->findChild<QLabel*>(QStringLiteral("image-editor-info-pointer-color"));
        return pointerLine && pointerLine->isVisible();
    }));
    settle();
    ASSERT_FALSE(keepsCompositeHistogramSample(model()));
    (void)model().currentImage();
    (void)surface()->grab();
    settle();
    letWorkersGo();
    EXPECT_TRUE(waitUntil([&] { return keepsCompositeHistogramSample(model()); }));
}

} // namespace
} // namespace nilt
