/*
 * Sends JSON arguments to the adjustment and filter layer settings tools and checks both the
 * answers and the document left behind. A typical test adds layers, reads a settings object with
 * get, alters it and hands it back to set, because set expects the same shape that get returned.
 * Failures are compared by their text, and the history count, taken once the layers are in place,
 * shows whether a call recorded a step. The tools work on the selection, so a test with several
 * layers sets it explicitly before calling.
 */
#include "LayerToolTestSupport.h"

#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "document/filters/ImageEditorFilterSettings.h"

namespace nilt::test {
namespace {

const QString adjustmentTool = u"nilt.layer.adjustment_settings"_s;
const QString filterTool = u"nilt.layer.filter_settings"_s;

// Tests that read settings straight after adding a layer rely on add leaving the new layer
// selected.
struct LayerSettingsTest : LayerToolTest {
    QUuid addAdjustment(ImageEditorAdjustment adjustment, double amount, const QString& name = u"Adjustment"_s)
    {
        return add(ImageEditorLayer::adjustmentLayer(name, adjustment, {}, QSizeF(40, 30), amount));
    }
    // The intensity starts at 0.5, so a later clamp to 0 shows up as a real change.
    QUuid addFilter(ImageEditorFilter filter, const ImageEditorFilterSettings& settings = {})
    {
        return add(ImageEditorLayer::filterLayer(u"Filter"_s, filter, settings, QSizeF(40, 30), 0.5));
    }
    NiltJSONObject settingsOfFirst(const QString& tool)
    {
        const NiltJSONValue list = ok(tool, {{u"action"_s, u"get"_s}});
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value. The empty check is therefore repeated in the return, so that front() is not
        // called on an empty list.
        EXPECT_FALSE(items(list).empty());
        return items(list).empty() ? NiltJSONObject() : *member(items(list).front(), u"settings"_s).objectValue();
    }
};

TEST_F(LayerSettingsTest, GetListsSelectedLayersOfTheKindBottomToTopLockedIncluded)
{
    // Having nothing to list is a success with an empty array, not a failure.
    EXPECT_EQ(ok(adjustmentTool, {{u"action"_s, u"get"_s}}), NiltJSONValue(NiltJSONArray()));

    const QUuid locked = addAdjustment(ImageEditorAdjustment::brightness, 0.25, u"Locked"_s);
    edit(locked, [](ImageEditorLayer& layer) { layer.isLocked = true; });
    const QUuid unselected = addAdjustment(ImageEditorAdjustment::contrast, 0.5);
    const QUuid pixel = addPixelLayer();
    const QUuid posterize = addAdjustment(ImageEditorAdjustment::posterize, 4, u"Poster"_s);
    // Three layers are selected but two are expected back: the pixel layer is of the wrong kind,
    // and the contrast layer is left out of the selection.
    select({locked, pixel, posterize});
    (void)unselected;

    const NiltJSONArray list = items(ok(adjustmentTool, {{u"action"_s, u"get"_s}}));
    ASSERT_EQ(list.size(), 2u);
    const NiltJSONObject& first = *list[0].objectValue();
    // The six keys are the ones checked below, so a field added to the answer fails here until the
    // test covers it.
    EXPECT_EQ(first.size(), 6u);
    EXPECT_EQ(first.at(u"id"_s), NiltJSONValue(automationUUIDText(locked)));
    EXPECT_EQ(first.at(u"name"_s), NiltJSONValue(u"Locked"_s));
    EXPECT_EQ(first.at(u"locked"_s), NiltJSONValue(true));
    EXPECT_EQ(first.at(u"adjustment"_s), NiltJSONValue(u"brightness"_s));
    EXPECT_EQ(first.at(u"amount"_s), NiltJSONValue(0.25));
    // The stored form of the record, key for key.
    const auto stored = decodeJSONText(QJsonDocument(toJson(normalized(ImageEditorAdjustmentSettings()))).toJson());
    EXPECT_EQ(first.at(u"settings"_s), *stored);
    EXPECT_EQ(member(list[1], u"adjustment"_s), NiltJSONValue(u"posterize"_s));
    EXPECT_EQ(member(list[1], u"locked"_s), NiltJSONValue(false));
}

// One amount is sent to layers with different ranges. 5 becomes 1 for brightness, stays 5 for
// posterize, and never reaches the locked layer, which keeps 0.
TEST_F(LayerSettingsTest, SetClampsAmountsPerKindAndSkipsLockedLayers)
{
    const QUuid brightness = addAdjustment(ImageEditorAdjustment::brightness, 0);
    const QUuid posterize = addAdjustment(ImageEditorAdjustment::posterize, 4);
    const QUuid locked = addAdjustment(ImageEditorAdjustment::brightness, 0);
    edit(locked, [](ImageEditorLayer& layer) { layer.isLocked = true; });
    select({brightness, posterize, locked});
    // Taken after the set-up edits, so that the difference below comes from the set call alone.
    const int history = historyCount();

    const NiltJSONValue answer = ok(adjustmentTool, {{u"action"_s, u"set"_s}, {u"amount"_s, 5}});
    EXPECT_EQ(member(answer, u"updatedLayerCount"_s), NiltJSONValue(2));
    // The answer lists the locked layer too, so three layers are reported although two were
    // updated.
    EXPECT_EQ(items(member(answer, u"layers"_s)).size(), 3u);
    EXPECT_EQ(layer(brightness).adjustment()->amount, 1);
    EXPECT_EQ(layer(posterize).adjustment()->amount, 5);
    EXPECT_EQ(layer(locked).adjustment()->amount, 0);
    // Both layers change in a single history entry, not one entry per layer.
    EXPECT_EQ(historyCount(), history + 1);

    select({posterize});
    ok(adjustmentTool, {{u"action"_s, u"set"_s}, {u"amount"_s, 100}});
    // The upper limit for posterize is 32, so 100 is cut down to it.
    EXPECT_EQ(layer(posterize).adjustment()->amount, 32);
}

TEST_F(LayerSettingsTest, SettingsTravelBackInTheirStoredFormAndOutOfRangeValuesAreClamped)
{
    const QUuid id = addAdjustment(ImageEditorAdjustment::levels, 0.5);
    NiltJSONObject settings = settingsOfFirst(adjustmentTool);
    const int history = historyCount();
    // Sent back unchanged it changes nothing, which is a failure.
    EXPECT_EQ(error(adjustmentTool, {{u"action"_s, u"set"_s}, {u"settings"_s, settings}}),
              u"Adjustment layer settings require a changed editable selected adjustment layer"_s);
    EXPECT_EQ(historyCount(), history);

    // Far beyond any accepted gamma. The checks compare the stored settings with their own
    // normalized form instead of naming the limit, so they hold if the limit moves.
    settings[u"levelsGamma"_s] = 1e9;
    const NiltJSONValue answer = ok(adjustmentTool, {{u"action"_s, u"set"_s}, {u"settings"_s, settings}});
    EXPECT_EQ(member(answer, u"updatedLayerCount"_s), NiltJSONValue(1));
    EXPECT_EQ(layer(id).adjustmentSettings, normalized(layer(id).adjustmentSettings));
    EXPECT_LT(layer(id).adjustmentSettings->levelsGamma, 1e9);
    // No amount was sent, so the layer keeps the one it was created with.
    EXPECT_EQ(layer(id).adjustment()->amount, 0.5);
}

TEST_F(LayerSettingsTest, ArgumentFailuresChangeNothing)
{
    addAdjustment(ImageEditorAdjustment::brightness, 0);
    const NiltJSONObject settings = settingsOfFirst(adjustmentTool);
    NiltJSONObject missingKey = settings;
    // Drops whichever key sorts first. Which one it is does not matter, since an adjustment
    // settings object must come back complete.
    missingKey.erase(missingKey.begin());
    NiltJSONObject extraKey = settings;
    extraKey[u"sparkle"_s] = 1;
    NiltJSONObject wrongType = settings;
    // The set of keys is still right here, so this gets past the key check and fails on the value,
    // with a different message.
    wrongType[u"levelsGamma"_s] = u"1"_s;

    const QString keys = u"Invalid argument: settings must contain every field returned by get and no unknown fields"_s;
    // Action names are case-sensitive, as "Set" shows, and numbers sent as text or null are
    // refused, not converted.
    const struct {
        NiltJSONObject arguments;
        QString message;
    } cases[] = {
        {{}, u"Invalid argument: Missing string argument: action"_s},
        {{{u"action"_s, u"Set"_s}}, u"Invalid argument: Unknown adjustment layer settings action: Set"_s},
        {{{u"action"_s, u"set"_s}},
         u"Invalid argument: Adjustment layer settings set action requires amount or settings"_s},
        {{{u"action"_s, u"set"_s}, {u"amount"_s, u"0.5"_s}}, u"Invalid argument: amount must be a finite number"_s},
        // The amount is looked at before the settings.
        {{{u"action"_s, u"set"_s}, {u"amount"_s, nullptr}, {u"settings"_s, NiltJSONArray()}},
         u"Invalid argument: amount must be a finite number"_s},
        {{{u"action"_s, u"set"_s}, {u"settings"_s, NiltJSONArray()}},
         u"Invalid argument: settings must be the complete object returned by get"_s},
        {{{u"action"_s, u"set"_s}, {u"settings"_s, missingKey}}, keys},
        {{{u"action"_s, u"set"_s}, {u"settings"_s, extraKey}}, keys},
    };
    const ImageEditorDocument before = document();
    for (const auto& c : cases)
        EXPECT_EQ(error(adjustmentTool, c.arguments), c.message);
    // Only the start of the message is compared, as the rest carries detail about the value that
    // could not be read.
    EXPECT_TRUE(error(adjustmentTool, {{u"action"_s, u"set"_s}, {u"settings"_s, wrongType}})
                    .startsWith(u"Invalid argument: Invalid adjustment layer settings: "_s));
    // Checked once after all the failures, so a change made by any one of them is caught here.
    EXPECT_EQ(document().layers, before.layers);
    EXPECT_EQ(document().history.size(), before.history.size());
}

// The same checks as for adjustments, but the messages must name the filter layer and call the
// number intensity.
TEST_F(LayerSettingsTest, FilterToolFailuresSpeakOfFiltersAndIntensity)
{
    ImageEditorFilterSettings highPass;
    highPass.highPassRadius = 12;
    addFilter(ImageEditorFilter::highPass, highPass);
    const struct {
        NiltJSONObject arguments;
        QString message;
    } cases[] = {
        {{{u"action"_s, u"Set"_s}}, u"Invalid argument: Unknown filter layer settings action: Set"_s},
        {{{u"action"_s, u"set"_s}},
         u"Invalid argument: Filter layer settings set action requires intensity or settings"_s},
        {{{u"action"_s, u"set"_s}, {u"intensity"_s, u"0.5"_s}},
         u"Invalid argument: intensity must be a finite number"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(error(filterTool, c.arguments), c.message);
    NiltJSONObject wrongType = settingsOfFirst(filterTool);
    wrongType[u"highPassRadius"_s] = u"1"_s;
    EXPECT_TRUE(error(filterTool, {{u"action"_s, u"set"_s}, {u"settings"_s, wrongType}})
                    .startsWith(u"Invalid argument: Invalid filter layer settings: "_s));
}

TEST_F(LayerSettingsTest, FilterSettingsMayCarryOrLeaveOutTheirOptionalFields)
{
    ImageEditorFilterSettings highPass;
    highPass.highPassRadius = 12;
    highPass.highPassGainPercent = 150;
    const QUuid id = addFilter(ImageEditorFilter::highPass, highPass);
    NiltJSONObject settings = settingsOfFirst(filterTool);
    // Has to stop the test: if get left the radius out, erasing it below would prove nothing.
    ASSERT_TRUE(settings.contains(u"highPassRadius"_s));

    // Back unchanged: accepted, though nothing changes.
    EXPECT_EQ(error(filterTool, {{u"action"_s, u"set"_s}, {u"settings"_s, settings}}),
              u"Filter layer settings require a changed editable selected filter layer"_s);
    // Optional fields may be absent, but a key that is not known is still refused.
    NiltJSONObject unknown = settings;
    unknown[u"highPassColour"_s] = 1;
    EXPECT_EQ(error(filterTool, {{u"action"_s, u"set"_s}, {u"settings"_s, unknown}}),
              u"Invalid argument: settings must contain every field returned by get and no unknown fields"_s);

    settings.erase(u"highPassRadius"_s);
    settings.erase(u"highPassGainPercent"_s);
    // Leaving a field out clears it instead of keeping the old value: the radius goes from 12 to
    // unset. The intensity of -2 is clamped to 0 in the same call.
    ok(filterTool, {{u"action"_s, u"set"_s}, {u"settings"_s, settings}, {u"intensity"_s, -2}});
    EXPECT_FALSE(layer(id).filterSettings->highPassRadius);
    EXPECT_EQ(layer(id).filter()->amount, 0);
    EXPECT_EQ(member(items(ok(filterTool, {{u"action"_s, u"get"_s}})).front(), u"filter"_s),
              NiltJSONValue(u"highPass"_s));
}

} // namespace
} // namespace nilt::test
