// A replaced document and its history are freed on the letting-go thread:
// none of their pixels are given back in the window's turn, and all of
// them are once that thread has drained.
#include "EditorTestSupport.h"

#include "document/NiltCanvasDraft.h"
#include "editor/project/ImageEditorProjectSaveBaseline.h"
#include "platform/LargeImageBuffer.h"
#include "platform/LettingGo.h"
#include "project/ImageEditorOpenedDocumentInstalling.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>

namespace nilt::test {
namespace {

// Past the size whose buffers are mapped (and counted) apart: 9 MiB.
constexpr int side = 1536;

QImage largeFilled(QColor color)
{
    QImage bitmap = largeImage(QSize(side, side), workingFormat);
    bitmap.fill(color);
    return bitmap;
}

TEST(HistoryLettingGo, ReplacedDocumentAndHistoryAreFreedOffTheWindowsThread)
{
    struct Case {
        const char* name;
        void (*replace)(std::optional<EditorFixture>&);
        // Large bitmaps the replacement lets go of: the document's two
        // layers and the one the history alone keeps, or that one alone.
        int bitmapsLetGo;
    };
    const Case cases[] = {
        {"new canvas",
         [](std::optional<EditorFixture>& f) {
             f->viewModel.createCanvas(
                 NiltCanvasDraft::make(NiltCanvasPreset::socialSquare, NiltCanvasBackground::white));
         },
         3},
        {"open over",
         [](std::optional<EditorFixture>& f) {
             installOpenedImageDocument(f->viewModel,
                                        ImageEditorDocument::make(QStringLiteral("opened"), solidImage(8, 6)));
         },
         3},
        {"clear history", [](std::optional<EditorFixture>& f) { f->viewModel.clearHistory(); }, 1},
        {"window closes", [](std::optional<EditorFixture>& f) { f.reset(); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<EditorFixture> f(std::in_place);
        f->viewModel.document.modify([](ImageEditorDocument& d) {
            d.layers.editBack().image = PlatformImage(largeFilled(Qt::red));
            d.layers.push_back(d.layers.back());
            d.layers.editBack().id = QUuid::createUuid();
            d.layers.editBack().image = PlatformImage(largeFilled(Qt::green));
        });
        f->rename(QStringLiteral("named"));
        // The history alone keeps the green bitmap once the top layer is
        // painted over.
        f->edit(QStringLiteral("painted"),
                [](ImageEditorDocument& d) { d.layers.editBack().image = PlatformImage(largeFilled(Qt::blue)); });
        QCoreApplication::processEvents();
        const qint64 bitmapBytes = qint64(side) * side * 4;
        LettingGo::drain();
        const std::int64_t letGoBefore = largeBufferBytesLetGo();
        const std::int64_t onMainBefore = largeBufferBytesLetGoOnMainThread();

        c.replace(f);
        QCoreApplication::processEvents();

        EXPECT_EQ(largeBufferBytesLetGoOnMainThread() - onMainBefore, 0);
        LettingGo::drain();
        EXPECT_EQ(LettingGo::pending(), 0);
        EXPECT_GE(largeBufferBytesLetGo() - letGoBefore, c.bitmapsLetGo * bitmapBytes);
    }
}

// A baseline recorded to be encoded later keeps a copy of the document it
// was taken of: once the layer it had is painted over and no history keeps
// it, the baseline alone holds those pixels, and a new canvas (or a save)
// that replaces the baseline lets go of them.
TEST(HistoryLettingGo, ASavedBaselineAloneHoldingALayerIsFreedOffTheWindowsThread)
{
    EditorFixture f;
    f.viewModel.document.modify(
        [](ImageEditorDocument& d) { d.layers.editBack().image = PlatformImage(largeFilled(Qt::red)); });
    recordSavedBaselineLater(f.viewModel);
    f.viewModel.document.modify(
        [](ImageEditorDocument& d) { d.layers.editBack().image = PlatformImage(largeFilled(Qt::green)); });
    QCoreApplication::processEvents();
    LettingGo::drain();
    const std::int64_t letGoBefore = largeBufferBytesLetGo();
    const std::int64_t onMainBefore = largeBufferBytesLetGoOnMainThread();

    f.viewModel.createCanvas(NiltCanvasDraft::make(NiltCanvasPreset::socialSquare, NiltCanvasBackground::white));
    QCoreApplication::processEvents();

    EXPECT_EQ(largeBufferBytesLetGoOnMainThread() - onMainBefore, 0);
    LettingGo::drain();
    EXPECT_GE(largeBufferBytesLetGo() - letGoBefore, 2 * qint64(side) * side * 4);
}

// Pictures made of the document for a preview (a channel, a mask shown
// alone) are dropped by every write; a large one goes to the letting-go
// thread, a small one where it is.
TEST(HistoryLettingGo, LargePicturesAWriteDropsAreFreedOffTheWindowsThread)
{
    EditorFixture f;
    f.viewModel.cachedChannelPreviewImages.insert_or_assign(QStringLiteral("red"),
                                                            PlatformImage(largeFilled(Qt::gray)));
    f.viewModel.cachedLayerMaskSoloPreviewImages.insert_or_assign(QUuid::createUuid(),
                                                                  PlatformImage(largeFilled(Qt::black)));
    f.viewModel.cachedChannelThumbnailImages.insert_or_assign(QStringLiteral("red"), solidImage(84, 56));
    LettingGo::drain();
    const std::int64_t letGoBefore = largeBufferBytesLetGo();
    const std::int64_t onMainBefore = largeBufferBytesLetGoOnMainThread();

    f.rename(QStringLiteral("written"));
    QCoreApplication::processEvents();

    EXPECT_TRUE(f.viewModel.cachedChannelPreviewImages.empty());
    EXPECT_TRUE(f.viewModel.cachedChannelThumbnailImages.empty());
    EXPECT_EQ(largeBufferBytesLetGoOnMainThread() - onMainBefore, 0);
    LettingGo::drain();
    EXPECT_GE(largeBufferBytesLetGo() - letGoBefore, 2 * qint64(side) * side * 4);
}

} // namespace
} // namespace nilt::test
