/*
 * Checks in a child process that a window's paint is put off while address space is short and done
 * once there is room again. The child shows a widget, lowers its own limit, asks for a paint, then
 * lifts the limit, and reports only through its exit code. The parent accepts nothing but 0; the
 * other codes tell which stage failed.
 */
#include "support/AddressSpaceCap.h"
#include "support/EventLoopSupport.h"

#include "editor/work/ImageEditorWorkerPools.h"
#include "ui/app/NiltApplication.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

namespace nilt {
namespace {

class PaintCountingWidget : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Qt::darkGray);
        painter.drawRoundedRect(rect().adjusted(4, 4, -4, -4), 6, 6);
    }
};

// How the child ended, when not as it should.
enum Ending : int {
    painted = 0,
    neverShown = 3,
    noCap = 4,
    neverHeldBack = 5,
    paintedWithNoRoom = 6,
    neverPaintedAgain = 7,
};

// In a process of its own: a shown window asked to paint once there is no
// room for it holds the paint back, and paints once the room is back.
[[noreturn]] void paintAskedForWithNoRoom()
{
    // Ends the child by a signal after 60 seconds if something hangs, which the parent also counts
    // as a failure.
    alarm(60);
    // Done before the cap, since a new thread needs address space for its stack.
    ImageEditorWorkerPools::startThreadsWaitedOnNow();
    PaintCountingWidget widget;
    widget.resize(240, 90);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget) || !test::waitUntil([&] { return widget.paints > 0; }))
        std::_Exit(neverShown);
    auto& application = static_cast<NiltApplication&>(*QCoreApplication::instance());
    rlimit uncapped{};
    getrlimit(RLIMIT_AS, &uncapped);
    if (!test::capAddressSpace(NiltApplication::paintRoomBytes / 4))
        std::_Exit(noCap);
    const int paintsBefore = widget.paints;
    widget.update();
    if (!test::waitUntil([&] { return application.paintsHeldBack() == 1; }))
        std::_Exit(neverHeldBack);
    if (widget.paints != paintsBefore)
        std::_Exit(paintedWithNoRoom);
    setrlimit(RLIMIT_AS, &uncapped);
    if (!test::waitUntil([&] { return widget.paints > paintsBefore && application.paintsHeldBack() == 0; }))
        std::_Exit(neverPaintedAgain);
    // Leaves without running destructors or exit handlers, so tearing down the window cannot
    // change the result.
    std::_Exit(painted);
}

TEST(NiltApplication, HoldsBackAWindowsPaintUntilThereIsRoomForIt)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    // This style runs the test binary afresh for the child, where a plain fork would copy a
    // process whose other threads are gone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(paintAskedForWithNoRoom(), testing::ExitedWithCode(painted), "");
}

} // namespace
} // namespace nilt
