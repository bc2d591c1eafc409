// The dark workspace's building blocks: button surfaces, dock sections,
// panels and the panel labels.
#include "support/EditorWindowFixture.h"

#include "platform/L10n.h"
#include "ui/controls/ImageEditorDarkPanelLabel.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorDivider.h"
#include "ui/workspace/EditorDockDisclosure.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/EditorPanel.h"
#include "ui/workspace/EditorRoundedFill.h"
#include "ui/workspace/ImageEditorDockDisclosureLabel.h"
#include "workspace/EditorButtonStyle.h"
#include "workspace/ImageEditorDarkPanelLabelGeometry.h"
#include "workspace/ImageEditorTheme.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>

namespace nilt {
namespace {

// Theme values are RGBAColor while widgets report QColor, so expectations pass through the theme's
// own conversion before they are compared.
QColor qColor(const RGBAColor& color) { return ImageEditorTheme::qColor(color); }

// Walks a table of styles, with selected and unselected rows where a style has that switch, and
// checks three backgrounds and the label height of each.
TEST(EditorButtonStyles, EachStyleHasItsColoursAndLabelTreatment)
{
    const RGBAColor accent = ImageEditorTheme::accent();
    struct Case {
        EditorButtonStyle style;
        RGBAColor normal;
        RGBAColor hover;
        RGBAColor pressed;
        // nullopt means the style has no label treatment at all, which is not the same as a height
        // of zero.
        std::optional<double> labelHeight;
    };
    // Hover and pressed are the accent at two alphas. Rows that start from the accent fade as they
    // go, 0.84 then 0.68 for a selected icon button; the others grow stronger, 0.2 then 0.38 for
    // an unselected one.
    const Case cases[] = {
        {EditorIconButtonStyle{true}, accent, accent.withAlpha(0.84), accent.withAlpha(0.68), std::nullopt},
        {EditorIconButtonStyle{false}, RGBAColor::clear(), accent.withAlpha(0.2), accent.withAlpha(0.38), std::nullopt},
        {EditorTextButtonStyle{}, RGBAColor::gray(0.29), accent.withAlpha(0.26), accent.withAlpha(0.42), 28},
        {EditorSegmentButtonStyle{true}, accent, accent.withAlpha(0.82), accent.withAlpha(0.58), 26},
        {EditorSegmentButtonStyle{false}, RGBAColor{0.105, 0.118, 0.145, 1}, accent.withAlpha(0.26),
         accent.withAlpha(0.58), 26},
        {EditorPrimaryButtonStyle{}, accent, accent.withAlpha(0.84), accent.withAlpha(0.66), 30},
    };
    for (const Case& c : cases) {
        // The trace prints which alternative the style holds, so both icon rows share a number, as
        // do both segment rows; the compared values tell them apart.
        SCOPED_TRACE(c.style.index());
        const EditorButtonSurfaceColors colors = EditorButtonStyles::surfaceColors(c.style);
        EXPECT_EQ(colors.normalBackground, c.normal);
        EXPECT_EQ(colors.hoverBackground, c.hover);
        EXPECT_EQ(colors.pressedBackground, c.pressed);
        const auto treatment = EditorButtonStyles::labelTreatment(c.style);
        // Both sides are optionals, so a missing treatment compares equal to nullopt instead of
        // being dereferenced.
        EXPECT_EQ(treatment ? std::optional<double>(treatment->height) : std::nullopt, c.labelHeight);
    }
    // An unselected icon button has neither fill nor border until hovered.
    EXPECT_EQ(EditorButtonStyles::surfaceColors(EditorIconButtonStyle{false}).border, RGBAColor::clear());
}

// Drives one button through normal, hovered, pressed and back, reading the background after the
// changes rather than looking at pixels.
TEST(EditorButtonSurface, PressedWinsOverHoveredAndTheButtonNeverTakesFocus)
{
    EditorButtonSurface button(EditorIconButtonStyle{false});
    button.setIcon(QIcon());
    button.resize(24, 24);
    button.show();
    const EditorButtonSurfaceColors colors = EditorButtonStyles::surfaceColors(EditorIconButtonStyle{false});
    EXPECT_EQ(button.currentBackground(), qColor(colors.normalBackground));

    // Sent by hand so that hover does not depend on where the real pointer is. The three points
    // are the local, scene and global positions.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.isHovered());
    EXPECT_EQ(button.currentBackground(), qColor(colors.hoverBackground));
    // The pointer is still inside here, so both states hold at once and the pressed colour has to
    // win.
    button.setDown(true);
    EXPECT_EQ(button.currentBackground(), qColor(colors.pressedBackground));
    button.setDown(false);
    // Releasing leaves the button hovered; only the leave event brings the normal background back.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.currentBackground(), qColor(colors.normalBackground));

    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EditorButtonSurface primary(EditorPrimaryButtonStyle{});
    primary.setText(QStringLiteral("Create"));
    // The same 30 that the style table expects as the primary label's height.
    EXPECT_EQ(primary.sizeHint().height(), 30);
}

// The surface the workspace's buttons and the top bar's buttons draw.
TEST(EditorButtonSurface, TheSurfaceFillsItsRoundedBoundsAndStrokesItsBorderInside)
{
    // Two radii run through the same pixel checks, since neither the sides nor the centre may
    // depend on the rounding.
    for (const double radius : {5.0, 6.0}) {
        QImage image(40, 28, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintEditorButtonSurface(painter, QRectF(image.rect()), Qt::red, Qt::blue, radius, 1);
        // Painting ends before the pixels are read.
        painter.end();
        EXPECT_EQ(image.pixel(20, 14), QColor(Qt::red).rgba()) << radius;
        // Exact blue needs the line to cover column 0 completely. A one-wide stroke centred on the
        // edge would cover only half of it and blend with what lies beneath.
        EXPECT_EQ(image.pixel(0, 14), QColor(Qt::blue).rgba()) << "the whole line lies inside, " << radius;
        EXPECT_EQ(image.pixel(39, 14), QColor(Qt::blue).rgba()) << radius;
        // Zero alpha holds even with antialiasing: for an outer radius of 5 the arc's centre is
        // (5, 5), and the pixel's nearest point (1, 1) is about 5.66 away, so the shape never
        // touches it.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corner is rounded off, " << radius;
    }
}

// The one-point line the dock sections, panels and sheets divide with.
TEST(EditorDivider, IsOnePointAcrossItsOrientationInItsColour)
{
    // Thickness is capped across the line and the size policy expands along it; each orientation
    // swaps the two axes.
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        EditorDivider divider(orientation, Qt::red);
        const bool horizontal = orientation == Qt::Horizontal;
        EXPECT_EQ(horizontal ? divider.maximumHeight() : divider.maximumWidth(), 1);
        EXPECT_EQ(horizontal ? divider.sizePolicy().horizontalPolicy() : divider.sizePolicy().verticalPolicy(),
                  QSizePolicy::Expanding);
        divider.resize(horizontal ? QSize(30, 1) : QSize(1, 30));
        // grab() renders the widget without it being shown.
        const QImage image = divider.grab().toImage();
        EXPECT_EQ(image.pixel(0, 0), QColor(Qt::red).rgb());
        // Index 29 is the last of 30 pixels, so together with pixel 0 this checks both ends of the
        // line.
        EXPECT_EQ(horizontal ? image.pixel(29, 0) : image.pixel(0, 29), QColor(Qt::red).rgb());
    }
}

// A widget may be painted on only from within its paintEvent, so the fill is called from a bare
// widget that does nothing else.
class RoundedFillProbe : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { paintRoundedFill(*this, 8, Qt::red); }
};

TEST(EditorRoundedFill, TheWidgetIsOneRoundedRectangleOfItsColour)
{
    RoundedFillProbe probe;
    probe.resize(40, 24);
    const QImage image = probe.grab().toImage();
    EXPECT_EQ(image.pixel(20, 12), QColor(Qt::red).rgb());
    EXPECT_EQ(image.pixel(0, 12), QColor(Qt::red).rgb()) << "the sides are straight";
    // grab() draws the window background as well, so the corner is compared as "not red" rather
    // than as transparent.
    EXPECT_NE(image.pixel(0, 0), QColor(Qt::red).rgb()) << "the corners are rounded off";
}

TEST(DarkPanelLabelGeometry, SizesRoundUpWithASixteenPointFloorAndTextIsCentredButNeverAboveTheTop)
{
    struct Case {
        QSizeF measured;
        QSizeF expected;
    };
    // Width and height round up separately, and the floor applies to height alone: 52.3 × 14.1
    // gives 53 × 15, then 53 × 16, while 19.4 becomes 20 and an empty width stays 0.
    for (const Case c : {Case{{0, 0}, {0, 16}}, Case{{52.3, 14.1}, {53, 16}}, Case{{80.2, 19.4}, {81, 20}}}) {
        EXPECT_EQ(ImageEditorDarkPanelLabelGeometry::intrinsicSize(c.measured), c.expected) << c.measured.width();
    }
    // Centring gives (30 - 14) / 2 = 8. In a height of 10 the same sum is -2, which is held at 0
    // so that the text starts at the top.
    EXPECT_DOUBLE_EQ(ImageEditorDarkPanelLabelGeometry::textTop(30, 14), 8);
    EXPECT_DOUBLE_EQ(ImageEditorDarkPanelLabelGeometry::textTop(10, 14), 0);
}

TEST(DarkPanelLabel, DrawsItsRoleColourLetsClicksThroughAndCutsALongTitle)
{
    // A button under the label still takes the click.
    QWidget row;
    row.resize(200, 30);
    auto* behind = new QPushButton(&row);
    behind->setGeometry(0, 0, 200, 30);
    int clicks = 0;
    QObject::connect(behind, &QPushButton::clicked, [&] { ++clicks; });
    // Made after the button and given the same geometry, so the label is stacked above it and
    // covers it entirely.
    ImageEditorDarkPanelNativeLabel* label =
        ImageEditorDarkPanelLabel{QStringLiteral("History"), ImageEditorDarkPanelTextRole::muted,
                                  editorSystemFont(12, QFont::Medium)}
            .make(&row);
    label->setGeometry(0, 0, 200, 30);
    row.show();
    // childAt() passes over widgets that are transparent to the mouse, so it has to find the
    // button here. The point needs no conversion because button and label both start at the row's
    // origin.
    QTest::mouseClick(label->parentWidget()->childAt(20, 15), Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(label->objectName(), QStringLiteral("image-editor-dark-panel-label"));
    EXPECT_EQ(label->accessibleName(), QStringLiteral("History"));

    // The text pixels are the muted grey, whatever the desktop's theme.
    QImage shot(label->size(), QImage::Format_ARGB32_Premultiplied);
    // On black, antialiased edges can only be darker than the text colour, so the brightest pixel
    // found below stands for the text itself. DrawChildren leaves the window background out of the
    // picture.
    shot.fill(Qt::black);
    label->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    const QColor muted = qColor(color(ImageEditorDarkPanelTextRole::muted));
    int brightest = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            brightest = std::max(brightest, qGray(shot.pixel(x, y)));
    // Compared as grey levels, with a little room for rendering differences.
    EXPECT_NEAR(brightest, qGray(muted.rgb()), 3);

    // Assigning the same title again still drops the measured size.
    const int before = label->sizeInvalidationCount();
    label->setTitle(QStringLiteral("History"));
    EXPECT_EQ(label->sizeInvalidationCount(), before + 1);
    label->setTitle(QString());
    // The size follows the title at once: no text means no width, but the sixteen-point floor on
    // height remains.
    EXPECT_EQ(label->sizeHint(), QSize(0, 16));
}

// The caller owns the expanded flag: the section reads it through one callback and writes it
// through the other. Counting the writes lets a test tell a click, which writes, from a sync,
// which must not.
class DockDisclosureTest : public ::testing::Test {
protected:
    DockDisclosureTest()
    {
        content = new QLabel(QStringLiteral("rows"));
        disclosure = new EditorDockDisclosure(
            QStringLiteral("History"), QStringLiteral("clock"), [this] { return expanded; },
            [this](bool value) {
                expanded = value;
                ++writes;
            },
            content, &host);
        auto* column = new QVBoxLayout(&host);
        column->addWidget(disclosure);
        // The stretch takes the spare height, so the section keeps its own height at the top of
        // the host.
        column->addStretch(1);
        host.resize(300, 200);
        // isVisible() is true only when every ancestor is shown as well, so the visibility checks
        // need the host on screen.
        host.show();
    }

    QWidget host;
    bool expanded = false;
    int writes = 0;
    // Kept so that tests can ask about visibility; it is handed to the section in the constructor.
    QLabel* content;
    EditorDockDisclosure* disclosure;
};

TEST_F(DockDisclosureTest, ACollapsedSectionShowsOnlyItsHeader)
{
    EXPECT_EQ(disclosure->header()->height(), 34);
    EXPECT_FALSE(disclosure->divider()->isVisible());
    EXPECT_FALSE(content->isVisible());
    EXPECT_EQ(disclosure->header()->chevronSymbol(), QStringLiteral("chevron.right"));
    EXPECT_EQ(disclosure->header()->objectName(), QStringLiteral("image-editor-dock-section-History"));
}

TEST_F(DockDisclosureTest, AClickAnywhereInTheHeaderTogglesTheCallersFlag)
{
    // Between the title and the chevron, where nothing is drawn.
    QTest::mouseClick(disclosure->header(), Qt::LeftButton, {}, QPoint(disclosure->header()->width() - 40, 17));
    EXPECT_TRUE(expanded);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(content->isVisible());
    EXPECT_TRUE(disclosure->divider()->isVisible());
    EXPECT_EQ(disclosure->header()->chevronSymbol(), QStringLiteral("chevron.down"));
    // Over the title too: the title lets the click through.
    const QPoint title = disclosure->header()->titleLabel()->geometry().center();
    QTest::mouseClick(disclosure->header(), Qt::LeftButton, {}, title);
    EXPECT_FALSE(expanded);
    EXPECT_FALSE(content->isVisible());
}

TEST_F(DockDisclosureTest, TheSectionFollowsTheCallersFlagOnSync)
{
    // Changed behind the section's back, as a caller would; nothing is expected to move until
    // sync() reads the flag.
    expanded = true;
    disclosure->sync();
    EXPECT_TRUE(content->isVisible());
    // Sync only reads. Writing back would make a refresh look like a user's toggle.
    EXPECT_EQ(writes, 0);
}

// The window syncs every section on each refresh: a sync that changes
// nothing repaints nothing (the header, and the section's outline behind it).
TEST_F(DockDisclosureTest, ASyncThatChangesNothingRepaintsNothing)
{
    // The first paints must be over before recording starts, or they would be counted as repaints
    // caused by the sync.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QApplication::processEvents();
    // Narrows the recording to the section and its header, so paints of other widgets do not
    // affect the count.
    const auto paintsOfTheSection = [&](const test::PaintRecorder& recorder) {
        return std::ranges::count_if(recorder.paints, [&](const test::PaintRecorder::Paint& paint) {
            return paint.widget == disclosure || paint.widget == disclosure->header();
        });
    };
    {
        test::PaintRecorder recorder;
        disclosure->sync();
        // update() only queues a paint, so events have to run before a count of zero means
        // anything.
        QApplication::processEvents();
        EXPECT_EQ(paintsOfTheSection(recorder), 0);
    }
    test::PaintRecorder recorder;
    // The counterpart with a real change: it shows that the same filter does see paints, so the
    // zero above is not empty proof.
    expanded = true;
    disclosure->sync();
    QApplication::processEvents();
    EXPECT_GT(paintsOfTheSection(recorder), 0);
    EXPECT_EQ(disclosure->header()->chevronSymbol(), QStringLiteral("chevron.down"));
    EXPECT_EQ(disclosure->header()->accessibleDescription(), L10n::string(QStringLiteral("expanded")));
}

// A default-made label has no title, and still reports a full line's height.
TEST(DockDisclosureLabel, AnEmptyTitleIsZeroWideAndSixteenHigh)
{
    ImageEditorDockDisclosureNativeLabel label;
    EXPECT_EQ(label.sizeHint(), QSize(0, 16));
    label.setTitle(QStringLiteral("Layers"));
    EXPECT_GT(label.sizeHint().width(), 0);
    EXPECT_EQ(label.focusPolicy(), Qt::NoFocus);
}

TEST(EditorPanel, WithoutATitleOnlyThePaddedContentShows)
{
    // Both panels are given the same title text; the flag alone decides whether a title bar
    // exists.
    EditorPanel untitled(QStringLiteral("Info"), false, new QLabel(QStringLiteral("x")));
    EXPECT_EQ(untitled.titleBar(), nullptr);
    EditorPanel titled(QStringLiteral("Info"), true, new QLabel(QStringLiteral("x")));
    // Stops the test here on null, since the next lines dereference the bar.
    ASSERT_NE(titled.titleBar(), nullptr);
    EXPECT_EQ(titled.titleBar()->text(), QStringLiteral("Info"));
    // pixelSize() is -1 for a font sized in points, so this pins the unit as well as the number.
    EXPECT_EQ(titled.titleBar()->font().pixelSize(), 13);
}

} // namespace
} // namespace nilt
