// The windows the application opens at a size of their own, on a laptop's
// screen and on a larger one. This executable is its own, so its screens
// are the only ones any of its tests see.
#include "support/EventLoopSupport.h"
#include "support/SourcePaths.h"

#include "ui/app/NiltEditorWindow.h"
#include "ui/app/glentorApp.h"
#include "ui/workspace/WindowScreenFit.h"

#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Set before the test main starts the application and with it the
// platform, which reads its screens once.
const bool screensGiven = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" + QFile::encodeName(test::fixturePath(u"screens/laptop-and-desktop.json"_s)));
    return true;
}();

QScreen* screenNamed(const char* name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(name))
            return screen;
    return nullptr;
}

TEST(WindowScreenFit, TheFirstWindowOpensInsideALaptopsWorkAreaWithRoomForItsTitleBar)
{
    QScreen* laptop = screenNamed("laptop");
    ASSERT_TRUE(screensGiven && laptop) << "the offscreen platform was given no laptop screen";
    // The screen a new window opens on.
    ASSERT_EQ(QGuiApplication::primaryScreen(), laptop);
    glentorApp app([] {});
    QPointer<NiltEditorWindow> window = app.openEditorWindow();
    ASSERT_TRUE(window);
    test::settle();
    const QRect area = laptop->availableGeometry();
    const QRect room = area.marginsRemoved(WindowScreenFit::typicalFrame);
    EXPECT_LE(window->width(), room.width());
    EXPECT_LE(window->height(), room.height()) << "the status line would be off the bottom of the screen";
    EXPECT_GE(window->width(), window->minimumSizeHint().width());
    EXPECT_GE(window->height(), window->minimumSizeHint().height());
    // The offscreen platform frames its windows too, once they show.
    EXPECT_TRUE(area.contains(window->frameGeometry())) << "frame at " << window->frameGeometry().bottom();
    delete window.data();
    test::settle();
}

TEST(WindowScreenFit, AWindowKeepsItsOwnSizeOnAScreenWithRoomForIt)
{
    QScreen* wide = screenNamed("wide");
    ASSERT_TRUE(wide);
    NiltEditorWindow window;
    const QSize given = window.size();
    window.setScreen(wide);
    window.move(wide->availableGeometry().topLeft());
    WindowScreenFit::fitToScreen(window);
    window.show();
    test::settle();
    EXPECT_EQ(window.screen(), wide);
    EXPECT_EQ(window.size(), given);
}

// A 1366 x 768 laptop whose panel takes 30 px leaves less height than the
// editor's minimum: the window takes the room there is, status line and all.
TEST(WindowScreenFit, AWorkAreaUnderTheMinimumKeepsTheStatusLineInView)
{
    QScreen* laptop = screenNamed("laptop-under-a-panel");
    ASSERT_TRUE(laptop);
    NiltEditorWindow window;
    window.setScreen(laptop);
    window.move(laptop->availableGeometry().topLeft());
    WindowScreenFit::fitToScreen(window);
    window.show();
    test::settle();
    const QRect area = laptop->availableGeometry();
    ASSERT_EQ(window.screen(), laptop);
    EXPECT_TRUE(area.contains(window.frameGeometry())) << "frame at " << window.frameGeometry().bottom();
    const auto* status = window.findChild<QWidget*>(u"image-editor-status-bar"_s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->isVisible());
    const QRect shown(status->mapTo(&window, QPoint()), status->size());
    EXPECT_TRUE(window.rect().contains(shown)) << "status line at " << shown.bottom() << " of " << window.height();
    EXPECT_GE(status->height(), 1);
}

TEST(WindowScreenFit, OpeningSizesFollowTheRoomLeftByTheFrame)
{
    const QMargins frame{1, 20, 1, 1};
    struct Case {
        QSize wanted, minimum, screen, opened;
    };
    for (const Case& c : {
             Case{{1280, 800}, {1160, 744}, {1600, 1000}, {1280, 800}}, // room to spare: as given
             Case{{1280, 800}, {1160, 744}, {1280, 800}, {1278, 779}}, // cut down to the room
             Case{{1280, 800}, {1160, 744}, {1024, 768}, {1160, 747}}, // the minimum wide, the room tall
             Case{{1280, 800}, {1160, 744}, {800, 600}, {1160, 744}}, // a screen under the minimum
         }) {
        EXPECT_EQ(WindowScreenFit::openingSize(c.wanted, c.minimum, QRect(QPoint(), c.screen), frame), c.opened)
            << c.screen.width() << "x" << c.screen.height();
    }
    // A minimum that gives way takes the room, down to its parts' minimums.
    EXPECT_EQ(WindowScreenFit::minimumWithin({1160, 720}, {600, 400}, {1340, 693}), QSize(1160, 693));
    EXPECT_EQ(WindowScreenFit::minimumWithin({1160, 720}, {600, 400}, {1000, 300}), QSize(1000, 400));
    EXPECT_EQ(WindowScreenFit::minimumWithin({1160, 720}, {600, 400}, {1600, 900}), QSize(1160, 720));
}

} // namespace
} // namespace nilt
