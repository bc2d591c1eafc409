/*
 * Calls the filter, adjustment and smart filter tools by name through the automation registry,
 * with JSON arguments, and compares each reply or error text with the panel controls, layers,
 * pixels and history behind it. All calls of a test share one view model, so what an earlier call
 * wrote into the panel or the layer is the starting point of the next, and the order of the calls
 * matters. Many checks are about refusals: which fault is found first, and what has already been
 * written by then. The last two tests send every key of a settings schema and compare the panel's
 * settings with stored bytes.
 */
#include "adjustments/ImageEditorDestructiveAdjustments.h"
#include "automation/NiltAutomationConversions.h"
#include "automation/NiltAutomationRegistry.h"
#include "automation/NiltAutomationSettingsSchemas.h"
#include "document/ImageEditorAdjustment.h"
#include "document/filters/ImageEditorFilter.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"
#include "platform/EnumNames.h"
#include "support/SourcePaths.h"
#include "support/ViewModelTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using O = NiltJSONObject;
using A = NiltJSONArray;

// A 16 × 16 document whose selected layer is half black and half white: a
// blur changes it, an invert changes it.
struct FilterToolsTest : ::testing::Test {
    FilterToolsTest() : fixture(u"Filters"_s, 16, 16)
    {
        // Must come before the edit below, because pixelLayer() finds the layer by this id.
        pixelLayerID = *document().selectedLayerID;
        fixture.editDocument([this](ImageEditorDocument& document) {
            ImageEditorLayer& layer = pixelLayer(document);
            // A new bitmap of the layer's pixel size replaces the old one, while the layer keeps
            // its logical size.
            QImage bitmap(layer.image.pixelSize(), workingFormat);
            bitmap.fill(Qt::white);
            // Columns 0 to 7 turn black and 8 to 15 stay white. The edge between them matters: an
            // even fill would come out of a blur unchanged, and the pixel comparisons would say
            // nothing. The painter is a temporary that ends with this statement, so painting is
            // over before the bitmap is handed on.
            QPainter(&bitmap).fillRect(0, 0, 8, 16, Qt::black);
            layer.image = PlatformImage(layer.image.size, bitmap);
        });
    }

    ImageEditorViewModel& viewModel() { return fixture.model(); }
    // Looks the layer up by id rather than by selection or position, so it still finds it after
    // layers were added or the selection was cleared. The document passed in has to contain that
    // layer.
    ImageEditorLayer& pixelLayer(ImageEditorDocument& document)
    {
        return document.layers.edit(std::ranges::find(document.layers, pixelLayerID, &ImageEditorLayer::id));
    }
    // Refers to the live document, so a value needed for a later comparison, such as the history
    // size, has to be copied out before the next call.
    const ImageEditorDocument& document() { return viewModel().document.get(); }

    // The one way into the tools for these tests; error(), object() and list() differ only in what
    // they expect of the result.
    NiltAutomationResult<NiltJSONValue> call(const QString& name, const O& arguments = {})
    {
        return NiltAutomationRegistry::shared().callTool(name, arguments, viewModel());
    }
    // The client's text of a failed call; empty when the call succeeded.
    QString error(const QString& name, const O& arguments = {})
    {
        // A call that wrongly succeeds gives an empty text, which no expected error text matches,
        // so comparing the text also checks that the call failed.
        const auto result = call(name, arguments);
        return result ? QString() : result.error().errorDescription();
    }
    // For calls that must succeed. A failure is recorded and an empty object returned, so the
    // comparisons of the caller still run instead of reading a missing value.
    O object(const QString& name, const O& arguments = {})
    {
        const auto result = call(name, arguments);
        // The streamed text is evaluated only when the expectation fails, so error() is not asked
        // of a successful result.
        EXPECT_TRUE(result) << name.toStdString() << ": " << result.error().errorDescription().toStdString();
        return result && result->objectValue() ? *result->objectValue() : O{};
    }
    // The counterpart for arrays. A failed call also gives an empty array, but it has recorded a
    // failure by then, so a check for empty() cannot hide an error.
    A list(const QString& name, const O& arguments = {})
    {
        const auto result = call(name, arguments);
        EXPECT_TRUE(result) << name.toStdString();
        return result && result->arrayValue() ? *result->arrayValue() : A{};
    }
    // The selection is kept in two places, a single id and a set; both are emptied so that neither
    // still names a layer.
    void selectNoLayer()
    {
        fixture.editDocument([](ImageEditorDocument& document) {
            document.selectedLayerID = std::nullopt;
            document.selectedLayerIDs.clear();
        });
    }
    // Gives a null text when nothing is listed, so a caller that needs a real id adds a smart
    // filter first.
    QString firstSmartFilterID()
    {
        const A filters = list(u"nilt.smart_filter.list"_s);
        return filters.empty() ? QString() : *filters.front().objectValue()->at(u"id"_s).stringValue();
    }
    // Goes through a copy because pixelLayer() wants a document it may edit and document() is
    // const. The returned QImage shares its pixels only until one side writes, so it serves as a
    // snapshot that later edits leave alone.
    QImage layerPixels()
    {
        ImageEditorDocument copy = document();
        return pixelLayer(copy).image.bitmap;
    }

    // gtest makes one FilterToolsTest object per test, so each test begins with a fixture and
    // document of its own.
    test::ViewModelFixture fixture;
    QUuid pixelLayerID;
};

// Exactly four members: the size check refuses an extra key and the lookups refuse a missing one.
// Applying, configuring and loading answer in this shape, while the smart filter changes answer
// with a single count such as addedLayerCount.
bool isStateSummary(const O& object)
{
    return object.size() == 4 && object.contains(u"status"_s) && object.contains(u"selectedLayerId"_s)
           && object.contains(u"historyCount"_s) && object.contains(u"busy"_s);
}

TEST_F(FilterToolsTest, ListsNameEveryFilterAndAdjustmentInCaseOrder)
{
    const A filters = list(u"nilt.filter.list"_s);
    // Compared with the enum's own number of cases, so a case added in the middle needs no change
    // here; one added at either end does, through the names below.
    ASSERT_EQ(filters.size(), allCases<ImageEditorFilter>().size());
    EXPECT_EQ(filters.front(), NiltJSONValue(u"gaussianBlur"_s));
    EXPECT_EQ(filters.back(), NiltJSONValue(u"liquifyPuckerBloat"_s));
    const A adjustments = list(u"nilt.adjustment.list"_s);
    ASSERT_EQ(adjustments.size(), allCases<ImageEditorAdjustment>().size());
    EXPECT_EQ(adjustments.front(), NiltJSONValue(u"brightness"_s));
    EXPECT_EQ(adjustments.back(), NiltJSONValue(u"sharpen"_s));
}

TEST_F(FilterToolsTest, ApplyToolsRunThePanelOperationOnTheSelectedLayer)
{
    EXPECT_EQ(error(u"nilt.filter.apply"_s), u"Invalid argument: Missing string argument: filter"_s);
    // Names are matched by exact case: gaussianBlur is known, GaussianBlur is not. The message
    // repeats the name as it was sent.
    EXPECT_EQ(error(u"nilt.filter.apply"_s, {{u"filter"_s, u"GaussianBlur"_s}}),
              u"Invalid argument: Unknown filter: GaussianBlur"_s);
    EXPECT_EQ(error(u"nilt.adjustment.apply"_s, {{u"adjustment"_s, u"Invert"_s}}),
              u"Invalid argument: Unknown adjustment: Invert"_s);

    const QImage before = layerPixels();
    // The base for both counts below: each applied operation adds one history entry, so the blur
    // makes it one more and the invert two more.
    const std::size_t history = document().history.size();
    const O blurred = object(u"nilt.filter.apply"_s, {{u"filter"_s, u"gaussianBlur"_s}, {u"intensity"_s, 0.8}});
    EXPECT_TRUE(isStateSummary(blurred));
    EXPECT_EQ(viewModel().filterControls.selectedFilter.get(), ImageEditorFilter::gaussianBlur);
    // Arguments are not used up by the call: the tool leaves the filter and its intensity in the
    // panel's controls, where a later call finds them.
    EXPECT_EQ(viewModel().filterControls.filterIntensity.get(), 0.8);
    EXPECT_NE(layerPixels(), before);
    EXPECT_EQ(document().history.size(), history + 1);
    // The reply is made after the operation, so its count already includes the new entry.
    EXPECT_EQ(blurred.at(u"historyCount"_s), NiltJSONValue(double(history + 1)));

    // A second snapshot, since the invert works on the blurred pixels and has to be told apart
    // from those, not from the first image.
    const QImage blurredPixels = layerPixels();
    EXPECT_TRUE(isStateSummary(object(u"nilt.adjustment.apply"_s, {{u"adjustment"_s, u"invert"_s}, {u"amount"_s, 1}})));
    EXPECT_EQ(viewModel().adjustmentControls.selectedAdjustment.get(), ImageEditorAdjustment::invert);
    EXPECT_NE(layerPixels(), blurredPixels);
    EXPECT_EQ(document().history.size(), history + 2);
}

TEST_F(FilterToolsTest, FilterConfigureChecksEachSettingAndKeepsWhatWasWrittenBeforeAFault)
{
    // Types are strict: the text "5" is no number and the number 1 is no boolean. A key has to be
    // spelled in full, so radius is refused where gaussianBlurRadius is meant, and choices such as
    // the distribution are matched by exact case.
    const struct {
        const char* what;
        O arguments;
        QString error;
    } faults[] = {
        {"filter in other case", {{u"filter"_s, u"GaussianBlur"_s}}, u"Invalid argument: Unknown filter"_s},
        {"number as text",
         {{u"filter"_s, u"gaussianBlur"_s}, {u"settings"_s, O{{u"gaussianBlurRadius"_s, u"5"_s}}}},
         u"Invalid argument: Setting gaussianBlurRadius must be numeric"_s},
        {"boolean as number",
         {{u"filter"_s, u"addNoise"_s}, {u"settings"_s, O{{u"addNoiseMonochromatic"_s, 1}}}},
         u"Invalid argument: Setting addNoiseMonochromatic must be boolean"_s},
        {"unknown key",
         {{u"filter"_s, u"gaussianBlur"_s}, {u"settings"_s, O{{u"radius"_s, 2}}}},
         u"Invalid argument: Unknown filter setting: radius"_s},
        {"unknown distribution",
         {{u"filter"_s, u"addNoise"_s}, {u"settings"_s, O{{u"addNoiseDistribution"_s, u"Gaussian"_s}}}},
         u"Invalid argument: addNoiseDistribution must be a supported string"_s},
        {"area mode as number",
         {{u"filter"_s, u"offset"_s}, {u"settings"_s, O{{u"offsetUndefinedAreaMode"_s, 1}}}},
         u"Invalid argument: offsetUndefinedAreaMode must be a supported string"_s},
    };
    // Taken once and compared after all the refused calls, the one with the unknown action
    // included, so it shows that none of them touched the layer.
    const QImage before = layerPixels();
    for (const auto& fault : faults)
        EXPECT_EQ(error(u"nilt.filter.configure"_s, fault.arguments), fault.error) << fault.what;

    // An unknown action is found after the panel took the settings.
    EXPECT_EQ(error(u"nilt.filter.configure"_s, {{u"filter"_s, u"emboss"_s},
                                                 {u"settings"_s, O{{u"embossHeight"_s, 7}, {u"intensity"_s, 0.3}}},
                                                 {u"action"_s, u"applyLayer"_s}}),
              u"Invalid argument: Unknown filter configure action"_s);
    // A refused call is not rolled back here: 7 and 0.3 stay in the panel although nothing was
    // applied.
    EXPECT_EQ(viewModel().filterControls.filterEmbossHeight.get(), 7);
    EXPECT_EQ(viewModel().filterControls.filterIntensity.get(), 0.3);
    EXPECT_EQ(layerPixels(), before);

    // Values pass unclamped into the panel; the filter clamps them on use.
    const std::size_t layers = document().layers.size();
    // Two of these settings belong to other filters than gaussianBlur and are still taken: a key
    // is checked against the settings of all filters, not against those of the one chosen.
    EXPECT_TRUE(isStateSummary(
        object(u"nilt.filter.configure"_s, {{u"filter"_s, u"gaussianBlur"_s},
                                            {u"settings"_s, O{{u"gaussianBlurRadius"_s, 5000},
                                                              {u"twirlAngle"_s, -0.5},
                                                              {u"offsetUndefinedAreaMode"_s, u"transparent"_s}}},
                                            {u"action"_s, u"addLayer"_s}})));
    // This control holds an optional, so the expected number is wrapped in one.
    EXPECT_EQ(viewModel().filterControls.filterGaussianBlurRadius.get(), std::optional<double>(5000));
    // Key and field differ in name here: twirlAngle is stored in filterLiquifyTwirlAngle.
    EXPECT_EQ(viewModel().filterControls.filterLiquifyTwirlAngle.get(), -0.5);
    EXPECT_EQ(viewModel().filterControls.filterOffsetUndefinedAreaMode.get(),
              ImageEditorOffsetUndefinedAreaMode::transparent);
    EXPECT_EQ(document().layers.size(), layers + 1);

    // A settings array is no settings; a non-text action is "apply".
    EXPECT_TRUE(isStateSummary(object(u"nilt.filter.configure"_s,
                                      {{u"filter"_s, u"gaussianBlur"_s}, {u"settings"_s, A{1}}, {u"action"_s, 2}})));
}

TEST_F(FilterToolsTest, FilterConfigureAddsSmartFiltersOnlyWhereALayerTakesThem)
{
    // The selected pixel layer takes the filter. The number in the reply counts layers, not
    // filters.
    const O added =
        object(u"nilt.filter.configure"_s, {{u"filter"_s, u"median"_s}, {u"action"_s, u"addSmartFilter"_s}});
    EXPECT_EQ(added, (O{{u"addedLayerCount"_s, 1}}));
    // With no selection the same action has nowhere to put its filter.
    selectNoLayer();
    EXPECT_EQ(error(u"nilt.filter.configure"_s, {{u"filter"_s, u"pixelate"_s},
                                                 {u"settings"_s, O{{u"pixelateCellSize"_s, 9}}},
                                                 {u"action"_s, u"addSmartFilter"_s}}),
              u"Invalid argument: No selected layers can accept a smart filter"_s);
    // The panel changed before the refusal.
    EXPECT_EQ(viewModel().filterControls.selectedFilter.get(), ImageEditorFilter::pixelate);
    // So 9 is in the panel although no layer received it.
    EXPECT_EQ(viewModel().filterControls.filterPixelateCellSize.get(), 9);
}

TEST_F(FilterToolsTest, SmartFiltersAreAddedListedToggledAndCleared)
{
    EXPECT_TRUE(list(u"nilt.smart_filter.list"_s).empty());
    // passThrough is a blend mode of the editor but not one a smart filter takes, and Multiply
    // fails by its capital letter. Both get the same message.
    EXPECT_EQ(error(u"nilt.smart_filter.add"_s, {{u"filter"_s, u"median"_s}, {u"blendMode"_s, u"passThrough"_s}}),
              u"Invalid argument: Unknown smart filter blend mode: passThrough"_s);
    EXPECT_EQ(error(u"nilt.smart_filter.add"_s, {{u"filter"_s, u"median"_s}, {u"blendMode"_s, u"Multiply"_s}}),
              u"Invalid argument: Unknown smart filter blend mode: Multiply"_s);
    // Clearing nothing is an error and not a count of zero. It also shows that the two refused
    // additions above left no filter behind.
    EXPECT_EQ(error(u"nilt.smart_filter.clear"_s), u"Invalid argument: No smart filters can be cleared"_s);

    EXPECT_EQ(object(u"nilt.smart_filter.add"_s, {{u"filter"_s, u"gaussianBlur"_s},
                                                  {u"intensity"_s, 0.25},
                                                  {u"blendMode"_s, u"multiply"_s},
                                                  {u"opacity"_s, 0.5}}),
              (O{{u"addedLayerCount"_s, 1}}));
    // A blend mode that is no text is the normal one.
    EXPECT_EQ(object(u"nilt.smart_filter.add"_s, {{u"filter"_s, u"median"_s}, {u"blendMode"_s, 3}}),
              (O{{u"addedLayerCount"_s, 1}}));

    const A filters = list(u"nilt.smart_filter.list"_s);
    // Asserted because both elements are read by index below; they are listed in the order they
    // were added.
    ASSERT_EQ(filters.size(), 2u);
    const O& first = *filters[0].objectValue();
    const QString id = *first.at(u"id"_s).stringValue();
    EXPECT_EQ(id, id.toUpper());
    // The whole object is compared, so an extra key fails as well as a wrong value. The id is
    // taken from the reply because the test cannot know it beforehand. Without a mask, its values
    // still appear, with density 1 and feather 0.
    EXPECT_EQ(first, (O{{u"id"_s, id},
                        {u"filter"_s, u"gaussianBlur"_s},
                        {u"intensity"_s, 0.25},
                        {u"opacity"_s, 0.5},
                        {u"blendMode"_s, u"multiply"_s},
                        {u"enabled"_s, true},
                        {u"hasMask"_s, false},
                        {u"maskDensity"_s, 1},
                        {u"maskFeather"_s, 0},
                        {u"isMaskInverted"_s, false}}));
    EXPECT_EQ(filters[1].objectValue()->at(u"blendMode"_s), NiltJSONValue(u"normal"_s));

    // A new filter is enabled, so one toggle turns it off.
    EXPECT_EQ(object(u"nilt.smart_filter.toggle"_s, {{u"id"_s, id}}), (O{{u"toggledLayerCount"_s, 1}}));
    EXPECT_EQ(list(u"nilt.smart_filter.list"_s)[0].objectValue()->at(u"enabled"_s), NiltJSONValue(false));
    // Two different refusals: a well-formed id that no filter has reaches the operation and fails
    // there, while a text that is no UUID is refused as an argument.
    EXPECT_EQ(error(u"nilt.smart_filter.toggle"_s, {{u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)}}),
              u"Invalid argument: Smart filter cannot be toggled"_s);
    EXPECT_EQ(error(u"nilt.smart_filter.toggle"_s, {{u"id"_s, u"nope"_s}}),
              u"Invalid argument: Invalid UUID argument: id"_s);

    // Two filters are gone but the count is 1, as it is the layers that are counted.
    EXPECT_EQ(object(u"nilt.smart_filter.clear"_s), (O{{u"clearedLayerCount"_s, 1}}));
    EXPECT_TRUE(list(u"nilt.smart_filter.list"_s).empty());
    selectNoLayer();
    // Listing without a selected layer is no error, just an empty array.
    EXPECT_TRUE(list(u"nilt.smart_filter.list"_s).empty());
}

TEST_F(FilterToolsTest, SmartFilterListShowsStoredValuesAsTheyTakeEffect)
{
    ASSERT_TRUE(object(u"nilt.smart_filter.add"_s, {{u"filter"_s, u"median"_s}}).contains(u"addedLayerCount"_s));
    // Written straight into the document, because the add tool would refuse passThrough and these
    // values have to be in store before they can be listed.
    fixture.editDocument([this](ImageEditorDocument& document) {
        ImageEditorSmartFilter& filter = pixelLayer(document).smartFilters.front();
        filter.opacity = 1.5;
        filter.blendMode = ImageEditorBlendMode::passThrough;
        filter.maskFeather = 120;
        filter.maskDensity = -2;
    });
    // Each stored value is brought into range on its way out: opacity 1.5 shows as 1, feather 120
    // as 80, density -2 as 0, and passThrough as normal.
    const O listed = *list(u"nilt.smart_filter.list"_s).front().objectValue();
    EXPECT_EQ(listed.at(u"opacity"_s), NiltJSONValue(1));
    EXPECT_EQ(listed.at(u"blendMode"_s), NiltJSONValue(u"normal"_s));
    EXPECT_EQ(listed.at(u"maskFeather"_s), NiltJSONValue(80));
    EXPECT_EQ(listed.at(u"maskDensity"_s), NiltJSONValue(0));
}

TEST_F(FilterToolsTest, ManageRunsEachActionAndRefusesWhatChangesNothing)
{
    ASSERT_TRUE(object(u"nilt.smart_filter.add"_s, {{u"filter"_s, u"gaussianBlur"_s}}).contains(u"addedLayerCount"_s));
    const QString id = firstSmartFilterID();
    // Completes the arguments of one call with the id and the action. The object is taken by
    // value, so each call gets a filled copy of its own.
    auto manage = [&](const QString& action, O extra = {}) {
        extra.emplace(u"id"_s, id);
        extra.emplace(u"action"_s, action);
        return extra;
    };
    const QString tool = u"nilt.smart_filter.manage"_s;

    // The id is read before the action is looked at.
    EXPECT_EQ(error(tool, {{u"id"_s, u"x"_s}, {u"action"_s, u"whatever"_s}}),
              u"Invalid argument: Invalid UUID argument: id"_s);
    // With a good id the missing action is the next fault found.
    EXPECT_EQ(error(tool, {{u"id"_s, id}}), u"Invalid argument: Missing string argument: action"_s);
    // All rows run against a single filter without a mask, which is why it can move neither up nor
    // down and has no mask to clear. A number sent as text counts as missing here, whereas the
    // configure tools call it not numeric.
    const struct {
        O arguments;
        QString error;
    } refusals[] = {
        {manage(u"Load"_s), u"Invalid argument: Unknown smart filter management action"_s},
        {manage(u"setOpacity"_s), u"Invalid argument: Missing number argument: opacity"_s},
        {manage(u"setBlendMode"_s, {{u"blendMode"_s, u"passThrough"_s}}),
         u"Invalid argument: Unknown smart filter blend mode: passThrough"_s},
        {manage(u"clearMask"_s), u"Invalid argument: Smart filter has no mask to clear"_s},
        {manage(u"maskFromSelection"_s), u"Invalid argument: Smart filter mask requires a non-empty selection"_s},
        {manage(u"moveUp"_s), u"Invalid argument: Smart filter cannot be moved up"_s},
        {manage(u"moveDown"_s), u"Invalid argument: Smart filter cannot be moved down"_s},
        {manage(u"setMaskFeather"_s, {{u"maskFeather"_s, u"3"_s}}),
         u"Invalid argument: Missing number argument: maskFeather"_s},
        // Without a mask there is no density to set.
        {manage(u"setMaskDensity"_s, {{u"maskDensity"_s, 0.5}}),
         u"Invalid argument: Smart filter mask density cannot be updated"_s},
    };
    for (const auto& refusal : refusals)
        EXPECT_EQ(error(tool, refusal.arguments), refusal.error) << refusal.error.toStdString();
    // Action and id are both well formed, but no filter has this id, so the refusal comes from the
    // load itself.
    EXPECT_EQ(error(tool, {{u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)}, {u"action"_s, u"load"_s}}),
              u"Invalid argument: Smart filter cannot be loaded"_s);

    // Shared by the three actions below that change a stored filter; each of them reaches one
    // layer.
    const O updated{{u"updatedLayerCount"_s, 1}};
    EXPECT_EQ(object(tool, manage(u"setOpacity"_s, {{u"opacity"_s, 0.4}})), updated);
    EXPECT_EQ(object(tool, manage(u"setBlendMode"_s, {{u"blendMode"_s, u"screen"_s}})), updated);
    // Has to come before the refused update: it brings the panel in line with the stored filter,
    // opacity and blend mode included.
    EXPECT_TRUE(isStateSummary(object(tool, manage(u"load"_s))));
    // The panel already holds the stored values: nothing to write.
    EXPECT_EQ(error(tool, manage(u"update"_s, {{u"intensity"_s, u"0.9"_s}})),
              u"Invalid argument: Smart filter cannot be updated"_s);
    // The text "0.9" above was passed over as no number. Sent as a number it differs from the
    // stored intensity, so now there is something to write.
    EXPECT_EQ(object(tool, manage(u"update"_s, {{u"intensity"_s, 0.9}})), updated);

    EXPECT_EQ(object(tool, manage(u"duplicate"_s)), (O{{u"duplicatedLayerCount"_s, 1}}));
    // Refused above for a lone filter, this works now because the copy stands below the original.
    // The two change places and the original is found at index 1, with the settings it was given.
    EXPECT_EQ(object(tool, manage(u"moveDown"_s)), (O{{u"movedLayerCount"_s, 1}}));
    const A filters = list(u"nilt.smart_filter.list"_s);
    ASSERT_EQ(filters.size(), 2u);
    const O& moved = *filters[1].objectValue();
    EXPECT_EQ(moved.at(u"id"_s), NiltJSONValue(id));
    EXPECT_EQ(moved.at(u"opacity"_s), NiltJSONValue(0.4));
    EXPECT_EQ(moved.at(u"blendMode"_s), NiltJSONValue(u"screen"_s));
    EXPECT_EQ(moved.at(u"intensity"_s), NiltJSONValue(0.9));

    EXPECT_EQ(object(tool, manage(u"remove"_s)), (O{{u"removedLayerCount"_s, 1}}));
    // Only the original was removed, since the copy has an id of its own.
    EXPECT_EQ(list(u"nilt.smart_filter.list"_s).size(), 1u);
}

TEST_F(FilterToolsTest, AdjustmentConfigureChangesNothingUnlessEveryKeyIsValid)
{
    auto points = [](std::initializer_list<std::pair<double, double>> list) {
        A array;
        for (const auto& [input, output] : list)
            array.emplace_back(O{{u"input"_s, input}, {u"output"_s, output}});
        return array;
    };
    A seventeen;
    // One point more than the 16 allowed, with inputs 0.03, 0.08 and so on up to 0.83.
    for (int i = 0; i < 17; ++i)
        seventeen.emplace_back(O{{u"input"_s, 0.03 + i * 0.05}, {u"output"_s, 0.5}});
    // Faults inside a curve name the point by its index, counted from 0, so the second point gives
    // [1].input. A lone point at input 0.5 collides with a fixed anchor, while 0.1 and 0.11 are
    // too close to each other; both share one message.
    const struct {
        const char* what;
        O arguments;
        QString error;
    } faults[] = {
        {"no adjustment", {}, u"Invalid argument: Missing string argument: adjustment"_s},
        {"unknown adjustment", {{u"adjustment"_s, u"Curves"_s}}, u"Invalid argument: Unknown adjustment"_s},
        {"action in other case",
         {{u"adjustment"_s, u"curves"_s}, {u"action"_s, u"Apply"_s}},
         u"Invalid argument: Unknown adjustment configure action"_s},
        {"unknown key after a good one",
         {{u"adjustment"_s, u"curves"_s}, {u"settings"_s, O{{u"amount"_s, 0.4}, {u"zz"_s, 1}}}},
         u"Invalid argument: Unknown adjustment setting: zz"_s},
        {"boolean amount",
         {{u"adjustment"_s, u"curves"_s}, {u"settings"_s, O{{u"amount"_s, true}}}},
         u"Invalid argument: Setting amount must be numeric"_s},
        {"numeric colorize",
         {{u"adjustment"_s, u"hueSaturation"_s}, {u"settings"_s, O{{u"colorize"_s, 1}}}},
         u"Invalid argument: Setting colorize must be boolean"_s},
        {"points not an array",
         {{u"adjustment"_s, u"curves"_s}, {u"settings"_s, O{{u"curvesRGBControlPoints"_s, O{}}}}},
         u"Invalid argument: Setting curvesRGBControlPoints must be an array with at most 16 points"_s},
        {"seventeen points",
         {{u"adjustment"_s, u"curves"_s}, {u"settings"_s, O{{u"curvesRedControlPoints"_s, seventeen}}}},
         u"Invalid argument: Setting curvesRedControlPoints must be an array with at most 16 points"_s},
        {"extra member",
         {{u"adjustment"_s, u"curves"_s},
          {u"settings"_s, O{{u"curvesRGBControlPoints"_s, A{O{{u"input"_s, 0.1}, {u"output"_s, 0.1}, {u"id"_s, 1}}}}}}},
         u"Invalid argument: Setting curvesRGBControlPoints[0] must contain numeric input and output"_s},
        {"text input",
         {{u"adjustment"_s, u"curves"_s},
          {u"settings"_s, O{{u"curvesRGBControlPoints"_s, A{O{{u"input"_s, 0.1}, {u"output"_s, 0.1}},
                                                            O{{u"input"_s, u"a"_s}, {u"output"_s, 0.1}}}}}}},
         u"Invalid argument: Setting curvesRGBControlPoints[1].input must be numeric"_s},
        {"point on an anchor",
         {{u"adjustment"_s, u"curves"_s}, {u"settings"_s, O{{u"curvesRGBControlPoints"_s, points({{0.5, 0.6}})}}}},
         u"Invalid argument: Setting curvesRGBControlPoints contains points that overlap fixed anchors or each other"_s},
        {"points too close",
         {{u"adjustment"_s, u"curves"_s},
          {u"settings"_s, O{{u"curvesRGBControlPoints"_s, points({{0.1, 0.2}, {0.11, 0.3}})}}}},
         u"Invalid argument: Setting curvesRGBControlPoints contains points that overlap fixed anchors or each other"_s},
    };
    // Unlike any amount in the table, so a write would show: the row with the unknown key zz also
    // carries a good amount of 0.4, and 0.1 must still be there afterwards.
    viewModel().adjustmentControls.adjustmentValue = 0.1;
    const std::size_t history = document().history.size();
    for (const auto& fault : faults) {
        EXPECT_EQ(error(u"nilt.adjustment.configure"_s, fault.arguments), fault.error) << fault.what;
        EXPECT_EQ(viewModel().adjustmentControls.adjustmentValue.get(), 0.1) << fault.what;
        // Nothing in this test picks an adjustment, so brightness is what the panel starts with.
        // Rows that name curves must not switch it: all keys are checked before the first write,
        // unlike in the filter configure tool, which keeps what it wrote.
        EXPECT_EQ(viewModel().adjustmentControls.selectedAdjustment.get(), ImageEditorAdjustment::brightness)
            << fault.what;
    }
    EXPECT_EQ(document().history.size(), history);
}

TEST_F(FilterToolsTest, AdjustmentConfigureStoresSettingsAndRunsTheAction)
{
    // Nothing to update: refused in the status, not as an error, and the
    // controls keep what the call wrote.
    const O state =
        object(u"nilt.adjustment.configure"_s,
               {{u"adjustment"_s, u"curves"_s},
                {u"action"_s, u"updateLayer"_s},
                {u"settings"_s, O{{u"levelsGamma"_s, 25},
                                  {u"colorize"_s, true},
                                  {u"curvesGreenControlPoints"_s, A{}},
                                  {u"curvesRGBControlPoints"_s, A{O{{u"input"_s, 0.9}, {u"output"_s, 1.5}},
                                                                  O{{u"input"_s, 0}, {u"output"_s, 0.3}}}}}}});
    EXPECT_TRUE(isStateSummary(state));
    const ImageEditorAdjustmentControlsState& controls = viewModel().adjustmentControls;
    EXPECT_EQ(controls.selectedAdjustment.get(), ImageEditorAdjustment::curves);
    // A levels setting is stored although curves is the adjustment chosen, as for the filters.
    EXPECT_EQ(controls.levelsGamma.get(), 25);
    EXPECT_TRUE(controls.hueSaturationColorize.get());
    // An empty array is a valid curve without points of its own, not a fault.
    EXPECT_TRUE(controls.curvesGreenControlPoints.get().empty());
    // The points were sent as input 0.9 with output 1.5, then input 0 with output 0.3. They come
    // back sorted by input and limited to their ranges: input 0 is raised to 0.02 and output 1.5
    // lowered to 1.
    const auto& curve = controls.curvesRGBControlPoints.get();
    ASSERT_EQ(curve.size(), 2u);
    EXPECT_EQ(curve[0].input, 0.02);
    EXPECT_EQ(curve[0].output, 0.3);
    EXPECT_EQ(curve[1].input, 0.9);
    EXPECT_EQ(curve[1].output, 1);

    // A new adjustment layer; a number as the action and an array as the
    // settings count as absent.
    const std::size_t layers = document().layers.size();
    EXPECT_TRUE(isStateSummary(
        object(u"nilt.adjustment.configure"_s, {{u"adjustment"_s, u"invert"_s}, {u"action"_s, u"addLayer"_s}})));
    EXPECT_EQ(document().layers.size(), layers + 1);
    // Selects the pixel layer again, in both places, so that the invert below works on it whatever
    // the new layer did to the selection.
    fixture.editDocument([this](ImageEditorDocument& document) {
        document.selectedLayerID = pixelLayerID;
        document.selectedLayerIDs = {pixelLayerID};
    });
    const QImage before = layerPixels();
    EXPECT_TRUE(isStateSummary(object(u"nilt.adjustment.configure"_s,
                                      {{u"adjustment"_s, u"invert"_s}, {u"action"_s, 0}, {u"settings"_s, A{1}}})));
    // Changed pixels show that a missing action means apply; the status summary alone would not
    // tell.
    EXPECT_NE(layerPixels(), before);
}

// Every key of a settings schema with a value of its own: each number the
// next of `number`, each flag `flag`, each curve one point, each choice its
// schema's last case.
O everySchemaKey(const NiltJSONValue& schema, double number, double step, bool flag)
{
    // The starting number is a parameter by value, so each call counts from its own start.
    O settings;
    // The number is raised before it is used: from 0.101 in steps of 0.01 the first key gets 0.111
    // and the next 0.121, with each curve taking one step too. The order of the keys thus decides
    // their values, and a new key shifts those after it.
    for (const auto& [key, entry] : *schema.objectValue()->at(u"properties"_s).objectValue()) {
        // An entry that is neither number, boolean nor array has to list its choices under enum.
        const O& members = *entry.objectValue();
        const QString type = *members.at(u"type"_s).stringValue();
        if (type == u"number")
            settings.emplace(key, number += step);
        else if (type == u"boolean")
            settings.emplace(key, flag);
        else if (type == u"array")
            settings.emplace(key, A{O{{u"input"_s, 0.6}, {u"output"_s, number += step}}});
        else
            settings.emplace(key, members.at(u"enum"_s).arrayValue()->back());
    }
    return settings;
}

// QJsonObject keeps its keys sorted, so the order in which members were inserted does not show in
// these bytes.
QByteArray indented(const QJsonArray& array) { return QJsonDocument(array).toJson(QJsonDocument::Indented); }

// Which control each key of a call sets, read back as the settings the panel
// applies: the bytes the hand-written key tables gave.
TEST_F(FilterToolsTest, AdjustmentConfigureKeysReachTheirFieldsAsBefore)
{
    QJsonArray applied;
    // Both flag values are sent, so a flag that never reaches its field is wrong in one of the two
    // rounds.
    for (const bool flag : {true, false}) {
        // Each number differs from the others, so a key that writes into another key's field shows
        // in the result.
        const O settings = everySchemaKey(NiltAutomationSchema::adjustmentSettingsObject(), 0.101, 0.01, flag);
        // No adjustment layer is there to update, so the call only writes the controls; object()
        // still fails the test if the call is refused.
        object(u"nilt.adjustment.configure"_s,
               {{u"adjustment"_s, u"curves"_s}, {u"action"_s, u"updateLayer"_s}, {u"settings"_s, settings}});
        QJsonObject written = toJson(currentAdjustmentSettings(viewModel()));
        // The amount lives in adjustmentValue and is put in from there.
        written.insert(u"amount"_s, viewModel().adjustmentControls.adjustmentValue.get());
        // Each curve is replaced by its number of points, so the stored bytes hold no coordinates.
        // keys() returns a list of its own, which makes it fine to change the object inside the
        // loop.
        for (const QString& pointsKey : written.keys())
            if (written.value(pointsKey).isArray())
                written.insert(pointsKey, written.value(pointsKey).toArray().size());
        applied.append(written);
    }
    // A new, renamed or reordered settings key changes these bytes, so the stored file has to
    // change with it.
    EXPECT_EQ(indented(applied), test::fixtureBytes(u"settings/adjustment-configure-applied.json"_s));
}

// The same for the filter keys, for every filter: small numbers for the
// fractions, large ones for the pixels and levels.
TEST_F(FilterToolsTest, FilterConfigureKeysReachTheirFieldsAsBefore)
{
    QJsonArray applied;
    // The step is a hundredth of the start: the first round begins at 0.10201 with flags on, the
    // second at 6.0701 with flags off.
    for (const auto& [start, flag] : {std::pair{0.101, true}, std::pair{6.01, false}}) {
        const O settings = everySchemaKey(NiltAutomationSchema::filterSettingsObject(), start, start / 100, flag);
        // Every filter gets the same settings, so entries of one round differ only by what the
        // chosen filter makes of them.
        for (const NiltJSONValue& kind : caseNameValues<ImageEditorFilter>()) {
            object(u"nilt.filter.configure"_s,
                   {{u"filter"_s, kind}, {u"action"_s, u"updateLayer"_s}, {u"settings"_s, settings}});
            QJsonObject written = toJson(currentFilterSettings(viewModel()));
            // Names the entry, so a difference in the bytes can be traced to its filter.
            written.insert(u"filter"_s, *kind.stringValue());
            applied.append(written);
        }
    }
    // Entries stand in the order of the rounds and then of the enum, two for each filter, so a new
    // filter changes the expected file in two places.
    EXPECT_EQ(indented(applied), test::fixtureBytes(u"settings/filter-configure-applied.json"_s));
}

} // namespace
} // namespace nilt
