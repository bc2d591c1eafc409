// A pinch whose end never arrived does not leave its base behind for the
// next one.
#include "ui/app/WindowChrome.h"

#include <QApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace nilt {
namespace {

// The events go straight to a bare widget through sendEvent, which returns after delivery, so the
// counters can be read at once without an event loop.
TEST(CanvasPinch, ANewBeginEndsAPinchLeftOpenFirst)
{
    QWidget canvas;
    std::vector<double> changes;
    int ends = 0;
    CanvasInteractionHandlers handlers;
    handlers.onMagnifyChanged = [&](std::optional<QPointF>, double magnification) { changes.push_back(magnification); };
    handlers.onMagnifyEnded = [&] { ++ends; };
    installCanvasInteractionHandlers(&canvas, handlers);
    const QPointingDevice* device = QPointingDevice::primaryPointingDevice();
    // Every event has the same position and two fingers; only the type and the value differ.
    const auto send = [&](Qt::NativeGestureType type, double value) {
        const QPointF at(30, 40);
        QNativeGestureEvent event(type, device, 2, at, at, canvas.mapToGlobal(at), value, QPointF());
        QApplication::sendEvent(&canvas, &event);
    };
    send(Qt::BeginNativeGesture, 0);
    send(Qt::ZoomNativeGesture, 0.5);
    // No end: the next pinch begins.
    send(Qt::BeginNativeGesture, 0);
    EXPECT_EQ(ends, 1) << "the open pinch is ended before the new one starts";
    send(Qt::ZoomNativeGesture, 0.2);
    // Two zooms make two changes, so a begin reports none. The last is 1 + 0.2 = 1.2; with the
    // earlier 0.5 carried over it would be larger.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NEAR(changes.back(), 1.2, 1e-12) << "accumulated from the new begin only";
    send(Qt::EndNativeGesture, 0);
    EXPECT_EQ(ends, 2);
}

} // namespace
} // namespace nilt
