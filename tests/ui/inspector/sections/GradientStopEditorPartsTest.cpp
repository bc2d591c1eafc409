// What the gradient stop editors share: the band shows a stop's alpha over
// its backdrop, a selected handle is ringed in the accent, and the stop row
// names its controls after its editor.
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/inspector/sections/ImageEditorGradientStopEditorParts.h"
#include "workspace/ImageEditorTheme.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <vector>

namespace nilt {
namespace {

using Backdrop = ImageEditorGradientStopBandBackdrop;

// Paints a 40 by 16 band into a 48 by 24 image. The margin of 4 pixels on each side stays black,
// so a sample there tells whether the band paints outside its rectangle.
QImage paintedBand(const std::vector<ImageEditorGradientColorStop>& stops, Backdrop backdrop)
{
    QImage image(48, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintGradientStopBand(painter, QRectF(4, 4, 40, 16), stops, backdrop);
    return image;
}

TEST(GradientStopEditorParts, TheBandShowsTransparentStopsOverItsBackdrop)
{
    // Red with zero alpha: if the painting ignored the alpha, red would show where the backdrop is
    // expected. Both stops are alike, so the colour does not depend on where along the band it is
    // sampled.
    const std::vector<ImageEditorGradientColorStop> clear{
        ImageEditorGradientColorStop::fromColor(0, RGBAColor{1, 0, 0, 0}),
        ImageEditorGradientColorStop::fromColor(1, RGBAColor{1, 0, 0, 0})};
    const std::vector<ImageEditorGradientColorStop> opaque{
        ImageEditorGradientColorStop::fromColor(0, RGBAColor{0, 0, 1, 1}),
        ImageEditorGradientColorStop::fromColor(1, RGBAColor{0, 0, 1, 1})};
    const QColor grey(204, 204, 204);
    // The cases point at the two vectors above, which have to outlive the loop.
    struct Case {
        const std::vector<ImageEditorGradientColorStop>* stops;
        Backdrop backdrop;
        QPoint point;
        QColor expected;
    };
    // The band starts at (4, 4): the checkerboard's first square is white,
    // the one to its right grey.
    const Case cases[] = {
        {&clear, Backdrop::white, {6, 6}, Qt::white},         {&clear, Backdrop::white, {10, 6}, Qt::white},
        {&clear, Backdrop::checkerboard, {6, 6}, Qt::white},  {&clear, Backdrop::checkerboard, {10, 6}, grey},
        {&opaque, Backdrop::checkerboard, {10, 6}, Qt::blue}, {&opaque, Backdrop::white, {24, 12}, Qt::blue},
        {&opaque, Backdrop::white, {1, 1}, Qt::black},
    };
    for (const Case& c : cases) {
        const QImage image = paintedBand(*c.stops, c.backdrop);
        // Both sides carry an alpha of 255, so the comparison also requires an opaque result.
        EXPECT_EQ(image.pixel(c.point), c.expected.rgb())
            << "at " << c.point.x() << "," << c.point.y() << " over backdrop " << int(c.backdrop);
    }
}

TEST(GradientStopEditorParts, OnlyTheSelectedHandleIsRingedInTheAccent)
{
    const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent());
    for (const bool selected : {false, true}) {
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        paintGradientStopHandle(painter, QRectF(6, 4, 12, 16), Qt::red, selected);
        // The painter is ended before the pixels are read, so that all drawing has reached the
        // image.
        painter.end();
        EXPECT_EQ(image.pixel(12, 12), QColor(Qt::red).rgb());
        // The handle covers x from 6 to 18, so (6, 12) is on its left edge while (12, 12) is its
        // middle. Comparing with selected checks both ways at once: accent when selected,
        // something else when not.
        EXPECT_EQ(image.pixel(6, 12) == accent.rgb(), selected);
    }
}

TEST(GradientStopEditorParts, TheStopRowNamesItsControlsAndKeepsTheirOrder)
{
    QWidget owner;
    auto* column = new QVBoxLayout(&owner);
    auto* caption = new QLabel(&owner);
    const ImageEditorGradientStopButtons buttons =
        addGradientStopRow(&owner, column, caption, QStringLiteral("image-editor-test-stop"));
    EXPECT_EQ(buttons.add->objectName(), QStringLiteral("image-editor-test-stop-add"));
    EXPECT_EQ(buttons.remove->objectName(), QStringLiteral("image-editor-test-stop-remove"));
    EXPECT_EQ(buttons.well->objectName(), QStringLiteral("image-editor-test-stop-color"));
    EXPECT_FALSE(buttons.add->toolTip().isEmpty());
    EXPECT_NE(buttons.add->toolTip(), buttons.remove->toolTip());
    EXPECT_EQ(buttons.well->focusPolicy(), Qt::NoFocus);
    ASSERT_EQ(column->count(), 1);
    // layout() is null when the item holds a widget instead, and the cast passes the null on to
    // the assertion.
    auto* row = qobject_cast<QHBoxLayout*>(column->itemAt(0)->layout());
    ASSERT_NE(row, nullptr);
    // The count is asserted before the items are used, because itemAt gives null past the end.
    ASSERT_EQ(row->count(), 5);
    EXPECT_EQ(row->itemAt(0)->widget(), buttons.add);
    EXPECT_EQ(row->itemAt(1)->widget(), buttons.remove);
    // The spacer parts the two buttons from the caption and the colour well.
    EXPECT_NE(row->itemAt(2)->spacerItem(), nullptr);
    EXPECT_EQ(row->itemAt(3)->widget(), caption);
    EXPECT_EQ(row->itemAt(4)->widget(), buttons.well);
}

} // namespace
} // namespace nilt
