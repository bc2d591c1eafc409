// The hint card in a real window: it follows the tool and the sidebar tab,
// keeps its width between its bounds, and sits 4 or 8 points above the
// window's bottom edge as the status bar shows or hides.
#include "support/PictureLayerWindow.h"

#include "editor/components/NiltLeftSidebarTab.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorToolHintOverlay.h"
#include "ui/panels/ImageEditorStatusReadouts.h"

#include <QDir>
#include <QLabel>

#include <algorithm>

namespace nilt {
namespace {

using test::settle;

ImageEditorToolHintOverlay* hintCard(const test::PictureLayerWindow& f)
{
    return f.view().findChild<ImageEditorToolHintOverlay*>();
}

TEST(ToolHintCardWindow, FollowsTheToolAndTheTabAndKeepsItsPlace)
{
    test::PictureLayerWindow f;
    ImageEditorToolHintOverlay* card = hintCard(f);
    ASSERT_TRUE(card);

    f.model().tool.selectedTool = ImageEditorTool::paintBucket;
    settle();
    EXPECT_EQ(card->objectName(), QStringLiteral("image-editor-selected-tool-hint"));
    EXPECT_EQ(card->content().value, QStringLiteral("paintBucket"));
    EXPECT_TRUE(card->content().symbol.isEmpty()) << "the bucket is drawn, not looked up";
    f.model().tool.selectedTool = ImageEditorTool::marquee;
    settle();
    EXPECT_EQ(card->content().symbol, QStringLiteral("rectangle.dashed"));

    const auto bottomGap = [&] { return f.view().height() - card->cardGeometry().bottom() - 1; };
    f.model().workspace.isStatusBarVisible = true;
    settle();
    EXPECT_EQ(bottomGap(), 4);
    f.model().workspace.isStatusBarVisible = false;
    settle();
    EXPECT_EQ(bottomGap(), 8);
    EXPECT_LE(std::abs(card->cardGeometry().center().x() - f.view().width() / 2), 1);
    EXPECT_GE(card->cardGeometry().width(), 230 + 24);
    EXPECT_LE(card->cardGeometry().width(), 440 + 24);

    f.model().workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components;
    settle();
    EXPECT_EQ(card->objectName(), QStringLiteral("image-editor-component-library-hint"));
    EXPECT_EQ(card->content().value, QStringLiteral("components"));
    EXPECT_EQ(card->content().title, L10n::string(QStringLiteral("nilt.leftSidebar.components")));
    EXPECT_EQ(card->content().symbol, QStringLiteral("square.grid.2x2"));
    if (const QString folder = qEnvironmentVariable("NILT_TEST_SHOTS"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        f.window->grab().save(folder + QStringLiteral("/hint-card-components.png"));
    }
}

// A status line long enough to run under the card (the F8 readout) is not
// covered by it: the card rises above the status bar while the two meet.
TEST(ToolHintCardWindow, KeepsClearOfALongStatusLine)
{
    test::PictureLayerWindow f;
    ImageEditorToolHintOverlay* card = hintCard(f);
    ASSERT_TRUE(card);
    f.model().workspace.isStatusBarVisible = true;
    settle();
    const QRect resting = card->cardGeometry();
    f.type(Qt::Key_F8);
    const QLabel* status = f.view().rootLayout()->statusReadouts()->statusLabel();
    ASSERT_FALSE(status->text().isEmpty());
    // As long as a document with colour samplers and a selection makes it,
    // in a window's font the test's may be narrower than.
    f.model().workspace.statusText = status->text() + QStringLiteral(" | ") + status->text();
    settle();
    const QRect text(
        status->mapTo(&f.view(), QPoint()),
        QSize(std::min(status->fontMetrics().horizontalAdvance(status->text()), status->width()), status->height()));
    ASSERT_GT(text.right(), resting.left()) << "the readout reaches under the card's place";
    EXPECT_FALSE(card->cardGeometry().intersects(text));
    EXPECT_GE(card->cardGeometry().top(), f.view().rootLayout()->canvasView()->mapTo(&f.view(), QPoint()).y());

    // A short status leaves it at its place.
    f.model().workspace.statusText = QStringLiteral("Ready");
    settle();
    EXPECT_EQ(card->cardGeometry(), resting);
}

} // namespace
} // namespace nilt
