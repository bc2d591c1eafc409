/*
 * Decodes a JSON answer into plain records by combining small read functions, each of which takes
 * a JSON value and returns an optional that is empty on refusal. arrayOf and record build larger
 * readers out of smaller ones, and a Reader tracks whether the object at hand is still acceptable.
 * A refusal deep inside therefore climbs through each enclosing array and record until
 * decodeNiltFigmaNodeResponse returns nothing. Nodes contain nodes, so node and fillNode call each
 * other.
 */
#include "figma/NiltFigmaNodeModel.h"

#include "platform/JsonParsing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace nilt {
namespace {

// Reads the keys of one object in order; the first missing required key or
// wrongly typed value stops it, and the record fails.
class Reader {
public:
    explicit Reader(const QJsonObject& object) : object_(object) {}
    [[nodiscard]] bool ok() const { return ok_; }

    // A null counts as missing here, so both fail the record before read is called. On failure the
    // target keeps its default, which does no harm because record then discards the whole object.
    template <typename T, typename Read>
    void required(const char* key, T& out, Read read)
    {
        // After one failure the remaining reads do nothing, so a fill function can list its keys
        // without checking in between.
        if (!ok_)
            return;
        const QJsonValue value = object_.value(QLatin1String(key));
        auto decoded = value.isUndefined() || value.isNull() ? std::nullopt : read(value);
        if (!decoded) {
            ok_ = false;
            return;
        }
        out = std::move(*decoded);
    }

    // Absent and null both leave the target empty, but a present value of the wrong type is still
    // a failure: an opacity of null is accepted, an opacity of "1" refuses the record.
    template <typename T, typename Read>
    void optional(const char* key, std::optional<T>& out, Read read)
    {
        if (!ok_)
            return;
        const QJsonValue value = object_.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return;
        auto decoded = read(value);
        if (!decoded) {
            ok_ = false;
            return;
        }
        out = std::move(*decoded);
    }

private:
    // A reference, not a copy: the object must outlive the reader, which is why the callers keep
    // it in a named local first.
    const QJsonObject& object_;
    bool ok_ = true;
};

// No conversion takes place: a number where a string is expected is a refusal, not its printed
// form.
std::optional<QString> text(const QJsonValue& value)
{
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

// Sets no range; keys whose values end up in position arithmetic go through coordinate instead.
std::optional<double> number(const QJsonValue& value)
{
    return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
}

// Geometry past this is no design's: refused here, so that no sum, product
// or difference of positions further on can overflow to infinity or NaN.
constexpr double largestCoordinate = 1e9;

// The limit itself is accepted on both sides, so 1e9 passes and 1000000001 does not. Zero and
// negative values pass too, even for widths and heights.
std::optional<double> coordinate(const QJsonValue& value)
{
    const std::optional<double> decoded = number(value);
    return decoded && std::isfinite(*decoded) && std::abs(*decoded) <= largestCoordinate ? decoded : std::nullopt;
}

// The numbers 0 and 1 and the strings "true" and "false" are refused.
std::optional<bool> boolean(const QJsonValue& value)
{
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

// The element type is taken from what read returns, so the result nests:
// arrayOf(arrayOf(coordinate)) gives rows of doubles.
template <typename Read>
auto arrayOf(Read read)
{
    return [read](const QJsonValue& value) -> std::optional<std::vector<typename decltype(read(value))::value_type>> {
        if (!value.isArray())
            return std::nullopt;
        std::vector<typename decltype(read(value))::value_type> items;
        for (const QJsonValue& item : value.toArray()) {
            // One refused element refuses the whole array; with number, [1, null] gives nothing,
            // not [1]. An empty array is accepted as an empty vector and so stays distinct from a
            // missing key.
            auto decoded = read(item);
            if (!decoded)
                return std::nullopt;
            items.push_back(std::move(*decoded));
        }
        return items;
    };
}

// Objects only; `fill` reads the members into the record.
template <typename T, typename Fill>
auto record(Fill fill)
{
    return [fill](const QJsonValue& value) -> std::optional<T> {
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject object = value.toObject();
        Reader reader(object);
        // Starts from the record's defaults, so optional members that were not sent stay empty.
        T result;
        fill(reader, result);
        // fill reports nothing itself; the reader's state after the last key decides whether the
        // record is handed out.
        return reader.ok() ? std::optional(std::move(result)) : std::nullopt;
    };
}

const auto rectangle = record<NiltFigmaRectangle>([](Reader& r, NiltFigmaRectangle& out) {
    r.required("x", out.x, coordinate);
    r.required("y", out.y, coordinate);
    r.required("width", out.width, coordinate);
    r.required("height", out.height, coordinate);
});

// The service writes a node's size as a vector {x, y} when geometry is
// asked for, and as {width, height} elsewhere.
std::optional<NiltFigmaSize> size(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // The vector form is chosen only if neither named side is present. {x: 40, y: 20} becomes
    // width 40, height 20, while an object with just a width is read as the named form and fails
    // on the missing height.
    const bool asVector = !object.contains(QLatin1String("width")) && !object.contains(QLatin1String("height"));
    return record<NiltFigmaSize>([asVector](Reader& r, NiltFigmaSize& out) {
        r.required(asVector ? "x" : "width", out.width, coordinate);
        r.required(asVector ? "y" : "height", out.height, coordinate);
    })(value);
}

// The four sides stand or fall together: an object that gives only some of them is refused, not
// filled up with zeros.
const auto strokeWeights =
    record<NiltFigmaIndividualStrokeWeights>([](Reader& r, NiltFigmaIndividualStrokeWeights& out) {
        r.required("top", out.top, coordinate);
        r.required("right", out.right, coordinate);
        r.required("bottom", out.bottom, coordinate);
        r.required("left", out.left, coordinate);
    });

const auto path = record<NiltFigmaPath>([](Reader& r, NiltFigmaPath& out) { r.required("path", out.path, text); });

const auto exportSetting = record<NiltFigmaExportSetting>([](Reader& r, NiltFigmaExportSetting& out) {
    r.required("suffix", out.suffix, text);
    r.required("format", out.format, text);
    // The constraint is required, so an export setting without one fails the answer. Its value is
    // read as a plain number, without the coordinate limit.
    r.required("constraint", out.constraint,
               record<NiltFigmaExportConstraint>([](Reader& c, NiltFigmaExportConstraint& o) {
                   c.required("type", o.type, text);
                   c.required("value", o.value, number);
               }));
});

const auto variableReference = record<NiltFigmaVariableReference>([](Reader& r, NiltFigmaVariableReference& out) {
    r.required("type", out.type, text);
    r.required("id", out.id, text);
});

std::optional<NiltFigmaBoundVariableValue> boundValue(const QJsonValue& value)
{
    // An array first; anything else must be one reference.
    if (value.isArray()) {
        // An array of one reference stays a vector and is not collapsed to the single form, so
        // consumers have to handle both alternatives.
        auto references = arrayOf(variableReference)(value);
        return references ? std::optional(NiltFigmaBoundVariableValue{std::move(*references)}) : std::nullopt;
    }
    auto reference = variableReference(value);
    return reference ? std::optional(NiltFigmaBoundVariableValue{std::move(*reference)}) : std::nullopt;
}

const auto boundVariables = record<NiltFigmaBoundVariables>([](Reader& r, NiltFigmaBoundVariables& out) {
    r.optional("fills", out.fills, boundValue);
    r.optional("strokes", out.strokes, boundValue);
    r.optional("characters", out.characters, boundValue);
});

// A missing alpha stays empty instead of becoming 1, which leaves the choice of a default to the
// consumer. Channel ranges are not checked.
const auto color = record<NiltFigmaColor>([](Reader& r, NiltFigmaColor& out) {
    r.required("r", out.r, number);
    r.required("g", out.g, number);
    r.required("b", out.b, number);
    r.optional("a", out.a, number);
});

// Read with number and not coordinate, so these components have no upper limit here.
const auto vector2 = record<NiltFigmaVector>([](Reader& r, NiltFigmaVector& out) {
    r.required("x", out.x, number);
    r.required("y", out.y, number);
});

const auto gradientStop = record<NiltFigmaGradientStop>([](Reader& r, NiltFigmaGradientStop& out) {
    r.required("position", out.position, number);
    r.required("color", out.color, color);
});

// With no required key, an empty object decodes to a record whose members are all empty.
const auto imageFilters = record<NiltFigmaImageFilters>([](Reader& r, NiltFigmaImageFilters& out) {
    r.optional("exposure", out.exposure, number);
    r.optional("contrast", out.contrast, number);
    r.optional("saturation", out.saturation, number);
    r.optional("temperature", out.temperature, number);
    r.optional("tint", out.tint, number);
    r.optional("highlights", out.highlights, number);
    r.optional("shadows", out.shadows, number);
});

// Rows as sent: their count and lengths are the transform reader's to check.
const auto matrix = arrayOf(arrayOf(coordinate));

// Just the type is required, and nothing ties the other keys to it: a paint lacking the colour or
// the stops that its type calls for still decodes, so consumers must test each member before use.
const auto paint = record<NiltFigmaPaint>([](Reader& r, NiltFigmaPaint& out) {
    r.required("type", out.type, text);
    r.optional("visible", out.visible, boolean);
    r.optional("opacity", out.opacity, number);
    r.optional("blendMode", out.blendMode, text);
    r.optional("color", out.color, color);
    r.optional("gradientHandlePositions", out.gradientHandlePositions, arrayOf(vector2));
    r.optional("gradientStops", out.gradientStops, arrayOf(gradientStop));
    r.optional("imageRef", out.imageRef, text);
    r.optional("scaleMode", out.scaleMode, text);
    r.optional("imageTransform", out.imageTransform, matrix);
    r.optional("scalingFactor", out.scalingFactor, number);
    r.optional("rotation", out.rotation, number);
    r.optional("filters", out.filters, imageFilters);
});

const auto effect = record<NiltFigmaEffect>([](Reader& r, NiltFigmaEffect& out) {
    r.optional("type", out.type, text);
    r.optional("blendMode", out.blendMode, text);
    r.optional("showShadowBehindNode", out.showShadowBehindNode, boolean);
    r.optional("color", out.color, color);
    // The offset may be left out, but once present it needs both x and y.
    r.optional("offset", out.offset, record<NiltFigmaEffectOffset>([](Reader& o, NiltFigmaEffectOffset& v) {
                   o.required("x", v.x, number);
                   o.required("y", v.y, number);
               }));
    r.optional("radius", out.radius, number);
    r.optional("spread", out.spread, number);
    r.optional("visible", out.visible, boolean);
});

// Strings such as alignment, case and line height unit are kept without comparing them to known
// names, so a value new to this code does not fail the decoding.
const auto typeStyle = record<NiltFigmaTypeStyle>([](Reader& r, NiltFigmaTypeStyle& out) {
    r.optional("fontFamily", out.fontFamily, text);
    r.optional("fontSize", out.fontSize, number);
    r.optional("fontWeight", out.fontWeight, number);
    r.optional("textAlignHorizontal", out.textAlignHorizontal, text);
    r.optional("textAlignVertical", out.textAlignVertical, text);
    r.optional("letterSpacing", out.letterSpacing, number);
    r.optional("lineHeightPx", out.lineHeightPx, number);
    r.optional("lineHeightPercent", out.lineHeightPercent, number);
    r.optional("lineHeightPercentFontSize", out.lineHeightPercentFontSize, number);
    r.optional("lineHeightUnit", out.lineHeightUnit, text);
    r.optional("italic", out.italic, boolean);
    r.optional("textDecoration", out.textDecoration, text);
    r.optional("paragraphIndent", out.paragraphIndent, number);
    r.optional("textAutoResize", out.textAutoResize, text);
    r.optional("paragraphSpacing", out.paragraphSpacing, number);
    r.optional("textCase", out.textCase, text);
});

// The service writes a BOOLEAN property's value as a JSON boolean and an
// INSTANCE_SWAP's preferred values as {type, key} without a name; both are
// brought to the text form stored in layers ("true" or "false"; the key
// standing as the name) before the stored form's decoding reads them.
QJsonValue componentPropertyAsText(const QJsonValue& value)
{
    // A value that is no object is passed on as it is, which leaves its refusal to
    // componentPropertiesFromJson.
    if (!value.isObject())
        return value;
    QJsonObject property = value.toObject();
    if (const QJsonValue given = property.value(QLatin1String("value")); given.isBool())
        property.insert(QLatin1String("value"), given.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    if (const QJsonValue preferred = property.value(QLatin1String("preferredValues")); preferred.isArray()) {
        QJsonArray named;
        for (const QJsonValue& entry : preferred.toArray()) {
            // toObject gives an empty object for an entry of another type, hence the isObject
            // tests: such an entry is appended unchanged. An existing name is kept; {type, key:
            // "abc"} gains the name "abc".
            QJsonObject object = entry.toObject();
            if (entry.isObject() && !object.contains(QLatin1String("name"))
                && object.value(QLatin1String("key")).isString())
                object.insert(QLatin1String("name"), object.value(QLatin1String("key")));
            named.append(entry.isObject() ? QJsonValue(object) : entry);
        }
        // The array read above is a copy, so the rewritten list has to be put back into the
        // property.
        property.insert(QLatin1String("preferredValues"), named);
    }
    return property;
}

std::optional<NiltFigmaComponentProperties> componentProperties(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    // Rebuilt under the same property names, so the stored form's decoder sees the text form
    // throughout.
    QJsonObject asText;
    const QJsonObject given = value.toObject();
    for (auto it = given.begin(); it != given.end(); ++it)
        asText.insert(it.key(), componentPropertyAsText(it.value()));
    auto properties = componentPropertiesFromJson(asText);
    return properties ? std::optional(std::move(*properties)) : std::nullopt;
}

// Declared ahead because fillNode passes it to arrayOf for the children. It is a function and not
// a const auto value like most readers here, since a deduced type could not be declared before its
// definition.
std::optional<NiltFigmaNode> node(const QJsonValue& value);

// Three keys are required of each node at every depth, so one nameless descendant fails the whole
// answer. Lengths and positions are read with coordinate and thus bounded; ratios, angles and dash
// lengths use number and are not.
void fillNode(Reader& r, NiltFigmaNode& out)
{
    r.required("id", out.id, text);
    r.required("name", out.name, text);
    r.required("type", out.type, text);
    r.optional("visible", out.visible, boolean);
    r.optional("opacity", out.opacity, number);
    r.optional("locked", out.locked, boolean);
    // The parser's own nesting limit bounds this recursion.
    r.optional("children", out.children, arrayOf(node));
    r.optional("absoluteBoundingBox", out.absoluteBoundingBox, rectangle);
    r.optional("characters", out.characters, text);
    r.optional("style", out.style, typeStyle);
    r.optional("fills", out.fills, arrayOf(paint));
    r.optional("strokes", out.strokes, arrayOf(paint));
    r.optional("strokeWeight", out.strokeWeight, coordinate);
    r.optional("individualStrokeWeights", out.individualStrokeWeights, strokeWeights);
    r.optional("strokeAlign", out.strokeAlign, text);
    r.optional("strokeCap", out.strokeCap, text);
    r.optional("strokeJoin", out.strokeJoin, text);
    r.optional("strokeMiterAngle", out.strokeMiterAngle, number);
    r.optional("strokeDashes", out.strokeDashes, arrayOf(number));
    r.optional("effects", out.effects, arrayOf(effect));
    r.optional("blendMode", out.blendMode, text);
    r.optional("isMask", out.isMask, boolean);
    r.optional("clipsContent", out.clipsContent, boolean);
    r.optional("cornerRadius", out.cornerRadius, coordinate);
    // The number of radii is not checked here, so a consumer must look at the length before
    // indexing.
    r.optional("rectangleCornerRadii", out.rectangleCornerRadii, arrayOf(coordinate));
    r.optional("cornerSmoothing", out.cornerSmoothing, number);
    r.optional("layoutMode", out.layoutMode, text);
    r.optional("primaryAxisAlignItems", out.primaryAxisAlignItems, text);
    r.optional("counterAxisAlignItems", out.counterAxisAlignItems, text);
    r.optional("counterAxisAlignContent", out.counterAxisAlignContent, text);
    r.optional("itemSpacing", out.itemSpacing, coordinate);
    r.optional("counterAxisSpacing", out.counterAxisSpacing, coordinate);
    r.optional("paddingLeft", out.paddingLeft, coordinate);
    r.optional("paddingRight", out.paddingRight, coordinate);
    r.optional("paddingTop", out.paddingTop, coordinate);
    r.optional("paddingBottom", out.paddingBottom, coordinate);
    r.optional("layoutWrap", out.layoutWrap, text);
    r.optional("primaryAxisSizingMode", out.primaryAxisSizingMode, text);
    r.optional("counterAxisSizingMode", out.counterAxisSizingMode, text);
    r.optional("layoutSizingHorizontal", out.layoutSizingHorizontal, text);
    r.optional("layoutSizingVertical", out.layoutSizingVertical, text);
    r.optional("layoutPositioning", out.layoutPositioning, text);
    r.optional("layoutGrow", out.layoutGrow, number);
    r.optional("layoutAlign", out.layoutAlign, text);
    r.optional("minWidth", out.minWidth, coordinate);
    r.optional("maxWidth", out.maxWidth, coordinate);
    r.optional("minHeight", out.minHeight, coordinate);
    r.optional("maxHeight", out.maxHeight, coordinate);
    // The last argument is the size function above, which accepts both spellings.
    r.optional("size", out.size, size);
    r.optional("relativeTransform", out.relativeTransform, matrix);
    r.optional("fillGeometry", out.fillGeometry, arrayOf(path));
    r.optional("strokeGeometry", out.strokeGeometry, arrayOf(path));
    r.optional("boundVariables", out.boundVariables, boundVariables);
    r.optional("componentProperties", out.componentProperties, componentProperties);
    r.optional("exportSettings", out.exportSettings, arrayOf(exportSetting));
    r.optional("constraints", out.constraints,
               record<NiltFigmaLayoutConstraint>([](Reader& c, NiltFigmaLayoutConstraint& o) {
                   c.optional("vertical", o.vertical, text);
                   c.optional("horizontal", o.horizontal, text);
               }));
    r.optional("componentId", out.componentId, text);
    // The indices stay doubles as sent; whether they are whole or in range is not tested.
    r.optional("characterStyleOverrides", out.characterStyleOverrides, arrayOf(number));
}

std::optional<NiltFigmaNode> node(const QJsonValue& value) { return record<NiltFigmaNode>(fillNode)(value); }

} // namespace

std::optional<NiltFigmaNodeResponse> decodeNiltFigmaNodeResponse(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = JsonParsing::parse(body, &error);
    // Valid JSON whose top level is an array is refused as well as a syntax error.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Reader reader(object);
    NiltFigmaNodeResponse response;
    reader.required("name", response.name, text);
    reader.optional("version", response.version, text);
    // The key must be there, but an empty object is enough and gives an empty map.
    reader.required(
        "nodes", response.nodes,
        [](const QJsonValue& value) -> std::optional<std::map<QString, std::optional<NiltFigmaNodeEnvelope>>> {
            if (!value.isObject())
                return std::nullopt;
            std::map<QString, std::optional<NiltFigmaNodeEnvelope>> nodes;
            const QJsonObject entries = value.toObject();
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                // Tested before the record reader, which would refuse null and with it the whole
                // answer. {"1:2": null} thus keeps the key "1:2" with an empty value.
                if (it.value().isNull()) {
                    nodes.emplace(it.key(), std::nullopt);
                    continue;
                }
                auto envelope = record<NiltFigmaNodeEnvelope>([](Reader& r, NiltFigmaNodeEnvelope& out) {
                    r.required("document", out.document, node);
                })(it.value());
                // One bad node loses its siblings too. If a fill's opacity is a string, number
                // refuses it, then the paint, the fills array, the node, this envelope and finally
                // the answer.
                if (!envelope)
                    return std::nullopt;
                nodes.emplace(it.key(), std::move(*envelope));
            }
            return nodes;
        });
    return reader.ok() ? std::optional(std::move(response)) : std::nullopt;
}

} // namespace nilt
