/*
 * Tests the second half of the automation tool catalogue as a published contract: its names and
 * order, the shape of its JSON schemas, and selected texts and limits. The tests read one cached
 * list of definitions through small lookup helpers, then compare it with tables written out here,
 * with the registry's answer, or with stored bytes. General rules are checked by walking each
 * schema recursively, while exact wording is checked for chosen tools. A deliberate change to a
 * tool therefore has to be repeated in the matching tables and counts.
 */
#include "automation/NiltAutomationRegistry.h"
#include "automation/NiltAutomationSchema.h"
#include "automation/NiltAutomationSettingsSchemas.h"
#include "automation/NiltAutomationToolCatalogue.h"
#include "support/SourcePaths.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// The list is filled on the first call and not changed afterwards, so the pointers and references
// the helpers below hand out stay valid for the whole run. Building a new vector per call would
// leave them pointing at destroyed definitions.
const std::vector<NiltAutomationToolDefinition>& secondHalf()
{
    static const std::vector<NiltAutomationToolDefinition> definitions = [] {
        std::vector<NiltAutomationToolDefinition> half;
        appendEditingAndOutputToolDefinitions(half);
        return half;
    }();
    return definitions;
}

// Searches in catalogue order and returns the first match, or null for an unknown name. The
// pointer goes into the cached list, so the caller neither owns nor frees it. A duplicate name
// would hide the later definition, which is why a test below checks that names are unique.
const NiltAutomationToolDefinition* definitionNamed(const QString& name)
{
    for (const NiltAutomationToolDefinition& definition : secondHalf()) {
        if (definition.name == name)
            return &definition;
    }
    return nullptr;
}

// Used for failure messages, so a value that cannot be encoded becomes a marker text and does not
// hide the mismatch being reported.
QString jsonText(const NiltJSONValue& value)
{
    return QString::fromUtf8(encodeJSONText(value).value_or("<not encodable>"));
}

// Lets lookups be nested without a null check at each step: a value that is not an object reads as
// an object with no members. The fallback is static because the function returns a reference,
// which could not refer to a local.
const NiltJSONObject& members(const NiltJSONValue& value)
{
    static const NiltJSONObject none;
    const NiltJSONObject* object = value.objectValue();
    return object ? *object : none;
}

// An unknown tool gives an empty object, so a caller that tests for a key first reports a plain
// failure. A known tool must have a "properties" member, since at() throws on a missing key.
const NiltJSONObject& propertiesOf(const QString& tool)
{
    static const NiltJSONObject none;
    const NiltAutomationToolDefinition* definition = definitionNamed(tool);
    if (!definition)
        return none;
    return members(members(definition->inputSchema).at(u"properties"_s));
}

// Keeps the order of the texts. Comparing the result with a schema's list therefore also catches
// reordered entries, not just missing or extra ones.
NiltJSONValue stringArray(const QStringList& texts)
{
    NiltJSONArray array;
    for (const QString& text : texts)
        array.emplace_back(text);
    return array;
}

// The 90 expected names in the order the catalogue must list them. A new tool has to be entered at
// the same position here as in the catalogue, because the comparison is between whole lists and
// not between sets.
const QStringList secondHalfNames{
    u"nilt.selection.get"_s,
    u"nilt.selection.all"_s,
    u"nilt.slice.create"_s,
    u"nilt.slice.list"_s,
    u"nilt.slice.delete"_s,
    u"nilt.slice.update"_s,
    u"nilt.hotspot.create"_s,
    u"nilt.hotspot.list"_s,
    u"nilt.hotspot.delete"_s,
    u"nilt.hotspot.update"_s,
    u"nilt.hotspot.export_html"_s,
    u"nilt.selection.rectangle"_s,
    u"nilt.selection.ellipse"_s,
    u"nilt.selection.lasso"_s,
    u"nilt.selection.magic"_s,
    u"nilt.selection.quick"_s,
    u"nilt.selection.clear"_s,
    u"nilt.selection.invert"_s,
    u"nilt.selection.feather"_s,
    u"nilt.selection.smooth"_s,
    u"nilt.selection.edit"_s,
    u"nilt.selection.modify"_s,
    u"nilt.selection.quick_mask"_s,
    u"nilt.clipboard.action"_s,
    u"nilt.channel.list"_s,
    u"nilt.channel.create"_s,
    u"nilt.channel.select"_s,
    u"nilt.channel.rename"_s,
    u"nilt.channel.delete"_s,
    u"nilt.channel.duplicate"_s,
    u"nilt.channel.action"_s,
    u"nilt.history.list"_s,
    u"nilt.history.undo"_s,
    u"nilt.history.redo"_s,
    u"nilt.history.restore"_s,
    u"nilt.history.snapshot_list"_s,
    u"nilt.history.action"_s,
    u"nilt.canvas.resize_image"_s,
    u"nilt.canvas.resize_canvas"_s,
    u"nilt.canvas.crop_to_selection"_s,
    u"nilt.canvas.transform"_s,
    u"nilt.component.list"_s,
    u"nilt.component.tokens"_s,
    u"nilt.component.insert"_s,
    u"nilt.component.instance"_s,
    u"nilt.color.get"_s,
    u"nilt.color.set"_s,
    u"nilt.color.swap"_s,
    u"nilt.color.reset"_s,
    u"nilt.color_sampler.list"_s,
    u"nilt.color_sampler.add"_s,
    u"nilt.color_sampler.move"_s,
    u"nilt.color_sampler.remove"_s,
    u"nilt.color_sampler.clear"_s,
    u"nilt.brush.preset"_s,
    u"nilt.paint.stroke"_s,
    u"nilt.paint.gradient"_s,
    u"nilt.paint.special"_s,
    u"nilt.shape.create"_s,
    u"nilt.shape.get"_s,
    u"nilt.shape.update"_s,
    u"nilt.text.create"_s,
    u"nilt.text.get"_s,
    u"nilt.text.update"_s,
    u"nilt.text.convert"_s,
    u"nilt.text.fitBox"_s,
    u"nilt.mask.action"_s,
    u"nilt.path.get"_s,
    u"nilt.path.action"_s,
    u"nilt.path.saved"_s,
    u"nilt.layer.effect"_s,
    u"nilt.guide.list"_s,
    u"nilt.guide.add"_s,
    u"nilt.guide.delete"_s,
    u"nilt.guide.clear"_s,
    u"nilt.guide.settings"_s,
    u"nilt.view.zoom"_s,
    u"nilt.view.pan"_s,
    u"nilt.smart_filter.list"_s,
    u"nilt.smart_filter.add"_s,
    u"nilt.smart_filter.toggle"_s,
    u"nilt.smart_filter.clear"_s,
    u"nilt.smart_filter.manage"_s,
    u"nilt.filter.list"_s,
    u"nilt.filter.apply"_s,
    u"nilt.filter.configure"_s,
    u"nilt.adjustment.list"_s,
    u"nilt.adjustment.apply"_s,
    u"nilt.adjustment.configure"_s,
    u"nilt.export.render"_s,
};

// Checks the order twice: first on the definitions themselves, then on what a client receives
// through the registry. The second part compares complete definitions in their JSON form, so a
// registry that altered a description or schema would fail too.
TEST(EditingAndOutputCatalogue, NamesComeInCatalogueOrderAndCloseTheToolsAnswer)
{
    QStringList names;
    for (const NiltAutomationToolDefinition& definition : secondHalf())
        names.append(definition.name);
    // An expectation and not an assertion, so the registry part still runs when the names differ.
    // The list of names is also used below to label mismatches, and it has one entry per
    // definition by construction.
    EXPECT_EQ(names, secondHalfNames);

    // The registry answers "tools" with this half last, whatever comes first,
    // and gives the same answer twice.
    const NiltAutomationWireRequest tools{.token = u"t"_s, .operation = u"tools"_s, .name = {}, .arguments = {}};
    // The answer is kept because it is compared with a second call at the end of the test.
    const auto answer = NiltAutomationRegistry::shared().handle(tools);
    // The steps from here to the size check are assertions because each one guards the next: the
    // result is read only for a successful answer, and the array only when the pointer is not
    // null.
    ASSERT_TRUE(answer.ok);
    const NiltJSONArray* listed = answer.result->arrayValue();
    ASSERT_NE(listed, nullptr);
    // Without this check a shorter answer would make the unsigned subtraction below wrap round to
    // a huge offset, and the loop would index far outside the array.
    ASSERT_GE(listed->size(), secondHalf().size());
    // Skips whatever is listed before this half. If the answer held 130 tools, the offset would be
    // 130 - 90 = 40, so listed element 40 is compared with definition 0 and element 129 with
    // definition 89.
    const std::size_t offset = listed->size() - secondHalf().size();
    for (std::size_t i = 0; i < secondHalf().size(); ++i)
        EXPECT_EQ((*listed)[offset + i], secondHalf()[i].jsonValue()) << names[qsizetype(i)].toStdString();
    // Handling a request must not change the registry in a way that shows in the next answer.
    EXPECT_EQ(NiltAutomationRegistry::shared().handle(tools), answer);
}

// Walks one schema and everything nested in it, reporting each breach of the
// rules all definitions share with the path where it occurs.
void checkSchema(const NiltJSONValue& schema, const QString& path, QStringList& faults)
{
    // The JSON Schema keywords the definitions may use. A keyword missing from this set is
    // reported even when it is valid in the standard, so using a new one in the catalogue means
    // adding it here.
    static const QSet<QString> keywords{u"type"_s,        u"properties"_s, u"required"_s, u"additionalProperties"_s,
                                        u"description"_s, u"enum"_s,       u"minimum"_s,  u"maximum"_s,
                                        u"items"_s,       u"minItems"_s,   u"maxItems"_s, u"uniqueItems"_s};
    // The accepted type names. "null" is not among them, and a type given as an array of names is
    // not accepted either, because the type is read below as a single string.
    static const QSet<QString> types{u"object"_s, u"array"_s, u"string"_s, u"number"_s, u"integer"_s, u"boolean"_s};
    const NiltJSONObject& object = members(schema);
    // Looks at the keywords of this schema level only. Names chosen for tool arguments sit one
    // level down, under "properties", and are not held against the keyword set.
    for (const auto& [key, value] : object) {
        if (!keywords.contains(key))
            faults.append(path + u": keyword "_s + key);
    }
    // A missing type and a type that is not a string both become an empty text. That text is not
    // in the set of types, so both cases are reported by the same check.
    const QString type =
        object.contains(u"type"_s) ? object.at(u"type"_s).stringValue().value_or(QString()) : QString();
    if (!types.contains(type))
        faults.append(path + u": type "_s + type);
    if (type == u"object") {
        // The keyword has to be present and exactly false. Leaving it out would mean, by the JSON
        // Schema default, that unknown arguments are accepted, so a misspelt argument name would
        // pass unnoticed.
        if (!object.contains(u"additionalProperties"_s) || object.at(u"additionalProperties"_s) != NiltJSONValue(false))
            faults.append(path + u": additionalProperties"_s);
        const NiltJSONObject& properties =
            members(object.contains(u"properties"_s) ? object.at(u"properties"_s) : NiltJSONValue());
        // A tool without mandatory arguments leaves the key out; an empty list counts as a breach.
        // A value that is not an array is reported with the same text.
        if (object.contains(u"required"_s)) {
            const NiltJSONArray* required = object.at(u"required"_s).arrayValue();
            if (!required || required->empty())
                faults.append(path + u": empty required"_s);
            // A null pointer is replaced by an empty array, so a malformed list is reported once
            // above and then simply has no names to walk.
            for (const NiltJSONValue& name : required ? *required : NiltJSONArray{}) {
                if (!properties.contains(name.stringValue().value_or(QString())))
                    faults.append(path + u": requires an unlisted "_s + name.stringValue().value_or(u"?"_s));
            }
        }
        for (const auto& [name, property] : properties)
            checkSchema(property, path + u"."_s + name, faults);
    } else if (type == u"array") {
        // An array without "items" passes on a default value, which has no type and is reported
        // one level down. The brackets mark the step into the elements: the x coordinate of a
        // Quick Mask point is reported as nilt.selection.quick_mask.points[].x.
        checkSchema(object.contains(u"items"_s) ? object.at(u"items"_s) : NiltJSONValue(), path + u"[]"_s, faults);
    } else if (!object.contains(u"description"_s)) {
        // Only simple values must carry a description. Objects and arrays may go without, as the
        // colour object and the points array of nilt.selection.quick_mask do.
        faults.append(path + u": no description"_s);
    }
    if (object.contains(u"enum"_s)) {
        const NiltJSONArray* values = object.at(u"enum"_s).arrayValue();
        // Collecting the values in a set exposes duplicates, because the set then ends up smaller
        // than the array. For ["get","get"] the set holds 1 value and the array 2.
        QSet<QString> seen;
        // A value that is not a string goes in as an empty text, so the test for an empty text
        // below catches both kinds.
        for (const NiltJSONValue& value : values ? *values : NiltJSONArray{})
            seen.insert(value.stringValue().value_or(QString()));
        // The null test has to come first, since the later conditions read through the pointer. An
        // empty list is a breach as well: it would leave the argument with no legal value.
        if (!values || values->empty() || seen.size() != qsizetype(values->size()) || seen.contains(QString()))
            faults.append(path + u": enum"_s);
    }
}

// Applies the recursive check to the whole half, so a new tool is covered without being entered
// here. Breaches are collected per tool and printed together, which shows all of a tool's faults
// in one run.
TEST(EditingAndOutputCatalogue, EverySchemaKeepsTheSharedRules)
{
    // Collects the names to prove them unique: two definitions with one name would leave the set
    // smaller than the list.
    QSet<QString> names;
    for (const NiltAutomationToolDefinition& definition : secondHalf()) {
        names.insert(definition.name);
        EXPECT_FALSE(definition.description.isEmpty()) << definition.name.toStdString();
        EXPECT_TRUE(encodeJSONText(definition.inputSchema).has_value()) << definition.name.toStdString();
        // The walk reads a value that is not an object as an empty one, so the top level is tested
        // on its own first. This assertion ends the test at the first such tool.
        ASSERT_TRUE(definition.inputSchema.objectValue()) << definition.name.toStdString();
        // Demanded of tools without arguments too, because the lookup helper above reads this
        // member without testing for it.
        EXPECT_TRUE(members(definition.inputSchema).contains(u"properties"_s)) << definition.name.toStdString();
        // Starts empty for each tool, so the message below names the faults of that tool alone.
        QStringList faults;
        checkSchema(definition.inputSchema, definition.name, faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u"\n"_s).toStdString();
    }
    EXPECT_EQ(names.size(), qsizetype(secondHalf().size()));
}

// Replaces each placeholder throughout the text, then decodes the result. The map runs backwards
// by key, so D_RADII goes first, then C_GRADIENT, which brings in B_OPAQUE and A_COLOR, and those
// two follow. Going forwards would replace A_COLOR before C_GRADIENT had added its own use of it.
// Placeholders stand unquoted, so one left behind is not valid JSON and fails the decoding.
NiltJSONValue decoded(QString text, const std::map<QString, QString>& pieces = {})
{
    // Pieces first in reverse order of definition, so a piece may name
    // pieces defined before it.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        text.replace(it->first, it->second);
    auto value = decodeJSONText(text.toUtf8());
    // Not an assertion, because the fatal checks of GoogleTest can only be used in functions that
    // return void. The decoder's own error text is added to the message.
    EXPECT_TRUE(value.has_value()) << (value ? "" : value.error().toStdString());
    // After a failed decoding the caller receives a default value, and the failure has already
    // been recorded above.
    return value.value_or(NiltJSONValue());
}

// Fragment texts, written out as a client reads them.
const QString unitColor = uR"({"type":"object","additionalProperties":false,"required":["red","green","blue"],
  "properties":{"red":{"type":"number","description":"Red component from 0 through 1","minimum":0,"maximum":1},
  "green":{"type":"number","description":"Green component from 0 through 1","minimum":0,"maximum":1},
  "blue":{"type":"number","description":"Blue component from 0 through 1","minimum":0,"maximum":1}ALPHA}})"_s;

// The letter at the start of each key sets the order of replacement, since the map sorts by key: a
// piece may only name pieces with an earlier letter. The colour pieces each copy unitColor before
// filling in ALPHA, because replace() changes the string it is called on. They also need unitColor
// to be defined above, as objects at this level are initialized from top to bottom.
const std::map<QString, QString> shapePieces{
    {u"A_COLOR"_s, QString(unitColor).replace(u"ALPHA"_s, uR"(,"alpha":{"type":"number",
        "description":"Optional alpha component from 0 through 1","minimum":0,"maximum":1})"_s)},
    {u"B_OPAQUE"_s, QString(unitColor).replace(u"ALPHA"_s, uR"(,"alpha":{"type":"number",
        "description":"Optional alpha component fixed at 1; use fillOpacity for transparency from 1.0 through 1.0",
        "minimum":1,"maximum":1})"_s)},
    {u"C_GRADIENT"_s, uR"({"type":"object","additionalProperties":false,"properties":{
        "startColor":B_OPAQUE,"endColor":B_OPAQUE,
        "stops":{"type":"array","description":"Ordered 2 to 16 color stops spanning positions 0 through 1; do not combine with startColor or endColor",
          "items":{"type":"object","additionalProperties":false,"required":["position","color"],"properties":{
            "position":{"type":"number","description":"Normalized position from 0 through 1","minimum":0,"maximum":1},
            "midpoint":{"type":"number","description":"Optional interpolation midpoint after this stop; defaults to 0.5 from 0 through 1","minimum":0,"maximum":1},
            "color":A_COLOR}},
          "minItems":2,"maxItems":16},
        "angle":{"type":"number","description":"Linear gradient angle in degrees from -180.0 through 180.0","minimum":-180,"maximum":180},
        "scale":{"type":"number","description":"Linear gradient span scale from 0.25 through 4.0","minimum":0.25,"maximum":4},
        "dither":{"type":"boolean","description":"Apply deterministic gradient dithering"},
        "centerX":{"type":"number","description":"Normalized horizontal gradient center from -4.0 through 5.0","minimum":-4,"maximum":5},
        "centerY":{"type":"number","description":"Normalized vertical gradient center from -4.0 through 5.0","minimum":-4,"maximum":5}}})"_s},
    {u"D_RADII"_s, uR"({"type":"object","additionalProperties":false,
        "required":["topLeft","topRight","bottomRight","bottomLeft"],"properties":{
        "topLeft":{"type":"number","description":"Top-left radius in pixels","minimum":0},
        "topRight":{"type":"number","description":"Top-right radius in pixels","minimum":0},
        "bottomRight":{"type":"number","description":"Bottom-right radius in pixels","minimum":0},
        "bottomLeft":{"type":"number","description":"Bottom-left radius in pixels","minimum":0}}})"_s},
};

// One expected tool. The fields are plain pointers to UTF-16 literals, which keeps the table short
// and allows a null entry; they are turned into QString when compared.
struct ExactDefinition {
    // Full tool name, used both for the lookup and as the label of a failure.
    const char16_t* name;
    // May be null, in which case the description is not compared. The entry for nilt.brush.preset
    // uses this and pins its schema alone.
    const char16_t* description;
    // JSON text that may contain the placeholders of shapePieces. It is decoded before the
    // comparison, so its line breaks and indentation do not matter.
    const char16_t* schema;
};

// Pins complete definitions for a chosen set of tools, down to the wording of each argument. The
// shared rules above would accept a changed limit or text, while this comparison fails on it.
TEST(EditingAndOutputCatalogue, DefinitionsReadExactlyAsPublished)
{
    // The order of the entries has no effect, since each tool is looked up by name. Order inside a
    // JSON array does count, so the values of an "enum" must stand as the catalogue lists them.
    const ExactDefinition cases[] = {
        {u"nilt.selection.magic", u"Create a magic-wand selection at a canvas point.",
         uR"({"type":"object","additionalProperties":false,"required":["x","y"],"properties":{
           "x":{"type":"number","description":"Canvas x coordinate"},
           "y":{"type":"number","description":"Canvas y coordinate"},
           "pressure":{"type":"number","description":"Optional normalized pen pressure from 0 to 1"},
           "tiltX":{"type":"number","description":"Optional horizontal stylus tilt from -1 to 1; requires tiltY"},
           "tiltY":{"type":"number","description":"Optional vertical stylus tilt from -1 to 1; requires tiltX"},
           "tolerance":{"type":"number","description":"Color-distance tolerance from 0 to 1","minimum":0,"maximum":1},
           "contiguous":{"type":"boolean","description":"Restrict selection to the connected region containing the seed"}}})"},
        {u"nilt.selection.modify", u"Save, restore, transform, clean, color-match, or nudge the pixel selection.",
         uR"({"type":"object","additionalProperties":false,"required":["action"],"properties":{
           "action":{"type":"string","description":"Selection modification","enum":["loadTransparency","save",
             "reselect","restoreSaved","colorRange","similarColors","growColor","expand","contract","border",
             "smooth","fillHoles","removeSpeckles","centerHorizontal","centerVertical","centerCanvas",
             "flipHorizontal","flipVertical","rotateClockwise","rotateCounterclockwise","rotate180","scaleUp",
             "scaleDown","fitCanvas","nudge"]},
           "amount":{"type":"integer","description":"Selection modification amount from 1 to 64 pixels; smooth accepts at most 16","minimum":1,"maximum":64},
           "tolerance":{"type":"number","description":"Color-distance tolerance from 0 to 1","minimum":0,"maximum":1},
           "threshold":{"type":"integer","description":"Layer alpha threshold from 0 to 255 for loadTransparency","minimum":0,"maximum":255},
           "dx":{"type":"number","description":"Horizontal selection delta"},
           "dy":{"type":"number","description":"Vertical selection delta"}}})"},
        {u"nilt.selection.quick_mask", u"Inspect and edit the current selection through Quick Mask mode.",
         uR"({"type":"object","additionalProperties":false,"required":["action"],"properties":{
           "action":{"type":"string","description":"Quick Mask action","enum":["get","toggle","setTarget","setColor","setOpacity","paint"]},
           "target":{"type":"string","description":"Overlay target","enum":["maskedAreas","selectedAreas"]},
           "color":{"type":"object","additionalProperties":false,"required":["red","green","blue"],"properties":{
             "red":{"type":"number","description":"Red channel from 0 to 1"},
             "green":{"type":"number","description":"Green channel from 0 to 1"},
             "blue":{"type":"number","description":"Blue channel from 0 to 1"},
             "alpha":{"type":"number","description":"Optional alpha channel from 0 to 1"}}},
           "opacity":{"type":"number","description":"Overlay opacity from 0 to 1"},
           "points":{"type":"array","minItems":1,"items":{"type":"object","additionalProperties":false,"required":["x","y"],"properties":{
             "x":{"type":"number","description":"Canvas x coordinate"},
             "y":{"type":"number","description":"Canvas y coordinate"},
             "pressure":{"type":"number","description":"Optional normalized pen pressure from 0 to 1"},
             "tiltX":{"type":"number","description":"Optional horizontal stylus tilt from -1 to 1; requires tiltY"},
             "tiltY":{"type":"number","description":"Optional vertical stylus tilt from -1 to 1; requires tiltX"}}}},
           "reveal":{"type":"boolean","description":"Reveal selected areas instead of masking them while painting"}}})"},
        {u"nilt.color.set", u"Set the foreground or background RGBA color.",
         uR"({"type":"object","additionalProperties":false,"required":["red","green","blue"],"properties":{
           "target":{"type":"string","description":"Color target","enum":["foreground","background"]},
           "red":{"type":"number","description":"Red from 0 to 1"},
           "green":{"type":"number","description":"Green from 0 to 1"},
           "blue":{"type":"number","description":"Blue from 0 to 1"},
           "alpha":{"type":"number","description":"Alpha from 0 to 1"}}})"},
        {u"nilt.color_sampler.add", u"Add a color sampler at a canvas coordinate, retaining the newest four samples.",
         uR"({"type":"object","additionalProperties":false,"required":["x","y"],"properties":{
           "x":{"type":"number","description":"Canvas x coordinate"},
           "y":{"type":"number","description":"Canvas y coordinate"},
           "sampleSize":{"type":"string","description":"Optional square pixel sampling area","enum":["1x1","3x3","5x5"]},
           "sampleSource":{"type":"string","description":"Optional rendered source to sample","enum":["composite","selectedLayer","currentAndBelow"]},
           "ignoresAdjustmentLayers":{"type":"boolean","description":"Ignore adjustment layers while sampling"}}})"},
        {u"nilt.brush.preset", nullptr, uR"({"type":"object","additionalProperties":false,"properties":{
           "action":{"type":"string","description":"Brush preset action","enum":["list","favorites","recent","create",
             "apply","favorite","update","duplicate","moveToIndex","inspectLibrary","import","replace","resetLibrary",
             "export","rename","delete"]},
           "query":{"type":"string","description":"Optional name terms and numeric filters for list, favorites, or recent, such as size:>=24px hardness:80%"},
           "scope":{"type":"string","description":"Optional preset source scope for list, favorites, or recent","enum":["all","builtIn","custom"]},
           "sortOrder":{"type":"string","description":"Optional result order for list, favorites, or recent","enum":["catalog","nameAscending","nameDescending"]},
           "id":{"type":"string","description":"Preset identifier for apply, favorite, update, duplicate, moveToIndex, single-preset export, rename, or delete"},
           "favorite":{"type":"boolean","description":"Whether favorite should add or remove the preset from favorites"},
           "index":{"type":"integer","description":"Zero-based destination index within custom presets for moveToIndex","minimum":0},
           "path":{"type":"string","description":"Source path for inspect/import/replace or destination path for export of a .niltbrushes file"},
           "inspectionMode":{"type":"string","description":"Capacity policy for inspectLibrary; append preserves current custom presets, while replace starts from an empty custom library","enum":["append","replace"]},
           "presetIndexes":{"type":"array","description":"Optional zero-based source library indexes to preview, import, or replace in source order; inspectLibrary omits it to preview the default capacity-limited selection",
             "items":{"type":"integer","description":"Zero-based index from inspectLibrary titles","minimum":0},"minItems":1,"maxItems":100,"uniqueItems":true},
           "name":{"type":"string","description":"New custom preset name for rename"}}})"},
        {u"nilt.shape.create",
         u"Create an editable rectangle or ellipse and return its final layer ID, geometry, and normalized style.",
         uR"({"type":"object","additionalProperties":false,"required":["kind","x","y","width","height"],"properties":{
           "kind":{"type":"string","description":"Shape kind","enum":["rectangle","ellipse"]},
           "x":{"type":"number","description":"Left coordinate"},
           "y":{"type":"number","description":"Top coordinate"},
           "width":{"type":"number","description":"Width"},
           "height":{"type":"number","description":"Height"},
           "fillKind":{"type":"string","description":"Shape fill type","enum":["solid","linearGradient","radialGradient","angleGradient","reflectedGradient","diamondGradient"]},
           "fillColor":A_COLOR,
           "fillGradient":C_GRADIENT,
           "fillOpacity":{"type":"number","description":"Independent fill opacity from 0 through 1","minimum":0,"maximum":1},
           "strokeColor":A_COLOR,
           "strokeOpacity":{"type":"number","description":"Independent stroke opacity from 0 through 1","minimum":0,"maximum":1},
           "strokeWidth":{"type":"number","description":"Stroke width from 0.1 through 96 pixels","minimum":0.1,"maximum":96},
           "strokePosition":{"type":"string","description":"Stroke alignment relative to the shape boundary","enum":["outside","center","inside"]},
           "strokeCap":{"type":"string","description":"Stroke endpoint cap","enum":["butt","round","square"]},
           "strokeJoin":{"type":"string","description":"Stroke corner join","enum":["miter","round","bevel"]},
           "strokeMiterLimit":{"type":"number","description":"Miter join limit from 1 to 1000"},
           "strokeDashPattern":{"type":"array","description":"Empty for a solid stroke, or 2 to 16 alternating dash and gap lengths from greater than 0 through 2048 pixels",
             "items":{"type":"number","description":"Dash or gap length in pixels"},"maxItems":16},
           "strokeDashOffset":{"type":"number","description":"Dash phase offset from -2048 through 2048 pixels"},
           "cornerRadius":{"type":"number","description":"Rectangle-only uniform corner radius in pixels","minimum":0},
           "cornerRadii":D_RADII,
           "cornerSmoothing":{"type":"number","description":"Rectangle-only editable superellipse smoothing from 0 through 1","minimum":0,"maximum":1}}})"},
        {u"nilt.layer.effect", u"Toggle a layer effect on selected layers.",
         uR"({"type":"object","additionalProperties":false,"required":["effect"],"properties":{
           "effect":{"type":"string","description":"Layer effect","enum":["stroke","shadow","innerShadow","outerGlow",
             "innerGlow","colorOverlay","gradientOverlay","patternOverlay","satin","bevel"]}}})"},
        {u"nilt.view.pan", u"Nudge, center, or reset the canvas viewport without changing document History.",
         uR"({"type":"object","additionalProperties":false,"properties":{
           "action":{"type":"string","description":"Viewport action","enum":["nudge","center","reset"]},
           "dx":{"type":"number","description":"Horizontal viewport delta for nudge"},
           "dy":{"type":"number","description":"Vertical viewport delta for nudge"},
           "x":{"type":"number","description":"Canvas x coordinate for center"},
           "y":{"type":"number","description":"Canvas y coordinate for center"}}})"},
        {u"nilt.smart_filter.toggle", u"Enable or disable a smart filter by UUID and return the toggled layer count.",
         uR"({"type":"object","additionalProperties":false,"required":["id"],"properties":{
           "id":{"type":"string","description":"Object UUID"}}})"},
        {u"nilt.export.render", u"Render the active document and return base64 encoded export data.",
         uR"({"type":"object","additionalProperties":false,"properties":{
           "format":{"type":"string","description":"Export format","enum":["png","jpeg","webp","pdf","svg","psd"]},
           "scope":{"type":"string","description":"Export scope","enum":["composited","selectedLayer","selectedLayers","selection","slice"]},
           "sliceID":{"type":"string","description":"Named slice UUID when scope is slice"},
           "scale":{"type":"number","description":"Bitmap export scale"},
           "quality":{"type":"number","description":"JPEG or WebP quality from 0 to 1"}}})"},
    };
    for (const ExactDefinition& expected : cases) {
        // Reads up to the terminating zero of the literal, so no length has to be given.
        const QString name = QString::fromUtf16(expected.name);
        const NiltAutomationToolDefinition* definition = definitionNamed(name);
        // The pointer is read just below, so an unknown name must end the test here. Entries after
        // it are then not checked in that run.
        ASSERT_NE(definition, nullptr) << name.toStdString();
        if (expected.description) {
            EXPECT_EQ(definition->description, QString::fromUtf16(expected.description)) << name.toStdString();
        }
        // The same pieces are offered to each entry. For a schema without placeholders the
        // replacement changes nothing, and the text is decoded as it stands.
        const NiltJSONValue schema = decoded(QString::fromUtf16(expected.schema), shapePieces);
        // Both sides are printed in full through the same encoder, one under the other, so that
        // the differing place can be found by eye in a long schema.
        EXPECT_EQ(definition->inputSchema, schema)
            << name.toStdString() << "\nexpected " << jsonText(schema).toStdString() << "\ngot      "
            << jsonText(definition->inputSchema).toStdString();
    }
}

// The 23 filter names in published order, shared by three tools. "minimum" and "maximum" are names
// of filters here and have nothing to do with the schema keywords of the same spelling.
const QStringList filterNames{u"gaussianBlur"_s,
                              u"sharpen"_s,
                              u"pixelate"_s,
                              u"motionBlur"_s,
                              u"addNoise"_s,
                              u"median"_s,
                              u"unsharpMask"_s,
                              u"highPass"_s,
                              u"emboss"_s,
                              u"findEdges"_s,
                              u"minimum"_s,
                              u"maximum"_s,
                              u"oilPaint"_s,
                              u"vignette"_s,
                              u"offset"_s,
                              u"wave"_s,
                              u"ripple"_s,
                              u"pinch"_s,
                              u"spherize"_s,
                              u"lensCorrection"_s,
                              u"liquifyPush"_s,
                              u"liquifyTwirl"_s,
                              u"liquifyPuckerBloat"_s};
// The 23 adjustment names. "sharpen" also appears among the filters, but the two lists belong to
// different arguments and are compared separately.
const QStringList adjustmentNames{u"brightness"_s,  u"contrast"_s,       u"brightnessContrast"_s,
                                  u"saturation"_s,  u"vibrance"_s,       u"exposure"_s,
                                  u"hue"_s,         u"hueSaturation"_s,  u"shadowsHighlights"_s,
                                  u"invert"_s,      u"threshold"_s,      u"posterize"_s,
                                  u"levels"_s,      u"curves"_s,         u"colorBalance"_s,
                                  u"blackWhite"_s,  u"channelMixer"_s,   u"photoFilter"_s,
                                  u"colorLookup"_s, u"selectiveColor"_s, u"gradientMap"_s,
                                  u"blur"_s,        u"sharpen"_s};
// The 27 layer blend modes. Three arguments take this list: blendMode when adding or managing a
// smart filter, and patternBlendMode of nilt.paint.special.
const QStringList layerBlendModeNames{
    u"normal"_s,      u"dissolve"_s,    u"multiply"_s,     u"screen"_s,     u"overlay"_s,   u"darken"_s,
    u"lighten"_s,     u"darkerColor"_s, u"lighterColor"_s, u"colorDodge"_s, u"colorBurn"_s, u"linearDodge"_s,
    u"linearBurn"_s,  u"subtract"_s,    u"divide"_s,       u"softLight"_s,  u"hardLight"_s, u"vividLight"_s,
    u"linearLight"_s, u"pinLight"_s,    u"hardMix"_s,      u"difference"_s, u"exclusion"_s, u"hue"_s,
    u"saturation"_s,  u"color"_s,       u"luminosity"_s};
// The component names that nilt.component.insert accepts, 22 in all.
const QStringList componentNames{
    u"button"_s,   u"secondaryButton"_s, u"ghostButton"_s,    u"iconButton"_s, u"input"_s,        u"searchInput"_s,
    u"textArea"_s, u"selectInput"_s,     u"toggle"_s,         u"checkbox"_s,   u"tag"_s,          u"badge"_s,
    u"listRow"_s,  u"topNavigation"_s,   u"sideNavigation"_s, u"tabBar"_s,     u"carouselCard"_s, u"emptyState"_s,
    u"card"_s,     u"image"_s,           u"avatar"_s,         u"icon"_s};
// Shared by the tools that insert a component and list its tokens, so both must offer the same
// themes in the same order.
const QStringList themeNames{u"native"_s,     u"softMobile"_s, u"socialContent"_s, u"glassmorphism"_s,
                             u"denseAdmin"_s, u"chakraUI"_s,   u"radixThemes"_s};
// Used for both ends of a stroke. Only the update tool is tested with it; a later test checks that
// shape creation has no start decoration.
const QStringList decorationNames{u"none"_s,           u"openArrow"_s,     u"filledArrow"_s,
                                  u"filledTriangle"_s, u"filledDiamond"_s, u"filledCircle"_s};
// Shared by creating and updating text, which must accept the same values.
const QStringList textCaseNames{u"original"_s, u"uppercase"_s, u"lowercase"_s, u"titleCase"_s, u"smallCaps"_s};

// The lists that follow the editor's own enumerations must read as the
// protocol publishes them: a renamed or reordered case would change the wire.
TEST(EditingAndOutputCatalogue, EnumerationsTakenFromTheEditorMatchThePublishedLists)
{
    // Each row names one argument of one tool and the exact list its "enum" must hold. Several
    // rows reuse a list from above, so a tool that drifts away from the shared values fails under
    // its own name.
    const struct {
        QString tool;
        QString property;
        QStringList values;
    } cases[] = {
        {u"nilt.smart_filter.add"_s, u"filter"_s, filterNames},
        {u"nilt.filter.apply"_s, u"filter"_s, filterNames},
        {u"nilt.filter.configure"_s, u"filter"_s, filterNames},
        {u"nilt.adjustment.apply"_s, u"adjustment"_s, adjustmentNames},
        {u"nilt.adjustment.configure"_s, u"adjustment"_s, adjustmentNames},
        {u"nilt.smart_filter.add"_s, u"blendMode"_s, layerBlendModeNames},
        {u"nilt.smart_filter.manage"_s, u"blendMode"_s, layerBlendModeNames},
        {u"nilt.paint.special"_s, u"patternBlendMode"_s, layerBlendModeNames},
        {u"nilt.paint.special"_s,
         u"patternRepeatMode"_s,
         {u"tile"_s, u"mirror"_s, u"brick"_s, u"halfDrop"_s, u"quarterDrop"_s}},
        {u"nilt.component.insert"_s, u"component"_s, componentNames},
        {u"nilt.component.insert"_s, u"theme"_s, themeNames},
        {u"nilt.component.tokens"_s, u"theme"_s, themeNames},
        {u"nilt.canvas.resize_canvas"_s,
         u"anchor"_s,
         {u"topLeft"_s, u"top"_s, u"topRight"_s, u"left"_s, u"center"_s, u"right"_s, u"bottomLeft"_s, u"bottom"_s,
          u"bottomRight"_s}},
        {u"nilt.color_sampler.add"_s, u"sampleSize"_s, {u"1x1"_s, u"3x3"_s, u"5x5"_s}},
        {u"nilt.guide.add"_s, u"orientation"_s, {u"horizontal"_s, u"vertical"_s}},
        {u"nilt.shape.update"_s, u"strokeStartDecoration"_s, decorationNames},
        {u"nilt.shape.update"_s, u"strokeEndDecoration"_s, decorationNames},
        {u"nilt.shape.update"_s, u"strokePosition"_s, {u"outside"_s, u"center"_s, u"inside"_s}},
        {u"nilt.text.create"_s, u"textCase"_s, textCaseNames},
        {u"nilt.text.update"_s, u"textCase"_s, textCaseNames},
        {u"nilt.text.create"_s, u"verticalAlignment"_s, {u"top"_s, u"center"_s, u"bottom"_s}},
        {u"nilt.text.update"_s, u"alignment"_s, {u"left"_s, u"center"_s, u"right"_s, u"justified"_s}},
        {u"nilt.text.convert"_s, u"mode"_s, {u"point"_s, u"paragraph"_s}},
        {u"nilt.text.fitBox"_s, u"mode"_s, {u"fitContent"_s, u"expandHeight"_s}},
    };
    for (const auto& expected : cases) {
        // An unknown tool gives an empty object here, so it is reported by the next assertion with
        // the tool's name in the message.
        const NiltJSONObject& properties = propertiesOf(expected.tool);
        const QString where = expected.tool + u" "_s + expected.property;
        // The two assertions keep at() from throwing on a missing key, which would end the test
        // without the label. They stop the loop at that row.
        ASSERT_TRUE(properties.contains(expected.property)) << where.toStdString();
        const NiltJSONObject& property = members(properties.at(expected.property));
        ASSERT_TRUE(property.contains(u"enum"_s)) << where.toStdString();
        // An expectation, so one changed list does not keep the remaining rows from being
        // compared.
        EXPECT_EQ(property.at(u"enum"_s), stringArray(expected.values))
            << where.toStdString() << ": " << jsonText(property.at(u"enum"_s)).toStdString();
    }
}

// Guards limits that the generic rules cannot judge: the number of arguments, which of them are
// required, and which ranges appear only in words. The counts make an added or dropped argument
// show up even when it is not named here.
TEST(EditingAndOutputCatalogue, PaintAndShapeSchemasKeepTheirDocumentedLimits)
{
    const NiltJSONObject& special = propertiesOf(u"nilt.paint.special"_s);
    // Counts the arguments at the top level only; members of nested objects are not included.
    EXPECT_EQ(special.size(), 64u);
    EXPECT_EQ(members(definitionNamed(u"nilt.paint.special"_s)->inputSchema).at(u"required"_s),
              stringArray({u"action"_s}));
    // The pulse range is told, not enforced.
    EXPECT_EQ(special.at(u"airbrushPulses"_s),
              NiltJSONValue(NiltJSONObject{{u"type"_s, u"integer"_s},
                                           {u"description"_s, u"Deterministic dodge or burn dwell pulses from 0 to "
                                                              u"80; implies airbrush when airbrush is omitted"_s}}));

    // The brush settings a stroke takes, as they were published before the
    // brush table declared them.
    const NiltJSONObject& stroke = propertiesOf(u"nilt.paint.stroke"_s);
    // The table below covers 11 of these 18 arguments. The other seven are held by this count
    // alone, so replacing one of them with another would not be noticed in this test.
    EXPECT_EQ(stroke.size(), 18u);
    const struct {
        const char16_t* key;
        const char16_t* type;
        const char16_t* description;
    } brushSettings[] = {
        {u"pressureSize", u"boolean", u"Use point pressure to control brush diameter"},
        {u"pressureOpacity", u"boolean", u"Use point pressure to control the per-position opacity ceiling"},
        {u"pressureFlow", u"boolean", u"Use point pressure to control per-stamp flow"},
        {u"pressureSensitivity", u"number", u"Pressure curve sensitivity from 0 to 100"},
        {u"minimumDiameter", u"number", u"Minimum pressure-controlled brush diameter from 0 to 100 percent"},
        {u"minimumOpacity", u"number", u"Minimum pressure-controlled opacity from 0 to 100 percent"},
        {u"minimumFlow", u"number", u"Minimum pressure-controlled per-stamp flow from 0 to 100 percent"},
        {u"tiltShape", u"boolean", u"Use point tilt to flatten and orient the brush tip"},
        {u"roundness", u"number", u"Static brush-tip roundness from 10 to 100 percent"},
        {u"angle", u"number", u"Static brush-tip angle from -180 to 180 degrees; live tilt takes priority"},
        {u"smoothing", u"number", u"Endpoint-preserving pointer-path smoothing from 0 to 100"},
    };
    // Each argument must consist of exactly a type and a description. The ranges in the texts,
    // such as 10 to 100 percent for roundness, must therefore not turn into schema limits.
    for (const auto& setting : brushSettings) {
        const QString key = QString::fromUtf16(setting.key);
        // Must come before the lookup below, because at() throws on a missing key.
        ASSERT_TRUE(stroke.contains(key)) << key.toStdString();
        EXPECT_EQ(stroke.at(key),
                  NiltJSONValue(NiltJSONObject{{u"type"_s, QString::fromUtf16(setting.type)},
                                               {u"description"_s, QString::fromUtf16(setting.description)}}))
            << key.toStdString();
    }

    // Exactly two points are asked for in words; the shared array allows one and up.
    const NiltJSONObject& gradientPoints = members(propertiesOf(u"nilt.paint.gradient"_s).at(u"points"_s));
    EXPECT_EQ(gradientPoints.at(u"minItems"_s), NiltJSONValue(1));
    EXPECT_FALSE(gradientPoints.contains(u"maxItems"_s));

    // Kept as the whole schema and not just its properties, because the next line asks about
    // "required", which sits beside them.
    const NiltJSONObject& update = members(definitionNamed(u"nilt.shape.update"_s)->inputSchema);
    // An update may change any subset of the style, so no argument is mandatory. The key has to be
    // absent, since an empty list would break the shared rules.
    EXPECT_FALSE(update.contains(u"required"_s));
    EXPECT_EQ(members(update.at(u"properties"_s)).size(), 19u);
    const NiltJSONObject& create = propertiesOf(u"nilt.shape.create"_s);
    // Five of the 21 are the required kind, position and size; the other 16 are optional fill,
    // stroke and corner settings.
    EXPECT_EQ(create.size(), 21u);
    // These arguments do not belong to creation. Moving them into a fragment shared with the
    // update tool would publish them in both places and fail here.
    EXPECT_FALSE(create.contains(u"strokeStartDecoration"_s));
    EXPECT_FALSE(create.contains(u"opacity"_s));
    // Samples the arguments that both tools offer and requires identical schemas, nested parts
    // included. A limit changed for one tool alone, such as the largest strokeWidth, would fail
    // here.
    for (const QString& shared :
         {u"fillColor"_s, u"fillGradient"_s, u"strokeWidth"_s, u"cornerRadii"_s, u"strokeDashPattern"_s})
        EXPECT_EQ(create.at(shared), members(update.at(u"properties"_s)).at(shared)) << shared.toStdString();

    // Tools that ask for nothing publish an empty object schema.
    for (const QString& tool : {u"nilt.text.get"_s, u"nilt.shape.get"_s, u"nilt.path.get"_s, u"nilt.guide.clear"_s})
        EXPECT_EQ(definitionNamed(tool)->inputSchema, NiltAutomationSchema::object({})) << tool.toStdString();
}

// Tally of setting keys by declared type. The groups are compared with fixed numbers, so a key
// whose type changes moves from one group to another and fails two expectations.
struct SettingsCount {
    std::size_t numbers = 0;
    std::size_t booleans = 0;
    std::size_t strings = 0;
    std::size_t arrays = 0;
};

// Tallies the types and adds to "bounded" the keys that declare a numeric limit. It appends
// without clearing, so one list can gather the findings of several calls. Only the top level is
// examined: the limits on the points inside a curve list are not recorded, and neither is
// "maxItems".
SettingsCount countSettings(const NiltJSONObject& properties, QStringList& bounded)
{
    SettingsCount count;
    for (const auto& [key, schema] : properties) {
        const NiltJSONObject& entry = members(schema);
        // Each entry must have a type, since at() throws on a missing key. A type that is not a
        // string becomes an empty text and is counted in none of the groups.
        const QString type = entry.at(u"type"_s).stringValue().value_or(QString());
        // One limit is enough to record the key, and a key with both is still recorded once.
        if (entry.contains(u"minimum"_s) || entry.contains(u"maximum"_s))
            bounded.append(key);
        // Each comparison yields 0 or 1, so a key raises one counter at most. A type outside the
        // four, such as "integer", raises none and shows as a sum below the number of keys.
        count.numbers += type == u"number";
        count.booleans += type == u"boolean";
        count.strings += type == u"string";
        count.arrays += type == u"array";
    }
    return count;
}

// The settings objects differ from the other schemas in that their numeric ranges stand in the
// descriptions and not as limits. The test proves this for both objects, checks the counts by
// type, and then pins a few entries in full.
TEST(EditingAndOutputCatalogue, SettingsObjectsListEveryKeyOptionalAndUnbounded)
{
    // Both values are held in named variables because the references to their keys further down
    // point into them. Taken from a temporary, those references would dangle.
    const NiltJSONValue adjustment = NiltAutomationSchema::adjustmentSettingsObject();
    const NiltJSONValue filter = NiltAutomationSchema::filterSettingsObject();
    // The configure tools must embed the builder's result unchanged. What is proved about these
    // two values below therefore holds for the published tools as well.
    EXPECT_EQ(propertiesOf(u"nilt.adjustment.configure"_s).at(u"settings"_s), adjustment);
    EXPECT_EQ(propertiesOf(u"nilt.filter.configure"_s).at(u"settings"_s), filter);

    // Goes through pointers, so the loop does not copy the two large values.
    for (const NiltJSONValue* settings : {&adjustment, &filter}) {
        const NiltJSONObject& schema = members(*settings);
        EXPECT_EQ(schema.at(u"type"_s), NiltJSONValue(u"object"_s));
        EXPECT_EQ(schema.at(u"additionalProperties"_s), NiltJSONValue(false));
        // A caller may send just the settings it wants to change, so none may be listed as
        // required.
        EXPECT_FALSE(schema.contains(u"required"_s));
        // Both objects happen to have 54 keys. The counts by type below have to add up to the same
        // number for each of them.
        EXPECT_EQ(members(schema.at(u"properties"_s)).size(), 54u);
    }

    // Shared by both counting calls, so the single check after them covers the adjustment and the
    // filter keys together.
    QStringList bounded;
    const NiltJSONObject& adjustmentKeys = members(members(adjustment).at(u"properties"_s));
    // The expected counts give 46 + 4 + 4 = 54, which leaves no key for a string or any other
    // type. That is why the strings need no expectation of their own.
    const SettingsCount adjustmentCount = countSettings(adjustmentKeys, bounded);
    EXPECT_EQ(adjustmentCount.numbers, 46u);
    EXPECT_EQ(adjustmentCount.booleans, 4u);
    EXPECT_EQ(adjustmentCount.arrays, 4u);
    const NiltJSONObject& filterKeys = members(members(filter).at(u"properties"_s));
    // Here the sum is 50 + 2 + 2 = 54, so there is no room for an array. The two strings are the
    // choice lists checked further down.
    const SettingsCount filterCount = countSettings(filterKeys, bounded);
    EXPECT_EQ(filterCount.numbers, 50u);
    EXPECT_EQ(filterCount.booleans, 2u);
    EXPECT_EQ(filterCount.strings, 2u);
    // On failure the message lists the offending keys, though not which of the two objects they
    // came from.
    EXPECT_TRUE(bounded.isEmpty()) << bounded.join(u", "_s).toStdString();

    // An example of a range told in words only: 0.95 appears in the description, and whole-value
    // equality rules out a "maximum" beside it.
    EXPECT_EQ(filterKeys.at(u"vignetteMidpoint"_s),
              NiltJSONValue(
                  NiltJSONObject{{u"type"_s, u"number"_s}, {u"description"_s, u"Vignette midpoint from 0 to 0.95"_s}}));
    // The order of the choices is part of the comparison, here and for the next list.
    EXPECT_EQ(members(filterKeys.at(u"addNoiseDistribution"_s)).at(u"enum"_s),
              stringArray({u"uniform"_s, u"gaussian"_s}));
    EXPECT_EQ(members(filterKeys.at(u"offsetUndefinedAreaMode"_s)).at(u"enum"_s),
              stringArray({u"wrapAround"_s, u"repeatEdgePixels"_s, u"transparent"_s}));
    // This key must stay out of the published settings. Since unknown arguments are refused by the
    // schema, a client cannot send it.
    EXPECT_FALSE(filterKeys.contains(u"renderingScale"_s));

    // The four curve lists share one schema: 0 through 16 unit points.
    const NiltJSONValue curve = decoded(uR"({"type":"array",
        "description":"Custom curve points in normalized input/output coordinates; at most 16 points",
        "items":{"type":"object","additionalProperties":false,"required":["input","output"],"properties":{
          "input":{"type":"number","description":"Input tone from 0 through 1","minimum":0,"maximum":1},
          "output":{"type":"number","description":"Output tone from 0 through 1","minimum":0,"maximum":1}}},
        "maxItems":16})"_s);
    // Comparing each list with the same value also keeps the four channels identical to one
    // another.
    for (const QString& key : {u"curvesRGBControlPoints"_s, u"curvesRedControlPoints"_s, u"curvesGreenControlPoints"_s,
                               u"curvesBlueControlPoints"_s})
        EXPECT_EQ(adjustmentKeys.at(key), curve) << key.toStdString();
    // Whole-value comparison again, so the description must stay this short text and no limit may
    // be added.
    EXPECT_EQ(adjustmentKeys.at(u"exposureEV"_s),
              NiltJSONValue(NiltJSONObject{{u"type"_s, u"number"_s}, {u"description"_s, u"Exposure EV"_s}}));
    EXPECT_EQ(adjustmentKeys.at(u"preserveLuminosity"_s),
              NiltJSONValue(NiltJSONObject{{u"type"_s, u"boolean"_s}, {u"description"_s, u"Preserve luminosity"_s}}));
}

// The descriptions state the ranges the filter settings declare; the text
// stays what it was when each was written out by hand.
TEST(EditingAndOutputCatalogue, FilterSettingsSchemaKeepsItsBytes)
{
    // Compares encoded bytes and not decoded values, so the spelling of numbers, the order of keys
    // and the spacing count as well. A range that prints as 1.0 where it used to print as 1 would
    // fail here.
    const std::optional<QByteArray> text = encodeJSONText(NiltAutomationSchema::filterSettingsObject());
    // Must stop the test when encoding fails, because the next line reads the optional without
    // checking it.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, test::fixtureBytes(u"settings/filter-settings-schema.json"_s));
}

// The same byte comparison for the adjustment settings, against their own stored text. The counts
// in the earlier test tell which kind of key changed, while this one notices any change at all.
TEST(EditingAndOutputCatalogue, AdjustmentSettingsSchemaKeepsItsBytes)
{
    // Encodes the builder's result directly. The earlier comparison with nilt.adjustment.configure
    // is what ties these bytes to the published tool.
    const std::optional<QByteArray> text = encodeJSONText(NiltAutomationSchema::adjustmentSettingsObject());
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, test::fixtureBytes(u"settings/adjustment-settings-schema.json"_s));
}

} // namespace
} // namespace nilt
