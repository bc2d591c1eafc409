/*
 * Checks how files on disk become the document of a real view model: what document comes out,
 * which work is already done when it is installed, and what a refused file leaves behind. A test
 * writes bytes into a temporary folder, opens their URL and turns the event loop until the
 * coordinator is idle. To see inside the install, some tests wrap the install services before the
 * coordinator is built and read a counter or the image cache around the call. Prepared composites
 * are compared with one made afresh after the caches are dropped. The background project open and
 * the composites adopted by hand go to the view model without the coordinator.
 */
#include "editor/work/ImageEditorWorkerPools.h"
#include "app/ImageEditorProjectFileOperations.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "document/ImageEditorRetainedMemory.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "formats/project/ImageEditorDecodedProject.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"
#include "formats/psd/ImageEditorPSDWriter.h"
#include "platform/ImageCodecs.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorPreparedComposite.h"
#include "support/EventLoopSupport.h"
#include "support/SourcePaths.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QtEndian>

#include <sys/stat.h>
#include <zlib.h>

namespace nilt {
namespace {

// The real readers, decoders and installing, into a real view model.
struct RealOpen {
    // The order of the members matters: the settings file lies in this folder, the view model is
    // built on those settings, and the coordinator's callback writes to `noted`. Destruction runs
    // in reverse, so the coordinator goes first and the folder last.
    QTemporaryDir dir;
    // An ini file in the temporary folder keeps the test away from the user's own settings.
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    ImageEditorViewModel viewModel{QStringLiteral("before.png"), PlatformImage(QImage(3, 3, workingFormat)), defaults};
    std::vector<QUrl> noted;
    NiltExternalDocumentOpenCoordinator coordinator;

    // The services are a parameter because they are moved into the coordinator here: a test that
    // wants to observe an install has to wrap them beforehand.
    explicit RealOpen(NiltExternalDocumentOpenCoordinator::Services services =
                          NiltExternalDocumentOpenCoordinator::Services::defaults())
        : coordinator(
            [](ImageEditorViewModel&, std::function<void()> proceed) {
                // Stands in for the question about replacing the current document: it agrees at
                // once, so an open goes ahead with no dialog to answer.
                proceed();
                return NiltDocumentReplacementRequestResult::performed;
            },
            [this](const QUrl& url) { noted.push_back(url); }, [] {}, std::move(services))
    {
        coordinator.attach(viewModel);
    }
    // Runs before the members are destroyed, so file reads still in the pool finish while the
    // folder and the coordinator exist.
    ~RealOpen() { (&ImageEditorWorkerPools::fileReads())->waitForDone(); }

    // Returns the URL of the new file. The file is closed, and its buffered bytes flushed, when
    // the local QFile goes out of scope, so a caller can open the URL straight away.
    QUrl write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and this
        // function has to return one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    }

    // Returns once nothing is loading and no URL is waiting, which is so after a failed open too.
    // Callers therefore check the document or the status to learn how it went. The ASSERT leaves
    // just this helper on a timeout; the calling test runs on.
    void openAndWait(const QUrl& url)
    {
        coordinator.open(url);
        // qWaitFor processes events while it waits; a plain sleep would keep results posted to
        // this thread from arriving.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !coordinator.isLoading() && !coordinator.pendingURL(); },
                                    test::eventTimeoutMs));
    }
};

TEST(ExternalDocumentOpenEndToEnd, APNGFileOpensAsAnEditableLayerInTheWindow)
{
    RealOpen f;
    QImage image(7, 5, workingFormat);
    image.fill(QColor(10, 200, 30));
    const auto png = ImageCodecs::encode(image, ImageFileFormat::png);
    ASSERT_TRUE(png);
    const QUrl url = f.write(QStringLiteral("Poster.final.png"), *png);

    f.openAndWait(url);
    const ImageEditorDocument& document = f.viewModel.document.get();
    // Two dots in the name tell two rules apart: the source name keeps the whole file name, while
    // the layer's name loses the last suffix alone and stays "Poster.final".
    EXPECT_EQ(document.sourceName, QStringLiteral("Poster.final.png"));
    EXPECT_EQ(document.canvasSize, QSizeF(7, 5));
    ASSERT_EQ(document.layers.size(), 2u);
    EXPECT_EQ(document.layers[1].name, QStringLiteral("Poster.final"));
    // (6, 4) is the far corner of the 7 by 5 picture, so a cropped or shifted layer would show
    // here. PNG is lossless, which allows an exact colour.
    EXPECT_EQ(document.layers[1].image.bitmap.pixelColor(6, 4), QColor(10, 200, 30));
    EXPECT_EQ(f.viewModel.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.imageOpened"), QStringLiteral("Poster.final.png")));
    EXPECT_EQ(f.noted, std::vector<QUrl>{url});
    EXPECT_TRUE(f.coordinator.editorKeyboardFocusRequestID.get());
}

TEST(ExternalDocumentOpenEndToEnd, AnSVGFileOpensAsAShapeLayer)
{
    RealOpen f;
    const QUrl url = f.write(QStringLiteral("Badge.svg"), "<svg><rect width='120' height='80' fill='teal'/></svg>");
    f.openAndWait(url);
    const ImageEditorDocument& document = f.viewModel.document.get();
    // The SVG states no size of its own, so the canvas takes the rectangle's 120 by 80.
    EXPECT_EQ(document.canvasSize, QSizeF(120, 80));
    ASSERT_EQ(document.layers.size(), 2u);
    EXPECT_TRUE(document.layers[1].shapeContent());
    EXPECT_EQ(f.noted, std::vector<QUrl>{url});
}

TEST(ExternalDocumentOpenEndToEnd, APSDFileWithoutLayersOpensAsItsBackgroundWithItsReport)
{
    RealOpen f;
    // The length is passed explicitly, 26 + 12 + 2 + 6 = 46 bytes, because the data holds zero
    // bytes: built from the pointer alone, the array would end at the first of them, after "8BPS".
    QByteArray psd("8BPS\x00\x01\x00\x00\x00\x00\x00\x00"
                   "\x00\x03"
                   "\x00\x00\x00\x01"
                   "\x00\x00\x00\x02"
                   "\x00\x08"
                   "\x00\x03"
                   "\x00\x00\x00\x00"
                   "\x00\x00\x00\x00"
                   "\x00\x00\x00\x00"
                   "\x00\x00"
                   "\x10\x20"
                   "\x30\x40"
                   "\x50\x60",
                   26 + 12 + 2 + 6);
    const QUrl url = f.write(QStringLiteral("Layout.psd"), psd);
    f.openAndWait(url);
    const ImageEditorDocument& document = f.viewModel.document.get();
    EXPECT_EQ(document.canvasSize, QSizeF(2, 1));
    // The layered reader opens it: the composite is the one background layer.
    ASSERT_EQ(document.layers.size(), 1u);
    // The colours are stored plane by plane, two bytes each for red, green and blue. The
    // right-hand pixel takes the second byte of each pair: 0x20, 0x40, 0x60.
    EXPECT_EQ(document.layers[0].image.bitmap.pixelColor(1, 0), QColor(0x20, 0x40, 0x60));
    ASSERT_TRUE(f.viewModel.documentLevel.psdCompatibilityReport.get());
    for (const auto& issue : f.viewModel.documentLevel.psdCompatibilityReport.get()->issues)
        EXPECT_NE(issue.kind, ImageEditorPSDCompatibilityIssueKind::flattenedFallback);
    EXPECT_EQ(f.noted, std::vector<QUrl>{url});
}

// A PSD and a project of many one-pixel layers, made by our own writers;
// with `gradient`, a half-opaque gradient fill in the window's colours below
// them.
QByteArray manyLayeredFile(bool psd, bool gradient = false)
{
    // Returns an empty array when writing fails, so a caller that needs a real file has to check
    // for that.
    ImageEditorDocument document =
        ImageEditorDocument::make(QStringLiteral("Many"), PlatformImage(QImage(8, 8, workingFormat)));
    // Added before the small layers, which places it beneath them in the stack.
    if (gradient) {
        ImageEditorGradientFillContent content;
        content.preset = ImageEditorGradientFillPreset::foregroundBackground;
        ImageEditorLayer fill = ImageEditorLayer::make(QStringLiteral("Gradient"), QSizeF(8, 8));
        fill.kind = ImageEditorLayerKind::GradientFill{content};
        fill.opacity = 0.5;
        document.layers.push_back(std::move(fill));
    }
    for (int i = 0; i < 30; ++i) {
        QImage pixel(1, 1, workingFormat);
        // The last hue is 29 * 11 = 319, inside the 0 to 359 that fromHsv accepts, so no two
        // layers share a hue.
        pixel.fill(QColor::fromHsv(i * 11, 200, 200));
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(1, 1));
        layer.image = PlatformImage(pixel);
        // Lays the pixels out in rows of eight by integer division: layer 12 lands at (4, 1) and
        // layer 29 at (5, 3), so none covers another.
        layer.frame = QRectF(i % 8, i / 8, 1, 1);
        document.layers.push_back(std::move(layer));
    }
    if (psd)
        return ImageEditorPSDCodec::write(document).value_or(QByteArray());
    const auto project =
        makeProjectDocument(document, NiltComponentTheme{}, std::nullopt, {}, ImageEditorColorSamplerReadoutMode{},
                            ImageEditorColorSamplerSampleSize{}, ImageEditorColorSamplerSource{}, false);
    return project ? project->encodedData().value_or(QByteArray()) : QByteArray();
}

// The history's first copy of an opened document is made on the worker that
// decoded it: installing it on the window's thread hands the history no
// layer of its own, and the history restores the opened state all the same.
TEST(ExternalDocumentOpenEndToEnd, AnOpenedDocumentReachesTheWindowRetainedAlready)
{
    for (const bool psd : {true, false}) {
        // Starts at -1, a value no count gives, so the check for 0 also fails if neither wrapped
        // install ran.
        std::int64_t registeredInstalling = -1;
        // Wraps an install service. The original is taken by value, so the wrapper keeps its own
        // copy and does not call itself once it is assigned back to the same field.
        const auto counted = [&registeredInstalling](auto install) {
            return [&registeredInstalling, install](auto&&... arguments) {
                const std::int64_t before = retainedRegistrations();
                install(std::forward<decltype(arguments)>(arguments)...);
                // The difference around the call leaves out registrations counted before the
                // install began.
                registeredInstalling = retainedRegistrations() - before;
            };
        };
        auto services = NiltExternalDocumentOpenCoordinator::Services::defaults();
        services.installPSDDocument = counted(services.installPSDDocument);
        services.installProject = counted(services.installProject);
        RealOpen f(std::move(services));
        const QByteArray bytes = manyLayeredFile(psd);
        ASSERT_FALSE(bytes.isEmpty());
        f.openAndWait(f.write(psd ? QStringLiteral("Many.psd") : QStringLiteral("Many.niltproject"), bytes));

        ImageEditorViewModel& model = f.viewModel;
        ASSERT_GT(model.document.get().layers.size(), 30u) << psd;
        EXPECT_EQ(registeredInstalling, 0) << psd;
        // Taken before the rename is appended, as the last entry is then still the opened state.
        const QUuid opened = model.document.get().history.back().id;
        const QString name = model.document.get().layers[12].name;
        // The edit has to go through the document and be followed by a history entry, so that
        // restoring has a later state to come back from.
        model.document.modify(
            [](ImageEditorDocument& document) { document.layers.edit(12).name = QStringLiteral("x"); });
        model.appendHistoryEntry(QStringLiteral("Rename"));
        model.restoreHistoryEntry(opened);
        EXPECT_EQ(model.document.get().layers[12].name, name) << psd;
    }
}

// The first composite is made beside the decode, so the window's first paint
// after the install composites nothing; it is the one the window would make,
// a gradient fill drawn in the window's own colours.
TEST(ExternalDocumentOpenEndToEnd, AnOpenedDocumentReachesTheWindowComposited)
{
    for (const auto& [psd, gradient] : {std::pair{true, false}, {false, false}, {true, true}, {false, true}}) {
        SCOPED_TRACE(testing::Message() << "psd " << psd << ", gradient " << gradient);
        // Starts true so that an install that never ran fails the EXPECT_FALSE below.
        bool cachedAtInstall = true;
        const auto observed = [&cachedAtInstall](auto install) {
            // The model is a named parameter here, unlike the rest, because the wrapper looks at
            // its cache as soon as the install returns.
            return [&cachedAtInstall, install](ImageEditorViewModel& model, auto&&... arguments) {
                install(model, std::forward<decltype(arguments)>(arguments)...);
                cachedAtInstall = model.cachedCurrentImage.has_value();
            };
        };
        auto services = NiltExternalDocumentOpenCoordinator::Services::defaults();
        services.installPSDDocument = observed(services.installPSDDocument);
        services.installProject = observed(services.installProject);
        RealOpen f(std::move(services));
        // Set before the open, since the composite made beside the decode has to use the colours
        // the window has.
        f.viewModel.colors.foregroundColor = RGBAColor{0.9, 0.1, 0.1, 1};
        f.viewModel.colors.backgroundColor = RGBAColor{0.1, 0.1, 0.9, 1};
        f.openAndWait(f.write(psd ? QStringLiteral("Many.psd") : QStringLiteral("Many.niltproject"),
                              manyLayeredFile(psd, gradient)));

        ImageEditorViewModel& model = f.viewModel;
        ASSERT_GT(model.document.get().layers.size(), 30u);
        // Confirms that the fill survived being written and read back; without it the gradient
        // cases would compare pictures that have no gradient.
        ASSERT_EQ(std::ranges::any_of(model.document.get().layers,
                                      [](const ImageEditorLayer& layer) { return layer.gradientFill().has_value(); }),
                  gradient);
        // The installing itself made none: the worker's is the one cached.
        EXPECT_FALSE(cachedAtInstall);
        // The cache was empty right after the install and is filled by now, before this test has
        // asked for an image: the prepared composite was adopted in between.
        ASSERT_TRUE(model.cachedCurrentImage.has_value());
        EXPECT_TRUE(model.cachedCurrentImageSource.describes(model.cachedCurrentImage->bitmap.cacheKey()));
        // This copy keeps the adopted pixels after the cache is dropped, so the next line but one
        // compares them with a composite made afresh.
        const QImage cached = model.currentImage().bitmap;
        model.invalidateRenderedImageCaches();
        EXPECT_EQ(cached, model.currentImage().bitmap);
    }

    // The window's own project open, in the background, does the same.
    RealOpen f;
    ImageEditorBackgroundWork::setRunsInBackground(f.viewModel, true);
    bool landed = false;
    // `landed` is set on success alone, so a failed decode shows up as a timeout of the wait
    // below.
    openProjectInBackground(f.viewModel, manyLayeredFile(false),
                            [&landed](auto result) { landed = result && result->has_value(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return landed; }, test::eventTimeoutMs));
    ASSERT_TRUE(f.viewModel.cachedCurrentImage.has_value());
    EXPECT_EQ(f.viewModel.currentImage().bitmap, renderedImage(f.viewModel.document.get()).bitmap);
}

// An opened picture, an SVG and a PSD opened flattened become their
// document on the worker that decoded them and are made ready there as a
// layered file is: the install neither composites nor retains a layer of
// its own, and the composite cached is the one the window would make.
TEST(ExternalDocumentOpenEndToEnd, AnOpenedPictureReachesTheWindowCompositedAndRetained)
{
    QImage picture(9, 6, workingFormat);
    for (int y = 0; y < picture.height(); ++y) {
        // The largest values are 8 * 25 = 200 and 5 * 40 = 200, within a colour's range, and no
        // two pixels are alike, so a flip or shift changes the picture.
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x * 25, y * 40, 90));
    }
    struct Case {
        QString name;
        QByteArray bytes;
    };
    std::vector<Case> cases;
    for (const auto& [name, format] : {std::pair{QStringLiteral("Picture.png"), ImageFileFormat::png},
                                       {QStringLiteral("Picture.jpg"), ImageFileFormat::jpeg},
                                       {QStringLiteral("Picture.heic"), ImageFileFormat::heic}}) {
        // Codecs differ between machines, so a format that can't be both written and read here is
        // left out. If the encoding itself fails, the empty bytes are caught in the loop below.
        if (ImageCodecs::canEncode(format) && ImageCodecs::canDecode(format))
            cases.push_back({name, ImageCodecs::encode(picture, format).value_or(QByteArray())});
    }
    // Read from the source tree, so the test needs the sources at hand when it runs.
    QFile flattened(test::sourcePath(QStringLiteral("fuzz/corpus/psd/groups-nested-past-the-limit.psd")));
    ASSERT_TRUE(flattened.open(QIODevice::ReadOnly));
    cases.push_back({QStringLiteral("Nested.psd"), flattened.readAll()});
    cases.push_back({QStringLiteral("Badge.svg"), "<svg><circle cx='30' cy='20' r='15' fill='teal'/></svg>"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_FALSE(c.bytes.isEmpty());
        std::int64_t registeredInstalling = -1;
        bool cachedAtInstall = true;
        // Takes both measurements around a single call: the registrations as a difference, the
        // cache as it stands when the install returns.
        const auto observed = [&](auto install) {
            return
                [&registeredInstalling, &cachedAtInstall, install](ImageEditorViewModel& model, auto&&... arguments) {
                    const std::int64_t before = retainedRegistrations();
                    install(model, std::forward<decltype(arguments)>(arguments)...);
                    registeredInstalling = retainedRegistrations() - before;
                    cachedAtInstall = model.cachedCurrentImage.has_value();
                };
        };
        auto services = NiltExternalDocumentOpenCoordinator::Services::defaults();
        // Which of the three installers runs depends on the file's type, so all are wrapped; the
        // starting values -1 and true expose a case that reached none of them.
        services.installImageDocument = observed(services.installImageDocument);
        services.installPSDDocument = observed(services.installPSDDocument);
        services.installEditableSVGDocument = observed(services.installEditableSVGDocument);
        RealOpen f(std::move(services));
        f.openAndWait(f.write(c.name, c.bytes));

        ImageEditorViewModel& model = f.viewModel;
        // A failed open would leave "before.png" here, so this stops the case before its other
        // checks read the wrong document.
        ASSERT_EQ(model.document.get().sourceName, c.name);
        EXPECT_EQ(registeredInstalling, 0);
        EXPECT_FALSE(cachedAtInstall);
        ASSERT_TRUE(model.cachedCurrentImage.has_value());
        EXPECT_TRUE(model.cachedCurrentImageSource.describes(model.cachedCurrentImage->bitmap.cacheKey()));
        const QImage cached = model.currentImage().bitmap;
        model.invalidateRenderedImageCaches();
        EXPECT_EQ(cached, model.currentImage().bitmap);
        // Pixels are compared with the source for PNG alone: JPEG and HEIC may change them, and
        // the PSD and SVG hold other pictures.
        if (c.name.endsWith(QStringLiteral(".png"))) {
            EXPECT_EQ(model.document.get().layers.back().image.bitmap, picture);
        }
    }
}

// A composite made before the install is taken only for a document that
// composites as the one it was made from.
TEST(ExternalDocumentOpenEndToEnd, APreparedCompositeIsRefusedWhereTheInstalledDocumentDiffers)
{
    RealOpen f;
    const std::expected<ImageEditorDecodedProject, QString> decoded = decodeProject(manyLayeredFile(false));
    ASSERT_TRUE(decoded);
    const ImageEditorDocument& made = decoded->document;
    ImageEditorDocument faded = made;
    faded.layers.edit(3).opacity = 0.5;
    ImageEditorDocument renamed = made;
    renamed.layers.edit(3).name = QStringLiteral("renamed");
    // Renaming a layer changes no pixel, so the composite still fits; halving a layer's opacity
    // does, so it must be refused.
    const struct {
        const ImageEditorDocument* installed;
        bool taken;
    } cases[] = {{&made, true}, {&renamed, true}, {&faded, false}};
    for (const auto& c : cases) {
        // Made anew on each turn, because adopting moves it away.
        std::optional<ImageEditorPreparedComposite> prepared = ImageEditorPreparedComposite::of(made, {});
        ASSERT_TRUE(prepared);
        f.viewModel.document = *c.installed;
        // Drops the image left from the previous turn, so what is shown next is either the adopted
        // composite or a fresh one.
        f.viewModel.invalidateRenderedImageCaches();
        EXPECT_EQ(f.viewModel.adoptComposite(std::move(*prepared)), c.taken)
            << c.installed->layers[3].name.toStdString();
        // Holds for a refused composite as well: the view model then has to make its own from the
        // installed document.
        EXPECT_EQ(f.viewModel.currentImage().bitmap, renderedImage(*c.installed).bitmap);
    }

    // A gradient fill in the window's colours, drawn with other colours than
    // the window's when it is installed.
    const std::expected<ImageEditorDecodedProject, QString> withFill = decodeProject(manyLayeredFile(false, true));
    ASSERT_TRUE(withFill);
    for (const bool sameColours : {true, false}) {
        const ImageEditorFillLayerColors window{RGBAColor{0.9, 0.1, 0.1, 1}, RGBAColor::white()};
        f.viewModel.colors.foregroundColor = window.foreground;
        f.viewModel.colors.backgroundColor = window.background;
        // The document is the same in both turns; just the colours it was drawn with differ. A
        // comparison of layers alone would therefore accept the wrong composite in the second
        // turn.
        std::optional<ImageEditorPreparedComposite> prepared =
            ImageEditorPreparedComposite::of(withFill->document, sameColours ? window : ImageEditorFillLayerColors{});
        ASSERT_TRUE(prepared);
        f.viewModel.document = withFill->document;
        f.viewModel.invalidateRenderedImageCaches();
        EXPECT_EQ(f.viewModel.adoptComposite(std::move(*prepared)), sameColours);
        const QImage shown = f.viewModel.currentImage().bitmap;
        f.viewModel.invalidateRenderedImageCaches();
        EXPECT_EQ(shown, f.viewModel.currentImage().bitmap) << sameColours;
    }
}

TEST(ExternalDocumentOpenEndToEnd, UnopenableFilesLeaveTheDocumentAndSayWhy)
{
    RealOpen f;
    const QString before = f.viewModel.document.get().sourceName;

    // A PNG whose header claims more pixels than the limits allow is
    // refused from the header, before any pixel is allocated.
    QByteArray huge = *ImageCodecs::encode(QImage(1, 1, workingFormat), ImageFileFormat::png);
    // In a PNG the width lies at byte 16 and the height at byte 20, both big-endian, within the
    // header chunk that comes first. The file still holds a single pixel of data.
    qToBigEndian<quint32>(40000, huge.data() + 16);
    qToBigEndian<quint32>(40000, huge.data() + 20);
    // A valid chunk checksum, so the size itself is what is refused.
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(huge.constData() + 12), 17)),
                          huge.data() + 29);
    const QUrl tooLarge = f.write(QStringLiteral("huge.png"), huge);

    const QUrl corrupt = f.write(QStringLiteral("corrupt.jpg"), "not a jpeg at all");
    const QUrl script =
        f.write(QStringLiteral("script.svg"), "<svg><script>alert(1)</script><rect width='1' height='1'/></svg>");
    // At 40000 by 10 this is just 400,000 pixels, so it is the long side that stands out, not the
    // area.
    const QUrl hugeSVG = f.write(QStringLiteral("huge.svg"), "<svg><rect width='40000' height='10'/></svg>");
    const QUrl missing = QUrl::fromLocalFile(f.dir.filePath(QStringLiteral("missing.png")));
    const QString fifoPath = f.dir.filePath(QStringLiteral("pipe.png"));
    // Opening a pipe for reading normally blocks until someone writes to it, and nobody does here.
    // A reader that tried would never finish, and the wait would time out. The name ends in .png,
    // so the suffix doesn't give it away.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoPath).constData(), 0600), 0);
    const QUrl fifo = QUrl::fromLocalFile(fifoPath);

    // Formatting with an empty reason leaves the fixed part of the message in the current
    // language; the loop compares its first eight characters.
    const QString failurePrefix =
        L10n::format(QStringLiteral("imageEditor.status.projectOpenFailedWithReason"), QString()).trimmed();
    for (const QUrl& url : {tooLarge, corrupt, script, hugeSVG, missing, fifo}) {
        // Cleared on each turn, or the message from the file before would pass for this one's.
        f.viewModel.workspace.statusText = QString();
        f.openAndWait(url);
        const QString status = f.viewModel.workspace.statusText.get();
        EXPECT_FALSE(status.isEmpty()) << url.fileName().toStdString();
        EXPECT_TRUE(status.startsWith(failurePrefix.left(8))) << status.toStdString();
        EXPECT_EQ(f.viewModel.document.get().sourceName, before);
    }
    // No failed open was reported through the callback that receives opened URLs.
    EXPECT_TRUE(f.noted.empty());
}

} // namespace
} // namespace nilt
