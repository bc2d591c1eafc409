// A photo opened in the window, blurred from the filter panel, undone and
// redone: what the window holds of the photo's size is the layers' two
// versions, shared by the document and the history, and the composite the
// canvas shows, however the steps go.
#include "support/EventLoopSupport.h"
#include "support/IdleLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "app/NiltOpenRequestArguments.h"
#include "canvas/ImageEditorLayerMovePreview.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/ImageCodecs.h"
#include "platform/LargeBufferCensus.h"
#include "platform/LettingGo.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/glentorApp.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

// Stripes across and down, so that a blur changes every pixel's
// neighbourhood; a PNG of them stays small.
void writeStripedPhoto(const QString& path, QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(photo.scanLine(y));
        const quint32 across = (y / 5) % 2 ? 0x00ff00u : 0;
        for (int x = 0; x < size.width(); ++x)
            row[x] = 0xff000000u | (((x / 7) % 2 ? 0x3080c0u : 0xe04010u) ^ across);
    }
    const auto png = ImageCodecs::encode(photo, ImageFileFormat::png);
    ASSERT_TRUE(png.has_value());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*png);
}

// The first pixel of an image lies in the buffer that holds it.
bool holds(const LargeBufferCensus::Held& buffer, const uchar* pixels)
{
    const auto* start = static_cast<const uchar*>(buffer.address);
    return pixels >= start && pixels < start + buffer.bytes;
}

// After a step, once the window has nothing left to do: every buffer of
// `canvasBytes` or more an image holds is a layer's bitmap in the document
// or in one of its versions in the history, or the composite the canvas
// shows. Those are the photo's two versions, the clear layer the open put
// under it (one bitmap both versions share) and the composite: four. The
// buffers held before the window opened are none of its.
void expectOnlyTheVersionsAndTheComposite(ImageEditorViewModel& vm, std::size_t canvasBytes, std::uint64_t heldBefore)
{
    // A write that changed much of a large composite leaves the last one
    // standing while a worker makes the next: what the window keeps is
    // known once that has landed and what the landing let go of is gone.
    const auto quiet = [&] {
        return !ImageEditorBackgroundWork::isRunning(vm) && !compositeComingFromAWorker(vm)
               && vm.cachedCurrentImage.has_value() && ImageEditorWorkerPools::fileReads().activeThreadCount() == 0;
    };
    do {
        ASSERT_TRUE(test::waitIdleUntil(quiet));
        settle();
    } while (!quiet());
    LettingGo::drain();
    std::vector<LargeBufferCensus::Held> photoSized;
    for (const LargeBufferCensus::Held& buffer : LargeBufferCensus::buffersHeld())
        if (buffer.bytes >= canvasBytes && buffer.serial > heldBefore)
            photoSized.push_back(buffer);
    // Read after the census: the history's versions are read as they stand,
    // the composite as cached, neither made for the asking.
    std::set<const uchar*> known;
    const auto note = [&](const ImageEditorDocument& document) {
        for (const ImageEditorLayer& layer : document.layers)
            known.insert(std::as_const(layer.image.bitmap).constBits());
    };
    note(vm.document.get());
    for (const ImageEditorRetainedDocument& retained : vm.undoStack)
        note(retained.document());
    for (const ImageEditorRetainedDocument& retained : vm.redoStack)
        note(retained.document());
    ASSERT_TRUE(vm.cachedCurrentImage.has_value());
    known.insert(std::as_const(vm.cachedCurrentImage->bitmap).constBits());
    for (const LargeBufferCensus::Held& buffer : photoSized)
        EXPECT_TRUE(std::ranges::any_of(known, [&](const uchar* pixels) { return holds(buffer, pixels); }))
            << "a buffer of " << buffer.bytes << " bytes is held by none of them";
    EXPECT_EQ(photoSized.size(), 4u);
}

// The blur is picked from the Filter menu and applied from the filter
// panel, then undone and redone from the Edit menu, with every panel that
// shows the picture open. Either the canvas waits for the worker's
// composite, or a reader (a script, an export, the pointer's sample)
// composites the document before it lands.
TEST(FilterUndoMemoryWindow, ABlurUndoneAndRedoneHoldsTheLayersVersionsAndTheShownComposite)
{
    QTemporaryDir dir;
    const QSize size(3000, 2000);
    const std::size_t canvasBytes = std::size_t(size.width()) * std::size_t(size.height()) * 4;
    writeStripedPhoto(dir.filePath(QStringLiteral("photo.png")), size);
    for (const bool readerCompositesFirst : {false, true}) {
        SCOPED_TRACE(readerCompositesFirst ? "a reader composites first" : "the canvas waits for the worker");
        const std::uint64_t heldBefore = LargeBufferCensus::lastSerial();
        glentorApp app([] {});
        QPointer<NiltEditorWindow> window = new NiltEditorWindow(test::testDefaults());
        const std::shared_ptr<void> cleanUp(nullptr, [&window](void*) {
            ImageEditorWorkerPools::fileReads().waitForDone();
            QThreadPool::globalInstance()->waitForDone();
            delete window.data();
            settle();
        });
        window->resize(1400, 900);
        window->show();
        settle();
        // Opened the program's own way, as a file named on its command line.
        app.openURLs(NiltOpenRequestArguments::parse({QStringLiteral("photo.png")}, dir.path()));
        ImageEditorViewModel& vm = window->viewModel();
        ASSERT_TRUE(waitUntil([&] {
            return vm.document.get().sourceName == QStringLiteral("photo.png")
                   && !NiltExternalDocumentOpenCoordinator::shared().isLoading() && window->workspace().editorView();
        }));
        ImageEditorView& view = *window->workspace().editorView();
        ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(&view); }));
        view.updateState([](ImageEditorViewState& state) {
            state.isNavigatorDockExpanded = true;
            state.isHistoryDockExpanded = true;
            state.isFiltersDockExpanded = true;
            state.isPropertiesDockExpanded = true;
        });
        settle();
        ASSERT_EQ(vm.document.get().canvasSize, QSizeF(size));

        const auto trigger = [&](const char* name) {
            QAction* action = window->findChild<QAction*>(QString::fromLatin1(name));
            ASSERT_NE(action, nullptr) << name;
            action->trigger();
            settle();
        };
        trigger("imageEditor.filter.gaussianBlur");
        ASSERT_EQ(vm.filterControls.selectedFilter.get(), ImageEditorFilter::gaussianBlur);
        vm.filterControls.filterGaussianBlurRadius = 30.0;
        auto* apply = window->findChild<QPushButton*>(QStringLiteral("image-editor-filter-apply"));
        ASSERT_TRUE(apply && apply->isVisible());
        for (const char* step : {"apply", "imageEditor.action.undo", "imageEditor.action.redo",
                                 "imageEditor.action.undo", "imageEditor.action.redo"}) {
            SCOPED_TRACE(step);
            const std::size_t undoSteps = vm.undoStack.size();
            if (step == std::string_view("apply"))
                QTest::mouseClick(apply, Qt::LeftButton);
            else
                trigger(step);
            ASSERT_TRUE(waitUntil([&] { return vm.undoStack.size() != undoSteps; }));
            if (readerCompositesFirst)
                (void)vm.currentImage();
            expectOnlyTheVersionsAndTheComposite(vm, canvasBytes, heldBefore);
        }
    }
}

} // namespace
} // namespace nilt
