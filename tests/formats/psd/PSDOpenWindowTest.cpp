// A layered PSD opened into a real editor window: its layers reach the
// layers panel in the file's order, groups included, and our own text
// comes back drawn where it was.
#include "PSDTestFiles.h"
#include "PSDWrittenLayers.h"

#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/SourcePaths.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "canvas/ImageEditorCanvasDisplayGeometry.h"
#include "formats/psd/ImageEditorPSDCodecError.h"
#include "formats/psd/ImageEditorPSDWriter.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/canvas/ImageEditorCanvasBaseLayers.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"
#include "ui/psd/ImageEditorPSDCompatibilityReportView.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace nilt {
namespace {

using namespace test::psd;

Layer pixelLayer(const QString& name, std::uint8_t red)
{
    Layer layer;
    layer.name = name;
    layer.bottom = 8;
    layer.right = 8;
    layer.channels = {{-1, plane(64, 255)}, {0, plane(64, red)}, {1, plane(64, 0)}, {2, plane(64, 0)}};
    return layer;
}

// An editor window showing the file at `path` once it has opened.
std::unique_ptr<NiltEditorWindow> psdOpenedInWindow(const QString& path, const QString& name)
{
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(1400, 1000);
    window->show();
    ImageEditorView& view = *window->workspace().editorView();
    const auto panel = [&] {
        return window->findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
    };
    EXPECT_TRUE(test::waitUntil([&] { return test::isRightDockBuilt(view) && panel(); }));
    auto& opener = NiltExternalDocumentOpenCoordinator::shared();
    EXPECT_EQ(opener.attachedViewModel(), &window->viewModel());
    opener.open(QUrl::fromLocalFile(path));
    EXPECT_TRUE(test::waitUntil([&] { return window->viewModel().document.get().sourceName == name; }));
    return window;
}

TEST(PSDOpenWindow, LayersOfAnOpenedFileShowInTheLayersPanel)
{
    Layer divider;
    divider.name = QStringLiteral("</Layer group>");
    divider.blocks = {sectionBlock(3)};
    Layer folder;
    folder.name = QStringLiteral("Group");
    folder.blocks = {sectionBlock(1, QStringLiteral("pass"))};
    File file;
    file.width = 8;
    file.height = 8;
    file.layers =
        std::vector<Layer>{pixelLayer(QStringLiteral("Bottom"), 10), divider, pixelLayer(QStringLiteral("Inner"), 20),
                           folder, pixelLayer(QStringLiteral("Top"), 30)};
    QTemporaryDir folderOnDisk;
    const QString path = folderOnDisk.filePath(QStringLiteral("Layered.psd"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(build(file));
    }

    const auto window = psdOpenedInWindow(path, QStringLiteral("Layered.psd"));
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto panel = [&] {
        return window->findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
    };

    const auto& layers = window->viewModel().document.get().layers;
    const auto nameOf = [&](const QUuid& id) {
        for (const auto& layer : layers) {
            if (layer.id == id)
                return layer.name;
        }
        return QString();
    };
    // Loading replaces the editor view, and the fresh one builds its dock a
    // moment after it shows: until then there is no panel to read.
    QStringList rows;
    ASSERT_TRUE(test::waitUntil([&] {
        rows.clear();
        const ImageEditorLayersPanel* shown = panel();
        if (!shown)
            return false;
        for (const QUuid& id : shown->list()->shownLayerIDs())
            rows << nameOf(id);
        return rows.size() == 4;
    }));
    EXPECT_EQ(rows, (QStringList{"Top", "Group", "Inner", "Bottom"}));
    EXPECT_EQ(window->viewModel().document.get().canvasSize, QSizeF(8, 8));
}

// Text the text tool placed, point and box, saved as PSD and opened in a
// window: the editor draws it where it was drawn before, pixel for pixel.
TEST(PSDOpenWindow, OurTextReopensDrawnWhereItWas)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(360, 160);
    document.layers = {test::psd::solidPixelLayer(QStringLiteral("Paper"), {0, 0, 360, 160}, QColor(255, 255, 255)),
                       test::psd::twoLinePointText(QStringLiteral("Point"), {10, 20}),
                       test::psd::twoLineBoxText(QStringLiteral("Box"), {180, 30}, {160, 70})};
    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    QTemporaryDir folderOnDisk;
    const QString path = folderOnDisk.filePath(QStringLiteral("Text.psd"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(*bytes);
    }
    const auto window = psdOpenedInWindow(path, QStringLiteral("Text.psd"));
    ASSERT_FALSE(::testing::Test::HasFailure());
    const ImageEditorDocument& opened = window->viewModel().document.get();
    ASSERT_EQ(opened.layers.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        ASSERT_TRUE(opened.layers[i].textContent());
        EXPECT_EQ(opened.layers[i].textContent()->point, document.layers[i].textContent()->point);
        EXPECT_EQ(opened.layers[i].frame, document.layers[i].frame);
    }
    EXPECT_EQ(test::psd::differingPixels(renderedImage(document).bitmap, renderedImage(opened).bitmap, 8), 0);
}

// A large file's first draw adopts the halvings made with its composite on
// the open's worker, converted there for the screen: the window's thread
// halves or converts nothing to show it fitted, nor when the right dock
// mounts or the window narrows after the first draw and the fitted level
// changes, and shows what its own halvings would have.
TEST(PSDOpenWindow, ALargeFileIsFirstDrawnFromHalvingsMadeWithItsComposite)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(2048, 2048);
    document.layers = {test::psd::solidPixelLayer(QStringLiteral("Paper"), {0, 0, 2048, 2048}, QColor(255, 255, 255)),
                       test::psd::solidPixelLayer(QStringLiteral("Red"), {300, 200, 900, 700}, QColor(200, 30, 20))};
    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    QTemporaryDir folderOnDisk;
    const QString path = folderOnDisk.filePath(QStringLiteral("Large.psd"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(*bytes);
    }
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(1400, 1000);
    window->show();
    ImageEditorView& view = *window->workspace().editorView();
    ImageEditorCanvasView& canvas = *view.rootLayout()->canvasView();
    auto* look = canvas.layerStack().find<ImageEditorCanvasDocumentImageLayer>();
    ASSERT_NE(look, nullptr);
    // Counted from the write that installs the file: the window's first
    // document may still be drawn again before it (the right dock mounts a
    // moment after the show and the canvas refits), which is not this one.
    std::optional<qint64> halvedBefore;
    qint64 madeBefore = 0;
    const PublishedSubscription installed = window->viewModel().document.subscribe([&](const ImageEditorDocument& d) {
        if (!halvedBefore && d.sourceName == QStringLiteral("Large.psd")) {
            halvedBefore = look->cache().pixelsHalved();
            madeBefore = look->cache().pixelsMade();
        }
    });
    auto& opener = NiltExternalDocumentOpenCoordinator::shared();
    ASSERT_EQ(opener.attachedViewModel(), &window->viewModel());
    opener.open(QUrl::fromLocalFile(path));
    ASSERT_TRUE(test::waitUntil([&] {
        return halvedBefore && window->viewModel().cachedCurrentImage.has_value() && test::isRightDockBuilt(view);
    }));
    test::settle();
    // The level the canvas draws the document at.
    const auto shownLevel = [&] {
        return ImageEditorCanvasDisplayGeometry::reductionLevel(canvas.overlayContext().canvasRect.width() / 2048
                                                                * canvas.surface()->devicePixelRatioF());
    };
    (void)canvas.surface()->grab();
    const int fittedLevel = shownLevel();
    EXPECT_EQ(look->cache().pixelsHalved(), *halvedBefore);
    EXPECT_EQ(look->cache().pixelsMade(), madeBefore) << "converted for the screen at level " << fittedLevel;
    window->resize(800, 1000);
    test::settle();
    (void)canvas.surface()->grab();
    EXPECT_GT(shownLevel(), fittedLevel) << "narrowed, the canvas is drawn smaller";
    EXPECT_EQ(look->cache().pixelsHalved(), *halvedBefore);
    EXPECT_EQ(look->cache().pixelsMade(), madeBefore);

    const ImageEditorCanvasOverlayContext context = canvas.overlayContext();
    QWidget& surface = *canvas.surface();
    const auto drawn = [&](ImageEditorCanvasDocumentImageLayer& layer) {
        QImage image(surface.size() * surface.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(surface.devicePixelRatioF());
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        layer.paint(painter, context);
        return image;
    };
    ImageEditorCanvasDocumentImageLayer fresh;
    EXPECT_EQ(drawn(*look), drawn(fresh));
    // Fitted to the window the canvas is drawn halved, or the count shows nothing.
    EXPECT_GT(fresh.cache().pixelsHalved(), 0);
}

// The messages of the report sheet open over `window`.
QStringList compatibilitySheetMessages(NiltEditorWindow& window)
{
    QDialog* sheet = nullptr;
    EXPECT_TRUE(test::waitUntil([&] {
        sheet = window.findChild<QDialog*>(QStringLiteral("image-editor-psd-compatibility-sheet"));
        return sheet && sheet->isVisible();
    }));
    QStringList messages;
    if (!sheet)
        return messages;
    for (const QLabel* label : sheet->findChildren<QLabel*>(QStringLiteral("image-editor-psd-compatibility-issue")))
        messages.append(label->text());
    return messages;
}

// A file with layers whose pixels cannot be read opens with its other
// layers, and the report sheet that opens with it counts the layers left
// out: whether their data fails the checks made before decoding (the
// corpus file, beside a second user mask) or only fails to inflate (a zip
// stream damaged past its valid header).
TEST(PSDOpenWindow, ALayerThatCannotBeReadIsLeftOutAndReportedWhileTheOthersOpen)
{
    const QStringList unreadableOne{ImageEditorPSDCompatibilityReportView::issueMessage(
        {ImageEditorPSDCompatibilityIssueKind::layerDataUnreadable, 1})};
    {
        const QString path =
            test::sourcePath(QStringLiteral("fuzz/corpus/psd/second-user-mask-and-a-broken-layer.psd"));
        const auto window = psdOpenedInWindow(path, QStringLiteral("second-user-mask-and-a-broken-layer.psd"));
        ASSERT_FALSE(::testing::Test::HasFailure());
        const auto& layers = window->viewModel().document.get().layers;
        ASSERT_EQ(layers.size(), 2u) << "layered, not flattened";
        EXPECT_EQ(layers[0].name, QStringLiteral("Below"));
        EXPECT_EQ(layers[1].name, QStringLiteral("Masked"));
        EXPECT_TRUE(layers[1].mask.has_value());
        EXPECT_EQ(compatibilitySheetMessages(*window), unreadableOne);
    }

    Layer zipDamaged = pixelLayer(QStringLiteral("Damaged"), 0);
    zipDamaged.channels[1] = {0, damagedZipChannelData(64), true};
    File file;
    file.width = 8;
    file.height = 8;
    file.layers = std::vector<Layer>{pixelLayer(QStringLiteral("Below"), 10), zipDamaged,
                                     pixelLayer(QStringLiteral("Above"), 30)};
    QTemporaryDir folderOnDisk;
    const QString path = folderOnDisk.filePath(QStringLiteral("Damaged zip.psd"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(build(file));
    }
    const auto window = psdOpenedInWindow(path, QStringLiteral("Damaged zip.psd"));
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto& layers = window->viewModel().document.get().layers;
    ASSERT_EQ(layers.size(), 2u) << "layered, not flattened";
    EXPECT_EQ(layers[0].name, QStringLiteral("Below"));
    EXPECT_EQ(layers[1].name, QStringLiteral("Above"));
    EXPECT_EQ(compatibilitySheetMessages(*window), unreadableOne);
}

// Masks whose channels cannot be decoded, a group's and a layer's: the
// file opens with its layers, those two without their masks, and the sheet
// says so beside the layer left out for its pixels.
TEST(PSDOpenWindow, MasksThatCannotBeReadAreReportedAndTheirLayersOpenWithoutThem)
{
    QTemporaryDir folderOnDisk;
    const QString path = folderOnDisk.filePath(QStringLiteral("Masks.psd"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(build(masksThatCannotBeReadFile()));
    }
    const auto window = psdOpenedInWindow(path, QStringLiteral("Masks.psd"));
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(window->viewModel().document.get().layers.size(), 5u) << "layered, not flattened";
    EXPECT_EQ(compatibilitySheetMessages(*window),
              (QStringList{ImageEditorPSDCompatibilityReportView::issueMessage(
                               {ImageEditorPSDCompatibilityIssueKind::layerDataUnreadable, 1}),
                           ImageEditorPSDCompatibilityReportView::issueMessage(
                               {ImageEditorPSDCompatibilityIssueKind::maskDataUnreadable, 2})}));
}

// A file nested past the limit opens flattened, and the status says why.
TEST(PSDOpenWindow, AFileOpenedFlattenedSaysWhyInTheStatus)
{
    const QString path = test::sourcePath(QStringLiteral("fuzz/corpus/psd/groups-nested-past-the-limit.psd"));
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    auto& opener = NiltExternalDocumentOpenCoordinator::shared();
    ASSERT_EQ(opener.attachedViewModel(), &window->viewModel());
    opener.open(QUrl::fromLocalFile(path));
    const QString expected = L10n::format(QStringLiteral("imageEditor.status.psdOpenedFlattenedBecause"),
                                          QStringLiteral("groups-nested-past-the-limit.psd"),
                                          errorDescription(ImageEditorPSDCodecError::nestingTooDeep));
    EXPECT_TRUE(test::waitUntil([&] { return window->viewModel().workspace.statusText.get() == expected; }))
        << window->viewModel().workspace.statusText.get().toStdString();
    EXPECT_FALSE(std::ranges::any_of(window->viewModel().document.get().layers, &ImageEditorLayer::isGroup));
}

} // namespace
} // namespace nilt
