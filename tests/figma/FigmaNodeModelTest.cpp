// The body of a Figma nodes answer decodes whole or not at all; unknown
// members are ignored and values are kept as sent.
#include "figma/NiltFigmaNodeModel.h"
#include "figma/NiltFigmaNodeVariableBindings.h"

#include <gtest/gtest.h>

#include <string>

namespace nilt {
namespace {

// The node text is spliced in as it is and must be a complete JSON object. It is filed under the
// key "1:2" whatever its own id says, which is why callers look up "1:2" for a node whose id is
// "1".
std::optional<NiltFigmaNodeResponse> decodeNode(const std::string& node)
{
    return decodeNiltFigmaNodeResponse(QByteArray::fromStdString(
        R"({"name": "Kit", "version": "7", "nodes": {"1:2": {"document": )" + node + R"(, "components": {}}}})"));
}

TEST(FigmaNodeModel, DecodesAFullNodeAndKeepsNullEntriesAsMissingNodes)
{
    const auto response = decodeNiltFigmaNodeResponse(R"({"name": "Kit", "nodes": {"9:9": null, "1:2": {"document": {
        "id": "1:2", "name": "Card", "type": "FRAME", "opacity": null, "extra": {"ignored": true},
        "children": [{"id": "1:3", "name": "Title", "type": "TEXT", "characters": "Hi",
                      "style": {"fontFamily": "Inter", "fontSize": 12, "italic": false}}],
        "fills": [{"type": "IMAGE", "imageRef": "abc", "imageTransform": [[1, 0, 0], [0, 1, 0], [0, 0, 1]],
                   "filters": {"contrast": 0.2}},
                  {"type": "GRADIENT_LINEAR", "gradientStops": [{"position": 0, "color": {"r": 1, "g": 0, "b": 0}}]}],
        "fillGeometry": [{"path": "M0 0L1 1Z", "windingRule": "NONZERO"}],
        "boundVariables": {"fills": [{"type": "VARIABLE_ALIAS", "id": "V1"}, {"type": "VARIABLE_ALIAS", "id": "V2"}],
                           "strokes": {"type": "VARIABLE_ALIAS", "id": "V3"}, "characters": [], "width": {"x": 1}},
        "componentProperties": {"Label": {"type": "TEXT", "value": "Buy"}},
        "exportSettings": [{"suffix": "@2x", "format": "PNG", "constraint": {"type": "SCALE", "value": 2}}]
    }}}})");
    ASSERT_TRUE(response.has_value());
    // This answer has no version, and that alone does not fail it.
    EXPECT_FALSE(response->version);
    // The key must exist while its value is empty: a null entry means the node was asked for and
    // not found. Checking contains first keeps at() from throwing.
    ASSERT_TRUE(response->nodes.contains(QStringLiteral("9:9")));
    EXPECT_FALSE(response->nodes.at(QStringLiteral("9:9")).has_value());
    // The reference points into response, which has to outlive it.
    const NiltFigmaNode& card = response->nodes.at(QStringLiteral("1:2"))->document;
    EXPECT_FALSE(card.opacity) << "null is absent";
    ASSERT_EQ(card.children->size(), 1u);
    EXPECT_EQ(card.children->front().style->fontFamily, QStringLiteral("Inter"));
    // Two rows are enough for a plane transform. The third is not cut off here, so code that uses
    // the matrix has to expect it.
    EXPECT_EQ(card.fills->front().imageTransform->size(), 3u) << "rows are kept as sent";
    EXPECT_FALSE(card.fills->back().gradientStops->front().color.a) << "alpha absent, not 1";
    EXPECT_EQ(card.fillGeometry->front().path, QStringLiteral("M0 0L1 1Z"));
    // A binding holds either a list of aliases or a single one, and the JSON form decides which.
    // std::get throws if the other form is held, so these lines check the form as well as the
    // values.
    const auto& fills = std::get<std::vector<NiltFigmaVariableReference>>(card.boundVariables->fills->value);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[1].id, QStringLiteral("V2"));
    EXPECT_EQ(std::get<NiltFigmaVariableReference>(card.boundVariables->strokes->value).id, QStringLiteral("V3"));
    // An empty array stays a list with no entries; it is neither absent nor an error. The "width"
    // member, which holds no alias, does not fail the node either.
    EXPECT_TRUE(std::get<std::vector<NiltFigmaVariableReference>>(card.boundVariables->characters->value).empty());
    EXPECT_EQ(card.componentProperties->at(QStringLiteral("Label")).value, QStringLiteral("Buy"));
    EXPECT_EQ(card.exportSettings->front().constraint.value, 2);
}

TEST(FigmaNodeModel, OneBadValueAnywhereFailsTheWholeAnswer)
{
    // Each entry breaks one thing: a required member is missing (type, a paint's type, blue, a
    // preferred value's key, a path, a constraint) or a value has the wrong JSON type. The colour
    // case sits in a child, so a failure deep in the tree has to reach the top.
    const char* refused[] = {
        R"({"id": "1", "name": "A"})",
        R"({"id": "1", "name": "A", "type": "FRAME", "opacity": "0.5"})",
        R"({"id": "1", "name": "A", "type": "FRAME", "fills": [{"opacity": 1}]})",
        R"({"id": "1", "name": "A", "type": "FRAME", "boundVariables": {"fills": "V1"}})",
        R"({"id": "1", "name": "A", "type": "FRAME", "children": [{"id": "2", "name": "B", "type": "RECTANGLE",
            "fills": [{"type": "SOLID", "color": {"r": 1, "g": 0}}]}]})",
        R"({"id": "1", "name": "A", "type": "INSTANCE", "componentProperties": {"On": {"type": "BOOLEAN", "value": 1}}})",
        R"({"id": "1", "name": "A", "type": "INSTANCE", "componentProperties": {"Icon": {"type": "INSTANCE_SWAP",
            "value": "1:9", "preferredValues": [{"type": "COMPONENT"}]}}})",
        R"({"id": "1", "name": "A", "type": "FRAME", "fillGeometry": [{"windingRule": "NONZERO"}]})",
        R"({"id": "1", "name": "A", "type": "FRAME", "exportSettings": [{"suffix": "", "format": "PNG"}]})",
        R"({"id": "1", "name": "A", "type": "FRAME", "relativeTransform": {"m": 1}})",
    };
    for (const char* node : refused)
        EXPECT_FALSE(decodeNode(node)) << node;
    // The counterpart to the colour case above: a solid paint may leave its colour out altogether,
    // but a colour that is present needs red, green and blue.
    EXPECT_TRUE(decodeNode(R"({"id": "1", "name": "A", "type": "FRAME", "fills": [{"type": "SOLID"}]})"));
    EXPECT_FALSE(decodeNiltFigmaNodeResponse(R"({"name": "Kit"})"));
    // Only null stands for a missing node. An empty object is an entry without its document and
    // fails the answer.
    EXPECT_FALSE(decodeNiltFigmaNodeResponse(R"({"name": "Kit", "nodes": {"1": {}}})"));
}

TEST(FigmaNodeModel, ReadsSizesAndComponentPropertiesInEveryFormTheServiceWrites)
{
    // The same size arrives as x and y or as width and height, and both forms have to decode to 40
    // × 16.
    for (const char* size : {R"({"x": 40, "y": 16})", R"({"width": 40, "height": 16})"}) {
        const auto response = decodeNode(std::string(R"({"id": "1", "name": "A", "type": "VECTOR", "size": )") + size
                                         + R"(, "fillGeometry": [{"path": "M0 0L1 1Z", "windingRule": "NONZERO"}]})");
        ASSERT_TRUE(response) << size;
        const NiltFigmaNode& node = response->nodes.at(QStringLiteral("1:2"))->document;
        EXPECT_EQ(node.size->width, 40) << size;
        EXPECT_EQ(node.size->height, 16) << size;
    }
    // The two forms do not mix: x with height completes neither pair, so the node is refused.
    EXPECT_FALSE(decodeNode(R"({"id": "1", "name": "A", "type": "VECTOR", "size": {"x": 40, "height": 16}})"));

    const auto response = decodeNode(R"({"id": "1", "name": "A", "type": "INSTANCE", "componentProperties": {
        "On": {"type": "BOOLEAN", "value": true}, "Off": {"type": "BOOLEAN", "value": false},
        "Icon": {"type": "INSTANCE_SWAP", "value": "1:9",
                 "preferredValues": [{"type": "COMPONENT", "key": "k1"}, {"type": "COMPONENT_SET", "key": "k2", "name": "Set"}]}}})");
    ASSERT_TRUE(response);
    const NiltFigmaComponentProperties& properties =
        *response->nodes.at(QStringLiteral("1:2"))->document.componentProperties;
    // Boolean values are stored as the text "true" or "false", so text and boolean properties
    // share one value type. A number in a boolean property is refused, as tested above.
    EXPECT_EQ(properties.at(QStringLiteral("On")).value, QStringLiteral("true"));
    EXPECT_EQ(properties.at(QStringLiteral("Off")).value, QStringLiteral("false"));
    // A preferred value without a name takes its key as the name, so k1 appears twice. The second
    // entry has a name of its own and keeps it.
    const std::vector<NiltFigmaComponentPreferredValue> preferred{{QStringLiteral("k1"), QStringLiteral("k1")},
                                                                  {QStringLiteral("k2"), QStringLiteral("Set")}};
    EXPECT_EQ(properties.at(QStringLiteral("Icon")).preferredValues, preferred);
}

TEST(FigmaNodeModel, RefusesGeometryThatCannotBeComputedWith)
{
    // 1e400 is beyond what a double can hold. The others are finite but so large that later
    // arithmetic would overflow or lose all precision, so being finite is not enough to be
    // accepted.
    const char* refused[] = {
        R"("absoluteBoundingBox": {"x": 1e308, "y": 0, "width": 10, "height": 10})",
        R"("absoluteBoundingBox": {"x": 0, "y": 0, "width": 1e400, "height": 10})",
        R"("size": {"x": -1e12, "y": 1})",
        R"("relativeTransform": [[1, 0, 1e308], [0, 1, 0]])",
        R"("strokeWeight": 1e300)",
    };
    for (const char* member : refused)
        EXPECT_FALSE(decodeNode(std::string(R"({"id": "1", "name": "A", "type": "FRAME", )") + member + "}")) << member;
    // The limit concerns large magnitudes only. Negative and fractional positions, a value as tiny
    // as 1e-300 and a height of zero are all valid.
    EXPECT_TRUE(decodeNode(R"({"id": "1", "name": "A", "type": "FRAME",
        "absoluteBoundingBox": {"x": -250000.5, "y": 1e-300, "width": 1e6, "height": 0}})"));
}

TEST(FigmaNodeVariableBindings, KeepAliasesOfFillsStrokesThenCharactersInOrder)
{
    // The members are written in reverse of the expected order, so the result cannot simply follow
    // the JSON. The entry with an empty id and the one with a lower-case type decode without error
    // and are dropped later, when the bindings are built.
    const auto response = decodeNode(R"({"id": "1", "name": "A", "type": "TEXT", "boundVariables": {
        "characters": {"type": "VARIABLE_ALIAS", "id": "C"},
        "strokes": [{"type": "VARIABLE_ALIAS", "id": "S"}, {"type": "VARIABLE_ALIAS", "id": "S"}],
        "fills": [{"type": "VARIABLE_ALIAS", "id": "F"}, {"type": "VARIABLE_ALIAS", "id": ""},
                  {"type": "variable_alias", "id": "lower"}]}})");
    ASSERT_TRUE(response);
    const auto bindings = variableBindings(*response->nodes.at(QStringLiteral("1:2"))->document.boundVariables);
    const std::vector<QString> ids = [&] {
        std::vector<QString> out;
        for (const auto& binding : bindings)
            out.push_back(binding.id());
        return out;
    }();
    // An id joins the property name and the alias id, as in "fills:F". The strokes name S twice
    // and both are kept, so these ids are not unique and cannot serve as keys.
    EXPECT_EQ(ids, (std::vector<QString>{QStringLiteral("fills:F"), QStringLiteral("strokes:S"),
                                         QStringLiteral("strokes:S"), QStringLiteral("characters:C")}));
}

} // namespace
} // namespace nilt
