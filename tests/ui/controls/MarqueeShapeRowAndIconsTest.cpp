// The marquee shape menu rows, and the symbol icon table they draw from.
#include "ui/controls/EditorMarqueeShapeActionRow.h"
#include "ui/icons/NiltSymbolIcons.h"

#include "platform/L10n.h"
#include "workspace/ImageEditorTheme.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QAccessibleActionInterface>
#include <QFile>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// Checks menu rows and symbol icons by rendering them and reading pixels, and by sending the
// events that a pointer or an assistive tool would cause. In the rows, a mouse click and an
// accessible press must both end in the callback given to the constructor. The icon tests walk the
// whole table, look up single names, and tint one symbol. The two halves meet in symbolName, whose
// result for each marquee shape must be found in the table.
TEST(MarqueeShapeRows, HoverTintsOnlyThatRowAndAClickAnywhereRunsTheAction)
{
    QWidget menu;
    auto* column = new QVBoxLayout(&menu);
    std::vector<ImageEditorMarqueeShape> chosen;
    std::vector<EditorMarqueeShapeActionRow*> rows;
    for (ImageEditorMarqueeShape shape : allCases<ImageEditorMarqueeShape>()) {
        // menu is the parent and deletes the rows; the vector only points at them. shape is
        // captured by value because the loop variable is gone by the time a click arrives.
        rows.push_back(new EditorMarqueeShapeActionRow(
            shape, shape == ImageEditorMarqueeShape::ellipse, [&chosen, shape] { chosen.push_back(shape); }, &menu));
        column->addWidget(rows.back());
    }
    menu.resize(220, 140);
    menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));

    const QPointF inside(30, 10);
    // A made-up enter event gives hover without moving the real pointer. It takes the point in the
    // row's, the window's and the screen's coordinates, hence the two mappings.
    QEnterEvent enter(inside, rows[1]->mapTo(&menu, inside), rows[1]->mapToGlobal(inside));
    QApplication::sendEvent(rows[1], &enter);
    EXPECT_TRUE(rows[1]->isHovered());
    EXPECT_FALSE(rows[0]->isHovered());
    // Both rows are read at the same point, so the hover tint is what sets them apart. After the
    // leave event, rows[1] must give the colour of rows[0] again.
    const QColor tinted = rows[1]->grab().toImage().pixelColor(rows[1]->width() / 2, 2);
    const QColor clear = rows[0]->grab().toImage().pixelColor(rows[0]->width() / 2, 2);
    EXPECT_NE(tinted, clear);
    // More blue than red shows a coloured tint; a grey overlay on a neutral background would keep
    // the two equal.
    EXPECT_GT(tinted.blue(), tinted.red());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(rows[1], &leave);
    EXPECT_EQ(rows[1]->grab().toImage().pixelColor(rows[1]->width() / 2, 2), clear);

    // The empty space between the title and the check mark is part of it.
    QTest::mouseClick(rows[3], Qt::LeftButton, {}, QPoint(rows[3]->width() - 40, 14));
    // Exactly one entry is expected: the click runs the action once, and the enter and leave
    // events before it ran none.
    EXPECT_EQ(chosen, std::vector<ImageEditorMarqueeShape>{ImageEditorMarqueeShape::circle});
    EXPECT_EQ(rows[0]->focusPolicy(), Qt::NoFocus);
}

TEST(MarqueeShapeRows, AccessibilityReportsOneSelectedRowAndPressesLikeAClick)
{
    int runs = 0;
    EditorMarqueeShapeActionRow selected(ImageEditorMarqueeShape::square, true, [&runs] { ++runs; });
    // This row is only asked for its value text and never pressed, so an empty callback will do.
    EditorMarqueeShapeActionRow available(ImageEditorMarqueeShape::rectangle, false, {});

    // Qt's accessibility cache owns the interface, so the test must not delete it.
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(&selected);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::Button);
    EXPECT_EQ(row->text(QAccessible::Name), title(ImageEditorMarqueeShape::square));
    EXPECT_EQ(row->text(QAccessible::Value), L10n::string(QStringLiteral("selected")));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&available)->text(QAccessible::Value),
              L10n::string(QStringLiteral("available")));
    ASSERT_NE(row->actionInterface(), nullptr);
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(runs, 1);
}

TEST(SymbolIcons, TheTableIsSortedAndEveryBundledShapeDraws)
{
    const auto table = niltSymbolIconTable();
    ASSERT_FALSE(table.empty());
    // The comparison is strict, so a symbol listed twice fails as well as one out of order.
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].symbol.compare(table[i].symbol), 0) << table[i].symbol.toString().toStdString();
    for (const NiltSymbolIconEntry& entry : table) {
        const QString name = entry.symbol.toString();
        ASSERT_TRUE(QFile::exists(QStringLiteral(":/assets/icons/") + entry.bundledFile.toString()))
            << name.toStdString();
        // A file can exist and still render to nothing, so the test counts the pixels with an
        // alpha above 0. The loops use the image's own size, which need not be 24 by 24 on a
        // scaled screen.
        const QImage shape = niltBundledSymbolIcon(entry.symbol).pixmap(QSize(24, 24)).toImage();
        int covered = 0;
        for (int y = 0; y < shape.height(); ++y)
            for (int x = 0; x < shape.width(); ++x)
                covered += qAlpha(shape.pixel(x, y)) > 0;
        EXPECT_GT(covered, 10) << name.toStdString() << " draws nothing";
        EXPECT_EQ(niltSymbolIconEntry(entry.symbol)->bundledFile, entry.bundledFile);
    }
}

TEST(SymbolIcons, TheNamesTheViewsUseAreKnownAndUnknownNamesGiveNoIcon)
{
    for (ImageEditorMarqueeShape shape : allCases<ImageEditorMarqueeShape>())
        EXPECT_TRUE(niltSymbolIconEntry(symbolName(shape)).has_value()) << symbolName(shape).toStdString();
    for (const char16_t* name : {u"checkmark", u"plus.magnifyingglass", u"minus.magnifyingglass",
                                 u"arrow.up.left.and.arrow.down.right", u"photo", u"chevron.down", u"chevron.right",
                                 u"xmark", u"arrow.clockwise", u"eye.slash", u"link.slash", u"aspectratio"})
        EXPECT_FALSE(niltSymbolIcon(QStringView(name)).isNull()) << QString::fromUtf16(name).toStdString();
    EXPECT_TRUE(niltSymbolIcon(u"no.such.symbol").isNull());
    EXPECT_TRUE(niltSymbolPixmap(u"no.such.symbol", QSize(16, 16), Qt::white).isNull());
}

TEST(SymbolIcons, ATintedSymbolIsDrawnInTheGivenColourOnly)
{
    const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent());
    // 16 by 16 at a scale of 2.0 gives 32 by 32 device pixels, 1024 in all, and the loops visit
    // each one.
    const QImage image = niltSymbolPixmap(u"plus", QSize(16, 16), accent, 2.0).toImage();
    EXPECT_EQ(image.size(), QSize(32, 32));
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Antialiased edges hold partly transparent pixels whose colour is rounded, so only
            // full alpha is compared. The count checked at the end proves that the comparison ran:
            // a blank image would otherwise pass.
            if (pixel.alpha() == 255) {
                ++opaque;
                EXPECT_EQ(pixel.rgb(), accent.rgb());
            }
        }
    }
    EXPECT_GT(opaque, 20);
}

} // namespace
} // namespace nilt
