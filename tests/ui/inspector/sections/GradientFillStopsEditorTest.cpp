// The gradient fill editor's stops: shown for the custom preset only, a new
// preset brings its stops, and the editor's controls edit the pending stops
// without touching the document.
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/adjustments/ImageEditorGradientFillPreset.h"
#include "editor/ImageEditorViewModel.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/inspector/sections/ImageEditorAdjustmentEditors.h"
#include "ui/inspector/sections/ImageEditorGradientFillStopsEditor.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

// The widget pointers found below are children of editor, which the unique_ptr owns, so they stay
// valid until the test ends.
TEST(GradientFillStops, CustomPresetShowsTheStopsAndTheirControlsEditThePendingStops)
{
    auto viewModel = test::makeViewModel(QSizeF(64, 64));
    ImageEditorFillControlsState& fill = viewModel->fillControls;
    fill.selectedGradientFillPreset = ImageEditorGradientFillPreset::blackWhite;
    std::unique_ptr<QWidget> editor(buildGradientFillEditor(*viewModel));
    editor->resize(300, 900);
    editor->show();
    // The fill state publishes its changes, so each edit is followed by a settle before the
    // widgets or the state derived from it are read.
    test::settlePublishedChanges();
    auto* stops = editor->findChild<ImageEditorGradientFillStopsEditor*>();
    ASSERT_NE(stops, nullptr);
    // A child counts as visible only when its ancestors are shown too, so the editor is shown
    // first. The false here then comes from the preset and not from a hidden parent.
    EXPECT_FALSE(stops->isVisible());

    // Sunset replaces the stops with its two; custom keeps them and shows them.
    fill.selectedGradientFillPreset = ImageEditorGradientFillPreset::sunset;
    test::settlePublishedChanges();
    const std::vector<ImageEditorGradientColorStop> sunset = fill.gradientFillColorStops.get();
    ASSERT_EQ(sunset.size(), 2u);
    // The single start and end channels have to agree with the first and last stop, since choosing
    // a preset sets both forms.
    EXPECT_DOUBLE_EQ(fill.gradientFillStartRed.get(), sunset.front().red);
    EXPECT_DOUBLE_EQ(fill.gradientFillEndBlue.get(), sunset.back().blue);
    fill.selectedGradientFillPreset = ImageEditorGradientFillPreset::custom;
    test::settlePublishedChanges();
    EXPECT_EQ(fill.gradientFillColorStops.get(), sunset);
    ASSERT_TRUE(stops->isVisible());
    EXPECT_EQ(stops->selectedIndex(), 0);

    auto* add = stops->findChild<QToolButton*>(QStringLiteral("image-editor-gradient-fill-stop-add"));
    auto* remove = stops->findChild<QToolButton*>(QStringLiteral("image-editor-gradient-fill-stop-remove"));
    auto* location =
        stops->findChild<ImageEditorInspectorValueStepper*>(QStringLiteral("image-editor-gradient-fill-stop-location"));
    auto* opacity =
        stops->findChild<ImageEditorInspectorValueStepper*>(QStringLiteral("image-editor-gradient-fill-stop-opacity"));
    ASSERT_TRUE(add && remove && location && opacity);
    // Index 0 is an end stop, so it can be neither removed nor moved.
    EXPECT_FALSE(remove->isEnabled()) << "end stops stay";
    EXPECT_FALSE(location->isEnabled());

    QTest::mouseClick(add, Qt::LeftButton);
    test::settlePublishedChanges();
    ASSERT_EQ(fill.gradientFillColorStops.get().size(), 3u);
    // With the first of two stops selected, the new one goes between them at 0.5 and becomes the
    // selection, which is what enables the location stepper below.
    EXPECT_EQ(stops->selectedIndex(), 1);
    EXPECT_DOUBLE_EQ(fill.gradientFillColorStops.get()[1].position, 0.5);
    ASSERT_TRUE(location->isEnabled());
    QTest::mouseClick(location->incrementButton(), Qt::LeftButton);
    QTest::mouseClick(opacity->decrementButton(), Qt::LeftButton);
    test::settlePublishedChanges();
    // One click is a hundredth: the position goes from 0.5 to 0.51 and the alpha from 1 to 0.99.
    // Such steps are not exact in binary, hence the tolerance.
    EXPECT_NEAR(fill.gradientFillColorStops.get()[1].position, 0.51, 1e-9);
    EXPECT_NEAR(fill.gradientFillColorStops.get()[1].alpha, 0.99, 1e-9);

    QTest::mouseClick(remove, Qt::LeftButton);
    test::settlePublishedChanges();
    EXPECT_EQ(fill.gradientFillColorStops.get().size(), 2u);
    EXPECT_TRUE(viewModel->undoStack.empty()) << "the controls change no document";
}

} // namespace
} // namespace nilt
