// Fill layers from the fill controls, and the controls' contents.
#include "AdjustOpsSupport.h"

#include "adjustments/ImageEditorFillContents.h"
#include "adjustments/ImageEditorFillLayerOperations.h"
#include "editor/adjustments/ImageEditorFillControlLoading.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::AdjustOpsDocument;
using test::text;

// Runs the fill layer operations against small documents and checks the layers, selection, status
// text and undo history they leave. Data flows from the fill controls into a fill content and from
// there into a new or updated layer; loading goes the other way, from the selected layer into the
// controls. Each test, and each case of the table, builds its own document, which already holds
// one layer at index 0, so the first layer a test adds sits at index 1. The state shared by the
// operations is the model: its document, its fill controls and its mask editing flag.
TEST(NewFillLayer, ClampsTheColourAndGoesAboveTheActiveLayerOutsideItsGroup)
{
    AdjustOpsDocument d;
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(4, 4));
    const QUuid groupID = group.id;
    d.addLayer(std::move(group), false);
    d.addPixelLayer(Qt::red);
    d.addPixelLayer(Qt::blue, false);
    // Index 2 is the red layer, still the active one because blue was added with false. As a group
    // member it shows that the new fill takes its place in the stack from the active layer, but
    // not its group.
    d.fixture.editDocument([&](ImageEditorDocument& doc) { doc.layers.edit(2).groupID = groupID; });
    // Set beforehand so that the check below proves that making a fill layer leaves mask editing.
    d.model().readouts.isEditingLayerMask = true;
    const std::size_t undo = d.undoCount();

    // Two channels lie outside 0 to 1: 1.7 must come back as 1 and -0.2 as 0.
    newSolidColorFillLayer(d.model(), 1.7, 0.5, -0.2);

    // The starting layer, the group, red and blue make four, and the fill is the fifth. An
    // assertion, because index 3 is read next.
    ASSERT_EQ(d.document().layers.size(), 5u);
    // Directly above red at 2, which pushes blue from 3 to 4. A fill simply put on top would land
    // at 4.
    const ImageEditorLayer& added = d.layer(3);
    ASSERT_TRUE(added.solidColorFill());
    EXPECT_EQ(added.solidColorFill()->red, 1);
    EXPECT_EQ(added.solidColorFill()->blue, 0);
    EXPECT_FALSE(added.groupID.has_value());
    EXPECT_EQ(added.name, text("imageEditor.layer.solidColorFillName"));
    EXPECT_EQ(d.document().selectedLayerIDs, std::set<QUuid>{added.id});
    EXPECT_FALSE(d.model().readouts.isEditingLayerMask.get());
    EXPECT_EQ(d.undoCount(), undo + 1);
    EXPECT_EQ(d.lastHistoryTitle(), text("imageEditor.history.layerSolidColorFillNew"));
}

TEST(NewFillLayer, EachKindFromTheControlsGoesOnTopWithoutASelection)
{
    // Plain function pointers are enough here, since lambdas without captures convert to them.
    struct Case {
        void (*make)(ImageEditorViewModel&);
        bool (*isKind)(const ImageEditorLayer&);
        const char* historyKey;
    };
    const std::vector<Case> cases{
        {newSolidColorFillLayerFromControls, [](const ImageEditorLayer& l) { return l.solidColorFill().has_value(); },
         "imageEditor.history.layerSolidColorFillNew"},
        {newPatternFillLayerFromControls, [](const ImageEditorLayer& l) { return l.patternFill().has_value(); },
         "imageEditor.history.layerPatternFillNew"},
        {newGradientFillLayerFromControls, [](const ImageEditorLayer& l) { return l.gradientFill().has_value(); },
         "imageEditor.history.layerGradientFillNew"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.historyKey);
        AdjustOpsDocument d;
        d.addPixelLayer(Qt::red);
        // The active layer and the set of selected layers are separate fields, so both are cleared
        // to leave no layer to insert above.
        d.fixture.editDocument([](ImageEditorDocument& doc) {
            doc.selectedLayerID.reset();
            doc.selectedLayerIDs.clear();
        });
        c.make(d.model());
        // The last element is the top of the stack, where a fill goes when no active layer gives
        // it a place.
        EXPECT_TRUE(c.isKind(d.document().layers.back()));
        EXPECT_EQ(d.lastHistoryTitle(), text(c.historyKey));
    }
}

// The update counts fill layers, not changes of colour: both fills are rewritten in one undo step,
// the status says 2, and the name "Mine" gives way to the standard one. The pixel layer at index 3
// is passed over.
TEST(FillLayerUpdate, SolidColourRewritesEvenWhenEqualAndRenames)
{
    AdjustOpsDocument d;
    ImageEditorLayer first = ImageEditorLayer::solidColorFillLayer(QStringLiteral("Mine"), QSizeF(4, 4), 1, 0, 0);
    d.addLayer(std::move(first));
    d.addLayer(ImageEditorLayer::solidColorFillLayer(QStringLiteral("B"), QSizeF(4, 4), 1, 0, 0));
    d.addPixelLayer(Qt::green);
    const std::size_t undo = d.undoCount();

    updateSolidColorFillLayers(d.model());

    EXPECT_EQ(d.undoCount(), undo + 1);
    EXPECT_EQ(d.layer(1).name, text("imageEditor.layer.solidColorFillName"));
    EXPECT_EQ(d.lastHistoryTitle(), text("imageEditor.history.layerSolidColorFillUpdateSelected"));
    EXPECT_EQ(d.status(), L10n::format(QStringLiteral("imageEditor.status.layerSolidColorFillUpdatedSelected"), 2));
    EXPECT_TRUE(d.layer(3).kind.isPixel());
}

TEST(FillLayerUpdate, GradientChangesOnlyDifferingLayersAndSkipsGroupLocks)
{
    AdjustOpsDocument d;
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(4, 4));
    // The lock is on the group alone. The layer called "Locked" has only the group's ID, so
    // skipping it depends on looking up its group.
    group.locksPixels = true;
    const QUuid groupID = group.id;
    d.addLayer(std::move(group), false);
    // Taken from the controls as they stand, so the layer "Same" already equals what an update
    // would write.
    const ImageEditorGradientFillContent current = gradientFillContentFromControls(d.model());
    ImageEditorLayer same = ImageEditorLayer::gradientFillLayer(QStringLiteral("Same"), current, QSizeF(4, 4));
    d.addLayer(std::move(same));
    ImageEditorGradientFillContent other = current;
    other.angle = 45;
    ImageEditorLayer locked = ImageEditorLayer::gradientFillLayer(QStringLiteral("Locked"), other, QSizeF(4, 4));
    locked.groupID = groupID;
    d.addLayer(std::move(locked));
    // The whole document is kept for comparison, so a stray rename or selection change would show
    // as well as a changed gradient.
    const ImageEditorDocument before = d.document();

    // Nothing may change here: layer 2 equals the controls, and layer 3 differs with its angle of
    // 45 but sits in the locked group.
    updateGradientFillLayers(d.model());
    EXPECT_EQ(d.status(), text("imageEditor.status.fillLayerUnchanged"));
    EXPECT_EQ(d.document(), before);

    // Now layer 2 differs too and goes to 90, while layer 3 stays at 45. With one layer changed,
    // the history title is the form without "Selected".
    d.model().fillControls.gradientFillAngle = 90;
    updateGradientFillLayers(d.model());
    EXPECT_EQ(d.layer(2).gradientFill()->angle, 90);
    EXPECT_EQ(d.layer(3).gradientFill()->angle, 45);
    EXPECT_EQ(d.lastHistoryTitle(), text("imageEditor.history.layerGradientFillUpdate"));
}

TEST(FillContents, PatternControlsAreNormalisedAndUncontrolledFieldsTakeFixedValues)
{
    AdjustOpsDocument d;
    // Brick and 30 differ from the values a build gives these two fields, so a stored value
    // slipping through would be seen.
    ImageEditorPatternFillContent stored;
    stored.kind = ImageEditorPatternOverlayKind::dots;
    stored.repeatMode = ImageEditorPatternRepeatMode::brick;
    stored.angle = 30;
    stored.offsetX = 12;
    d.addLayer(ImageEditorLayer::patternFillLayer(QStringLiteral("P"), stored, QSizeF(4, 4)));
    loadPatternFillControlsFromSelectedLayer(d.model());
    EXPECT_EQ(d.model().fillControls.selectedPatternFillKind.get(), ImageEditorPatternOverlayKind::dots);
    // Both values are out of range: the scale of 100 is cut to 64 and the opacity of 0 is raised
    // to 0.05.
    d.model().fillControls.patternFillScale = 100;
    d.model().fillControls.patternFillOpacity = 0;

    // Loading and then building is not a round trip. Kind and horizontal offset survive, but
    // repeat mode and angle come out as tile and 0 whatever the layer held.
    const ImageEditorPatternFillContent built = patternFillContentFromControls(d.model());
    EXPECT_EQ(built.kind, ImageEditorPatternOverlayKind::dots);
    EXPECT_EQ(built.offsetX, 12);
    EXPECT_EQ(built.scale, 64);
    EXPECT_EQ(built.opacity, 0.05);
    EXPECT_EQ(built.repeatMode, ImageEditorPatternRepeatMode::tile);
    EXPECT_EQ(built.angle, 0);
}

TEST(FillContents, OnlyTheCustomGradientCarriesStopsWithItsEndsFromTheColourControls)
{
    AdjustOpsDocument d;
    auto& controls = d.model().fillControls;
    controls.gradientFillColorStops = {
        {.position = 0, .red = 0, .green = 0, .blue = 0, .alpha = 0.5},
        {.position = 0.4, .red = 0.2, .green = 0.3, .blue = 0.4},
        {.position = 1, .red = 1, .green = 1, .blue = 1},
    };
    // One channel at each end now disagrees with the stop list, which shows which of the two wins.
    controls.gradientFillStartRed = 0.9;
    controls.gradientFillEndBlue = 0.1;

    controls.selectedGradientFillPreset = ImageEditorGradientFillPreset::sunset;
    EXPECT_FALSE(gradientFillContentFromControls(d.model()).colorStops.has_value());

    controls.selectedGradientFillPreset = ImageEditorGradientFillPreset::custom;
    // The colour controls overwrite the colours of the first and last stops: the first red goes
    // from 0 to 0.9 and the last blue from 1 to 0.1. Alpha and position of the ends, and the whole
    // inner stop, come from the list.
    const ImageEditorGradientFillContent custom = gradientFillContentFromControls(d.model());
    ASSERT_TRUE(custom.colorStops);
    ASSERT_EQ(custom.colorStops->size(), 3u);
    EXPECT_EQ(custom.colorStops->front().red, 0.9);
    EXPECT_EQ(custom.colorStops->front().alpha, 0.5);
    EXPECT_EQ(custom.colorStops->at(1).red, 0.2);
    EXPECT_EQ(custom.colorStops->back().blue, 0.1);
    EXPECT_EQ(custom.colorStops->back().position, 1);
}

TEST(FillContents, ChoosingAPresetReplacesTheStopsButCustomKeepsThem)
{
    AdjustOpsDocument d;
    auto& controls = d.model().fillControls;
    const std::vector<ImageEditorGradientColorStop> edited{
        {.position = 0}, {.position = 0.5, .red = 1}, {.position = 1, .green = 1}};
    controls.gradientFillColorStops = edited;
    // Custom has no stops of its own to apply, so the user's edited list must survive choosing it.
    applyGradientFillPresetStops(d.model(), ImageEditorGradientFillPreset::custom);
    EXPECT_EQ(controls.gradientFillColorStops.get(), edited);

    // The three edited stops become two, and the start and end colour controls are set along with
    // them. Were they left behind, a later custom build would put their old colours on the ends.
    applyGradientFillPresetStops(d.model(), ImageEditorGradientFillPreset::blackWhite);
    const auto& stops = controls.gradientFillColorStops.get();
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops.back().red, 1);
    EXPECT_EQ(controls.gradientFillStartRed.get(), 0);
    EXPECT_EQ(controls.gradientFillEndGreen.get(), 1);
}

} // namespace
} // namespace nilt
