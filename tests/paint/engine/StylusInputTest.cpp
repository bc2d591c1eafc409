/*
 * Checks how raw pen readings become the values that painting and the interface use. Tablet events
 * are turned into samples of pressure and tilt, proximity is stepped from one event to the next,
 * and the readouts and the cursor outline are derived from plain numbers. The cases centre on
 * limits: readings beyond their range are held to it, while a missing reading stays distinct from
 * zero.
 */
#include "paint/ImageEditorBrushCursorFootprint.h"
#include "paint/engine/ImageEditorBrushPressureDisplay.h"
#include "paint/engine/ImageEditorStylusInput.h"
#include "paint/engine/ImageEditorStylusTiltDisplay.h"
#include "editor/paint/ImageEditorStylusEventSample.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

using P = ImageEditorStylusProximity;

TEST(StylusInput, TiltIsHeldAndItsAzimuthRounded)
{
    // The first argument tells whether there is a tilt at all. An axis beyond 1 is held, so 1.4
    // becomes 1 and -0.2 stays, but a NaN axis yields no tilt.
    EXPECT_EQ(ImageEditorStylusTilt::fromEventTilt(true, 1.4, -0.2), (ImageEditorStylusTilt{1, -0.2}));
    EXPECT_FALSE(ImageEditorStylusTilt::fromEventTilt(true, NAN, 0));
    EXPECT_FALSE(ImageEditorStylusTilt::fromEventTilt(false, 0.3, 0));
    struct Case {
        double x, y;
        std::optional<int> azimuth;
    };
    // Degrees run from +x toward +y. (1, -0.001) lies at about 359.94, which rounds to 360 and
    // must wrap to 0. A tilt as small as 0.00005 has no usable direction, so it gives no azimuth.
    for (const Case& c :
         {Case{0, 1, 90}, Case{0, -1, 270}, Case{1, -0.001, 0}, Case{0.00005, 0, std::nullopt}, Case{-1, 0, 180}})
        EXPECT_EQ((ImageEditorStylusTilt{c.x, c.y}.azimuthDegrees()), c.azimuth) << c.x << "," << c.y;
}

TEST(StylusInput, TabletEventsCarryNormalisedReadingsAndMiceNone)
{
    const QPointingDevice pen(QStringLiteral("pen"), 7, QInputDevice::DeviceType::Stylus,
                              QPointingDevice::PointerType::Pen,
                              QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
    // Qt gives tilt in degrees up to ±60: right and toward the user are positive.
    const QTabletEvent tablet(QEvent::TabletMove, &pen, QPointF(5, 5), QPointF(5, 5), 1.3, 30, -60, 0, 0, 0,
                              Qt::NoModifier, Qt::LeftButton, Qt::LeftButton);
    const ImageEditorStylusEventSample sample = ImageEditorStylusEventSample::fromEvent(&tablet);
    EXPECT_EQ(sample.pressure, 1.0) << "pressure is held to 0...1";
    ASSERT_TRUE(sample.tilt);
    // Degrees are divided by 60: 30 gives 0.5 and -60 gives -1. The direction of (0.5, -1) is
    // about -63.4 degrees, or 296.6 after adding a full turn, which rounds to 297.
    EXPECT_DOUBLE_EQ(sample.tilt->x, 0.5);
    EXPECT_DOUBLE_EQ(sample.tilt->y, -1);
    EXPECT_EQ(sample.tilt->azimuthDegrees(), 297);

    const QMouseEvent mouse(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    EXPECT_EQ(ImageEditorStylusEventSample::fromEvent(&mouse), ImageEditorStylusEventSample{});
    EXPECT_EQ(ImageEditorStylusEventSample::fromEvent(nullptr), ImageEditorStylusEventSample{});
    EXPECT_EQ(ImageEditorBrushPressureInput::pressure(&mouse), std::nullopt);
    // A reading below 0 is held to 0, whereas no reading at all stays empty, so a mouse is not
    // taken for a pen without pressure.
    EXPECT_EQ(ImageEditorBrushPressureInput::pressureValue(true, -2), 0.0);
    EXPECT_EQ(ImageEditorBrushPressureInput::pressureValue(false, 0.5), std::nullopt);
}

TEST(StylusInput, ProximityFollowsTheEndThatIsNear)
{
    using ImageEditorStylusInput::nextProximity;
    // The arguments are the current end, the end the event names and whether it is arriving. An
    // end that leaves clears the state only if it is the current one; an event naming no end
    // changes nothing.
    EXPECT_EQ(nextProximity(P::pen, P::eraser, true), P::eraser);
    EXPECT_EQ(nextProximity(P::eraser, P::pen, false), P::eraser) << "the pen end leaving late keeps the eraser";
    EXPECT_EQ(nextProximity(P::eraser, P::eraser, false), P::none);
    EXPECT_EQ(nextProximity(P::pen, std::nullopt, true), P::pen);
    EXPECT_EQ(nextProximity(P::pen, P::none, true), P::pen);
    EXPECT_EQ(ImageEditorStylusInput::proximity(QPointingDevice::PointerType::Eraser), P::eraser);
    EXPECT_EQ(ImageEditorStylusInput::proximity(QPointingDevice::PointerType::Finger), std::nullopt);
}

TEST(StylusInput, ReadoutsAndCursorOutline)
{
    // 0.555 is shown as 56 percent, while the stored value keeps its full precision.
    EXPECT_EQ(ImageEditorBrushPressureDisplay::make(0.555), (ImageEditorBrushPressureDisplay{0.555, 56}));
    EXPECT_EQ(ImageEditorBrushPressureDisplay::make(NAN), ImageEditorBrushPressureDisplay{});
    EXPECT_EQ(ImageEditorBrushPressureDisplay::make(3), (ImageEditorBrushPressureDisplay{1, 100}));
    EXPECT_EQ(ImageEditorStylusTiltDisplay::make(ImageEditorStylusTilt{0, 0}),
              (ImageEditorStylusTiltDisplay{0, 0, std::nullopt}));
    EXPECT_EQ(ImageEditorStylusTiltDisplay::make(ImageEditorStylusTilt{0, 0.5}),
              (ImageEditorStylusTiltDisplay{0.5, 50, 90}));

    using F = ImageEditorBrushCursorFootprint;
    // The outline's diameter is held between 3 and 256, whatever the brush size.
    EXPECT_EQ(F::make(std::nullopt, false, 1, 1, 0).majorDiameter, 3);
    EXPECT_EQ(F::make(std::nullopt, false, 1000, 1, 0).majorDiameter, 256);
    // A ratio of 0.1 is raised to 0.25, so the short side is 40 × 0.25 = 10.
    const F flat = F::make(std::nullopt, false, 40, 0.1, 0);
    EXPECT_EQ(flat.aspectRatio, 0.25);
    EXPECT_EQ(flat.minorDiameter, 10);
    // An ellipse looks the same after half a turn, so -30 becomes 150. A round tip has no
    // direction and reports 0.
    EXPECT_EQ(F::make(std::nullopt, false, 40, 0.5, -30).rotationDegrees, 150);
    EXPECT_EQ(F::make(std::nullopt, false, 40, 1, -30).rotationDegrees, 0);
    EXPECT_EQ(F::make(std::nullopt, false, 40, 0.5, 30).cacheKey(), QStringLiteral("40:50:30"));
}

} // namespace
} // namespace nilt
