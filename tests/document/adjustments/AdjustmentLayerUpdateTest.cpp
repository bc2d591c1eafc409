// Writing amounts and settings into the selected adjustment layers, and the
// adjustment controls following the selected layer.
#include "support/ViewModelTestSupport.h"

#include "adjustments/ImageEditorAdjustmentLayerUpdate.h"
#include "adjustments/ImageEditorDestructiveAdjustments.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/adjustments/ImageEditorAdjustmentControlLoading.h"
#include "platform/L10n.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using Kind = ImageEditorAdjustment;

// Gives each test its own model on a fresh 8 by 8 document, so selections, history and control
// values never carry over between tests. The helpers build and select layers, and read results
// back by id.
class AdjustmentLayerUpdate : public ::testing::Test {
protected:
    test::ViewModelFixture fixture{QStringLiteral("Update"), 8, 8};
    // Refers into the fixture, so it has to be declared after it: members are initialised in order
    // of declaration.
    ImageEditorViewModel& model = fixture.model();

    QUuid add(Kind kind, double amount, ImageEditorAdjustmentSettings settings = {})
    {
        ImageEditorLayer layer =
            ImageEditorLayer::adjustmentLayer(QStringLiteral("Adjust"), kind, settings, QSizeF(8, 8), amount);
        return fixture.addSelectedLayer(std::move(layer));
    }
    // The document keeps the set of selected layers apart from the one active layer, so both are
    // written in a single edit.
    void select(std::set<QUuid> ids, QUuid active)
    {
        fixture.editDocument([&](ImageEditorDocument& d) {
            d.selectedLayerIDs = std::move(ids);
            d.selectedLayerID = active;
        });
    }
    // Searches the current document on each call, so the result reflects the latest update or
    // undo. An unknown id throws, which ends the test as a failure.
    const ImageEditorLayer& layer(const QUuid& id) const
    {
        for (const ImageEditorLayer& l : model.document.get().layers)
            if (l.id == id)
                return l;
        throw std::runtime_error("no such layer");
    }
    // The id must belong to an adjustment layer, because the result of adjustment() is
    // dereferenced.
    double amount(const QUuid& id) const { return layer(id).adjustment()->amount; }
    QString lastHistoryTitle() const { return model.document.get().history.back().title; }
};

TEST_F(AdjustmentLayerUpdate, AmountsAreLevelCountsForPosterizeAndClampedForTheRest)
{
    // Posterize takes whole levels from 2 to 32: 7.5 rounds to 8, 0 rises to 2, and 100 and
    // infinity end at 32. The other kinds are held between -1 and 1, so 1.7 becomes 1 and 0.25
    // stays.
    const struct {
        Kind kind;
        double given;
        double stored;
    } cases[] = {
        {Kind::posterize, 7.5, 8},  {Kind::posterize, 100, 32},
        {Kind::posterize, 0, 2},    {Kind::posterize, std::numeric_limits<double>::infinity(), 32},
        {Kind::brightness, 1.7, 1}, {Kind::brightness, -3, -1},
        {Kind::curves, 0.25, 0.25},
    };
    for (const auto& c : cases) {
        // The starting amounts 4 and 0.5 differ from every stored value in the table. Otherwise an
        // update would change nothing and return 0 instead of 1.
        const QUuid id = add(c.kind, c.kind == Kind::posterize ? 4 : 0.5);
        EXPECT_EQ(updateSelectedAdjustmentLayers(model, c.given, std::nullopt), 1) << c.given;
        EXPECT_EQ(amount(id), c.stored) << toString(c.kind).toStdString() << " " << c.given;
        // The control shows the amount as stored, not as given, so it agrees with the layer after
        // clamping.
        EXPECT_EQ(model.adjustmentControls.adjustmentValue.get(), c.stored);
    }
}

TEST_F(AdjustmentLayerUpdate, NothingToApplyOrNothingChangingRecordsNothing)
{
    ImageEditorAdjustmentSettings stored;
    stored.levelsBlackPoint = 0.2;
    const QUuid id = add(Kind::levels, 0.5, stored);
    // Taken after the setup, so the comparisons below cover just the three calls. The status
    // marker is needed as well, because the status text lives in the workspace and not in the
    // document.
    const ImageEditorDocument before = model.document.get();
    const auto undoDepth = model.undoStack.size();
    model.workspace.statusText = QStringLiteral("untouched");

    EXPECT_EQ(updateSelectedAdjustmentLayers(model, std::nullopt, std::nullopt), 0);
    // A NaN amount is no amount: it would otherwise be stored and refuse to save.
    EXPECT_EQ(updateSelectedAdjustmentLayers(model, std::numeric_limits<double>::quiet_NaN(), std::nullopt), 0);
    // The layer's settings, given back un-normalised but normalising equal.
    ImageEditorAdjustmentSettings same = stored;
    same.levelsGamma = 1;
    same.levelsWhitePoint = 1;
    // Both arguments are present here, unlike in the calls above. The result is still 0 because
    // 0.5 is already the layer's amount and the settings are compared after normalising.
    EXPECT_EQ(updateSelectedAdjustmentLayers(model, 0.5, same), 0);

    EXPECT_EQ(model.document.get(), before);
    EXPECT_EQ(model.undoStack.size(), undoDepth);
    EXPECT_EQ(model.workspace.statusText.get(), QStringLiteral("untouched"));
    EXPECT_EQ(amount(id), 0.5);
}

TEST_F(AdjustmentLayerUpdate, SkipsLockedAndNonAdjustmentLayersAndUndoesInOneStep)
{
    const QUuid locked = add(Kind::brightness, 0.1);
    // editBack() reaches the last layer, so the lock has to be set before the next layer is added.
    fixture.editDocument([&](ImageEditorDocument& d) { d.layers.editBack().locksPixels = true; });
    const QUuid pixels = fixture.addSelectedLayer(ImageEditorLayer::make(QStringLiteral("Pixels"), QSizeF(8, 8)));
    const QUuid open = add(Kind::brightness, 0.1);
    // Adding a layer makes it the selection, so all three are selected again here to put the
    // skipped layers in the update's path.
    select({locked, pixels, open}, open);
    const ImageEditorDocument before = model.document.get();
    model.workspace.statusText = QStringLiteral("untouched");

    ImageEditorAdjustmentSettings settings;
    settings.exposureEV = 9; // normalised to 5 on the way in
    // The return value counts changed layers, not selected ones: three are selected and one can
    // change.
    EXPECT_EQ(updateSelectedAdjustmentLayers(model, 0.6, settings), 1);
    EXPECT_EQ(amount(open), 0.6);
    EXPECT_EQ(layer(open).adjustmentSettings->exposureEV, 5);
    EXPECT_EQ(amount(locked), 0.1);
    // The locked layer still has the default settings that add() gave it, so neither the amount
    // nor the settings reached it.
    EXPECT_EQ(layer(locked).adjustmentSettings, ImageEditorAdjustmentSettings{});
    EXPECT_EQ(lastHistoryTitle(), L10n::string(QStringLiteral("imageEditor.history.layerAdjustmentUpdate")));
    // One layer: the ready text of the history entry stays.
    EXPECT_NE(model.workspace.statusText.get(), QStringLiteral("untouched"));
    EXPECT_FALSE(model.workspace.statusText.get().contains(QStringLiteral("adjustment layers")));

    // The amount and the settings were changed by one call, so a single undo must bring back both.
    model.undo();
    EXPECT_EQ(model.document.get().layers, before.layers);
}

TEST_F(AdjustmentLayerUpdate, SeveralChangedLayersUseTheSelectedKeysWithTheCount)
{
    // The kinds differ on purpose: one amount is written to every selected adjustment layer,
    // whatever its kind.
    const QUuid a = add(Kind::hue, 0.2);
    const QUuid b = add(Kind::saturation, 0.3);
    select({a, b}, b);
    EXPECT_EQ(updateSelectedAdjustmentLayers(model, -0.4, std::nullopt), 2);
    EXPECT_EQ(amount(a), -0.4);
    EXPECT_EQ(amount(b), -0.4);
    EXPECT_EQ(lastHistoryTitle(), L10n::string(QStringLiteral("imageEditor.history.layerAdjustmentUpdateSelected")));
    EXPECT_EQ(model.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.layerAdjustmentUpdatedSelected"), 2));
    // The comparison above formats the same text on both sides and would pass even if that text
    // had no place for the number, so the count is looked for separately.
    EXPECT_TRUE(model.workspace.statusText.get().contains(QStringLiteral("2")));
}

TEST_F(AdjustmentLayerUpdate, ControlsFollowTheSelectedAdjustmentLayerOnly)
{
    ImageEditorAdjustmentSettings curves;
    curves.curvesMidtones = 0.4;
    const QUuid curvesLayer = add(Kind::curves, 0.5, curves);
    // These three choices are moved away from the values expected later, to show which of them
    // loading resets. The two channels stay as they were, while the selective colour range goes
    // back to reds.
    model.adjustmentControls.levelsChannel = ImageEditorLevelsChannel::green;
    model.adjustmentControls.curvesChannel = ImageEditorLevelsChannel::blue;
    model.adjustmentControls.selectedSelectiveColorRange = ImageEditorSelectiveColorRange::blues;
    loadAdjustmentControlsFromSelectedLayer(model);
    EXPECT_EQ(model.adjustmentControls.selectedAdjustment.get(), Kind::curves);
    EXPECT_EQ(model.adjustmentControls.curvesMidtones.get(), 0.4);
    EXPECT_EQ(model.adjustmentControls.selectedSelectiveColorRange.get(), ImageEditorSelectiveColorRange::reds);
    EXPECT_EQ(model.adjustmentControls.levelsChannel.get(), ImageEditorLevelsChannel::green);
    EXPECT_EQ(model.adjustmentControls.curvesChannel.get(), ImageEditorLevelsChannel::blue);

    // A pixel layer leaves the curves values in the controls.
    fixture.addSelectedLayer(ImageEditorLayer::make(QStringLiteral("Pixels"), QSizeF(8, 8)));
    loadAdjustmentControlsFromSelectedLayer(model);
    EXPECT_EQ(model.adjustmentControls.selectedAdjustment.get(), Kind::curves);
    EXPECT_EQ(model.adjustmentControls.curvesMidtones.get(), 0.4);

    ImageEditorAdjustmentSettings mono;
    mono.channelMixerMonochrome = true;
    add(Kind::channelMixer, 0, mono);
    loadAdjustmentControlsFromSelectedLayer(model);
    // The monochrome flag of the settings decides which output the mixer controls select.
    EXPECT_EQ(model.adjustmentControls.selectedChannelMixerOutput.get(), ImageEditorChannelMixerOutput::monochrome);
    (void)curvesLayer;
}

// Every field of the record off its default: each number a value of its own
// inside every range, each flag flipped, each choice another.
ImageEditorAdjustmentSettings everyAdjustmentFieldChanged()
{
    // Working on the JSON form reaches number and flag fields by key, so a new one is changed
    // without being named here.
    QJsonObject object = toJson(ImageEditorAdjustmentSettings{});
    double next = 0.101;
    // keys() returns a separate list, so the object can be changed inside the loop.
    for (const QString& key : object.keys()) {
        // The first number becomes 0.111 and each later one is 0.01 higher, so two fields swapped
        // while loading would show. Values that are neither numbers nor flags pass through
        // unchanged and are set by hand below.
        if (object.value(key).isDouble())
            object.insert(key, next += 0.01);
        else if (object.value(key).isBool())
            object.insert(key, !object.value(key).toBool());
    }
    ImageEditorAdjustmentSettings s = fromJson<ImageEditorAdjustmentSettings>(object).value();
    // Each channel gets an extra point with its own output value, so curves mixed up between
    // channels would not compare equal.
    for (auto* points : {&s.curvesRGBControlPoints, &s.curvesRedControlPoints, &s.curvesGreenControlPoints,
                         &s.curvesBlueControlPoints})
        points->push_back({.input = 0.6, .output = next += 0.01});
    s.photoFilterPreset = ImageEditorPhotoFilterPreset::sepia;
    s.colorLookupPreset = ImageEditorColorLookupPreset::customCube;
    // A cube of size 2 has 2 x 2 x 2 = 8 entries of three numbers, hence the 24 values.
    s.colorLookupCube = ImageEditorColorLookupCube::make(QStringLiteral("Cube"), 2, QList<double>(24, 0.5));
    s.selectiveColorSettings.setValuesForRange(ImageEditorSelectiveColorRange::greens, 0.1, 0.2, 0.3, 0.4);
    s.selectiveColorMethod = ImageEditorSelectiveColorMethod::absolute;
    s.gradientMapPreset = ImageEditorGradientMapPreset::purpleTeal;
    return normalized(s);
}

TEST_F(AdjustmentLayerUpdate, EveryFieldLoadsIntoTheControlsAndReadsBackAndTheResetRestoresEveryDefault)
{
    const ImageEditorAdjustmentSettings changed = everyAdjustmentFieldChanged();
    const QJsonObject written = toJson(changed);
    const QJsonObject defaults = toJson(ImageEditorAdjustmentSettings{});
    // Guards the helper itself: a field left at its default would seem to load correctly even if
    // loading ignored it.
    for (const QString& key : defaults.keys())
        EXPECT_NE(written.value(key), defaults.value(key)) << key.toStdString();

    add(Kind::curves, 0.5, changed);
    loadAdjustmentControlsFromSelectedLayer(model);
    EXPECT_EQ(toJson(currentAdjustmentSettings(model)), written);
    // Compares the records directly too, since a difference in something toJson does not write
    // could not show in the JSON comparison.
    EXPECT_TRUE(currentAdjustmentSettings(model) == changed);

    // The controls hold the changed values at this point, so a field the reset forgets stays off
    // its default and fails the comparison.
    resetAdjustmentControls(model);
    EXPECT_TRUE(currentAdjustmentSettings(model) == normalized(ImageEditorAdjustmentSettings{}));
}

} // namespace
} // namespace nilt
