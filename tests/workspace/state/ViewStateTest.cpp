/*
 * Checks the starting values of a window's view state, the stored defaults for layer comp capture,
 * and the colours recorded by the eyedropper's sampling ring. The view state is examined straight
 * after default construction, while the capture defaults live in a settings file that outlasts the
 * object writing them. The ring is built by a factory that picks the original colour from the
 * sampling target.
 */
#include "layers/ImageEditorLayerCompDefaults.h"
#include "platform/UserDefaults.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

TEST(ViewState, ANewWindowStartsFromTheFixedInitialValues)
{
    // Nothing is assigned after construction, so these expectations hold the member initialisers
    // in place; changing a default there means changing it here too.
    const ImageEditorViewState state;
    EXPECT_TRUE(state.isLayersDockExpanded);
    EXPECT_TRUE(state.isHotspotsDockExpanded);
    EXPECT_TRUE(state.isSlicesDockExpanded);
    EXPECT_FALSE(state.isNavigatorDockExpanded);
    EXPECT_FALSE(state.isHistoryDockExpanded);
    EXPECT_FALSE(state.isFiltersDockExpanded);
    EXPECT_FALSE(state.isPropertiesDockExpanded);
    EXPECT_FALSE(state.isRightDockMounted);

    EXPECT_FALSE(state.pendingCropRect);
    EXPECT_EQ(state.cropGuideKind, ImageEditorCropGuideKind::ruleOfThirds);
    EXPECT_EQ(state.cropShieldColor, RGBAColor::black());
    // Exact comparison is fine here because 0.5 has an exact binary form.
    EXPECT_EQ(state.cropShieldOpacity, 0.5);
    EXPECT_TRUE(state.showsCroppedArea);
    EXPECT_TRUE(state.automaticallyAdjustsCropShieldOpacity);
    EXPECT_EQ(state.stylusProximity, ImageEditorStylusProximity::none);
    EXPECT_EQ(state.canvasModifierFlags, Qt::NoModifier);
    EXPECT_EQ(state.paintAirbrushStroke, ImageEditorToneAirbrushStroke{});
    EXPECT_EQ(state.selectedLayerPanelTab, ImageEditorLayerPanelTab::layers);
    EXPECT_EQ(state.penAnchorDeletionGestureState, ImageEditorPenAnchorDeletionState::none);
    EXPECT_EQ(state.selectedShapeGradientStopIndex, 0);
    EXPECT_TRUE(state.layerCompNameDrafts.empty());
    EXPECT_FALSE(state.focusedFigmaSizeConstraintField);
}

TEST(ViewState, CompCaptureDefaultsAreSharedAndReadTrueWhenAbsent)
{
    // Declared before both stores, the folder is destroyed after them, so the file exists for as
    // long as either one uses it.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("defaults.ini"));
    {
        // The store owns its QSettings. Leaving this block destroys both, and QSettings writes
        // pending changes on destruction, before the second store opens the same path.
        UserDefaults defaults(std::make_unique<QSettings>(file, QSettings::IniFormat));
        namespace D = ImageEditorLayerCompCaptureDefaults;
        // An absent key must read as true, although an empty QVariant converts to false.
        EXPECT_TRUE(D::capturesVisibility(defaults));
        EXPECT_TRUE(D::capturesPosition(defaults));
        EXPECT_TRUE(D::capturesAppearance(defaults));
        D::setCapturesPosition(defaults, false);
        // The key is spelled out because it names data already saved by users; renaming it would
        // make their stored choice read as absent.
        EXPECT_TRUE(defaults.contains(QStringLiteral("nilt.imageEditor.layerComp.defaultCapturesPosition")));
    }
    // The next launch reads the same value.
    UserDefaults relaunched(std::make_unique<QSettings>(file, QSettings::IniFormat));
    // False has to survive reopening, while visibility, which was not set, still reads true: each
    // option has its own key.
    EXPECT_FALSE(ImageEditorLayerCompCaptureDefaults::capturesPosition(relaunched));
    EXPECT_TRUE(ImageEditorLayerCompCaptureDefaults::capturesVisibility(relaunched));
}

TEST(ViewState, TheSamplingRingRemembersTheColourItWouldReplace)
{
    // Three different colours are used so that a mix-up between original and sampled shows up in
    // the comparisons.
    const RGBAColor fg = RGBAColor::black();
    const RGBAColor bg = RGBAColor::white();
    const RGBAColor sampled{0.2, 0.4, 0.6, 1};
    using T = ImageEditorColorSampleTarget;
    EXPECT_EQ(ImageEditorEyedropperSamplingRingState::make(T::foreground, fg, bg, sampled, {1, 2}).originalColor, fg);
    const auto ring = ImageEditorEyedropperSamplingRingState::make(T::background, fg, bg, sampled, {1, 2});
    EXPECT_EQ(ring.originalColor, bg);
    EXPECT_EQ(ring.sampledColor, sampled);
    EXPECT_EQ(ring.target, T::background);
}

} // namespace
} // namespace nilt
