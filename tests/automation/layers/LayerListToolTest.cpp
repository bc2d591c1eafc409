/*
 * Calls nilt.layer.list on a fixed stack of four layers and compares the JSON it answers with
 * hand-worked values. FigmaStack builds the document, inspect runs the tool on its model, and
 * namesOf cuts an answer down to names so that filter results can be compared in order. The first
 * test reads the answer member by member, the next two feed tables of accepted and refused
 * filters. The last one skips the tool and calls layerKindName and figmaSourceLinkPreview
 * directly. Each test builds its own documents, so no state passes between them.
 */
#include "InspectionToolCalls.h"

#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationLayerInspection.h"

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::inspect;
using test::member;
using test::objectMember;

// Background (local), Hero (a Figma instance with bindings, an image fill and
// overridden, conflicting constraints), Label (imported text without a
// link, constrained) and Group (local); Hero alone selected.
struct FigmaStack {
    test::ViewModelFixture fixture{u"Poster"_s, 40, 30};
    QUuid heroID;

    // Both imported layers are completed as local values first and then enter the document in a
    // single edit. Filter results depend on what is set here: a field added to Hero or Label can
    // move that layer into or out of several rows of the tables below.
    FigmaStack()
    {
        ImageEditorLayer hero = ImageEditorLayer::make(u"Hero"_s, QSizeF(12, 8));
        hero.frame = QRectF(20, 10, -12, 8); // drawn right to left: reported standardised
        hero.niltFigma.edit().niltFigmaSourceID = u"1:2"_s;
        // The link names node 3-4 and carries an extra t parameter, while the source ID above is
        // 1:2. The reported address must end in node-id=1-2 without t, which shows that it is
        // rebuilt and not copied.
        hero.niltFigma.edit().niltFigmaSourceURL =
            QUrl(u"https://www.figma.com/design/abcdef/Poster-Kit?node-id=3-4&t=x"_s);
        hero.niltFigma.edit().niltFigmaNodeType = u"FRAME"_s;
        hero.niltFigma.edit().niltFigmaComponentRole = NiltFigmaComponentRole::instance;
        hero.niltFigma.edit().niltFigmaVariableBindings = {{u"fill"_s, u"VariableID:1"_s},
                                                           {u"width"_s, u"VariableID:2"_s}};
        // The order is minimum width, maximum width, minimum height, maximum height. A minimum of
        // 50 over a maximum of 20 makes the width conflict, and the maximum of 20 against the
        // default of 80 below makes it an override.
        hero.niltFigma.edit().niltFigmaSizeConstraints = NiltFigmaSizeConstraints{50, 20, std::nullopt, std::nullopt};
        hero.niltFigma.edit().niltFigmaSizeConstraintDefaults =
            NiltFigmaSizeConstraints{50, 80, std::nullopt, std::nullopt};
        // The fill needs a value before the next two lines can reach into it. Its transform and
        // scale mode stay unset, so the tool must report both as null.
        hero.niltFigma.edit().niltFigmaImageFill = NiltFigmaImageFillMetadata{};
        hero.niltFigma.edit().niltFigmaImageFill->imageReference = u"img-7"_s;
        hero.niltFigma.edit().niltFigmaImageFill->filters.exposure = 0.5;
        heroID = hero.id;

        ImageEditorLayer label = ImageEditorLayer::make(u"Label"_s, QSizeF(4, 4));
        // Label gets a source ID but no address, no component role and no constraint defaults, so
        // it counts as imported and constrained but not as overridden.
        label.niltFigma.edit().niltFigmaSourceID = u"5:6"_s;
        label.niltFigma.edit().niltFigmaNodeType = u"TEXT"_s;
        label.niltFigma.edit().niltFigmaSizeConstraints =
            NiltFigmaSizeConstraints{std::nullopt, std::nullopt, 10, std::nullopt};

        fixture.editDocument([&](ImageEditorDocument& document) {
            document.layers.resize(1); // the starter document also holds an empty layer
            document.layers.editFront().name = u"Background"_s;
            document.layers.push_back(hero);
            document.layers.push_back(label);
            document.layers.push_back(ImageEditorLayer::group(u"Group"_s, QSizeF(40, 30)));
            // The primary selected layer and the set of selected layers are separate fields and
            // must agree, so both are written in the same edit.
            document.selectedLayerID = hero.id;
            document.selectedLayerIDs = {hero.id};
        });
    }
    ImageEditorViewModel& model() { return fixture.model(); }
};

// Expects an array of objects, since each element is dereferenced without a check. A name that is
// not a string becomes an empty entry, so positions in the list still match positions in the
// array.
QStringList namesOf(const NiltJSONArray& layers)
{
    QStringList names;
    for (const NiltJSONValue& layer : layers)
        names.append(member(*layer.objectValue(), u"name"_s).stringValue().value_or(QString()));
    return names;
}

TEST(LayerListTool, DescribesEveryLayerBottomFirstWithItsFigmaData)
{
    FigmaStack stack;
    const NiltJSONArray layers = test::resultArray(inspect(stack.model(), u"nilt.layer.list"_s));
    // Stops the test on a mismatch, because the code below indexes elements 1 to 3 directly.
    ASSERT_EQ(namesOf(layers), (QStringList{u"Background"_s, u"Hero"_s, u"Label"_s, u"Group"_s}));

    const NiltJSONObject hero = *layers[1].objectValue();
    // The exact count makes the test fail when a member is added to or dropped from the
    // description, even one that is not compared below.
    EXPECT_EQ(hero.size(), 18u);
    EXPECT_EQ(member(hero, u"id"_s), NiltJSONValue(automationUUIDText(stack.heroID)));
    EXPECT_EQ(member(hero, u"kind"_s), NiltJSONValue(u"pixel"_s));
    EXPECT_EQ(member(hero, u"selected"_s), NiltJSONValue(true));
    EXPECT_EQ(member(hero, u"blendMode"_s), NiltJSONValue(u"normal"_s));
    EXPECT_TRUE(member(hero, u"groupId"_s).isNull());
    // The frame starts at 20 with a width of -12, so the standardised box starts at 20 - 12 = 8
    // and is 12 wide.
    EXPECT_EQ(member(hero, u"x"_s), NiltJSONValue(8.0));
    EXPECT_EQ(member(hero, u"width"_s), NiltJSONValue(12.0));
    EXPECT_EQ(member(hero, u"figmaVariableBindingCount"_s), NiltJSONValue(2));
    // The binding's id joins field and variable with a colon: "fill" and "VariableID:1" give
    // "fill:VariableID:1".
    EXPECT_EQ(member(hero, u"figmaVariableBindings"_s).arrayValue()->front(),
              NiltJSONValue(NiltJSONObject{
                  {u"id"_s, u"fill:VariableID:1"_s}, {u"field"_s, u"fill"_s}, {u"variableId"_s, u"VariableID:1"_s}}));

    // The stored link is rewritten to select the layer's own node.
    EXPECT_EQ(member(hero, u"figmaSource"_s),
              NiltJSONValue(NiltJSONObject{
                  {u"id"_s, u"1:2"_s},
                  {u"fileKey"_s, u"abcdef"_s},
                  {u"resourceType"_s, u"design"_s},
                  {u"importScope"_s, u"designDocument"_s},
                  {u"url"_s, u"https://www.figma.com/design/abcdef/Poster-Kit?node-id=1-2"_s},
                  {u"nodeType"_s, u"FRAME"_s},
                  {u"componentRole"_s, u"INSTANCE"_s},
              }));

    const NiltJSONObject constraints = objectMember(hero, u"figmaSizeConstraints"_s);
    EXPECT_EQ(member(constraints, u"current"_s),
              NiltJSONValue(NiltJSONObject{
                  {u"minWidth"_s, 50.0}, {u"maxWidth"_s, 20.0}, {u"minHeight"_s, nullptr}, {u"maxHeight"_s, nullptr}}));
    // Only the maximum width differs from the imported defaults (20 against 80), and one
    // difference is enough.
    EXPECT_EQ(member(constraints, u"hasOverrides"_s), NiltJSONValue(true));
    EXPECT_EQ(member(constraints, u"conflicts"_s), NiltJSONValue(NiltJSONArray{u"width"_s}));

    const NiltJSONObject fill = objectMember(hero, u"figmaImageFill"_s);
    EXPECT_EQ(fill.size(), 6u);
    EXPECT_TRUE(member(fill, u"imageTransform"_s).isNull());
    EXPECT_TRUE(member(fill, u"scaleMode"_s).isNull());
    // Exposure alone was set, yet all seven filter values are expected in the answer.
    EXPECT_EQ(objectMember(fill, u"filters"_s).size(), 7u);
    EXPECT_EQ(member(objectMember(fill, u"filters"_s), u"exposure"_s), NiltJSONValue(0.5));

    // An imported layer without a link keeps its id and nulls for the link.
    const NiltJSONObject label = objectMember(*layers[2].objectValue(), u"figmaSource"_s);
    EXPECT_EQ(member(label, u"id"_s), NiltJSONValue(u"5:6"_s));
    EXPECT_TRUE(member(label, u"url"_s).isNull());
    EXPECT_TRUE(member(label, u"fileKey"_s).isNull());
    EXPECT_EQ(member(objectMember(*layers[2].objectValue(), u"figmaSizeConstraints"_s), u"importedDefaults"_s),
              NiltJSONValue());

    const NiltJSONObject group = *layers[3].objectValue();
    EXPECT_EQ(member(group, u"kind"_s), NiltJSONValue(u"group"_s));
    EXPECT_EQ(member(group, u"selected"_s), NiltJSONValue(false));
    // For a local layer each of these reads as null, not as an empty object.
    for (const QString& key : {u"figmaImageFill"_s, u"figmaSizeConstraints"_s, u"figmaSource"_s})
        EXPECT_TRUE(member(group, key).isNull()) << qPrintable(key);
}

// Layers must come back in document order, bottom first, whatever the filter. With several filters
// a layer has to pass each one: "imported" leaves Hero and Label, and adding node type "text"
// leaves Label.
TEST(LayerListTool, ListsOnlyTheLayersThatPassEveryGivenFilter)
{
    FigmaStack stack;
    const QStringList all{u"Background"_s, u"Hero"_s, u"Label"_s, u"Group"_s};
    // The rows also fix how values are read. Node type and node ID are trimmed, and " frame\n"
    // finds "FRAME" regardless of case, but the file key "ABCDEF" does not find "abcdef". A known
    // value that matches no layer, such as "proto", gives an empty list and no error. The role
    // "none" takes in Label as well as the local layers, because Label was imported without a
    // role.
    const struct {
        NiltJSONObject arguments;
        QStringList names;
    } cases[] = {
        {{{u"figmaSource"_s, 3}}, all}, // not a string: all
        {{{u"figmaSource"_s, u"imported"_s}}, {u"Hero"_s, u"Label"_s}},
        {{{u"figmaSource"_s, u"local"_s}}, {u"Background"_s, u"Group"_s}},
        {{{u"figmaBindings"_s, u"bound"_s}}, {u"Hero"_s}},
        {{{u"figmaBindings"_s, u"unbound"_s}}, {u"Background"_s, u"Label"_s, u"Group"_s}},
        {{{u"figmaConstraints"_s, u"constrained"_s}}, {u"Hero"_s, u"Label"_s}},
        {{{u"figmaConstraints"_s, u"overridden"_s}}, {u"Hero"_s}},
        {{{u"figmaConstraints"_s, u"conflicted"_s}}, {u"Hero"_s}},
        {{{u"figmaNodeType"_s, u" frame\n"_s}}, {u"Hero"_s}},
        {{{u"figmaNodeId"_s, u" 5:6 "_s}}, {u"Label"_s}},
        {{{u"figmaFileKey"_s, u"abcdef"_s}}, {u"Hero"_s}},
        {{{u"figmaFileKey"_s, u"ABCDEF"_s}}, {}},
        {{{u"figmaResourceType"_s, u"design"_s}}, {u"Hero"_s}},
        {{{u"figmaResourceType"_s, u"proto"_s}}, {}},
        {{{u"figmaImportScope"_s, u"designDocument"_s}}, {u"Hero"_s}},
        {{{u"figmaImportScope"_s, u"all"_s}}, all},
        {{{u"figmaComponentRole"_s, u"none"_s}}, {u"Background"_s, u"Label"_s, u"Group"_s}},
        {{{u"figmaComponentRole"_s, u"INSTANCE"_s}}, {u"Hero"_s}},
        {{{u"figmaSource"_s, u"imported"_s}, {u"figmaNodeType"_s, u"text"_s}}, {u"Label"_s}},
    };
    for (const auto& c : cases) {
        const auto result = inspect(stack.model(), u"nilt.layer.list"_s, c.arguments);
        // The arguments are printed on a failure, as the rows have no other label.
        EXPECT_EQ(namesOf(test::resultArray(result)), c.names)
            << qPrintable(QString::fromUtf8(*encodeJSONText(c.arguments)));
    }
}

// The last row sends two bad filters, with the component role written first, and still expects the
// message about the bindings: the tool's own checking order decides.
TEST(LayerListTool, RefusesTheFirstInvalidFilterInReadingOrder)
{
    FigmaStack stack;
    // Named values must match in case, so "Constrained" and "instance" are refused while
    // "constrained" and "INSTANCE" pass above. Blank text counts as empty. A number for
    // figmaNodeId is an error here, whereas a number for figmaSource is ignored in the table
    // above.
    const struct {
        NiltJSONObject arguments;
        QString message;
    } cases[] = {
        {{{u"figmaBindings"_s, u"some"_s}}, u"Unknown Figma variable binding filter: some"_s},
        {{{u"figmaConstraints"_s, u"Constrained"_s}}, u"Unknown Figma size constraint filter: Constrained"_s},
        {{{u"figmaSource"_s, u"figma"_s}}, u"Unknown Figma source filter: figma"_s},
        {{{u"figmaNodeType"_s, u"   "_s}}, u"Figma node type filter must not be empty"_s},
        {{{u"figmaNodeId"_s, 5}}, u"Figma node ID filter must be a non-empty string"_s},
        {{{u"figmaFileKey"_s, u"\n"_s}}, u"Figma file key filter must be a non-empty string"_s},
        {{{u"figmaResourceType"_s, 3}}, u"Unknown Figma resource type filter: non-string"_s},
        {{{u"figmaResourceType"_s, u"Design"_s}}, u"Unknown Figma resource type filter: Design"_s},
        {{{u"figmaImportScope"_s, u"board"_s}}, u"Unknown Figma import scope filter: board"_s},
        {{{u"figmaImportScope"_s, false}}, u"Unknown Figma import scope filter: non-string"_s},
        {{{u"figmaComponentRole"_s, true}}, u"Figma component role filter must be a string"_s},
        {{{u"figmaComponentRole"_s, u"instance"_s}}, u"Unknown Figma component role filter: instance"_s},
        {{{u"figmaComponentRole"_s, u"bad"_s}, {u"figmaBindings"_s, u"bad"_s}},
         u"Unknown Figma variable binding filter: bad"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::failureText(inspect(stack.model(), u"nilt.layer.list"_s, c.arguments)),
                  u"Invalid argument: "_s + c.message);
}

TEST(LayerDescriptions, NameEveryKindAndDropAnUnusableSourceLink)
{
    const QSizeF size(4, 4);
    // One layer from each factory function, paired with the kind name that clients receive. A
    // renamed kind would break them, so the texts are spelled out here.
    const struct {
        ImageEditorLayer layer;
        QString kind;
    } kinds[] = {
        {ImageEditorLayer::make(u"p"_s, size), u"pixel"_s},
        {ImageEditorLayer::group(u"g"_s, size), u"group"_s},
        {ImageEditorLayer::solidColorFillLayer(u"s"_s, size, 1, 0, 0), u"solidColorFill"_s},
        {ImageEditorLayer::adjustmentLayer(u"a"_s, ImageEditorAdjustment::brightness, {}, size, 0.5), u"adjustment"_s},
    };
    for (const auto& k : kinds)
        EXPECT_EQ(layerKindName(k.layer.kind), k.kind);

    // A preview needs both a usable address and a usable node ID, and each half of this check
    // spoils just one of them. Here the ID is fine, but the host merely begins with "figma.com"
    // and belongs to another domain.
    ImageEditorLayer forged = ImageEditorLayer::make(u"Forged"_s, size);
    forged.niltFigma.edit().niltFigmaSourceID = u"1:2"_s;
    forged.niltFigma.edit().niltFigmaSourceURL = QUrl(u"https://figma.com.example.net/design/abcdef/X"_s);
    EXPECT_FALSE(figmaSourceLinkPreview(forged));
    // Now the address is a proper one, so the refusal below can come only from the malformed ID.
    forged.niltFigma.edit().niltFigmaSourceURL = QUrl(u"https://www.figma.com/design/abcdef/X"_s);
    forged.niltFigma.edit().niltFigmaSourceID = u"not a node"_s;
    EXPECT_FALSE(figmaSourceLinkPreview(forged));
}

} // namespace
} // namespace nilt
