// The crop options bar's menus as a user picks their entries.
#include "canvas/CanvasHandlesTestSupport.h"

#include "canvas/crop/ImageEditorCropGuideVisibility.h"
#include "canvas/crop/ImageEditorCropShieldOpacity.h"
#include "ui/canvas/ImageEditorCropOptionsBar.h"

#include <QAction>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// The canvas fixture f is fully built before the constructor body runs. The body then makes a crop
// pending and lets the change reach the widgets before a test looks up any menu entry.
class CropOptionsBarTest : public ::testing::Test {
protected:
    CropOptionsBarTest()
    {
        f.harness.editorView.updateState([](ImageEditorViewState& s) { s.pendingCropRect = QRectF(10, 20, 200, 100); });
        test::settlePublishedChanges();
    }
    QAction* action(const QString& name) { return f.harness.canvas.findChild<QAction*>(name); }
    // The choice is read from the entry's icon, because the menu marks it that way and not through
    // QAction's own checked state.
    static bool isChecked(QAction* action) { return !action->icon().isNull(); }

    test::CanvasHandlesFixture f;
};

TEST_F(CropOptionsBarTest, TheShieldMenuMarksAPresetOnlyAtItsExactOpacity)
{
    using Preset = ImageEditorCropShieldOpacityPreset;
    QAction* standard = action(accessibilityIdentifier(Preset::standard));
    QAction* strong = action(accessibilityIdentifier(Preset::strong));
    ASSERT_TRUE(standard && strong);
    strong->trigger();
    test::settlePublishedChanges();
    EXPECT_EQ(f.state().cropShieldOpacity, 0.75);
    EXPECT_TRUE(isChecked(strong));
    EXPECT_FALSE(isChecked(standard));

    // A value a hair away must leave the preset unmarked, so the match allows no tolerance.
    // Triggering the preset then replaces the odd value and brings the mark back.
    f.harness.editorView.updateState([](ImageEditorViewState& s) { s.cropShieldOpacity = 0.5000001; });
    test::settlePublishedChanges();
    EXPECT_FALSE(isChecked(standard));
    standard->trigger();
    test::settlePublishedChanges();
    EXPECT_TRUE(isChecked(standard));
}

TEST_F(CropOptionsBarTest, TheGuideMenuSetsWhenGuidesShowAndMarksTheChoice)
{
    for (const ImageEditorCropGuideVisibility visibility : allCases<ImageEditorCropGuideVisibility>()) {
        QAction* entry = action(accessibilityIdentifier(visibility));
        ASSERT_TRUE(entry);
        entry->trigger();
        test::settlePublishedChanges();
        EXPECT_EQ(f.state().cropGuideVisibility, visibility);
        // Goes through all the entries after each pick, so a mark left behind on the previous
        // choice fails as well.
        for (const ImageEditorCropGuideVisibility other : allCases<ImageEditorCropGuideVisibility>())
            EXPECT_EQ(isChecked(action(accessibilityIdentifier(other))), other == visibility);
    }
}

} // namespace
} // namespace nilt
