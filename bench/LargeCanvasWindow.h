#pragma once

#include "EventLoopTurn.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorTextContent.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace nilt::bench {

// An editor window over a 4096 × 4096 document of `layers` full-canvas
// layers: a white background and half-transparent flat colours above it,
// the top one selected. With `navigatorOpen` the navigator panel, histogram
// and all, is open beside the canvas.
struct LargeCanvasWindow {
    static constexpr int side = 4096;

    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    NiltEditorWindow window{defaults};
    ImageEditorViewModel& model = window.viewModel();
    ImageEditorCanvasView* canvas = nullptr;
    QWidget* surface = nullptr;

    explicit LargeCanvasWindow(int layers, bool navigatorOpen = false)
    {
        // The turns until a benchmark's first action show the document given
        // here (its first composite among them), which no action owns.
        // Traced without this line, they read as turns of the last action of
        // the benchmark run before.
        if (qEnvironmentVariableIsSet("NILT_BENCH_TRACE_TURNS_MS"))
            std::fprintf(stderr, "window opened\n");
        window.resize(1400, 900);
        window.show();
        QApplication::processEvents();
        if (navigatorOpen)
            window.workspace().editorView()->updateState(
                [](ImageEditorViewState& state) { state.isNavigatorDockExpanded = true; });
        ImageEditorDocument document = model.document.get();
        document.canvasSize = QSizeF(side, side);
        document.layers.clear();
        for (int i = 0; i < layers; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(side, side));
            QImage pixels(side, side, workingFormat);
            pixels.fill(i == 0 ? QColor(Qt::white) : QColor::fromHsv((i * 37) % 360, 180, 200, 128));
            layer.image = PlatformImage(std::move(pixels));
            document.layers.push_back(std::move(layer));
        }
        document.selectedLayerID = document.layers.back().id;
        document.selectedLayerIDs = {document.layers.back().id};
        model.document = std::move(document);
        canvas = window.workspace().editorView()->rootLayout()->canvasView();
        surface = canvas->surface();
    }

    // What a real document has over its pictures: a group composited
    // normally, holding a band under a half-open mask, and a line of text on
    // top. None of them reads what lies beneath it; the selection stays.
    void addGroupAndTextAbove()
    {
        model.document.modify([](ImageEditorDocument& document) {
            ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), document.canvasSize);
            group.blendMode = ImageEditorBlendMode::normal;
            QImage pixels(side, side / 4, workingFormat);
            pixels.fill(QColor(40, 40, 60, 200));
            ImageEditorLayer band = ImageEditorLayer::make(QStringLiteral("Band"), QSizeF(pixels.size()));
            band.image = PlatformImage(pixels);
            band.frame = QRectF(0, side * 0.6, side, side / 4.0);
            pixels.fill(QColor(128, 128, 128, 128));
            band.setMask(PlatformImage(std::move(pixels)));
            band.groupID = group.id;
            ImageEditorTextContent title;
            title.text = QStringLiteral("Large documents");
            title.fontSize = 320;
            document.layers.push_back(std::move(group));
            document.layers.push_back(std::move(band));
            document.layers.push_back(ImageEditorLayer::text(QStringLiteral("Title"), title, side * 0.1, side * 0.1));
        });
    }

    // The top three full-canvas layers put into a group, the middle one of
    // them selected, with one of the group's layers under it and one over
    // it. `isolated` 1: a group composited as a unit, normally, at 80 % and
    // under a mask half open over the canvas's left half (without one when
    // not `masked`); 2 (passed through): each layer composited straight onto
    // what lies beneath; 3: passed through under that mask; 4: passed through
    // under that mask, in a group composited as a unit at 80 %; 5: composited
    // as a unit at 80 % under that mask, in a group composited as a unit at
    // 80 %.
    void groupTopThree(int isolated, bool masked = true)
    {
        model.document.modify([isolated, masked](ImageEditorDocument& document) {
            std::size_t first = document.layers.size() - 3;
            ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), document.canvasSize);
            if (isolated == 5) {
                // Composited as a unit under the half-open mask, in another.
                group.blendMode = ImageEditorBlendMode::normal;
                group.opacity = 0.8;
            } else if (isolated == 1 && !masked) {
                group.blendMode = ImageEditorBlendMode::normal;
                group.opacity = 0.8;
            } else if (isolated == 1) {
                group.blendMode = ImageEditorBlendMode::normal;
                group.opacity = 0.8;
                QImage mask(side, side, workingFormat);
                mask.fill(Qt::white);
                for (int y = 0; y < side; ++y)
                    std::fill_n(reinterpret_cast<QRgb*>(mask.scanLine(y)), side / 2, qRgba(128, 128, 128, 128));
                group.setMask(PlatformImage(std::move(mask)));
            } else {
                group.blendMode = ImageEditorBlendMode::passThrough;
            }
            if (isolated >= 3) {
                QImage mask(side, side, workingFormat);
                mask.fill(Qt::white);
                for (int y = 0; y < side; ++y)
                    std::fill_n(reinterpret_cast<QRgb*>(mask.scanLine(y)), side / 2, qRgba(128, 128, 128, 128));
                group.setMask(PlatformImage(std::move(mask)));
            }
            for (std::size_t i = first; i < first + 3; ++i)
                document.layers.edit(i).groupID = group.id;
            std::size_t member = first + 2;
            if (isolated == 4 || isolated == 5) {
                ImageEditorLayer unit = ImageEditorLayer::group(QStringLiteral("Unit"), document.canvasSize);
                unit.blendMode = ImageEditorBlendMode::normal;
                unit.opacity = 0.8;
                group.groupID = unit.id;
                document.layers.insert(document.layers.begin() + std::ptrdiff_t(first), std::move(unit));
                ++first;
                ++member;
            }
            document.layers.insert(document.layers.begin() + std::ptrdiff_t(first), std::move(group));
            const QUuid middle = document.layers[member].id;
            document.selectedLayerID = middle;
            document.selectedLayerIDs = {middle};
        });
    }

    QPointF viewAt(QPointF canvasPoint) const
    {
        return mapPointThroughCanvasRect(model, ImageEditorCanvasGeometry::viewPoint, canvasPoint, canvas->viewSize());
    }

    // Delivers one pointer event as the system would and gives the time its
    // turn took.
    EventLoopTurn send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF canvasPoint) const
    {
        return sendInView(type, button, buttons, viewAt(canvasPoint));
    }
    // The same at a point of the view (a handle off the canvas).
    EventLoopTurn sendInView(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at) const
    {
        return tracedTurn([&] {
            QMouseEvent event(type, at, surface->mapToGlobal(at), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(surface, &event);
        });
    }

    // Turns the event loop at least once and for `forMs` (work deferred to
    // timers included), and gives the longest turn.
    static EventLoopTurn longestTurnFor(int forMs)
    {
        EventLoopTurn longest;
        QElapsedTimer idle;
        idle.start();
        do {
            longest.take(tracedTurn([] { QApplication::processEvents(QEventLoop::AllEvents); }));
        } while (idle.elapsed() < forMs);
        return longest;
    }

    // What `work` took; with NILT_BENCH_TRACE_TURNS_MS=N, printed when over N
    // ms of CPU with the monotonic clock time it began at, to cut it out of a
    // profile.
    template <typename Work>
    static EventLoopTurn tracedTurn(const Work& work)
    {
        static const double overMs = qEnvironmentVariableIsSet("NILT_BENCH_TRACE_TURNS_MS")
                                         ? qEnvironmentVariable("NILT_BENCH_TRACE_TURNS_MS").toDouble()
                                         : -1;
        timespec began{};
        clock_gettime(CLOCK_MONOTONIC, &began);
        const EventLoopTurn turn = timedTurn(work);
        if (overMs >= 0 && turn.cpu > overMs)
            std::fprintf(stderr, "turn at monotonic %lld.%06ld s: %.2f ms cpu, %.2f ms wall\n", qint64(began.tv_sec),
                         began.tv_nsec / 1000, turn.cpu, turn.wall);
        return turn;
    }
};

} // namespace nilt::bench
