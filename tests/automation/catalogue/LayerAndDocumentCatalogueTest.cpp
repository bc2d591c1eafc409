/*
 * Pins the tool definitions that open the automation catalogue: their names and order, argument
 * schemas, enumerations, descriptions and, for one tool, the exact encoded bytes. The tests read
 * the definitions through firstHalf(), and the small lookup helpers at the top find a tool by name
 * and pull out its properties, an argument's enum or the required list. One recursive checker
 * applies the general schema rules to every definition, while the other tests compare chosen parts
 * with literals written out here. The order of definitions, enum values and required names counts
 * as part of the contract, so reordering any of those pinned here fails a test just as a removal
 * does. The tests share no changing state and can run in any order.
 */
#include "CatalogueTestSupport.h"

#include "automation/NiltAutomationLayerAndDocumentToolDefinitions.h"
#include "automation/NiltAutomationRegistry.h"
#include "automation/NiltAutomationSchemaFragments.h"
#include "support/SourcePaths.h"

#include <gtest/gtest.h>

#include <QSet>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::canonicalText;
using test::firstHalf;
using test::json;
using test::stringList;

// Linear search by exact name over firstHalf(). The pointer refers to an element of that list, so
// it is good only while the list lives. A null result is a normal answer: one test relies on it to
// show that a definition is not listed.
const NiltAutomationToolDefinition* tool(const QString& name)
{
    for (const NiltAutomationToolDefinition& definition : firstHalf()) {
        if (definition.name == name)
            return &definition;
    }
    return nullptr;
}

// Gives the argument map of a tool's input schema, keyed by argument name. The schema must be an
// object with a "properties" member, which holds even for a tool without arguments:
// nilt.app.status carries an empty one.
const NiltJSONObject& properties(const QString& toolName)
{
    // Static so that the fallback can be returned by reference and outlive the call.
    static const NiltJSONObject none;
    const NiltAutomationToolDefinition* definition = tool(toolName);
    if (!definition) {
        // ADD_FAILURE marks the test as failed but lets it run on. The fatal ASSERT macros cannot
        // be used here because they return without a value, which a function returning a reference
        // does not allow.
        ADD_FAILURE() << "no tool " << toolName.toStdString();
        return none;
    }
    return *definition->inputSchema.objectValue()->at(u"properties"_s).objectValue();
}

// Reads the allowed values of one argument in schema order. The argument must carry an "enum" when
// it exists. When it does not exist, the result is a one-item marker list, so a comparison fails
// with a message that tells a missing argument from a wrong set of values. An unknown tool ends up
// here too, after properties() has recorded its own failure.
QStringList enumOf(const QString& toolName, const QString& argument)
{
    const NiltJSONObject& members = properties(toolName);
    const auto found = members.find(argument);
    if (found == members.end())
        return {u"<no argument>"_s};
    return stringList(found->second.objectValue()->at(u"enum"_s));
}

// Treats an absent "required" keyword as an empty list. A tool whose arguments are all optional,
// such as nilt.document.get, therefore compares equal to {} in the tables below.
QStringList requiredOf(const NiltAutomationToolDefinition& definition)
{
    const NiltJSONObject& schema = *definition.inputSchema.objectValue();
    const auto required = schema.find(u"required"_s);
    return required == schema.end() ? QStringList() : stringList(required->second);
}

TEST(LayerAndDocumentCatalogue, NamesFollowTheCatalogueOrderAndLeadTheWholeTable)
{
    // The order matters as much as the names, since the two lists are compared item by item. A new
    // tool in this half has to be entered at the position where the catalogue yields it.
    const QStringList expected{u"nilt.app.status"_s,
                               u"nilt.document.get"_s,
                               u"nilt.document.create"_s,
                               u"nilt.project.export"_s,
                               u"nilt.project.import"_s,
                               u"nilt.import.image"_s,
                               u"nilt.psd.inspect"_s,
                               u"nilt.psd.open"_s,
                               u"nilt.psd.save"_s,
                               u"nilt.tool.list"_s,
                               u"nilt.tool.select"_s,
                               u"nilt.layer.list"_s,
                               u"nilt.layer.selection_bounds"_s,
                               u"nilt.layer.transform_reference"_s,
                               u"nilt.object.select_at"_s,
                               u"nilt.figma.bindings"_s,
                               u"nilt.figma.link"_s,
                               u"nilt.figma.component_properties"_s,
                               u"nilt.figma.size_constraints"_s,
                               u"nilt.figma.image_fill"_s,
                               u"nilt.layer.select"_s,
                               u"nilt.layer.create"_s,
                               u"nilt.layer.solid_color_fill_settings"_s,
                               u"nilt.layer.adjustment_settings"_s,
                               u"nilt.layer.filter_settings"_s,
                               u"nilt.layer.gradient_fill_settings"_s,
                               u"nilt.layer.pattern_fill_settings"_s,
                               u"nilt.layer.delete"_s,
                               u"nilt.layer.duplicate"_s,
                               u"nilt.layer.rename"_s,
                               u"nilt.layer.set_visibility"_s,
                               u"nilt.layer.set_lock"_s,
                               u"nilt.layer.set_opacity"_s,
                               u"nilt.layer.set_blend_mode"_s,
                               u"nilt.layer.nudge"_s,
                               u"nilt.layer.order"_s,
                               u"nilt.layer.group"_s,
                               u"nilt.layer.ungroup"_s,
                               u"nilt.layer.merge_down"_s,
                               u"nilt.layer.merge_selected"_s,
                               u"nilt.layer.merge_visible"_s,
                               u"nilt.layer.stamp_visible"_s,
                               u"nilt.layer.stamp_selected"_s,
                               u"nilt.layer.flatten"_s,
                               u"nilt.layer.transform"_s,
                               u"nilt.layer.rasterize"_s,
                               u"nilt.layer.align"_s,
                               u"nilt.layer.style"_s,
                               u"nilt.layer.style_settings"_s,
                               u"nilt.layer.selection"_s,
                               u"nilt.layer.link"_s,
                               u"nilt.layer.smart_object"_s,
                               u"nilt.layer.properties"_s,
                               u"nilt.layer.action"_s,
                               u"nilt.layer_comp.list"_s,
                               u"nilt.layer_comp.action"_s};
    QStringList names;
    for (const NiltAutomationToolDefinition& definition : firstHalf())
        names.append(definition.name);
    EXPECT_EQ(names, expected);

    // The "tools" answer opens with this half, in the same order and form.
    const NiltAutomationWireResponse answer = NiltAutomationRegistry::shared().handle(
        {.token = u"t"_s, .operation = u"tools"_s, .name = std::nullopt, .arguments = std::nullopt});
    // Fatal, because the result is dereferenced on the next line and a refused request need not
    // have one. The request gives no name and no arguments: the operation alone asks for the
    // table.
    ASSERT_TRUE(answer.ok);
    const NiltJSONArray& listed = *answer.result->arrayValue();
    // At least as long, not equal, because the answer may go on with further tools after this
    // half. The check is fatal since the loop below indexes listed up to the length of
    // firstHalf().
    ASSERT_GE(listed.size(), firstHalf().size());
    for (std::size_t i = 0; i < firstHalf().size(); ++i)
        EXPECT_EQ(listed[i], firstHalf()[i].jsonValue()) << i;
    // The loop above only shows that the answer agrees with the definitions. This literal ties the
    // first entry to fixed text, including the empty "properties" object that a tool without
    // arguments must still send. The literal is parsed first, so its line breaks do not count.
    EXPECT_EQ(canonicalText(listed.front()), canonicalText(json(R"({"name":"nilt.app.status",
                  "description":"Get Nilt app, version, active editor, and capability status.",
                  "inputSchema":{"type":"object","properties":{},"additionalProperties":false}})")));
}

// What holds for every schema of the catalogue: builders' keywords only,
// a description on every plain property, required names that exist, no
// defaults, and numbers a response can carry.
void catalogueCheckSchema(const NiltJSONValue& schema, const std::string& where)
{
    // Any other keyword fails the check. That is also how defaults are kept out: "default" is
    // simply not in this set. A builder that starts to emit a new keyword needs it added here.
    static const QSet<QString> keywords{u"type"_s,        u"properties"_s, u"required"_s, u"additionalProperties"_s,
                                        u"description"_s, u"enum"_s,       u"minimum"_s,  u"maximum"_s,
                                        u"items"_s,       u"minItems"_s,   u"maxItems"_s, u"uniqueItems"_s};
    const NiltJSONObject* members = schema.objectValue();
    // ASSERT leaves only the current call. In a nested call the caller carries on with the next
    // sibling, so one malformed child does not hide the others. The where text grows with the
    // depth, for example nilt.document.get.histogramSource, with [] added for the items of an
    // array.
    ASSERT_NE(members, nullptr) << where;
    for (const auto& [key, value] : *members)
        EXPECT_TRUE(keywords.contains(key)) << where << " has " << key.toStdString();
    // A "type" that is not a string becomes an empty string, matches neither object nor array, and
    // is then reported by the list of plain types in the last branch.
    const QString type = members->at(u"type"_s).stringValue().value_or(QString());
    if (type == u"object"_s) {
        const auto open = members->find(u"properties"_s);
        // An object without "properties" is accepted only if it openly allows any member, as the
        // "settings" argument of nilt.layer.filter_settings does. There are no children to descend
        // into, so the check ends there.
        if (open == members->end()) {
            // The complete settings records are open objects.
            EXPECT_EQ(members->at(u"additionalProperties"_s), NiltJSONValue(true)) << where;
            return;
        }
        // An object that does list its properties must be closed, so that an argument name outside
        // the list is not valid under the schema.
        EXPECT_EQ(members->at(u"additionalProperties"_s), NiltJSONValue(false)) << where;
        const NiltJSONObject& children = *open->second.objectValue();
        if (const auto required = members->find(u"required"_s); required != members->end()) {
            // A tool with nothing required has to leave the keyword out instead of sending an
            // empty list. requiredOf() reads both forms as empty, so this is the place that tells
            // them apart.
            EXPECT_FALSE(required->second.arrayValue()->empty()) << where;
            for (const QString& name : stringList(required->second))
                EXPECT_TRUE(children.contains(name)) << where << " requires unknown " << name.toStdString();
        }
        // Descends into each child with its name added to the path. The recursion ends at plain
        // types and at open objects.
        for (const auto& [name, child] : children)
            catalogueCheckSchema(child, where + "." + name.toStdString());
    } else if (type == u"array"_s) {
        // An array has to describe its items, and the item schema obeys the same rules as any
        // other, so an object inside an array must be closed as well.
        catalogueCheckSchema(members->at(u"items"_s), where + "[]");
    } else {
        // Only plain values are asked for a description. Asking it of objects too would fail at
        // the root, because the input schemas themselves carry none.
        EXPECT_TRUE(members->contains(u"description"_s)) << where;
        EXPECT_TRUE(type == u"string"_s || type == u"number"_s || type == u"integer"_s || type == u"boolean"_s)
            << where;
    }
}

// Walks the whole half, so a newly added tool is checked without being named here; only the two
// totals at the end need adjusting.
TEST(LayerAndDocumentCatalogue, EverySchemaKeepsTheSharedRules)
{
    QSet<QString> names;
    int withoutArguments = 0;
    int withoutRequired = 0;
    for (const NiltAutomationToolDefinition& definition : firstHalf()) {
        const std::string where = definition.name.toStdString();
        // Has to run before the insert below, otherwise every name would be found as its own
        // duplicate.
        EXPECT_FALSE(names.contains(definition.name)) << where << " twice";
        names.insert(definition.name);
        EXPECT_TRUE(definition.name.startsWith(u"nilt."_s)) << where;
        EXPECT_FALSE(definition.description.isEmpty()) << where;
        // Encodes the whole definition, name and description included, and not just the schema. An
        // empty optional means that it could not be turned into response text.
        EXPECT_TRUE(encodeJSONText(definition.jsonValue()).has_value()) << where;
        // Needed besides the recursive check, which would also accept an array or a plain value at
        // the top level. Tool arguments are passed by name, so the root must be an object.
        EXPECT_EQ(definition.inputSchema.objectValue()->at(u"type"_s), NiltJSONValue(u"object"_s)) << where;
        catalogueCheckSchema(definition.inputSchema, where);
        // Each comparison yields a bool that adds 0 or 1. A tool without properties cannot have a
        // required list either, given the rules checked just above, so it counts in both totals.
        withoutArguments += properties(definition.name).empty();
        withoutRequired += requiredOf(definition).isEmpty();
    }
    // Fifteen take nothing; the document reader and creator, the layer list
    // and the layer creator take only optional arguments.
    EXPECT_EQ(withoutArguments, 15);
    // The 15 tools without arguments plus the four named above make 19. A new tool with only
    // optional arguments raises this number alone; one with no arguments raises both.
    EXPECT_EQ(withoutRequired, 19);
}

// Compares the required lists of selected tools in sequence: for nilt.layer.set_lock, "id"
// followed by "locked" passes and the reverse fails.
TEST(LayerAndDocumentCatalogue, RequiredArgumentsInTheirOrder)
{
    // The empty entries come first and stand for tools whose schema has no "required" keyword at
    // all.
    const std::pair<const char16_t*, QStringList> cases[] = {
        {u"nilt.document.create", {}},
        {u"nilt.layer.list", {}},
        {u"nilt.layer.create", {}},
        {u"nilt.project.import", {u"base64"_s}},
        {u"nilt.import.image", {u"base64"_s}},
        {u"nilt.psd.inspect", {u"path"_s}},
        {u"nilt.object.select_at", {u"x"_s, u"y"_s}},
        {u"nilt.layer.select", {u"id"_s}},
        {u"nilt.layer.set_visibility", {u"id"_s, u"visible"_s}},
        {u"nilt.layer.set_lock", {u"id"_s, u"locked"_s}},
        {u"nilt.layer.nudge", {u"dx"_s, u"dy"_s}},
        {u"nilt.layer.align", {u"action"_s, u"mode"_s}},
        {u"nilt.layer.rasterize", {u"target"_s}},
        {u"nilt.layer.style_settings", {u"property"_s}},
        {u"nilt.layer.properties", {u"property"_s}},
        {u"nilt.layer.gradient_fill_settings", {u"action"_s}},
        {u"nilt.layer.adjustment_settings", {u"action"_s}},
    };
    for (const auto& [name, required] : cases) {
        const NiltAutomationToolDefinition* definition = tool(QString::fromUtf16(name));
        // Fatal because the pointer is dereferenced next. A missing tool ends this test, so the
        // rows after it are not compared in that run.
        ASSERT_NE(definition, nullptr) << QString::fromUtf16(name).toStdString();
        EXPECT_EQ(requiredOf(*definition), required) << QString::fromUtf16(name).toStdString();
    }
}

TEST(LayerAndDocumentCatalogue, EnumerationsFollowTheEditorsCases)
{
    // All 28 layer blend modes. "passThrough" must stay first, because the effect check below
    // drops the first entry to get its own expected list of 27, starting at "normal".
    const QStringList blendModes{
        u"passThrough"_s, u"normal"_s,      u"dissolve"_s,    u"multiply"_s,     u"screen"_s,     u"overlay"_s,
        u"darken"_s,      u"lighten"_s,     u"darkerColor"_s, u"lighterColor"_s, u"colorDodge"_s, u"colorBurn"_s,
        u"linearDodge"_s, u"linearBurn"_s,  u"subtract"_s,    u"divide"_s,       u"softLight"_s,  u"hardLight"_s,
        u"vividLight"_s,  u"linearLight"_s, u"pinLight"_s,    u"hardMix"_s,      u"difference"_s, u"exclusion"_s,
        u"hue"_s,         u"saturation"_s,  u"color"_s,       u"luminosity"_s};
    EXPECT_EQ(enumOf(u"nilt.layer.set_blend_mode"_s, u"mode"_s), blendModes);
    // An effect cannot pass through.
    EXPECT_EQ(enumOf(u"nilt.layer.style_settings"_s, u"blendMode"_s), blendModes.mid(1));

    // The tool list is sampled instead of spelled out: its length, both ends and the four entries
    // at indexes 20 to 23. An insertion or removal before index 20 shifts that run and shows up
    // there, even when another change keeps the total at 32.
    const QStringList tools = enumOf(u"nilt.tool.select"_s, u"tool"_s);
    EXPECT_EQ(tools.size(), 32);
    EXPECT_EQ(tools.front(), u"move"_s);
    EXPECT_EQ(tools.back(), u"zoom"_s);
    EXPECT_EQ(tools.mid(20, 4), (QStringList{u"paintBucket"_s, u"gradient"_s, u"eyedropper"_s, u"colorSampler"_s}));

    // Each row gives a tool, an argument and the full ordered enum. The tool belongs to the key
    // because the same argument name can mean different sets: "preset" offers canvas sizes in
    // nilt.document.create but gradients in nilt.layer.create. Likewise "direction" in
    // nilt.layer.style has four values, while "bevelDirection" in nilt.layer.style_settings has
    // two.
    const std::tuple<const char16_t*, const char16_t*, QStringList> lists[] = {
        {u"nilt.document.create",
         u"preset",
         {u"phonePortrait"_s, u"phoneLandscape"_s, u"tabletPortrait"_s, u"tabletLandscape"_s, u"webDesktop"_s,
          u"webLaptop"_s, u"webWide"_s, u"desktopStandard"_s, u"desktopWide"_s, u"socialSquare"_s, u"socialPortrait"_s,
          u"socialBanner"_s}},
        {u"nilt.document.create", u"background", {u"white"_s, u"transparent"_s}},
        {u"nilt.document.get", u"histogramSource", {u"composite"_s, u"selectedLayer"_s, u"selection"_s}},
        {u"nilt.document.get", u"histogramChannel", {u"rgb"_s, u"luminance"_s, u"red"_s, u"green"_s, u"blue"_s}},
        {u"nilt.layer.list",
         u"figmaResourceType",
         {u"design"_s, u"file"_s, u"proto"_s, u"board"_s, u"slides"_s, u"deck"_s, u"site"_s, u"buzz"_s, u"make"_s,
          u"community/file"_s}},
        {u"nilt.layer.list", u"figmaImportScope", {u"designDocument"_s, u"figJamBoard"_s, u"previewOnly"_s}},
        {u"nilt.layer.list",
         u"figmaComponentRole",
         {u"all"_s, u"none"_s, u"COMPONENT"_s, u"COMPONENT_SET"_s, u"INSTANCE"_s}},
        {u"nilt.figma.size_constraints", u"field", {u"minWidth"_s, u"maxWidth"_s, u"minHeight"_s, u"maxHeight"_s}},
        {u"nilt.figma.size_constraints", u"axis", {u"width"_s, u"height"_s}},
        {u"nilt.figma.image_fill", u"scaleMode", {u"FILL"_s, u"FIT"_s, u"CROP"_s, u"TILE"_s, u"STRETCH"_s}},
        {u"nilt.layer.create", u"patternKind", {u"checkerboard"_s, u"diagonalStripes"_s, u"dots"_s}},
        {u"nilt.layer.create",
         u"preset",
         {u"blackWhite"_s, u"sunset"_s, u"blueOrange"_s, u"purpleTeal"_s, u"foregroundBackground"_s, u"custom"_s}},
        {u"nilt.layer.gradient_fill_settings",
         u"style",
         {u"linear"_s, u"radial"_s, u"angle"_s, u"reflected"_s, u"diamond"_s}},
        {u"nilt.layer.rasterize",
         u"target",
         {u"type"_s, u"shape"_s, u"fillContent"_s, u"vectorMask"_s, u"smartObject"_s, u"layerStyle"_s, u"layer"_s}},
        {u"nilt.layer.style", u"direction", {u"top"_s, u"up"_s, u"down"_s, u"bottom"_s}},
        {u"nilt.layer.style_settings", u"position", {u"outside"_s, u"center"_s, u"inside"_s}},
        {u"nilt.layer.style_settings", u"fillType", {u"color"_s, u"gradient"_s, u"pattern"_s}},
        {u"nilt.layer.style_settings", u"source", {u"edge"_s, u"center"_s}},
        {u"nilt.layer.style_settings", u"satinContour", {u"linear"_s, u"soft"_s, u"steep"_s, u"cone"_s, u"ring"_s}},
        {u"nilt.layer.style_settings", u"innerGlowTechnique", {u"softer"_s, u"precise"_s}},
        {u"nilt.layer.style_settings", u"bevelDirection", {u"up"_s, u"down"_s}},
        {u"nilt.layer.properties",
         u"label",
         {u"red"_s, u"orange"_s, u"yellow"_s, u"green"_s, u"blue"_s, u"purple"_s, u"gray"_s}},
    };
    // The comparisons are not fatal, so a single run reports every row that differs, labelled with
    // tool and argument.
    for (const auto& [name, argument, values] : lists) {
        EXPECT_EQ(enumOf(QString::fromUtf16(name), QString::fromUtf16(argument)), values)
            << QString::fromUtf16(name).toStdString() << " " << QString::fromUtf16(argument).toStdString();
    }

    // Every contour argument offers the same five, and there are 87 settings.
    for (const QString& contour :
         {u"shadowContour"_s, u"innerShadowContour"_s, u"outerGlowContour"_s, u"innerGlowContour"_s, u"satinContour"_s})
        EXPECT_EQ(enumOf(u"nilt.layer.style_settings"_s, contour).size(), 5) << contour.toStdString();
    // The setting names are not repeated here. The count, the first and the last entry are
    // checked, and the set below catches repeats: 87 entries with one name used twice would leave
    // only 86 in the set.
    const QStringList settings = enumOf(u"nilt.layer.style_settings"_s, u"property"_s);
    EXPECT_EQ(settings.size(), 87);
    EXPECT_EQ(settings.front(), u"effectScale"_s);
    EXPECT_EQ(settings.back(), u"bevelDirection"_s);
    EXPECT_EQ(QSet<QString>(settings.begin(), settings.end()).size(), 87);
}

// Compares whole input schemas, so that descriptions, required lists and enums are held together
// and an extra or missing argument is noticed too. The chosen tools cover optional-only arguments,
// plain required ones, enums and an open settings object.
TEST(LayerAndDocumentCatalogue, FullDefinitionsReadAsPublished)
{
    // The expected schemas are ordinary JSON text that json() parses before the comparison, so
    // they may be wrapped and indented freely. Wording inside the descriptions must match exactly.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"nilt.document.get", R"({"type":"object","additionalProperties":false,"properties":{
            "histogramSource":{"type":"string","description":"Histogram analysis source",
                "enum":["composite","selectedLayer","selection"]},
            "histogramChannel":{"type":"string","description":"Histogram channel to inspect",
                "enum":["rgb","luminance","red","green","blue"]},
            "histogramRangeLowerLevel":{"type":"integer",
                "description":"Optional inclusive histogram range start from 0 through 255"},
            "histogramRangeUpperLevel":{"type":"integer",
                "description":"Optional inclusive histogram range end from 0 through 255"}}})"},
        {u"nilt.layer.set_lock", R"({"type":"object","additionalProperties":false,"required":["id","locked"],
            "properties":{"id":{"type":"string","description":"Layer UUID"},
                "locked":{"type":"boolean","description":"Desired locked state"}}})"},
        {u"nilt.layer.nudge", R"({"type":"object","additionalProperties":false,"required":["dx","dy"],
            "properties":{"dx":{"type":"number","description":"Horizontal canvas delta"},
                "dy":{"type":"number","description":"Vertical canvas delta"}}})"},
        {u"nilt.object.select_at", R"({"type":"object","additionalProperties":false,"required":["x","y"],
            "properties":{"x":{"type":"number","description":"Canvas x coordinate"},
                "y":{"type":"number","description":"Canvas y coordinate"},
                "mode":{"type":"string","description":"Selection depth","enum":["auto","component","deep"]},
                "extend":{"type":"boolean","description":"Extend the current layer selection"},
                "clearOnMiss":{"type":"boolean",
                    "description":"Clear layer selection when the point hits no visible object"}}})"},
        {u"nilt.layer.filter_settings", R"({"type":"object","additionalProperties":false,"required":["action"],
            "properties":{"action":{"type":"string","description":"Filter-layer settings action","enum":["get","set"]},
                "intensity":{"type":"number","description":"Optional filter intensity from 0 to 1"},
                "settings":{"type":"object","description":"Optional complete settings object returned by the get action",
                    "additionalProperties":true}}})"},
        {u"nilt.figma.size_constraints", R"({"type":"object","additionalProperties":false,"required":["action"],
            "properties":{"action":{"type":"string","description":"Size constraint action",
                    "enum":["list","set","clear","reset","resetAll","resolve","resolveAll"]},
                "field":{"type":"string","description":"Figma size constraint field",
                    "enum":["minWidth","maxWidth","minHeight","maxHeight"]},
                "axis":{"type":"string","description":"Conflicting axis required by resolve","enum":["width","height"]},
                "value":{"type":"number","description":"New local constraint value in pixels"}}})"},
        {u"nilt.layer_comp.action", R"({"type":"object","additionalProperties":false,"required":["action"],
            "properties":{"action":{"type":"string","description":"Layer comp action",
                    "enum":["create","select","apply","update","rename","delete","duplicate","previous","next"]},
                "id":{"type":"string","description":"Layer comp UUID"},
                "name":{"type":"string","description":"Layer comp name"}}})"},
    };
    for (const auto& [name, expected] : cases) {
        const NiltAutomationToolDefinition* definition = tool(QString::fromUtf16(name));
        ASSERT_NE(definition, nullptr) << QString::fromUtf16(name).toStdString();
        // Both sides go through canonicalText(), so a mismatch is printed as two texts in the same
        // form.
        EXPECT_EQ(canonicalText(definition->inputSchema), canonicalText(json(expected)))
            << QString::fromUtf16(name).toStdString();
    }

    // The table above covers input schemas only. The tool's own description lies outside the
    // schema and is compared separately, here for two tools whose text explains behaviour the name
    // does not show.
    EXPECT_EQ(tool(u"nilt.project.import"_s)->description,
              u"Replace the active document from base64 niltproject data (legacy weskproject payloads remain "
              u"accepted)."_s);
    EXPECT_EQ(tool(u"nilt.layer.merge_down"_s)->description,
              u"Merge the selected visible layer into its adjacent lower pixel sibling, or flatten the selected group "
              u"subtree."_s);
}

// Checks that tools taking the same gradient data describe it alike. The expected values come from
// the schema fragment functions themselves, so a change to a fragment passes here as long as the
// tools still follow it; what the fragment contains is not pinned by these comparisons.
TEST(LayerAndDocumentCatalogue, GradientFillToolsShareTheirFragments)
{
    for (const QString& name : {u"nilt.layer.create"_s, u"nilt.layer.gradient_fill_settings"_s}) {
        const NiltJSONObject& members = properties(name);
        EXPECT_EQ(members.at(u"startColor"_s), NiltAutomationSchema::rgbColorObject()) << name.toStdString();
        EXPECT_EQ(members.at(u"endColor"_s), NiltAutomationSchema::rgbColorObject()) << name.toStdString();
        EXPECT_EQ(members.at(u"stops"_s), NiltAutomationSchema::gradientStopsArray()) << name.toStdString();
        // The limits are written as numbers instead of taken from a fragment, so changing the
        // range of 0.25 to 4 in either tool fails here.
        EXPECT_EQ(members.at(u"scale"_s).objectValue()->at(u"minimum"_s), NiltJSONValue(0.25));
        EXPECT_EQ(members.at(u"scale"_s).objectValue()->at(u"maximum"_s), NiltJSONValue(4));
    }
    // Angle is checked in full for nilt.layer.create only, with its limits of -180 and 180 and its
    // wording.
    EXPECT_EQ(canonicalText(properties(u"nilt.layer.create"_s).at(u"angle"_s)),
              canonicalText(json(R"({"type":"number","minimum":-180,"maximum":180,
                  "description":"Optional gradient-fill angle in degrees from -180.0 through 180.0"})")));
    EXPECT_EQ(properties(u"nilt.layer.gradient_fill_settings"_s).at(u"scale"_s).objectValue()->at(u"description"_s),
              NiltJSONValue(u"Gradient span scale from 0.25 through 4.0"_s));
    // The style settings tool uses the same stops fragment for its gradients, although it is not
    // part of the loop above.
    EXPECT_EQ(properties(u"nilt.layer.style_settings"_s).at(u"stops"_s), NiltAutomationSchema::gradientStopsArray());
    // Pins the number of arguments. Adding one to the layer creator means raising this count, even
    // if the argument is optional.
    EXPECT_EQ(properties(u"nilt.layer.create"_s).size(), 23u);
}

// The definition comes from its own function and must not turn up in the half checked above;
// otherwise the name list and both totals would change.
TEST(LayerAndDocumentCatalogue, TheLayerEffectToggleStandsApart)
{
    const NiltAutomationToolDefinition effect = layerEffectToolDefinition();
    // Uses tool() directly because null is the wanted result here. Going through properties()
    // would record a failure for the missing name.
    EXPECT_EQ(tool(effect.name), nullptr);
    EXPECT_EQ(effect.name, u"nilt.layer.effect"_s);
    EXPECT_EQ(effect.description, u"Toggle a layer effect on selected layers."_s);
    // The one required argument takes one of ten effect names, and their order is part of the
    // comparison.
    EXPECT_EQ(canonicalText(effect.inputSchema),
              canonicalText(json(R"({"type":"object","additionalProperties":false,"required":["effect"],
                  "properties":{"effect":{"type":"string","description":"Layer effect",
                      "enum":["stroke","shadow","innerShadow","outerGlow","innerGlow","colorOverlay",
                              "gradientOverlay","patternOverlay","satin","bevel"]}}})")));
}

// The style settings tool lists the properties its handler takes; the
// published definition stays what it was when the list was kept by hand.
TEST(LayerAndDocumentCatalogue, StyleSettingsDefinitionKeepsItsBytes)
{
    const NiltAutomationToolDefinition* definition = tool(u"nilt.layer.style_settings"_s);
    ASSERT_NE(definition, nullptr);
    // Encodes the complete definition, with name and description around the schema, since the
    // stored text covers all of it.
    const std::optional<QByteArray> text = encodeJSONText(definition->jsonValue());
    // Stops the test before the optional is dereferenced if encoding gave nothing.
    ASSERT_TRUE(text.has_value());
    // A plain byte comparison without canonicalText(), stricter than the other tests: a change in
    // the encoder's spacing, member order or number format fails here even if the JSON still means
    // the same. Adding or moving a setting changes these bytes too, so the fixture has to change
    // along with it.
    EXPECT_EQ(*text, test::fixtureBytes(u"settings/layer-style-settings-tool.json"_s));
}

} // namespace
} // namespace nilt
