// The PNG optimiser, the clipboard file name, printing and the preview's
// pure rules.
#include "ExportTestSupport.h"

#include "editor/export/ImageEditorExportPreview.h"
#include "editor/export/ImageEditorPreviewMarkerRules.h"
#include "editor/export/ImageEditorPrintConfiguration.h"
#include "export/ImageEditorPrinting.h"
#include "export/LosslessImageOptimizer.h"
#include "platform/ClipboardTemporaryFiles.h"
#include "platform/ImageCodecs.h"
#include "platform/L10n.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImageWriter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Checks the rules behind export without an editor window: lossless PNG optimisation, clipboard
// file names, print layout and printing, and the preview's sizing, sampling, pinning and marker
// rules. Most checks hand worked figures straight to a rule, while printing runs on a model with
// callbacks in place of the page setup and print dialogs. pngOf makes the optimiser's input at a
// chosen compression level, and pinned makes samples for the measurement and marker checks. One
// test points XDG_RUNTIME_DIR, which the whole process shares, at a temporary folder and unsets it
// at its end.
QByteArray pngOf(const QImage& image, int compression)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(compression);
    // EXPECT and not ASSERT: ASSERT returns without a value, which a function with a result cannot
    // do.
    EXPECT_TRUE(writer.write(image));
    return data;
}

TEST(LosslessOptimizer, KeepsOnlyEncodingsWithTheSamePixels)
{
    // Stored (uncompressed) data shrinks, and the result decodes alike.
    QImage gradient(64, 64, QImage::Format_RGBA8888);
    // x * 4 and y * 4 run from 0 to 252, so no two pixels share a colour and a moved or altered
    // pixel shows as a difference.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            gradient.setPixel(x, y, qRgba(x * 4, y * 4, 128, 255));
    const QByteArray stored = pngOf(gradient, 0);
    const LosslessOptimizationResult smaller = LosslessImageOptimizer::optimize(stored);
    EXPECT_TRUE(smaller.hasSavings());
    EXPECT_EQ(smaller.savedByteCount(), stored.size() - smaller.optimizedData.size());
    EXPECT_EQ(test::maxChannelDifference(QImage::fromData(smaller.optimizedData), gradient), 0);

    // Colour under zero alpha: re-encoding the premultiplied picture would
    // lose it and come out smaller, so that candidate must be refused.
    QImage hidden(64, 64, QImage::Format_RGBA8888);
    // The left 32 columns are fully transparent but still carry a colour. The image needs a format
    // with straight alpha, since a premultiplied one would lose that colour here, before the
    // optimiser saw it.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            hidden.setPixel(x, y, qRgba(x * 4, y * 4, 200, x < 32 ? 0 : 255));
    const QByteArray original = pngOf(hidden, 0);
    const LosslessOptimizationResult kept = LosslessImageOptimizer::optimize(original);
    // Only the pixels are compared. Keeping the input and finding another faithful encoding would
    // both pass.
    EXPECT_EQ(test::maxChannelDifference(QImage::fromData(kept.optimizedData), hidden), 0);

    // Junk and empty data stay as given.
    const LosslessOptimizationResult junk = LosslessImageOptimizer::optimize("not a png");
    EXPECT_EQ(junk.optimizedData, QByteArray("not a png"));
    const LosslessOptimizationResult empty = LosslessImageOptimizer::optimize({});
    EXPECT_EQ(empty.savedByteCount(), 0);
    EXPECT_FALSE(empty.hasSavings());
    // With nothing saved the summary is a text of its own and not a zero percentage.
    EXPECT_EQ(empty.summary(), L10n::string(QStringLiteral("losslessCompression.result.noSavings")));

    // The result is filled in directly, so the bytes need not be a PNG. From 1000 to 750 bytes
    // saves 250, and 250 / 1000 gives the 25.0 in the text.
    LosslessOptimizationResult quarter{QByteArray(1000, 'a'), QByteArray(750, 'a')};
    EXPECT_EQ(quarter.savedByteCount(), 250);
    EXPECT_TRUE(quarter.summary().contains(QStringLiteral("25.0")));
}

TEST(ClipboardFiles, TheNameKeepsItsLastComponentInLettersDigitsAndDashes)
{
    struct Case {
        const char* name;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"../../x", "png", "x.png"},
        {"..\\..\\y.png", "png", "y.png"},
        {"a/", "png", "corvaneClipboard.png"},
        {"Layer 1-selection.png", "png", "Layer-1-selection.png"},
        {"###", "png", "corvaneClipboard.png"},
        {"  --Été: 2*3 --", "SVG", "Été-2-3.svg"},
        {"shot.PNG", "png", "shot.PNG"},
        {"a_b.c", "png", "a_b.c.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClipboardTemporaryFiles::safeFileName(QString::fromUtf8(c.name), QString::fromLatin1(c.extension)),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
    QTemporaryDir runtime;
    // Must come before write, which picks its folder from this variable. encodeName turns the path
    // into the byte form the system uses.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const auto path = ClipboardTemporaryFiles::write(QStringLiteral("../../escape.png"), QStringLiteral("png"), "png");
    ASSERT_TRUE(path);
    // The folder parts of the name are dropped, and the file goes into nilt/Clipboard below the
    // runtime folder. That folder starts empty, so write has to create both levels.
    EXPECT_EQ(*path, runtime.filePath(QStringLiteral("nilt/Clipboard/escape.png")));
    EXPECT_FALSE(QFile::exists(runtime.filePath(QStringLiteral("../escape.png"))));
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST(Printing, LayoutOrientationAndStatus)
{
    struct Case {
        QSizeF image;
        QRectF bounds;
        std::optional<QRectF> rect;
    };
    // The scale is the smaller of the two ratios and the picture is centred. 100 x 50 in 500 x 500
    // scales by min(5, 10) = 5 to 500 x 250, with y = (500 - 250) / 2 = 125. 1000 x 2000 in 400 x
    // 600 scales by 0.3 to 300 x 600, with x = 50. A negative width counts by its magnitude, while
    // a zero or NaN side or empty bounds give no rectangle.
    const std::vector<Case> cases{
        {{100, 50}, {0, 0, 500, 500}, QRectF(0, 125, 500, 250)},
        {{1000, 2000}, {0, 0, 400, 600}, QRectF(50, 0, 300, 600)},
        {{-100, 50}, {0, 0, 500, 500}, QRectF(0, 125, 500, 250)},
        {{0, 50}, {0, 0, 500, 500}, std::nullopt},
        {{std::nan(""), 50}, {0, 0, 500, 500}, std::nullopt},
        {{100, 50}, {0, 0, 0, 500}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto rect = ImageEditorPrintLayout::imageRect(c.image, c.bounds);
        // ASSERT, because the lines below read the expected rectangle as soon as the actual one
        // exists.
        ASSERT_EQ(rect.has_value(), c.rect.has_value());
        if (rect) {
            EXPECT_NEAR(rect->x(), c.rect->x(), 1e-9);
            EXPECT_NEAR(rect->y(), c.rect->y(), 1e-9);
            EXPECT_NEAR(rect->width(), c.rect->width(), 1e-9);
            EXPECT_NEAR(rect->height(), c.rect->height(), 1e-9);
        }
    }
    ImageEditorPrintConfiguration configuration;
    EXPECT_EQ(preparedPrintInfo(configuration, QSizeF(2000, 1000)).orientation(), QPageLayout::Landscape);
    // A square page counts as portrait: landscape needs a width greater than the height.
    EXPECT_EQ(preparedPrintInfo(configuration, QSizeF(1000, 1000)).orientation(), QPageLayout::Portrait);

    test::LayeredDocument doc;
    ImageEditorViewModel& m = doc.model();
    // Returning false stands for cancelling. The configuration must stay uncustomised, so the
    // orientation goes on following the picture.
    runPageSetup(m, [](QPageLayout&) { return false; });
    EXPECT_FALSE(m.printConfiguration->isCustomized);
    EXPECT_EQ(m.workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.pageSetupCancelled")));
    // The callback changes the layout in place, and returning true is what makes the change stick.
    runPageSetup(m, [](QPageLayout& layout) {
        layout.setOrientation(QPageLayout::Portrait);
        return true;
    });
    EXPECT_TRUE(m.printConfiguration->isCustomized);
    // The wide canvas now prints as the user set it up.
    EXPECT_EQ(preparedPrintInfo(*m.printConfiguration, QSizeF(64, 48)).orientation(), QPageLayout::Portrait);

    // Printed into a PDF: the composite fills the printable width.
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("print.pdf"));
    // The callback takes the place of the printer: it receives the page and the layout, and its
    // result decides between the completed and the failed status.
    const bool printed =
        printDocument(m, std::nullopt, [&](const ImageEditorPrintPage& page, const QPageLayout& layout) {
            EXPECT_EQ(page.pageCount(), 1);
            // Pages count from 1, and a number past the last page gives an empty rectangle.
            EXPECT_EQ(page.rectForPage(2), QRectF());
            QPdfWriter writer(pdfPath);
            writer.setPageLayout(layout);
            QPainter painter(&writer);
            // The painter's origin is already the corner of the printable area, so the target
            // starts at 0, 0 and takes just the size from the layout. Using the full paint
            // rectangle would add the margins a second time.
            page.draw(painter, QRectF(QPointF(0, 0), layout.paintRectPixels(writer.resolution()).size()));
            // Ended by hand so that the result can be passed on; the destructor would end the
            // painter too but report nothing.
            return painter.end();
        });
    EXPECT_TRUE(printed);
    EXPECT_EQ(m.workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.printCompleted")));
    EXPECT_TRUE(test::readFile(pdfPath).startsWith("%PDF"));

    test::ViewModelFixture empty(QStringLiteral("E"), 4, 4);
    empty.editDocument([](ImageEditorDocument& d) { d.canvasSize = QSizeF(0, 4); });
    // The callback would report success, so the failure comes from the canvas with zero width and
    // not from the printing.
    EXPECT_FALSE(printDocument(empty.model(), std::nullopt, [](const auto&, const auto&) { return true; }));
    EXPECT_EQ(empty.model().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.printFailed")));
}

ImageEditorPreviewPinnedSample pinned(int number, double x, double y)
{
    // The inner braces fill the sample, position first and then colour. Black and the hex readout
    // are fillers, because the checks that use this helper look at numbers and positions.
    return {number, {QPointF(x, y), RGBAColor::black()}, ImageEditorPreviewPixelReadoutMode::hexadecimalRGBA};
}

TEST(PreviewModel, GeometrySamplingAndTexts)
{
    using Zoom = ImageEditorPreviewZoomMode;
    // Fit takes the smaller ratio: min(800 / 100, 600 / 50) = 8, so 100 x 50 becomes 800 x 400. An
    // empty viewport gives 0 x 0, and doublePixels ignores the viewport altogether.
    EXPECT_EQ(displaySize(Zoom::fit, QSizeF(100, 50), QSizeF(800, 600)), QSizeF(800, 400));
    EXPECT_EQ(displaySize(Zoom::fit, QSizeF(100, 50), QSizeF(0, 600)), QSizeF(0, 0));
    EXPECT_EQ(displaySize(Zoom::doublePixels, QSizeF(200, 100), QSizeF(10, 10)), QSizeF(400, 200));
    using Sample = ImageEditorPreviewPixelSample;
    // The right edge is already outside: 800 would map to pixel 100 of 0...99. Just inside it,
    // 799.9 * 100 / 800 = 99.98 is cut down to 99, and 399.9 * 50 / 400 to 49.
    EXPECT_FALSE(Sample::pixelLocation(QPointF(800, 10), QSizeF(800, 400), QSizeF(100, 50)));
    EXPECT_EQ(Sample::pixelLocation(QPointF(799.9, 399.9), QSizeF(800, 400), QSizeF(100, 50)), QPointF(99, 49));
    // The way back leads to the middle of the pixel. One pixel is 8 view points wide here, so
    // pixel 0 gives 4.
    EXPECT_EQ(Sample::viewLocation(QPointF(0, 0), QSizeF(800, 400), QSizeF(100, 50)), QPointF(4, 4));

    // average5 at the corner: the 3 × 3 block of pixels 0...2.
    QImage bitmap(8, 8, workingFormat);
    bitmap.fill(Qt::black);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            bitmap.setPixelColor(x, y, Qt::white);
    const PlatformImage image(bitmap);
    // The 5 x 5 block around (0, 0) is cut at the bitmap's edge. Pixels outside are left out of
    // the average; counting them as black would give 9 / 25 and not 1.
    const auto corner = Sample::averagedColor(image, ImageEditorPreviewPixelSampleSize::average5, 0, 0, QSizeF(8, 8));
    ASSERT_TRUE(corner);
    EXPECT_DOUBLE_EQ(corner->red, 1.0);
    // The block around (3, 3) covers pixels 2...4, of which only (2, 2) is white.
    const auto three = Sample::averagedColor(image, ImageEditorPreviewPixelSampleSize::average3, 3, 3, QSizeF(8, 8));
    EXPECT_NEAR(three->red, 1.0 / 9, 1e-12);
    // Twice the canvas size: one bitmap pixel per canvas pixel.
    QImage doubled(16, 16, workingFormat);
    doubled.fill(Qt::black);
    doubled.setPixelColor(3, 3, Qt::white);
    // The centre of canvas pixel (1, 1) is at 1.5, which is 3 in the doubled bitmap, so pixel (3,
    // 3) is read. Its neighbours are black, so sampling (2, 2) or averaging would fail.
    EXPECT_DOUBLE_EQ(Sample::averagedColor(PlatformImage(QSizeF(8, 8), doubled),
                                           ImageEditorPreviewPixelSampleSize::point, 1, 1, QSizeF(8, 8))
                         ->red,
                     1.0);

    EXPECT_EQ(Sample::readoutText(RGBAColor{1, 0, 0, 1}, ImageEditorPreviewPixelReadoutMode::hexadecimalRGBA),
              QStringLiteral("#FF0000FF"));
    using M = ImageEditorPreviewSampleMeasurement;
    EXPECT_EQ(M::signedText(0), QStringLiteral("0"));
    EXPECT_EQ(M::signedText(3), QStringLiteral("+3"));
    EXPECT_EQ(M::signedText(-2), QStringLiteral("-2"));
    // One decimal, with the half rounded up in 7.25 and a zero decimal dropped, so 7.04 reads "7".
    for (const auto& [distance, text] :
         std::vector<std::pair<double, const char*>>{{5.0, "5"}, {7.25, "7.3"}, {7.04, "7"}})
        EXPECT_EQ((M{1, 2, 0, 0, distance}.distanceText()), QString::fromLatin1(text));
    // Differences run from the first sample to the second: 3 across and 4 down, and sqrt(9 + 16) =
    // 5.
    const auto between = M::between(pinned(1, 0, 0), pinned(2, 3, 4));
    ASSERT_TRUE(between);
    EXPECT_EQ(between->distance, 5);
    EXPECT_EQ(between->deltaX, 3);
}

TEST(PreviewModel, PinningSelectionAndMarkers)
{
    ImageEditorPreviewPinnedSamples samples;
    for (int i = 0; i < 3; ++i)
        samples.pin(RGBAColor::black(), ImageEditorPreviewPixelReadoutMode::rgb, QPointF(i * 10, 0));
    ASSERT_TRUE(samples.remove(2));
    // The lowest free number is used again, but the new entry goes to the end of the list, hence
    // the order 1, 3, 2.
    EXPECT_EQ(samples.pin(RGBAColor::white(), ImageEditorPreviewPixelReadoutMode::rgb, QPointF(5, 5))->number, 2);
    std::vector<int> order;
    for (const auto& e : samples.entries)
        order.push_back(e.number);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
    // This fourth sample gets number 4 and fills the list, so the next pin returns nothing.
    samples.pin(RGBAColor::white(), ImageEditorPreviewPixelReadoutMode::rgb, QPointF(6, 6));
    EXPECT_FALSE(samples.pin(RGBAColor::white(), ImageEditorPreviewPixelReadoutMode::rgb, QPointF(7, 7)));
    // Sample 1 already sits at (0, 0), so the move is refused even though the colour passed in is
    // a different one.
    EXPECT_FALSE(samples.move(1, QPointF(0, 0), RGBAColor::white()));

    // Overlapping markers: the later one wins.
    const QSizeF d(100, 100);
    const QSizeF canvas(100, 100);
    // Samples 2 at (5, 5) and 4 at (6, 6) are both within reach of this point.
    EXPECT_EQ(samples.markerNumber(QPointF(6, 6), d, canvas), 4);

    ImageEditorPreviewSampleMeasurementSelection selection;
    const std::vector<ImageEditorPreviewPinnedSample> entries{pinned(1, 0, 0), pinned(2, 10, 0), pinned(3, 20, 20)};
    // An unset selection takes the last two entries. The result says whether the selection
    // changed.
    EXPECT_TRUE(selection.normalize(entries));
    EXPECT_EQ(selection.fromNumber, 2);
    EXPECT_EQ(selection.toNumber, 3);
    // 3 was the destination, so making it the start swaps the two ends instead of leaving both on
    // one sample.
    EXPECT_TRUE(selection.selectFrom(3, entries));
    EXPECT_EQ(selection.fromNumber, 3);
    EXPECT_EQ(selection.toNumber, 2);
    selection = {1, 2};
    // Advancing moves the old destination to the start, so 1 to 2 becomes 2 to 3.
    EXPECT_TRUE(selection.advance(3, entries));
    EXPECT_EQ(selection.fromNumber, 2);
    EXPECT_EQ(selection.toNumber, 3);
    // A single sample cannot be measured against anything, so the selection is cleared, which
    // counts as a change.
    EXPECT_TRUE(selection.normalize({pinned(1, 0, 0)}));
    EXPECT_FALSE(selection.fromNumber);

    // Guide labels: a 100 × 20 point diagonal shows the x label, not the y one.
    selection = {1, 2};
    const auto guide = ImageEditorPreviewSampleMeasurementGuide::make(selection, {pinned(1, 0, 0), pinned(2, 100, 20)},
                                                                      QSizeF(200, 200), QSizeF(200, 200));
    ASSERT_TRUE(guide);
    EXPECT_TRUE(guide->showsComponentLegs());
    EXPECT_TRUE(guide->distanceLabelPosition());
    EXPECT_TRUE(guide->deltaXLabelPosition());
    EXPECT_FALSE(guide->deltaYLabelPosition());
    // Both samples lie on one row, so the line is its own horizontal leg and there is nothing to
    // split.
    const auto flat = ImageEditorPreviewSampleMeasurementGuide::make(selection, {pinned(1, 0, 0), pinned(2, 100, 0)},
                                                                     QSizeF(200, 200), QSizeF(200, 200));
    EXPECT_FALSE(flat->showsComponentLegs());

    // Shift locks an endpoint to the other's row (ties too) or column.
    const std::vector<ImageEditorPreviewPinnedSample> pair{pinned(1, 10, 10), pinned(2, 50, 50)};
    namespace C = ImageEditorPreviewMarkerDragConstraint;
    // Sample 1 is pinned at pixel (10, 10), whose centre is (10.5, 10.5); the lock uses the centre
    // and not the corner.
    const QPointF anchor(10.5, 10.5);
    // The larger distance decides. 30 across against 10 down keeps the row, so y returns to 10.5;
    // the next check has 10 against 30 and keeps the column. At 20 each the row wins.
    EXPECT_EQ(C::constrainedLocation(2, selection, pair, anchor + QPointF(30, 10), canvas, canvas, Qt::ShiftModifier),
              QPointF(40.5, 10.5));
    EXPECT_EQ(C::constrainedLocation(2, selection, pair, anchor + QPointF(10, 30), canvas, canvas, Qt::ShiftModifier),
              QPointF(10.5, 40.5));
    EXPECT_EQ(C::constrainedLocation(2, selection, pair, anchor + QPointF(20, 20), canvas, canvas, Qt::ShiftModifier),
              QPointF(30.5, 10.5));
    // Without Shift the point comes back unchanged.
    EXPECT_EQ(C::constrainedLocation(2, selection, pair, QPointF(33, 44), canvas, canvas, {}), QPointF(33, 44));

    using Tap = ImageEditorPreviewMarkerTapAction;
    // Alt removes a marker only if there is one under the tap; on an empty spot the tap still
    // pins.
    EXPECT_EQ(Tap::resolve(std::nullopt, Qt::AltModifier).kind, Tap::Kind::pinSample);
    EXPECT_EQ(Tap::resolve(3, Qt::AltModifier), (Tap{Tap::Kind::remove, 3}));
    EXPECT_EQ(Tap::resolve(3, Qt::ShiftModifier), (Tap{Tap::Kind::selectDestination, 3}));
}

} // namespace
} // namespace nilt
