// Applying the adjustment controls to the pixels of the selected layers.
#include "AdjustOpsSupport.h"

#include "adjustments/ImageEditorAdjustmentSelection.h"
#include "adjustments/ImageEditorDestructiveAdjustments.h"
#include "document/ImageEditorGradientMapPreset.h"
#include "document/ImageEditorSelection.h"
#include "platform/EnumNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace nilt {
namespace {

using test::AdjustOpsDocument;
using test::text;

// Every control checked for a reset, apart from the selective colour range, is first moved off its
// default, since a reset of untouched controls would prove nothing.
TEST(DestructiveAdjustment, OneTargetIsOneUndoStepTitledByTheKindAndResetsTheControls)
{
    AdjustOpsDocument d;
    d.addPixelLayer(QColor(255, 0, 0));
    auto& controls = d.model().adjustmentControls;
    // The kind is selected before the other controls are set, so nothing that selecting does to
    // them can overwrite the values this test relies on.
    selectAdjustment(d.model(), ImageEditorAdjustment::invert);
    controls.adjustmentValue = 0.3;
    controls.curvesChannel = ImageEditorLevelsChannel::blue;
    controls.levelsGamma = 2;
    // The pattern scale sits with the fill controls, not the adjustment controls, but applying an
    // adjustment resets it as well, from 40 to 16.
    d.model().fillControls.patternFillScale = 40;
    const std::size_t undo = d.undoCount();

    applySelectedAdjustment(d.model());

    // Each colour channel becomes 255 minus itself and alpha stays, so (255, 0, 0) turns into (0,
    // 255, 255). The amount of 0.3 does not weaken the inversion.
    EXPECT_EQ(d.pixel(1), qRgba(0, 255, 255, 255));
    EXPECT_EQ(d.undoCount(), undo + 1);
    EXPECT_EQ(d.lastHistoryTitle(), title(ImageEditorAdjustment::invert));
    EXPECT_EQ(d.status(), d.readyText());
    // The selected kind survives the reset, while the amount, the channel and the kind's settings
    // return to their defaults.
    EXPECT_EQ(controls.selectedAdjustment.get(), ImageEditorAdjustment::invert);
    EXPECT_EQ(controls.adjustmentValue.get(), 0);
    EXPECT_EQ(controls.curvesChannel.get(), ImageEditorLevelsChannel::rgb);
    EXPECT_EQ(controls.levelsGamma.get(), 1);
    EXPECT_EQ(controls.selectedSelectiveColorRange.get(), ImageEditorSelectiveColorRange::reds);
    EXPECT_EQ(d.model().fillControls.patternFillScale.get(), 16);
}

// Inverting a fully transparent pixel leaves it as it was, so of the three targets only the middle
// layer changes. The run still makes one undo step.
TEST(DestructiveAdjustment, SeveralTargetsCountTargetsButWriteOnlyTheChangedLayer)
{
    AdjustOpsDocument d;
    d.addPixelLayer(QColor(0, 0, 0, 0));
    d.addPixelLayer(QColor(10, 20, 30));
    d.addPixelLayer(QColor(0, 0, 0, 0));
    const PlatformImage untouched = d.layer(1).image;
    d.model().adjustmentControls.selectedAdjustment = ImageEditorAdjustment::invert;
    const std::size_t undo = d.undoCount();

    applySelectedAdjustment(d.model());

    EXPECT_EQ(d.undoCount(), undo + 1);
    EXPECT_EQ(d.layer(1).image, untouched); // the very same image, not a copy
    // 255 minus 10, 20 and 30 gives 245, 235 and 225.
    EXPECT_EQ(d.pixel(2), qRgba(245, 235, 225, 255));
    const QString kind = title(ImageEditorAdjustment::invert);
    EXPECT_EQ(d.lastHistoryTitle(), L10n::format(QStringLiteral("imageEditor.history.adjustmentSelected"), kind));
    // The 3 counts the layers the adjustment was aimed at, including the two transparent ones that
    // came out unchanged.
    EXPECT_EQ(d.status(), L10n::format(QStringLiteral("imageEditor.status.adjustmentSelected"), kind, 3));
}

// Each case spoils one precondition on a fresh document and then asks for a brightness change with
// a nonzero amount, so an unchanged document means the run was refused.
TEST(DestructiveAdjustment, RefusalsChangeNothingButTheStatus)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(AdjustOpsDocument&)> arrange;
    };
    const std::vector<Case> cases{
        {"nothing selected",
         [](AdjustOpsDocument& d) {
             d.addPixelLayer(Qt::red, false);
             // The active layer and the selected set are cleared together, because either one left
             // filled could still supply a target.
             d.fixture.editDocument([](ImageEditorDocument& doc) {
                 doc.selectedLayerID.reset();
                 doc.selectedLayerIDs.clear();
             });
         }},
        {"text and locked pixel layer",
         [](AdjustOpsDocument& d) {
             // Both layers are unsuitable for different reasons: the text layer by its type, the
             // pixel layer, last in the list, by its pixel lock.
             d.addLayer(ImageEditorLayer::textLayer(QStringLiteral("T"), {}, QSizeF(4, 4)));
             d.addPixelLayer(Qt::red);
             d.fixture.editDocument([](ImageEditorDocument& doc) { doc.layers.editBack().locksPixels = true; });
         }},
        {"layer mask being edited",
         [](AdjustOpsDocument& d) {
             d.addPixelLayer(Qt::red);
             // The pixel layer would be a valid target by itself; mask editing alone causes the
             // refusal.
             d.model().readouts.isEditingLayerMask = true;
         }},
        {"amount not a number",
         [nan](AdjustOpsDocument& d) {
             d.addPixelLayer(Qt::red);
             d.model().adjustmentControls.adjustmentValue = nan;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdjustOpsDocument d;
        c.arrange(d);
        d.model().adjustmentControls.selectedAdjustment = ImageEditorAdjustment::brightness;
        // The last case has already stored NaN, and writing 0.5 over it would turn that case into
        // an ordinary run. NaN never compares equal, even to itself, hence isnan.
        if (!std::isnan(d.model().adjustmentControls.adjustmentValue.get()))
            d.model().adjustmentControls.adjustmentValue = 0.5;
        const ImageEditorDocument before = d.document();
        const std::size_t undo = d.undoCount();
        applySelectedAdjustment(d.model());
        // All the cases share this one status, even the NaN amount, which the adjustment layer
        // operations report as valueNotFinite.
        EXPECT_EQ(d.status(), text("imageEditor.status.adjustmentFailed"));
        EXPECT_EQ(d.undoCount(), undo);
        EXPECT_EQ(d.document(), before);
    }
}

// The only target is fully transparent, so inverting it gives the same pixels. That is reported
// with a status of its own, not as a failure, and unlike a run that changes pixels it leaves the
// controls as they were set.
TEST(DestructiveAdjustment, AnAdjustmentThatChangesNoPixelKeepsTheControls)
{
    AdjustOpsDocument d;
    d.addPixelLayer(QColor(0, 0, 0, 0));
    auto& controls = d.model().adjustmentControls;
    controls.selectedAdjustment = ImageEditorAdjustment::invert;
    controls.adjustmentValue = 0.4;
    controls.curvesChannel = ImageEditorLevelsChannel::red;
    const std::size_t undo = d.undoCount();
    // The history list is counted apart from the undo stack, since a run without effect must add
    // to neither.
    const std::size_t history = d.historyCount();

    applySelectedAdjustment(d.model());

    EXPECT_EQ(d.status(), text("imageEditor.status.adjustmentUnchanged"));
    EXPECT_EQ(d.undoCount(), undo);
    EXPECT_EQ(d.historyCount(), history);
    EXPECT_EQ(controls.adjustmentValue.get(), 0.4);
    EXPECT_EQ(controls.curvesChannel.get(), ImageEditorLevelsChannel::red);
}

TEST(DestructiveAdjustment, PixelsOutsideTheSelectionKeepTheirValues)
{
    AdjustOpsDocument d;
    d.addPixelLayer(QColor(255, 0, 0));
    d.fixture.editDocument([](ImageEditorDocument& doc) {
        // The rectangle starts at the origin and is 2 wide and 4 high, so it covers columns 0 and
        // 1. The checks below read columns 1 and 2, on either side of its edge.
        doc.selection = ImageEditorSelection::fromRect({0, 0, 2, 4});
    });
    d.model().adjustmentControls.selectedAdjustment = ImageEditorAdjustment::invert;

    applySelectedAdjustment(d.model());

    EXPECT_EQ(d.pixel(1, 0, 0), qRgba(0, 255, 255, 255));
    EXPECT_EQ(d.pixel(1, 1, 3), qRgba(0, 255, 255, 255));
    EXPECT_EQ(d.pixel(1, 2, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(d.pixel(1, 3, 3), qRgba(255, 0, 0, 255));
}

// Normalising works on the settings that are returned and is not written back: a gamma of 9 is
// read as 4 while the control keeps 9.
TEST(DestructiveAdjustment, TheSettingsAreTheNormalisedControlsAndTheControlsStayAsSet)
{
    AdjustOpsDocument d;
    auto& controls = d.model().adjustmentControls;
    controls.levelsGamma = 9;
    controls.exposureGamma = std::numeric_limits<double>::quiet_NaN();
    controls.gradientMapPreset = ImageEditorGradientMapPreset::sepia;
    const ImageEditorAdjustmentSettings settings = currentAdjustmentSettings(d.model());
    EXPECT_EQ(settings.levelsGamma, 4);
    // Only finiteness is checked here, so the test does not fix which number replaces NaN.
    EXPECT_TRUE(std::isfinite(settings.exposureGamma));
    EXPECT_EQ(settings.gradientMapPreset, ImageEditorGradientMapPreset::sepia);
    EXPECT_EQ(controls.levelsGamma.get(), 9);
}

TEST(DestructiveAdjustment, ANonFiniteAmountIsRefused)
{
    AdjustOpsDocument d;
    auto& controls = d.model().adjustmentControls;
    // An accepted value comes first, so the refusals below have a known 0.25 to leave in place.
    EXPECT_TRUE(setAdjustmentValue(d.model(), 0.25));
    for (const double refused : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        // The status is cleared on each pass; otherwise the message from NaN would still be there
        // and hide a missing one for infinity.
        d.model().workspace.statusText = QString();
        EXPECT_FALSE(setAdjustmentValue(d.model(), refused));
        EXPECT_EQ(controls.adjustmentValue.get(), 0.25);
        EXPECT_EQ(d.status(), text("imageEditor.status.valueNotFinite"));
    }
}

} // namespace
} // namespace nilt
