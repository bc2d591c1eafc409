// The library's impressions of the kinds, the sidebar tab types, the input
// mode and the cursor policy.
#include "editor/components/NiltLeftSidebarTab.h"
#include "panels/NiltComponentLibraryCursorPolicy.h"
#include "panels/NiltWorkspaceInputMode.h"
#include "components/NiltComponentThemeBuiltInTokens.h"
#include "ui/components/NiltComponentThumbnail.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// A theme radius of 10 gives 5.5, a share of 0.55. The same share of 20 would be 11, so the result
// is held at 10, and a radius of 0 is raised to 2.
TEST(ComponentThumbnails, CornerRadiusIsAFractionOfTheThemesWithinBounds)
{
    const std::pair<double, double> rows[] = {{10, 5.5}, {0, 2}, {20, 10}, {40, 10}};
    for (const auto& [theme, expected] : rows)
        EXPECT_DOUBLE_EQ(componentThumbnailCornerRadius(theme), expected) << theme;
}

TEST(ComponentThumbnails, DragPreviewTakesTheDisplaySizeAndOutlinesTheShape)
{
    const NiltComponentThemeTokens tokens = builtInTokens(NiltComponentTheme::native);
    // The display size becomes the pixel size of the preview, so the positions below can be read
    // as frame coordinates.
    const QPixmap preview = componentDragPreviewPixmap(NiltComponentKind::button, tokens, QSizeF(120, 40));
    EXPECT_EQ(preview.size(), QSize(120, 40));
    // The button fills the frame with the accent; an avatar's circle leaves
    // the corners clear.
    const QImage button = preview.toImage();
    // This point lies left of the label bar, which covers the centre, so the plain accent shows.
    EXPECT_EQ(button.pixelColor(20, 20).rgb(), tokens.accent.toQColor().rgb());
    EXPECT_EQ(button.pixelColor(60, 20).rgb(), tokens.onAccent.toQColor().rgb()); // the label bar
    const QImage avatar = componentDragPreviewPixmap(NiltComponentKind::avatar, tokens, QSizeF(96, 96)).toImage();
    EXPECT_EQ(avatar.pixelColor(2, 2).alpha(), 0);
    // Asks for some coverage, not a colour, because a dashed edge is partly transparent after
    // smoothing.
    EXPECT_GT(avatar.pixelColor(48, 1).alpha(), 0); // the dashed circle's top
    // A ghost button draws no outline of its own.
    QImage ghost(100, 38, QImage::Format_ARGB32_Premultiplied);
    // A new image has undefined pixels, so it is cleared before painting.
    ghost.fill(Qt::transparent);
    QPainter painter(&ghost);
    paintComponentThumbnail(painter, QRectF(0, 0, 100, 38), NiltComponentKind::ghostButton, tokens);
    // Ends the painting before pixels are read from the image.
    painter.end();
    // The pixel sits on the top edge, where an outline would show if one were drawn.
    EXPECT_EQ(ghost.pixelColor(50, 0).rgb(), tokens.surface.toQColor().rgb());
}

TEST(LeftSidebarTab, RawValuesConvertExactly)
{
    EXPECT_EQ(fromString<NiltLeftSidebarTab>(QStringLiteral("tools")), NiltLeftSidebarTab::tools);
    EXPECT_EQ(fromString<NiltLeftSidebarTab>(QStringLiteral("components")), NiltLeftSidebarTab::components);
    // Near misses: a capital, no text and a missing last letter must not match.
    for (const char* text : {"Tools", "", "component"})
        EXPECT_EQ(fromString<NiltLeftSidebarTab>(QString::fromLatin1(text)), std::nullopt) << text;
    EXPECT_EQ(allCases<NiltLeftSidebarTab>().front(), NiltLeftSidebarTab::tools);
}

TEST(ComponentLibraryCursorPolicy, EveryMomentGetsTheArrowOnce)
{
    for (NiltComponentLibraryCursorEvent event : allCases<NiltComponentLibraryCursorEvent>()) {
        std::vector<Qt::CursorShape> shapes;
        NiltComponentLibraryCursorPolicy::apply(event,
                                                [&](const QCursor& cursor) { shapes.push_back(cursor.shape()); });
        // Comparing the whole list checks the number of calls as well as the shape; a second call
        // would make it longer.
        EXPECT_EQ(shapes, std::vector<Qt::CursorShape>{Qt::ArrowCursor}) << toString(event).toStdString();
    }
}

TEST(WorkspaceInputMode, ModesCompareByCaseAndPayload)
{
    using Mode = NiltWorkspaceInputMode;
    const Mode libraryNone{Mode::Case::componentLibrary, ImageEditorTool::move, std::nullopt};
    const Mode libraryButton{Mode::Case::componentLibrary, ImageEditorTool::move, NiltComponentKind::button};
    EXPECT_NE(libraryNone, libraryButton);
    // The tools differ, yet the modes are equal: the tool is no part of a library mode's
    // comparison, while the component kind is.
    EXPECT_EQ(libraryNone, (Mode{Mode::Case::componentLibrary, ImageEditorTool::brush, std::nullopt}));
    EXPECT_NE((Mode{Mode::Case::tool, ImageEditorTool::move, std::nullopt}), libraryNone);
}

} // namespace
} // namespace nilt
