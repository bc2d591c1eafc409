#pragma once

#include "canvas/SquaresWindowFixture.h"

#include "canvas/ImageEditorZoomOperations.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "input/ImageEditorLayerRowDropPolicy.h"
#include "platform/LettingGo.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/panels/layers/ImageEditorLayerAdvancedControls.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"

#include <QComboBox>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>

namespace nilt::test {

// A canvas large enough that a write over most of it leaves the composite
// to a worker: a blue layer under the selected red one, both covering it,
// drawn to fit; the workers that make the composite may be held busy.
class LargeWriteWindowFixture : public SquaresWindowFixture {
public:
    static constexpr int side = 2400;

    LargeWriteWindowFixture()
    {
        ImageEditorDocument document = model().document.get();
        document.canvasSize = QSizeF(side, side);
        ImageEditorDocumentLayers layers;
        layers.push_back(filledLayer("blue", side, Qt::blue));
        layers.push_back(filledLayer("red", side, Qt::red));
        document.layers = std::move(layers);
        document.selectedLayerID = document.layers[1].id;
        document.selectedLayerIDs = {document.layers[1].id};
        model().document = std::move(document);
        settle();
        zoomToFitOnScreen(model());
        settle();
        (void)model().currentImage();
        (void)surface()->grab();
    }
    ~LargeWriteWindowFixture()
    {
        held.release(heldThreads);
        documentWorkHeld.release(heldDocumentThreads);
    }

    static ImageEditorLayer filledLayer(const char* name, int size, QColor colour)
    {
        QImage pixels(size, size, workingFormat);
        pixels.fill(colour);
        ImageEditorLayer layer = ImageEditorLayer::make(QString::fromLatin1(name), QSizeF(size, size));
        layer.image = PlatformImage(std::move(pixels));
        return layer;
    }

    // The selected layer made clear all over, for brush strokes whose
    // bounds are read: the brush chosen at 40 pixels.
    void clearSelectedLayerForStrokes()
    {
        model().document.modify([](ImageEditorDocument& document) {
            QImage clear(side, side, workingFormat);
            clear.fill(Qt::transparent);
            document.layers.edit(1).image = PlatformImage(std::move(clear));
        });
        model().tool.selectedTool = ImageEditorTool::brush;
        model().brush.brushSize = 40;
    }
    // A drag in canvas points, each event's turn settled.
    void stroke(QPointF from, QPointF to) const
    {
        const auto pointer = [this](QEvent::Type type, QPointF canvasPoint) {
            dragEvent(type, at(canvasPoint.x(), canvasPoint.y()));
            settle();
        };
        pointer(QEvent::MouseButtonPress, from);
        for (int step = 1; step <= 4; ++step)
            pointer(QEvent::MouseMove, from + (to - from) * (step / 4.0));
        pointer(QEvent::MouseButtonRelease, to);
    }

    // Off the selected layer's centre marker.
    QColor shownNow() const { return shownAt(surface()->grab().toImage(), QPointF(side / 3, side / 3)); }
    QColor compositeNow() { return model().currentImage().bitmap.pixelColor(side / 2, side / 2); }

    ImageEditorLayersPanel& panel() const
    {
        return *window->findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
    }
    void clickEye() const
    {
        const QUuid top = model().document.get().layers[1].id;
        QWidget* eye = window->findChild<QWidget*>(QStringLiteral("image-editor-layer-visibility-")
                                                   + ImageEditorLayerRowDropPolicy::layerIDText(top));
        ASSERT_NE(eye, nullptr);
        panel().list()->ensureWidgetVisible(eye);
        settle();
        QTest::mouseClick(eye, Qt::LeftButton);
        settle();
    }
    void pickMultiply() const
    {
        auto* controls = panel().findChild<ImageEditorLayerAdvancedControls*>();
        ASSERT_NE(controls, nullptr);
        if (!controls->viewport()->isVisible())
            QTest::mouseClick(controls->header(), Qt::LeftButton);
        settle();
        QComboBox* picker = controls->blendModePicker();
        const int multiply = picker->findData(QStringLiteral("multiply"));
        ASSERT_GE(multiply, 0);
        picker->setCurrentIndex(multiply);
        emit picker->activated(multiply);
        settle();
    }

    // Every pool whose work may share the document's bitmaps for a moment:
    // the unsaved changes check, a saved baseline's digests, a mask's
    // look-over and a histogram hold them too, and on a loaded machine may
    // still run when the next case strokes; so may the letting-go thread,
    // freeing a document replaced a moment ago.
    static void settleWorkers()
    {
        const auto pools = sharingPools();
        const auto busy = [&pools] {
            return LettingGo::pending() > 0
                   || std::ranges::any_of(pools, [](QThreadPool* pool) { return pool->activeThreadCount() > 0; });
        };
        for (int quiet = 0; quiet < 2;) {
            const bool ran = busy();
            for (QThreadPool* pool : pools)
                pool->waitForDone();
            LettingGo::drain();
            settle();
            quiet = ran || busy() ? 0 : quiet + 1;
        }
    }

    // The workers that make the composite, kept busy until let go.
    void holdWorkers()
    {
        QThreadPool& workers = ImageEditorWorkerPools::fileReads();
        heldThreads = workers.maxThreadCount();
        for (int i = 0; i < heldThreads; ++i)
            workers.start([this] { held.acquire(); });
    }
    void letWorkersGo() { held.release(std::exchange(heldThreads, 0)); }

    // The document work pool kept busy until let go, so that work started
    // on it cannot have landed before a test looks.
    void holdDocumentWork()
    {
        QThreadPool& pool = ImageEditorWorkerPools::documentWork();
        heldDocumentThreads = pool.maxThreadCount();
        for (int i = 0; i < heldDocumentThreads; ++i)
            pool.start([this] { documentWorkHeld.acquire(); });
    }
    void letDocumentWorkGo() { documentWorkHeld.release(std::exchange(heldDocumentThreads, 0)); }
    // Lets the held document work go and waits for it, and for every other
    // pool and the letting-go thread, without a turn of the event loop: the
    // work lands at the next turn, meeting nothing else that still holds
    // the bitmaps it may write in place, as on an idle machine.
    void letDocumentWorkGoBesideNothing()
    {
        letDocumentWorkGo();
        for (QThreadPool* pool : sharingPools())
            pool->waitForDone();
        LettingGo::drain();
    }

    static std::array<QThreadPool*, 6> sharingPools()
    {
        return {&ImageEditorWorkerPools::fileReads(),
                &ImageEditorWorkerPools::documentWork(),
                &ImageEditorWorkerPools::unsavedChangesChecks(),
                &ImageEditorWorkerPools::baselineDigests(),
                &ImageEditorWorkerPools::strokeLookAheads(),
                QThreadPool::globalInstance()};
    }

    QSemaphore held;
    int heldThreads = 0;
    QSemaphore documentWorkHeld;
    int heldDocumentThreads = 0;
};

} // namespace nilt::test
