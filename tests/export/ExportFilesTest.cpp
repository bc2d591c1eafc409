// Encoded exports read back by this program and by other programs, and the
// save, slice and layer comp flows writing into a folder.
#include "ExportTestSupport.h"

#include "export/ImageEditorExportEncoding.h"
#include "export/ImageEditorExportOperations.h"
#include "export/ImageEditorExportPanelPresenter.h"
#include "export/ImageEditorExportSource.h"
#include "formats/psd/ImageEditorPSDCodec.h"
#include "platform/ImageCodecs.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace nilt {
namespace {

using Settings = ImageEditorExportSettings;
using Format = ImageEditorExportFormat;
using Scope = ImageEditorExportScope;
using test::LayeredDocument;

// A refused decode becomes a null image. Its size is 0 x 0, so the size checks below fail plainly
// instead of reading an empty result.
QImage decoded(const QByteArray& data)
{
    const auto image = ImageCodecs::decode(data);
    return image ? *image : QImage();
}

// A presenter that answers from the test: a fixed save URL or folder, and
// a fixed answer to the replace question (which it records).
struct ScriptedPresenter : ImageEditorExportPanelPresenter {
    // Passed on as it stands by both panels; while it is empty they answer that nothing was
    // chosen.
    std::optional<QUrl> url;
    int formatIndex = 0;
    bool replaces = false;
    // Overwritten by each question and kept until then, so a test that wants to show nothing was
    // asked has to clear it first.
    QStringList askedAbout;
    ImageEditorExportSavePanelOptions lastSave;

    // Registered for as long as the object lives, so a test only has to keep one in scope. The
    // destructor passes null, or the next test would be left with a pointer to a dead local.
    ScriptedPresenter() { setShared(this); }
    ~ScriptedPresenter() override { setShared(nullptr); }
    // The completion runs before this returns, so a test can look at the files and the status
    // straight after the call that opened the panel.
    void presentSavePanel(const ImageEditorExportSavePanelOptions& options,
                          std::function<void(std::optional<QUrl>)> completion) override
    {
        lastSave = options;
        completion(url);
    }
    void presentFolderPanel(const ImageEditorExportFolderPanelOptions&,
                            std::function<void(std::optional<QUrl>, int)> completion) override
    {
        completion(url, formatIndex);
    }
    // Notes the names before it answers, so that a refused replacement can be checked as well as a
    // granted one. The answer is no until a test changes it.
    bool confirmReplacingFiles(const QStringList& names) override
    {
        askedAbout = names;
        return replaces;
    }
    bool runPageLayout(QPageLayout&) override { return false; }
    bool runPrintOperation(const ImageEditorPrintPage&, const QPageLayout&) override { return false; }
};

// Sizes are checked by decoding the written bytes, not by asking the encoder what it meant to
// write.
TEST(ExportEncoding, RasterSizesQualityAndWhiteFill)
{
    // The bitmap has one pixel per point and is at least 1 x 1. A failed encode gives an invalid
    // size, which equals none of those expected below.
    const auto sized = [](QSizeF points, double scale) {
        QImage bitmap(points.toSize().expandedTo(QSize(1, 1)), workingFormat);
        bitmap.fill(Qt::red);
        const auto data = encodedRasterData(PlatformImage(points, bitmap), ImageFileFormat::jpeg, true, scale, 0.9);
        return data ? decoded(*data).size() : QSize();
    };
    EXPECT_EQ(sized(QSizeF(100, 50), 1.5), QSize(150, 75));
    EXPECT_EQ(sized(QSizeF(3, 1), 0.25), QSize(1, 1));
    EXPECT_EQ(sized(QSizeF(5, 2), 0.5), QSize(3, 1));

    // JPEG stores no alpha, so clear pixels have to land on some colour. Premultiplied clear is
    // all zeros and would come out black without the white fill; the check allows a few steps
    // below 255 for the lossy coding. WebP keeps the alpha at 0.
    QImage clear(8, 8, workingFormat);
    clear.fill(Qt::transparent);
    const auto jpeg = encodedRasterData(PlatformImage(clear), ImageFileFormat::jpeg, true, 1, 0.9);
    ASSERT_TRUE(jpeg);
    EXPECT_GT(qRed(decoded(*jpeg).pixel(4, 4)), 250);
    if (ImageCodecs::canEncode(ImageFileFormat::webp)) {
        const auto webp = encodedRasterData(PlatformImage(clear), ImageFileFormat::webp, false, 1, 0.9);
        ASSERT_TRUE(webp);
        EXPECT_EQ(qAlpha(decoded(*webp).pixel(4, 4)), 0);
    }
    // Quality is kept between 0.1 and 1.0. NaN compares false with both bounds and would slip
    // through a plain clamp, so it is expected at the lower end.
    EXPECT_EQ(clampedExportQuality(0.05), 0.1);
    EXPECT_EQ(clampedExportQuality(1.7), 1.0);
    EXPECT_EQ(clampedExportQuality(std::nan("")), 0.1);
}

TEST(ExportEncoding, PDFPagesMustMatchTheFirst)
{
    QImage bitmap(100, 100, workingFormat);
    bitmap.fill(Qt::green);
    const PlatformImage page(bitmap);
    // Refused in turn are no pages at all, a second page one point taller than the first, and a
    // page without area. The taller page shares the first one's bitmap, so it is the size in
    // points that counts, not the pixels.
    EXPECT_FALSE(multipagePDFData({}));
    EXPECT_FALSE(multipagePDFData({page, PlatformImage(QSizeF(100, 101), bitmap)}));
    EXPECT_FALSE(multipagePDFData({PlatformImage(QSizeF(0, 0), bitmap)}));
    const auto two = multipagePDFData({page, page});
    ASSERT_TRUE(two);
    EXPECT_TRUE(two->startsWith("%PDF-"));
    // The page tree counts its pages in /Count, and /MediaBox gives the page in points, here one
    // for each pixel. The checks search the raw bytes, so they need these objects written
    // uncompressed.
    EXPECT_TRUE(two->contains("/Count 2"));
    EXPECT_TRUE(two->contains("/MediaBox [0 0 100 100]"));
    // Lossless: the images are deflated, never DCT-coded.
    EXPECT_FALSE(two->contains("/DCTDecode"));
}

// One settings value is carried through the whole test, so the scale of 2 set at the start still
// holds for each format after it.
TEST(ExportData, ScaleAppliesPerFormatAndPSDWritesTheWholeDocument)
{
    LayeredDocument doc;
    Settings s;
    s.scale = 2;
    EXPECT_EQ(decoded(*exportData(doc.model(), s)).size(), QSize(128, 96));
    s.format = Format::jpeg;
    EXPECT_EQ(decoded(*exportData(doc.model(), s)).size(), QSize(128, 96));
    s.format = Format::pdf;
    // The page stays at the canvas's 64 x 48 points although the scale is 2; only the raster
    // formats above grow to 128 x 96.
    EXPECT_TRUE(exportData(doc.model(), s)->contains("/MediaBox [0 0 64 48]"));
    s.format = Format::svg;
    // The document has pixel layers, which SVG export refuses whatever the scale.
    EXPECT_FALSE(exportData(doc.model(), s));

    // A 10 x 10 selection that does exist, so that a PSD of the full canvas shows the scope being
    // passed over and not merely falling back for want of a selection.
    doc.model().document.modify(
        [](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(2, 2, 10, 10)); });
    s.format = Format::psd;
    s.scope = Scope::selection;
    const auto psd = exportData(doc.model(), s);
    ASSERT_TRUE(psd);
    const auto composite = ImageEditorPSDCodec::compositeImage(*psd);
    ASSERT_TRUE(composite);
    // Neither the selection's 10 x 10 nor the scaled 128 x 96: the PSD carries the canvas as it
    // is.
    EXPECT_EQ(composite->pixelSize(), QSize(64, 48));
}

// The steps share one document and each changes it further, so their order matters: the selection
// and the selected layers of one step are still there in the next.
TEST(ExportSource, ScopesRenderWhatTheyNameAndFallBackToTheComposite)
{
    LayeredDocument doc;
    ImageEditorViewModel& m = doc.model();
    // The blue layer alone at its 60 % opacity, whatever its blend mode.
    m.document.modify([&](ImageEditorDocument& d) {
        for (auto& layer : d.layers.editAll())
            if (layer.id == doc.blueID)
                layer.blendMode = ImageEditorBlendMode::multiply;
    });
    const auto alone = selectedLayerExportImage(m);
    ASSERT_TRUE(alone);
    // The image keeps the canvas's size instead of shrinking to the layer. The corner, where the
    // blue layer does not reach, is clear, which shows that nothing from the layers below was
    // drawn in.
    EXPECT_EQ(alone->bitmap.size(), QSize(64, 48));
    EXPECT_EQ(qAlpha(alone->bitmap.pixel(0, 0)), 0);
    EXPECT_NEAR(alone->bitmap.pixelColor(40, 20).alphaF(), 0.6, 0.01);

    // Only a group selected: no single layer, but its content exports.
    m.document.modify([&](ImageEditorDocument& d) {
        // The selected layer and the set of selected layers are separate fields, so both are
        // pointed at the group to leave no other layer selected.
        d.selectedLayerID = doc.groupID;
        d.selectedLayerIDs = {doc.groupID};
    });
    EXPECT_FALSE(canExportSelectedLayer(m));
    EXPECT_EQ(layerSelectionExportScope(m), Scope::selectedLayers);

    // A selection of 10.4 × 3.5 points is cut out on whole pixels.
    m.document.modify(
        [](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(2.3, 4.2, 10.4, 3.5)); });
    const auto rect = selectionExportRect(m);
    ASSERT_TRUE(rect);
    // The edges move outward to whole pixels: 2.3 to 12.7 becomes 2 to 13, a width of 11, and 4.2
    // to 7.7 becomes 4 to 8, a height of 4.
    EXPECT_EQ(*rect, QRectF(2, 4, 11, 4));
    const auto cut = selectionExportImage(m);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->bitmap.size(), QSize(11, 4));

    // Outside the canvas: no selection scope, the composite instead.
    m.document.modify(
        [](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(100, 100, 5, 5)); });
    // The rectangle starts at 100, 100, past the 64 x 48 canvas, so nothing of it is left to cut
    // out even though the document has a selection.
    EXPECT_FALSE(canExportSelection(m));
    EXPECT_EQ(exportSourceImage(m, Scope::selection, std::nullopt).bitmap.size(), QSize(64, 48));

    // A deleted slice exports the composite and disables the slice exports.
    m.document.modify([](ImageEditorDocument& d) {
        d.slices = {ImageEditorSlice(QUuid::createUuid(), QStringLiteral("S"), QRectF(0, 0, 10, 10), std::nullopt)};
    });
    // A fresh ID matches no slice, as a stored one does once its slice is gone. The slice that is
    // still there must not be taken in its place.
    m.documentLevel.exportSettings.modify([](Settings& s) { s.sliceID = QUuid::createUuid(); });
    EXPECT_FALSE(canExportSlices(m));
    EXPECT_EQ(exportOutputSizeText(m), QStringLiteral("64 x 48 px"));
}

TEST(ExportSheet, OpeningRepairsTheStoredSettings)
{
    LayeredDocument doc;
    ImageEditorViewModel& m = doc.model();
    // Starts with the other sheet open, so that opening the export sheet has something to close.
    // The stored format and scope are both ones this document cannot export: it has pixel layers
    // and no selection.
    m.documentLevel.isPreviewSheetPresented = true;
    m.documentLevel.exportSettings.modify([](Settings& s) {
        s.format = Format::svg;
        s.scope = Scope::selection;
    });
    presentExportSheet(m);
    EXPECT_EQ(m.documentLevel.exportSettings.get().format, Format::png);
    EXPECT_EQ(m.documentLevel.exportSettings.get().scope, Scope::composited);
    // The two sheets exclude each other, which is checked in both directions: opening one or
    // switching to the other has to change both flags.
    EXPECT_FALSE(m.documentLevel.isPreviewSheetPresented.get());
    EXPECT_TRUE(m.documentLevel.isExportSheetPresented.get());
    switchExportSheetToPreview(m);
    EXPECT_FALSE(m.documentLevel.isExportSheetPresented.get());
    EXPECT_TRUE(m.documentLevel.isPreviewSheetPresented.get());
}

// What other programs read from our files matches our own composite:
// exactly for PNG and PDF, within a small tolerance for the lossy formats.
TEST(ExportPeers, OtherProgramsReadWhatWeWrote)
{
    // Both tools are needed, one for the size and one for the pixels. Without them the test is
    // skipped, as their absence says nothing about our files.
    if (!test::hasProgram(QStringLiteral("convert")) || !test::hasProgram(QStringLiteral("identify")))
        GTEST_SKIP() << "ImageMagick is not installed";
    LayeredDocument doc;
    const QImage composite = doc.composite();
    QTemporaryDir dir;
    struct Case {
        Format format;
        int tolerance;
    };
    // The tolerance is the largest channel difference let through. WebP is held to none, as
    // quality 1.0 is expected to give the pixels back exactly; JPEG is lossy even then.
    for (const Case c : {Case{Format::png, 0}, Case{Format::jpeg, 4}, Case{Format::webp, 0}}) {
        // Whether WebP can be written depends on the codecs at hand, so its absence skips this
        // case and not the whole test.
        if (c.format == Format::webp && !ImageCodecs::canEncode(ImageFileFormat::webp))
            continue;
        SCOPED_TRACE(toString(c.format).toStdString());
        Settings s;
        s.format = c.format;
        s.quality = 1.0;
        const QString path = dir.filePath(QStringLiteral("out.") + fileExtension(c.format));
        ASSERT_TRUE(test::writeFile(path, *exportData(doc.model(), s)));
        const auto size =
            test::run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h"), path});
        ASSERT_TRUE(size);
        EXPECT_EQ(*size, QByteArray("64 48"));
        const auto raw = test::run(QStringLiteral("convert"),
                                   {path, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("RGBA:-")});
        ASSERT_TRUE(raw);
        // Has to stop the test on a short answer: the image below wraps these 12288 bytes without
        // copying them, and would read past the end of a smaller buffer.
        ASSERT_EQ(raw->size(), 64 * 48 * 4);
        QImage theirs(reinterpret_cast<const uchar*>(raw->constData()), 64, 48, QImage::Format_RGBA8888);
        // The expected picture has to lose its alpha as the file did: the JPEG is compared with
        // the composite over white, the others with the composite itself, alpha included.
        const QImage expected = c.format == Format::jpeg ? [&] {
            QImage flat(composite.size(), QImage::Format_RGBA8888);
            flat.fill(Qt::white);
            QPainter p(&flat);
            p.drawImage(0, 0, composite);
            return flat;
        }()
                                                        : composite;
        if (c.tolerance == 0)
            EXPECT_EQ(test::maxChannelDifference(theirs.copy(), expected), 0);
        else
            EXPECT_LE(test::flatAreaDifference(theirs.copy(), expected), c.tolerance);
    }

    if (!test::hasProgram(QStringLiteral("pdftoppm")))
        GTEST_SKIP() << "poppler-utils is not installed";
    Settings pdf;
    pdf.format = Format::pdf;
    const QString pdfPath = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(test::writeFile(pdfPath, *exportData(doc.model(), pdf)));
    // A PDF point is 1/72 inch, so 72 dots per inch gives one pixel per point and the page comes
    // out at 64 x 48. With -singlefile the output is page.png, without a page number in the name.
    ASSERT_TRUE(test::run(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                           QStringLiteral("-singlefile"), pdfPath, dir.filePath(QStringLiteral("page"))}));
    QImage page(dir.filePath(QStringLiteral("page.png")));

    // A page that was not written loads as a null image and stops the test here, before any pixels
    // are compared.
    ASSERT_EQ(page.size(), QSize(64, 48));
    // The page renders on white: the composite over white, pixel for pixel.
    QImage flat(composite.size(), QImage::Format_RGBA8888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, composite);
    // Ended by hand because the image is read next while the painter is still in scope.
    painter.end();
    // pdftoppm smooths the image's edges by a pixel; inside, it is exact.
    EXPECT_LE(test::neighbourhoodExcess(page, flat), 1);
}

// The same save is run three times: refused, then agreed to, then as a single file. Each run
// starts from the files and settings the one before it left.
TEST(ExportSaveFlow, ABatchWritesBesideTheChosenFileAndAsksBeforeReplacingOthers)
{
    LayeredDocument doc;
    ImageEditorViewModel& m = doc.model();
    QTemporaryDir dir;
    ScriptedPresenter presenter;
    presenter.url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Poster.png")));
    m.documentLevel.isExportSheetPresented = true;
    m.documentLevel.exportSettings.modify([](Settings& s) {
        s.scale = 9;
        // The 0.5 and the quality of 0 are there to be repaired: opening the panel drops the one
        // and raises the other to 0.1, as the stored settings show further down.
        s.batchScales = {2, 3, 0.5};
        s.quality = 0;
    });
    // A file of a batch name is there already: nothing is replaced without a yes.
    ASSERT_TRUE(test::writeFile(dir.filePath(QStringLiteral("Poster@3x.png")), "keep me"));
    m.documentLevel.exportSettings.modify([](Settings& s) { s.scale = 1; });
    presentExportSavePanel(m);
    EXPECT_EQ(presenter.lastSave.proposedFileName, QStringLiteral("Poster Final-edited.png"));
    EXPECT_EQ(presenter.askedAbout, QStringList{QStringLiteral("Poster@3x.png")});
    EXPECT_EQ(test::readFile(dir.filePath(QStringLiteral("Poster@3x.png"))), QByteArray("keep me"));
    // One refusal stops the whole batch. The 1x file is not written although its name was free,
    // and the sheet stays open for another try.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Poster@1x.png"))));
    EXPECT_TRUE(m.documentLevel.isExportSheetPresented.get());

    presenter.replaces = true;
    presentExportSavePanel(m);
    for (const char* name : {"Poster@1x.png", "Poster@2x.png", "Poster@3x.png"})
        EXPECT_FALSE(decoded(test::readFile(dir.filePath(QString::fromLatin1(name)))).isNull()) << name;
    // Three times 64 x 48, which also shows that the placeholder text was replaced. The 1x file
    // comes from the main scale, which joins the batch scales 2 and 3.
    EXPECT_EQ(decoded(test::readFile(dir.filePath(QStringLiteral("Poster@3x.png")))).size(), QSize(192, 144));
    EXPECT_EQ(m.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.exportedBatch"), qint64(3), QDir(dir.path()).dirName()));
    EXPECT_FALSE(m.documentLevel.isExportSheetPresented.get());
    // No temporary files are left beside the exports.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);

    // Normalised settings were stored back when the panel opened.
    const Settings stored = m.documentLevel.exportSettings.get();
    EXPECT_EQ(stored.batchScales, (std::set<double>{2, 3}));
    EXPECT_EQ(stored.quality, 0.1);

    // A single file replaces the chosen one (the panel asked about it).
    m.documentLevel.exportSettings.modify([](Settings& s) { s.batchScales.clear(); });
    ASSERT_TRUE(test::writeFile(dir.filePath(QStringLiteral("Poster.png")), "old"));
    presenter.askedAbout.clear();
    presentExportSavePanel(m);
    EXPECT_TRUE(presenter.askedAbout.isEmpty());
    // With no batch scales left, the file takes the chosen name as it is, without a scale suffix,
    // at the canvas's own size.
    EXPECT_EQ(decoded(test::readFile(dir.filePath(QStringLiteral("Poster.png")))).size(), QSize(64, 48));
}

TEST(ExportSaveFlow, QuickPNGAndItsFailures)
{
    LayeredDocument doc;
    ImageEditorViewModel& m = doc.model();
    // The project's own suffix is replaced by .png, not kept in front of it.
    m.document.modify([](ImageEditorDocument& d) { d.sourceName = QStringLiteral("Poster.niltproject"); });
    EXPECT_EQ(quickExportPNGFilename(m), QStringLiteral("Poster.png"));
    QTemporaryDir dir;
    const QUrl url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("q.png")));
    EXPECT_TRUE(exportQuickPNG(m, url));
    EXPECT_EQ(decoded(test::readFile(url.toLocalFile())).size(), QSize(64, 48));
    // The writer passed in takes the place of the write to disk, so a failure can be had at will.
    // Its reason has to reach the status text word for word.
    EXPECT_FALSE(exportQuickPNG(m, url, [](const QByteArray&, const QUrl&) -> std::expected<void, QString> {
        return std::unexpected(QStringLiteral("disk full"));
    }));
    EXPECT_EQ(m.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.exportFailedWithReason"), QStringLiteral("disk full")));
    // Settings of the window are not touched by the quick export.
    EXPECT_EQ(m.documentLevel.exportSettings.get(), Settings());
}

TEST(ExportSaveFlow, WritesWithoutOverwritingNeverReplace)
{
    QTemporaryDir dir;
    const QUrl url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("x.png")));
    ASSERT_TRUE(writeExportDataWithoutOverwriting("first", url));
    EXPECT_FALSE(writeExportDataWithoutOverwriting("second", url));
    EXPECT_EQ(test::readFile(url.toLocalFile()), QByteArray("first"));
    // A link planted at the name is not written through.
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    // The link points at a file that does not exist. A check that follows links would find the
    // name free, and a plain open for writing would then create the target.
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("l.png"))).constData()),
              0);
    EXPECT_FALSE(writeExportDataWithoutOverwriting("data", QUrl::fromLocalFile(dir.filePath(QStringLiteral("l.png")))));
    EXPECT_FALSE(QFile::exists(target));
    // The two entries are x.png and the link itself. A broken link is listed only with the System
    // filter, and Hidden would bring up a temporary file left under a dotted name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

TEST(SliceExport, ConflictsAbortOrSkipAndNothingIsReplaced)
{
    LayeredDocument doc;
    ImageEditorViewModel& m = doc.model();
    m.document.modify([](ImageEditorDocument& d) {
        d.slices = {ImageEditorSlice(QUuid::createUuid(), QStringLiteral("A"), QRectF(0, 0, 10, 10), std::nullopt),
                    ImageEditorSlice(QUuid::createUuid(), QStringLiteral("B"), QRectF(10, 0, 10, 10), std::nullopt),
                    ImageEditorSlice(QUuid::createUuid(), QStringLiteral("C"), QRectF(20, 0, 10, 10), std::nullopt)};
    });
    QTemporaryDir dir;
    const QUrl folder = QUrl::fromLocalFile(dir.path());
    // Takes the name of the middle slice, so that A comes before the conflict and C after it.
    ASSERT_TRUE(test::writeFile(dir.filePath(QStringLiteral("B.png")), "old"));
    Settings s;
    EXPECT_FALSE(writeAllSliceExports(m, s, folder));
    EXPECT_EQ(m.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.exportSliceConflicts"), qint64(1)));
    // A comes first and its name is free, yet it was not written: conflicts are looked for in all
    // slices before the first file is made.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("A.png"))));

    s.sliceConflictPolicy = ImageEditorSliceExportConflictPolicy::skipExisting;
    m.documentLevel.isExportSheetPresented = true;
    EXPECT_EQ(writeAllSliceExports(m, s, folder), 2);
    EXPECT_EQ(m.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.exportedSlicesSkippingExisting"), qint64(2), qint64(1),
                           QDir(dir.path()).dirName()));
    EXPECT_EQ(test::readFile(dir.filePath(QStringLiteral("B.png"))), QByteArray("old"));
    EXPECT_EQ(decoded(test::readFile(dir.filePath(QStringLiteral("C.png")))).size(), QSize(10, 10));
    EXPECT_FALSE(m.documentLevel.isExportSheetPresented.get());

    // The run before wrote A and C, so now all three names are taken. Skipping everything counts
    // as a failure with a message of its own, not as a success with 0 files.
    EXPECT_FALSE(writeAllSliceExports(m, s, folder));
    EXPECT_EQ(m.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.exportSlicesAllSkipped"), qint64(3)));

    // A document without slices is told so in the status. The scripted presenter is in place
    // before the call, so that no real panel can be reached.
    test::ViewModelFixture empty(QStringLiteral("E"), 4, 4);
    ScriptedPresenter presenter;
    exportAllSlices(empty.model());
    EXPECT_EQ(empty.model().workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.exportFailedWithReason"),
                           L10n::string(QStringLiteral("imageEditor.export.error.noSlices"))));
}

TEST(LayerCompExport, FilesPerCompAndOnePDFNeverReplaceAFile)
{
    LayeredDocument doc;
    ImageEditorViewModel& m = doc.model();
    m.document.modify([&](ImageEditorDocument& d) {
        // A comp records the layers as they are at that moment, so the order matters: Light is
        // made while the blue layer shows, Dark after it is hidden. The document is left with the
        // layer hidden.
        d.layerComps.push_back(ImageEditorLayerComp::make(QStringLiteral("Light"), d));
        for (auto& layer : d.layers.editAll())
            if (layer.id == doc.blueID)
                layer.isVisible = false;
        d.layerComps.push_back(ImageEditorLayerComp::make(QStringLiteral("Dark"), d));
    });
    QTemporaryDir dir;
    ScriptedPresenter presenter;
    presenter.url = QUrl::fromLocalFile(dir.path());
    presenter.formatIndex = 4; // PSD
    presentLayerCompExportPanel(m, ImageEditorLayerCompExportScope::all);
    // The format picked in the folder panel is stored in the window's settings as well as used for
    // the files.
    EXPECT_EQ(m.documentLevel.exportSettings.get().format, Format::psd);
    const QStringList written = QDir(dir.path()).entryList(QDir::Files);
    // The folder lists its files by name, so Dark comes before Light although its comp was added
    // second.
    EXPECT_EQ(written,
              (QStringList{QStringLiteral("Poster Final-Dark.psd"), QStringLiteral("Poster Final-Light.psd")}));
    // The document itself is unchanged by rendering the comps.
    EXPECT_FALSE(std::ranges::find(m.document.get().layers, doc.blueID, &ImageEditorLayer::id)->isVisible);

    // Any existing target stops the whole export.
    EXPECT_FALSE(exportLayerComps(m, Format::psd, presenter.url.value(), ImageEditorLayerCompExportScope::all));
    EXPECT_EQ(m.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.exportLayerCompConflicts"), qint64(2)));

    // Both comps go into one file as two pages, so the second attempt meets 1 conflict where the
    // separate files met 2.
    const QUrl pdf = QUrl::fromLocalFile(dir.filePath(QStringLiteral("comps.pdf")));
    EXPECT_TRUE(exportLayerCompsPDF(m, pdf, ImageEditorLayerCompExportScope::all));
    EXPECT_TRUE(test::readFile(pdf.toLocalFile()).contains("/Count 2"));
    EXPECT_FALSE(exportLayerCompsPDF(m, pdf, ImageEditorLayerCompExportScope::all));
    EXPECT_EQ(m.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.exportLayerCompConflicts"), qint64(1)));

    // No favourites: nothing opens and the status stays.
    const QString status = m.workspace.statusText.get();
    // Neither comp was marked as a favourite, so there is nothing to export. The status compared
    // is still the conflict message from the refused PDF.
    presenter.url.reset();
    presentLayerCompPDFSavePanel(m, ImageEditorLayerCompExportScope::favorites);
    EXPECT_EQ(m.workspace.statusText.get(), status);
}

} // namespace
} // namespace nilt
