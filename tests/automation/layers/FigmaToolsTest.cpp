/*
 * Calls the Figma tools by name on a view model holding one selected layer, and compares whole
 * reports, single fields and exact failure texts. Each test prepares the layer's Figma data, reads
 * it with a list call or changes it, then runs a table of refused calls. Steps within a test build
 * on each other, so a value set early is often expected much later. Where a call has several
 * things wrong with it, the expected message fixes which check comes first. The clipboard is
 * shared by the whole process, so tests that look at it fill it themselves.
 */
#include "InspectionToolCalls.h"

#include "automation/NiltAutomationArguments.h"

#include <QClipboard>
#include <QGuiApplication>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::inspect;
using test::member;
using test::objectMember;

// One selected layer carrying whatever the test gives it.
struct FigmaLayer {
    test::ViewModelFixture fixture{u"Kit"_s, 40, 40};
    QUuid id;

    // The set-up function runs before the layer enters the document, so its data is there from the
    // start and is not an edit. Without one, the layer carries no Figma data, which the tests use
    // for the "nothing selected" failures.
    explicit FigmaLayer(const std::function<void(ImageEditorLayer&)>& setUp = {})
    {
        ImageEditorLayer layer = ImageEditorLayer::make(u"Button"_s, QSizeF(20, 10));
        if (setUp)
            setUp(layer);
        id = fixture.addSelectedLayer(layer);
    }
    ImageEditorViewModel& model() { return fixture.model(); }
    // Takes the last layer of the document, which is this fixture's own layer only as long as no
    // other is added after it.
    const ImageEditorLayer& layer() { return fixture.model().document.get().layers.back(); }
    void lock()
    {
        // Locks the pixels of the last layer. Nothing in this fixture unlocks it, so tests do this
        // after the edits that have to succeed.
        fixture.editDocument([](ImageEditorDocument& document) { document.layers.editBack().locksPixels = true; });
    }
    NiltAutomationResult<NiltJSONValue> call(const QString& tool, const NiltJSONObject& arguments)
    {
        return inspect(model(), tool, arguments);
    }
};

// --- variable bindings and links -------------------------------------------------

TEST(FigmaBindingsTool, ListsTheSelectionsBindingsOnceAndCopiesTheirVariables)
{
    // Two layers with two bindings each give four in all. fill:V1 is on both, so three remain.
    FigmaLayer a([](ImageEditorLayer& layer) {
        layer.niltFigma.edit().niltFigmaVariableBindings = {{u"fill"_s, u"V1"_s}, {u"width"_s, u"V2"_s}};
    });
    ImageEditorLayer b = ImageEditorLayer::make(u"Twin"_s, QSizeF(4, 4));
    b.niltFigma.edit().niltFigmaVariableBindings = {{u"fill"_s, u"V1"_s}, {u"stroke"_s, u"V2"_s}};
    a.fixture.editDocument([&](ImageEditorDocument& document) {
        document.layers.push_back(b);
        // Adding a layer does not select it. Without its ID here the second layer's bindings would
        // not be listed.
        document.selectedLayerIDs.insert(b.id);
    });
    const NiltJSONObject listed = test::resultObject(a.call(u"nilt.figma.bindings"_s, {{u"action"_s, u"list"_s}}));
    EXPECT_EQ(member(listed, u"count"_s), NiltJSONValue(3));
    // V2 appears twice because duplicates are judged by field and variable together: width:V2 and
    // stroke:V2 are different bindings.
    EXPECT_EQ(member(listed, u"variableIds"_s), NiltJSONValue(NiltJSONArray{u"V1"_s, u"V2"_s, u"V2"_s}));
    EXPECT_EQ(member(listed, u"bindings"_s).arrayValue()->back(),
              NiltJSONValue(
                  NiltJSONObject{{u"id"_s, u"stroke:V2"_s}, {u"field"_s, u"stroke"_s}, {u"variableId"_s, u"V2"_s}}));

    // Known text goes in first, so the comparison after the copy proves that the tool replaced it.
    QGuiApplication::clipboard()->setText(u"before"_s);
    // Copy answers with the same report as list; the clipboard text, one variable per line, is its
    // extra effect.
    EXPECT_EQ(test::resultObject(a.call(u"nilt.figma.bindings"_s, {{u"action"_s, u"copy"_s}})), listed);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"V1\nV2\nV2"_s);
    EXPECT_EQ(test::failureText(a.call(u"nilt.figma.bindings"_s, {{u"action"_s, u"paste"_s}})),
              u"Invalid argument: Unknown Figma binding action"_s);

    // With no bindings, list succeeds with a zero count, while copy fails because there is nothing
    // to put on the clipboard.
    FigmaLayer plain;
    EXPECT_EQ(test::resultObject(plain.call(u"nilt.figma.bindings"_s, {{u"action"_s, u"list"_s}})),
              (NiltJSONObject{{u"count"_s, 0}, {u"variableIds"_s, NiltJSONArray()}, {u"bindings"_s, NiltJSONArray()}}));
    EXPECT_EQ(test::failureText(plain.call(u"nilt.figma.bindings"_s, {{u"action"_s, u"copy"_s}})),
              u"Invalid argument: No selected Figma variable bindings"_s);
}

TEST(FigmaLinkTool, DescribesAValidLinkAndNamesEachRejection)
{
    // The link tool is given just a URL; the layer is here to supply a view model to call it on.
    FigmaLayer any;
    const NiltJSONObject design = test::resultObject(any.call(
        u"nilt.figma.link"_s, {{u"url"_s, u"https://www.figma.com/design/abcDEF123/My-File?node-id=1-2&t=x"_s}}));
    // The whole object is compared, so an extra or missing key fails as well, and parts the link
    // lacks must be null, not left out. The node ID 1-2 is reported as 1:2 but goes back to 1-2 in
    // the canonical URL. The t parameter is dropped from that URL and counted as the one discarded
    // item.
    EXPECT_EQ(design, (NiltJSONObject{
                          {u"resourceType"_s, u"design"_s},
                          {u"fileKey"_s, u"abcDEF123"_s},
                          {u"fileSlug"_s, u"My-File"_s},
                          {u"displayName"_s, u"My File"_s},
                          {u"nodeId"_s, u"1:2"_s},
                          {u"startingPointNodeId"_s, nullptr},
                          {u"versionId"_s, nullptr},
                          {u"canonicalUrl"_s, u"https://www.figma.com/design/abcDEF123/My-File?node-id=1-2"_s},
                          {u"discardedQueryItemCount"_s, 1},
                          {u"plannedImportScope"_s, u"designDocument"_s},
                          {u"authorizationState"_s, u"notChecked"_s},
                      }));
    const NiltJSONObject board =
        test::resultObject(any.call(u"nilt.figma.link"_s, {{u"url"_s, u"https://www.figma.com/board/abcDEF123"_s}}));
    // The link has no slug to make a name from, so the file key is shown instead.
    EXPECT_EQ(member(board, u"displayName"_s), NiltJSONValue(u"abcDEF123"_s));
    EXPECT_EQ(member(board, u"plannedImportScope"_s), NiltJSONValue(u"figJamBoard"_s));
    EXPECT_TRUE(member(board, u"nodeId"_s).isNull());

    // The URL is a JSON value so that the table can hold a number. An empty string counts as a
    // missing argument, whereas blanks get through to the link check and are rejected there. The
    // host has to be figma.com itself: starting with that name is not enough.
    const struct {
        NiltJSONValue url;
        QString message;
    } refusals[] = {
        {u""_s, u"Missing string argument: url"_s},
        {42, u"Missing string argument: url"_s},
        {u"   "_s, u"Figma link rejected: Paste or type a Figma link."_s},
        {u"http://www.figma.com/design/abc/X"_s, u"Figma link rejected: Figma links must start with https://."_s},
        {u"https://figma.com.example.net/design/abc/X"_s,
         u"Figma link rejected: This link does not point to figma.com."_s},
        {u"https://www.figma.com/design/abc/X#top"_s,
         u"Figma link rejected: Links with a \"#\" part are not accepted."_s},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(test::failureText(any.call(u"nilt.figma.link"_s, {{u"url"_s, r.url}})),
                  u"Invalid argument: "_s + r.message);
}

// --- component properties ----------------------------------------------------------

// Label (text, as imported), Size (a variant switched from Small to Large)
// and Icon (a boolean without an imported default).
void setUpButton(ImageEditorLayer& layer)
{
    const std::vector<NiltFigmaComponentPreferredValue> sizes{{u"s"_s, u"Small"_s}, {u"l"_s, u"Large"_s}};
    // The defaults further down leave Icon out on purpose. Label equals its default and Size
    // differs, so the layer starts with exactly one override.
    layer.niltFigma.edit().niltFigmaSourceID = u"4:5"_s;
    layer.niltFigma.edit().niltFigmaComponentProperties = {{u"Label"_s, {u"TEXT"_s, u"Buy"_s, {}}},
                                                           {u"Size"_s, {u"VARIANT"_s, u"Large"_s, sizes}},
                                                           {u"Icon"_s, {u"BOOLEAN"_s, u"true"_s, {}}}};
    layer.niltFigma.edit().niltFigmaComponentPropertyDefaults = {{u"Label"_s, {u"TEXT"_s, u"Buy"_s, {}}},
                                                                 {u"Size"_s, {u"VARIANT"_s, u"Small"_s, sizes}}};
}

// Properties are keyed by their name in the report, so this goes down two levels: first to
// "properties", then to the named entry.
NiltJSONObject propertyOf(const NiltJSONObject& report, const QString& name)
{
    return objectMember(objectMember(report, u"properties"_s), name);
}

TEST(FigmaComponentPropertiesTool, ReportsEachPropertyWithItsDefaultAndDiagnosis)
{
    FigmaLayer button(setUpButton);
    const NiltJSONObject report =
        test::resultObject(button.call(u"nilt.figma.component_properties"_s, {{u"action"_s, u"list"_s}}));
    EXPECT_EQ(member(report, u"layerId"_s), NiltJSONValue(automationUUIDText(button.id)));
    EXPECT_EQ(member(report, u"editable"_s), NiltJSONValue(true));
    EXPECT_EQ(member(report, u"propertyCount"_s), NiltJSONValue(3));
    // Size alone counts. A property without an imported default has nothing to differ from, so
    // Icon is not an override.
    EXPECT_EQ(member(report, u"overrideCount"_s), NiltJSONValue(1));
    // The applied count belongs to the answer of a paste and must not show up in a plain list.
    EXPECT_FALSE(report.contains(u"appliedCount"_s));

    const NiltJSONObject size = propertyOf(report, u"Size"_s);
    EXPECT_EQ(member(size, u"overridden"_s), NiltJSONValue(true));
    EXPECT_EQ(member(size, u"defaultValue"_s), NiltJSONValue(u"Small"_s));
    // The default is given twice: as plain text in defaultValue and inside the importedDefault
    // object.
    EXPECT_EQ(member(objectMember(size, u"importedDefault"_s), u"value"_s), NiltJSONValue(u"Small"_s));
    EXPECT_EQ(member(size, u"preferredValues"_s).arrayValue()->front(),
              NiltJSONValue(NiltJSONObject{{u"key"_s, u"s"_s}, {u"name"_s, u"Small"_s}}));
    // The key of the preferred value whose name matches the current one: Large gives "l".
    EXPECT_EQ(member(objectMember(size, u"diagnostic"_s), u"selectionKey"_s), NiltJSONValue(u"l"_s));

    const NiltJSONObject icon = propertyOf(report, u"Icon"_s);
    EXPECT_TRUE(member(icon, u"importedDefault"_s).isNull());
    EXPECT_EQ(member(icon, u"overridden"_s), NiltJSONValue(false));
    // Compared whole, so code and selectionKey have to be present as null even when there is no
    // problem and no choice to make.
    EXPECT_EQ(objectMember(icon, u"diagnostic"_s), (NiltJSONObject{{u"editor"_s, u"boolean"_s},
                                                                   {u"writable"_s, true},
                                                                   {u"dataWritable"_s, true},
                                                                   {u"code"_s, nullptr},
                                                                   {u"selectionKey"_s, nullptr}}));

    // Locked: the data stays writable, the layer does not.
    button.lock();
    // Listed again because the earlier report is a snapshot from before the lock.
    const NiltJSONObject locked =
        test::resultObject(button.call(u"nilt.figma.component_properties"_s, {{u"action"_s, u"list"_s}}));
    EXPECT_EQ(member(locked, u"editable"_s), NiltJSONValue(false));
    EXPECT_EQ(member(objectMember(propertyOf(locked, u"Icon"_s), u"diagnostic"_s), u"writable"_s),
              NiltJSONValue(false));
}

TEST(FigmaComponentPropertiesTool, EditsThroughTheInspectorsRulesAndRefusesInOrder)
{
    FigmaLayer button(setUpButton);
    const QString tool = u"nilt.figma.component_properties"_s;
    const auto call = [&](const NiltJSONObject& arguments) { return button.call(tool, arguments); };

    // Moves Label away from its default "Buy", which raises the overrides from one to two. The
    // copy and paste steps below depend on both.
    const NiltJSONObject set =
        test::resultObject(call({{u"action"_s, u"set"_s}, {u"key"_s, u"Label"_s}, {u"value"_s, u"Sell"_s}}));
    EXPECT_EQ(member(propertyOf(set, u"Label"_s), u"value"_s), NiltJSONValue(u"Sell"_s));
    EXPECT_EQ(member(set, u"overrideCount"_s), NiltJSONValue(2));

    // A value that is not text is treated as missing, and a boolean property takes no free text.
    // An unknown property is "not found" for set and reset alike, and one without a default cannot
    // be reset.
    const struct {
        NiltJSONObject arguments;
        QString message;
    } refusals[] = {
        {{{u"action"_s, u"set"_s}, {u"key"_s, u"Label"_s}, {u"value"_s, 3}},
         u"Invalid argument: Missing string argument: value"_s},
        {{{u"action"_s, u"set"_s}, {u"key"_s, u"Icon"_s}, {u"value"_s, u"maybe"_s}},
         u"Invalid argument: Invalid Figma component property value for Icon"_s},
        {{{u"action"_s, u"set"_s}, {u"key"_s, u"Nope"_s}, {u"value"_s, u"x"_s}},
         u"Not found: Figma component property Nope"_s},
        {{{u"action"_s, u"reset"_s}, {u"key"_s, u"Nope"_s}}, u"Not found: Figma component property Nope"_s},
        {{{u"action"_s, u"reset"_s}, {u"key"_s, u"Icon"_s}},
         u"Figma component property Icon has no imported default"_s},
        {{{u"action"_s, u"Reset"_s}}, u"Invalid argument: Unknown Figma component property action"_s},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(test::failureText(call(r.arguments)), r.message);

    // Copy the two overrides, reset them, and paste them back.
    EXPECT_TRUE(call({{u"action"_s, u"copyOverrides"_s}}));
    // The copied values are already in place, so the paste succeeds and reports zero applied,
    // unlike the settings tools that fail when nothing changes.
    const NiltJSONObject unchanged = test::resultObject(call({{u"action"_s, u"pasteOverrides"_s}}));
    EXPECT_EQ(member(unchanged, u"appliedCount"_s), NiltJSONValue(0));
    // Icon has no default, yet resetting everything does not fail over it. Label returns to "Buy"
    // and Size to "Small".
    EXPECT_EQ(member(test::resultObject(call({{u"action"_s, u"resetAll"_s}})), u"overrideCount"_s), NiltJSONValue(0));
    // This failed copy must leave the clipboard alone, since the paste that follows still needs
    // the overrides copied earlier.
    EXPECT_EQ(test::failureText(call({{u"action"_s, u"copyOverrides"_s}})),
              u"Invalid argument: No selected Figma component property overrides"_s);
    const NiltJSONObject pasted = test::resultObject(call({{u"action"_s, u"pasteOverrides"_s}}));
    // The reset made both values differ from the copied ones again, so this time two are applied.
    EXPECT_EQ(member(pasted, u"appliedCount"_s), NiltJSONValue(2));
    EXPECT_EQ(button.layer().niltFigma->niltFigmaComponentProperties.at(u"Label"_s).value, u"Sell"_s);

    // Replaces the copied overrides with ordinary text, which a paste has to refuse.
    QGuiApplication::clipboard()->setText(u"not overrides"_s);
    EXPECT_EQ(test::failureText(call({{u"action"_s, u"pasteOverrides"_s}})),
              u"Invalid argument: Clipboard does not contain valid Figma component property overrides"_s);

    // The lock is checked after the property and its default.
    button.lock();
    EXPECT_EQ(test::failureText(call({{u"action"_s, u"reset"_s}, {u"key"_s, u"Icon"_s}})),
              u"Figma component property Icon has no imported default"_s);
    // Each of these calls names an existing property or none and would be accepted on an unlocked
    // layer, so the lock is the sole reason for the refusal.
    for (const NiltJSONObject& arguments :
         {NiltJSONObject{{u"action"_s, u"reset"_s}, {u"key"_s, u"Size"_s}},
          NiltJSONObject{{u"action"_s, u"resetAll"_s}},
          NiltJSONObject{{u"action"_s, u"set"_s}, {u"key"_s, u"Label"_s}, {u"value"_s, u"x"_s}}})
        EXPECT_EQ(test::failureText(call(arguments)), u"Selected Figma component properties are locked"_s);
    // The value restored by the paste is still there, so the refused set did not write "x".
    EXPECT_EQ(button.layer().niltFigma->niltFigmaComponentProperties.at(u"Label"_s).value, u"Sell"_s);

    FigmaLayer plain;
    // Even the unknown action "zzz" gets the selection message: whether there are properties is
    // checked before the action.
    for (const QString& action : {u"list"_s, u"resetAll"_s, u"zzz"_s})
        EXPECT_EQ(test::failureText(plain.call(tool, {{u"action"_s, action}})),
                  u"Invalid argument: No selected Figma component properties"_s);
}

// --- size constraints ----------------------------------------------------------------

TEST(FigmaSizeConstraintsTool, ListsSetsClearsAndResolvesTheSelectedLayersConstraints)
{
    FigmaLayer frame([](ImageEditorLayer& layer) {
        layer.niltFigma.edit().niltFigmaSourceID = u"7:8"_s;
        // A minimum width of 50 above a maximum of 20 is the conflict that the test lists and
        // later resolves. The heights are left unset.
        layer.niltFigma.edit().niltFigmaSizeConstraints = NiltFigmaSizeConstraints{50, 20, std::nullopt, std::nullopt};
    });
    const QString tool = u"nilt.figma.size_constraints"_s;
    const auto call = [&](const NiltJSONObject& arguments) { return frame.call(tool, arguments); };
    // Builds the expected object in the order minimum and maximum width, then minimum and maximum
    // height. An empty limit becomes a JSON null, so the key is still required.
    const auto fields = [](std::optional<double> minWidth, std::optional<double> maxWidth,
                           std::optional<double> minHeight, std::optional<double> maxHeight) {
        const auto number = [](std::optional<double> v) { return v ? NiltJSONValue(*v) : NiltJSONValue(); };
        return NiltJSONValue(NiltJSONObject{{u"minWidth"_s, number(minWidth)},
                                            {u"maxWidth"_s, number(maxWidth)},
                                            {u"minHeight"_s, number(minHeight)},
                                            {u"maxHeight"_s, number(maxHeight)}});
    };
    const NiltJSONObject listed = test::resultObject(call({{u"action"_s, u"list"_s}}));
    EXPECT_EQ(listed.size(), 8u);
    EXPECT_EQ(member(listed, u"current"_s), fields(50, 20, {}, {}));
    EXPECT_EQ(member(listed, u"importedDefaults"_s), fields({}, {}, {}, {}));
    EXPECT_EQ(member(listed, u"conflicts"_s), NiltJSONValue(NiltJSONArray{u"width"_s}));
    // Without imported defaults there is nothing to override, even though two limits are set.
    EXPECT_EQ(member(listed, u"hasOverrides"_s), NiltJSONValue(false));

    // Field names are case-sensitive, so "minwidth" is unknown. None of these calls may alter the
    // limits, because the steps after the table start from 50 and 20.
    const struct {
        NiltJSONObject arguments;
        QString message;
    } refusals[] = {
        // No defaults: refused before the missing field is noticed.
        {{{u"action"_s, u"reset"_s}}, u"Selected Figma layer has no imported size constraint defaults"_s},
        {{{u"action"_s, u"resetAll"_s}}, u"Selected Figma layer has no imported size constraint defaults"_s},
        {{{u"action"_s, u"set"_s}, {u"field"_s, u"minwidth"_s}, {u"value"_s, 3}},
         u"Invalid argument: Unknown Figma size constraint field: minwidth"_s},
        {{{u"action"_s, u"set"_s}, {u"field"_s, u"minWidth"_s}}, u"Invalid argument: Missing number argument: value"_s},
        {{{u"action"_s, u"resolve"_s}, {u"axis"_s, u"depth"_s}},
         u"Invalid argument: Unknown Figma size constraint axis: depth"_s},
        {{{u"action"_s, u"list all"_s}}, u"Invalid argument: Unknown Figma size constraint action"_s},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(test::failureText(call(r.arguments)), r.message);

    // The height has no conflict, so resolving it succeeds and changes nothing.
    EXPECT_EQ(member(test::resultObject(call({{u"action"_s, u"resolve"_s}, {u"axis"_s, u"height"_s}})), u"current"_s),
              fields(50, 20, {}, {}));
    // The conflict is settled by raising the maximum to the minimum: 50 and 20 become 50 and 50.
    EXPECT_EQ(member(test::resultObject(call({{u"action"_s, u"resolve"_s}, {u"axis"_s, u"width"_s}})), u"current"_s),
              fields(50, 50, {}, {}));
    EXPECT_EQ(
        member(test::resultObject(call({{u"action"_s, u"set"_s}, {u"field"_s, u"maxHeight"_s}, {u"value"_s, 30}})),
               u"current"_s),
        fields(50, 50, {}, 30));
    // Clearing removes the limit, so it reads null and not 0.
    EXPECT_EQ(member(test::resultObject(call({{u"action"_s, u"clear"_s}, {u"field"_s, u"minWidth"_s}})), u"current"_s),
              fields({}, 50, {}, 30));

    // With imported defaults, the overrides are told field by field.
    frame.fixture.editDocument([](ImageEditorDocument& document) {
        // The current limits are now none, 50, none and 30, against defaults of none, 50, 5 and
        // none. Both widths agree. Both heights differ, since a limit missing on either side
        // counts as an override.
        document.layers.editBack().niltFigma.edit().niltFigmaSizeConstraintDefaults =
            NiltFigmaSizeConstraints{std::nullopt, 50, 5, std::nullopt};
    });
    const NiltJSONObject overridden = test::resultObject(call({{u"action"_s, u"list"_s}}));
    EXPECT_EQ(member(overridden, u"overrides"_s),
              NiltJSONValue(NiltJSONObject{
                  {u"minWidth"_s, false}, {u"maxWidth"_s, false}, {u"minHeight"_s, true}, {u"maxHeight"_s, true}}));
    EXPECT_EQ(member(overridden, u"hasOverrides"_s), NiltJSONValue(true));
    // Resetting works in both directions: the minimum height of 5 comes back, and the maximum of
    // 30 is removed because its default is unset.
    EXPECT_EQ(member(test::resultObject(call({{u"action"_s, u"resetAll"_s}})), u"current"_s), fields({}, 50, 5, {}));

    FigmaLayer local;
    // A layer without a Figma source is refused before the action is looked at, so "zzz" gets the
    // same message as list.
    for (const QString& action : {u"list"_s, u"zzz"_s})
        EXPECT_EQ(test::failureText(local.call(tool, {{u"action"_s, action}})),
                  u"Invalid argument: No selected Figma source layer"_s);
}

// --- image fill ------------------------------------------------------------------------

void setUpPhoto(ImageEditorLayer& layer)
{
    layer.niltFigma.edit().niltFigmaSourceID = u"9:1"_s;
    // The fill has to exist before the next two lines write through it.
    layer.niltFigma.edit().niltFigmaImageFill = NiltFigmaImageFillMetadata{};
    layer.niltFigma.edit().niltFigmaImageFill->imageReference = u"abc123"_s;
    layer.niltFigma.edit().niltFigmaImageFill->scaleMode = u"FILL"_s;
    // Editing needs this image: set refuses a layer that has no retained source image.
    layer.niltFigma.edit().niltFigmaImageFillSourceImage = test::ViewModelFixture::image(4, 4, Qt::blue);
}

TEST(FigmaImageFillTool, EditsOneControlAtATimeThroughTheSetters)
{
    FigmaLayer photo(setUpPhoto);
    const QString tool = u"nilt.figma.image_fill"_s;
    // Takes the arguments by value so that it can add the action, and returns just the fill part
    // of the answer. It suits calls that are meant to succeed; refusals go through the tool
    // directly.
    const auto set = [&](NiltJSONObject arguments) {
        arguments[u"action"_s] = u"set"_s;
        return test::objectMember(test::resultObject(photo.call(tool, arguments)), u"imageFill"_s);
    };
    const NiltJSONObject listed = test::resultObject(photo.call(tool, {{u"action"_s, u"list"_s}}));
    EXPECT_EQ(member(listed, u"layerId"_s), NiltJSONValue(automationUUIDText(photo.id)));
    EXPECT_EQ(member(listed, u"editable"_s), NiltJSONValue(true));
    EXPECT_EQ(member(objectMember(listed, u"imageFill"_s), u"imageReference"_s), NiltJSONValue(u"abc123"_s));

    // The mode may be given in lower case and is stored in capitals.
    EXPECT_EQ(member(set({{u"property"_s, u"scaleMode"_s}, {u"scaleMode"_s, u"fit"_s}}), u"scaleMode"_s),
              NiltJSONValue(u"FIT"_s));
    // An unknown mode is no error here: the call succeeds and the mode still reads FIT.
    EXPECT_EQ(member(set({{u"property"_s, u"scaleMode"_s}, {u"scaleMode"_s, u"sideways"_s}}), u"scaleMode"_s),
              NiltJSONValue(u"FIT"_s));
    // The scaling factor is held between 0.01 and 100, so 0 and 1000 land on the two ends instead
    // of being refused.
    EXPECT_EQ(member(set({{u"property"_s, u"scalingFactor"_s}, {u"value"_s, 0}}), u"scalingFactor"_s),
              NiltJSONValue(0.01));
    EXPECT_EQ(member(set({{u"property"_s, u"scalingFactor"_s}, {u"value"_s, 1000}}), u"scalingFactor"_s),
              NiltJSONValue(100));
    // Matrix entries are clamped too, 25 becoming 10. The set-up gave no transform, so the other
    // five entries show the identity matrix.
    EXPECT_EQ(member(set({{u"property"_s, u"m11"_s}, {u"value"_s, 25}}), u"imageTransform"_s),
              NiltJSONValue(NiltJSONObject{{u"m11"_s, 10},
                                           {u"m12"_s, 0},
                                           {u"translationX"_s, 0},
                                           {u"m21"_s, 0},
                                           {u"m22"_s, 1},
                                           {u"translationY"_s, 0}}));
    // The report does not show whether filters are enabled, so the answer must equal this earlier
    // list. The flag itself is read from the layer afterwards.
    const NiltJSONObject before = test::resultObject(photo.call(tool, {{u"action"_s, u"list"_s}}));
    EXPECT_EQ(test::resultObject(photo.call(
                  tool, {{u"action"_s, u"set"_s}, {u"property"_s, u"filtersEnabled"_s}, {u"enabled"_s, false}})),
              before);
    EXPECT_FALSE(photo.layer().niltFigma->niltFigmaImageFillFiltersEnabled);

    // Which argument is needed depends on the property: rotation wants a number in value,
    // filtersEnabled a true boolean in enabled, and 1 does not pass for one.
    const struct {
        NiltJSONObject arguments;
        QString message;
    } refusals[] = {
        {{{u"action"_s, u"edit"_s}}, u"Invalid argument: Unknown Figma image fill action"_s},
        {{{u"action"_s, u"set"_s}}, u"Invalid argument: Missing string argument: property"_s},
        {{{u"action"_s, u"set"_s}, {u"property"_s, u"zoom"_s}},
         u"Invalid argument: Unknown Figma image fill property"_s},
        {{{u"action"_s, u"set"_s}, {u"property"_s, u"rotation"_s}},
         u"Invalid argument: Missing number argument: value"_s},
        {{{u"action"_s, u"set"_s}, {u"property"_s, u"filtersEnabled"_s}, {u"enabled"_s, 1}},
         u"Invalid argument: Missing boolean argument: enabled"_s},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(test::failureText(photo.call(tool, r.arguments)), r.message);

    // Locked: refused before the property is read.
    photo.lock();
    // "zoom" is an unknown property, so getting the lock message here shows which check runs
    // first.
    EXPECT_EQ(test::failureText(photo.call(tool, {{u"action"_s, u"set"_s}, {u"property"_s, u"zoom"_s}})),
              u"Selected Figma image fill is locked or has no retained source image"_s);

    FigmaLayer plain;
    // Likewise a layer without an image fill is refused before the unknown action "edit" is
    // noticed.
    for (const QString& action : {u"list"_s, u"edit"_s})
        EXPECT_EQ(test::failureText(plain.call(tool, {{u"action"_s, action}})),
                  u"Invalid argument: No selected Figma image fill"_s);
}

} // namespace
} // namespace nilt
