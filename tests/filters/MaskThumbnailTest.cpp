#include "FilterOpsTestSupport.h"

#include "ui/filters/ImageEditorSmartFilterMaskThumbnail.h"

#include <QTest>

namespace nilt::test {
namespace {

// A wide mask: white on the left half, black on the right.
PlatformImage wideMask()
{
    QImage bitmap(48, 24, workingFormat);
    bitmap.fill(Qt::black);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            bitmap.setPixelColor(x, y, Qt::white);
    return PlatformImage(bitmap);
}

QColor at(QWidget& widget, int x, int y) { return widget.grab().toImage().pixelColor(x, y); }

TEST(MaskThumbnail, FillsTheSquareShowsTheStatesAndRunsItsAction)
{
    int clicks = 0;
    ImageEditorSmartFilterMaskThumbnail thumbnail(wideMask(), true, false, QStringLiteral("Mask"), QStringLiteral("On"),
                                                  QStringLiteral("image-editor-smart-filter-mask"), [&] { ++clicks; });
    thumbnail.setAttribute(Qt::WA_DontShowOnScreen);
    thumbnail.show();
    EXPECT_EQ(thumbnail.size(), QSize(24, 24));
    EXPECT_EQ(thumbnail.objectName(), QStringLiteral("image-editor-smart-filter-mask"));
    EXPECT_EQ(thumbnail.accessibleName(), QStringLiteral("Mask"));
    EXPECT_EQ(thumbnail.focusPolicy(), Qt::NoFocus);

    // Filled, not letterboxed: the middle of a 2:1 mask fills the square,
    // so the left side is white and the right side black, edge to edge.
    EXPECT_EQ(at(thumbnail, 4, 12), QColor(Qt::white));
    EXPECT_EQ(at(thumbnail, 20, 12), QColor(Qt::black));
    const QColor paleBorder = at(thumbnail, 0, 12);
    thumbnail.setEditing(true);
    const QColor accentBorder = at(thumbnail, 0, 12);
    EXPECT_GT(accentBorder.blue(), accentBorder.red());
    EXPECT_NE(accentBorder, paleBorder);

    // Off: the image dims and a slash crosses the middle.
    const int shown = at(thumbnail, 4, 4).red();
    thumbnail.setMaskEnabled(false);
    EXPECT_LT(at(thumbnail, 4, 4).red(), shown - 20);
    EXPECT_GT(at(thumbnail, 12, 12).red(), 200);

    QTest::mouseClick(&thumbnail, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace nilt::test
