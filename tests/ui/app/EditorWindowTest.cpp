#include "ui/app/NiltEditorWindow.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace nilt {
namespace {

TEST(EditorWindow, ShowsANonBlankWorkspace)
{
    NiltEditorWindow window;
    window.show();
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GE(shot.width(), 640);
    // A blank grab is all one colour (or all zero); the workbench is painted.
    const QRgb centre = shot.pixel(shot.width() / 2, shot.height() / 2);
    EXPECT_NE(qAlpha(centre), 0);
    EXPECT_NE(centre, qRgb(0, 0, 0));
}

} // namespace
} // namespace nilt
