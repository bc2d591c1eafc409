/*
 * Carries a layer's kind between three forms: the editor's ImageEditorLayerKind, the project
 * record ImageEditorProjectLayerKind, and the JSON object that stands for it in a project. Saving
 * runs make and then toJson; opening runs fromJson and then layerKind. The "type" text is what
 * ties the two JSON functions together, so toJson and fromJson must agree on it and on the member
 * names beside it. Solid, pattern and gradient fills are normalised in both conversions and again
 * in toJson, so a record that was not built by make is still written normalised. The functions
 * share no state.
 */
#include "document/project/ImageEditorProjectLayerKind.h"

#include "document/ImageEditorLayerKind.h"

namespace nilt {
namespace {

// Joins several lambdas into one callable for std::visit, which picks the lambda by the
// alternative held. The using declaration puts the call operators of all bases into one overload
// set; without it the call would be ambiguous between the bases.
template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Aggregate deduction (P1816) is in g++ but not yet in clang 16.
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Every way a fill leaves or enters the file goes through its normaliser; a
// solid colour through the constructor that clamps its components.
ImageEditorSolidColorFillContent normalizedSolid(const ImageEditorSolidColorFillContent& content)
{
    // Building from the three components runs the clamping constructor. Returning `content` itself
    // would only copy it and skip the clamp.
    return {content.red, content.green, content.blue};
}

} // namespace

// Turns an editor kind into its record. The nested text, shape and smart object contents have
// record types of their own, each built by its own make, while fills and plain values keep their
// editor types.
ImageEditorProjectLayerKind ImageEditorProjectLayerKind::make(const ImageEditorLayerKind& kind)
{
    using K = ImageEditorLayerKind;
    using P = ImageEditorProjectLayerKind;
    // There is no catch-all lambda, so a new alternative in the editor's kind has to be given a
    // case here before this compiles. Each lambda names its return type because std::visit needs
    // the same one from all of them.
    return std::visit(
        Overloaded{
            [](const K::Adjustment& c) -> P {
                return P::Adjustment{c.adjustment, c.amount};
            },
            [](const K::Filter& c) -> P {
                // The value called amount in the editor is called intensity in the record and in
                // the JSON; an adjustment keeps the name amount throughout.
                return P::Filter{c.filter, c.amount};
            },
            [](const K::SolidColorFill& c) -> P { return P::SolidColorFill{normalizedSolid(c.content)}; },
            [](const K::PatternFill& c) -> P { return P::PatternFill{normalized(c.content)}; },
            [](const K::GradientFill& c) -> P { return P::GradientFill{normalized(c.content)}; },
            [](const K::Text& c) -> P { return P::Text{ImageEditorProjectTextContent::make(c.content)}; },
            [](const K::Shape& c) -> P { return P::Shape{ImageEditorProjectShapeContent::make(c.content)}; },
            [](const K::SmartObject& c) -> P {
                return P::SmartObject{ImageEditorProjectSmartObjectContent::make(c.content)};
            },
            [](const K::Pixel&) -> P { return P::Pixel{}; },
            [](const K::Group&) -> P { return P::Group{}; },
        },
        kind.value());
}

// The inverse of make, with the same cases. It normalises fills itself, so it does not depend on
// where the record came from.
ImageEditorLayerKind layerKind(const ImageEditorProjectLayerKind& projectKind)
{
    using K = ImageEditorLayerKind;
    using P = ImageEditorProjectLayerKind;
    return std::visit(Overloaded{
                          [](const P::Adjustment& c) -> K {
                              return K::Adjustment{c.adjustment, c.amount};
                          },
                          [](const P::Filter& c) -> K {
                              // Initialised by position: the record's intensity lands in the
                              // editor's amount, undoing the renaming in make.
                              return K::Filter{c.filter, c.intensity};
                          },
                          [](const P::SolidColorFill& c) -> K { return K::SolidColorFill{normalizedSolid(c.content)}; },
                          [](const P::PatternFill& c) -> K { return K::PatternFill{normalized(c.content)}; },
                          [](const P::GradientFill& c) -> K { return K::GradientFill{normalized(c.content)}; },
                          [](const P::Text& c) -> K { return K::Text{textContent(c.content)}; },
                          [](const P::Shape& c) -> K { return K::Shape{shapeContent(c.content)}; },
                          [](const P::SmartObject& c) -> K { return K::SmartObject{smartObjectContent(c.content)}; },
                          [](const P::Pixel&) -> K { return K::Pixel{}; },
                          [](const P::Group&) -> K { return K::Group{}; },
                      },
                      projectKind.value);
}

// Writes the "type" text and then the kind's own data. Adjustments and filters put their two
// values directly beside "type"; fills, text, shapes and smart objects nest theirs under a key
// spelled like the type, as in {"type": "text", "text": {...}}; pixel and group write "type"
// alone.
QJsonObject toJson(const ImageEditorProjectLayerKind& kind)
{
    using P = ImageEditorProjectLayerKind;
    return std::visit(
        Overloaded{
            [](const P::Adjustment& c) -> QJsonObject {
                // These texts and keys are the file format: changing one here without fromJson
                // makes saved layers unreadable, or turns them into pixels if it is the "type"
                // text.
                return {{QStringLiteral("type"), QStringLiteral("adjustment")},
                        {QStringLiteral("adjustmentKind"), toString(c.adjustment)},
                        {QStringLiteral("amount"), c.amount}};
            },
            [](const P::Filter& c) -> QJsonObject {
                return {{QStringLiteral("type"), QStringLiteral("filter")},
                        {QStringLiteral("filterKind"), toString(c.filter)},
                        {QStringLiteral("intensity"), c.intensity}};
            },
            [](const P::SolidColorFill& c) -> QJsonObject {
                return {{QStringLiteral("type"), QStringLiteral("solidColorFill")},
                        {QStringLiteral("solidColorFill"), toJson(normalizedSolid(c.content))}};
            },
            [](const P::PatternFill& c) -> QJsonObject {
                return {{QStringLiteral("type"), QStringLiteral("patternFill")},
                        {QStringLiteral("patternFill"), toJson(normalized(c.content))}};
            },
            [](const P::GradientFill& c) -> QJsonObject {
                return {{QStringLiteral("type"), QStringLiteral("gradientFill")},
                        {QStringLiteral("gradientFill"), toJson(normalized(c.content))}};
            },
            [](const P::Text& c) -> QJsonObject {
                return {{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), toJson(c.content)}};
            },
            [](const P::Shape& c) -> QJsonObject {
                return {{QStringLiteral("type"), QStringLiteral("shape")},
                        {QStringLiteral("shape"), toJson(c.content)}};
            },
            [](const P::SmartObject& c) -> QJsonObject {
                return {{QStringLiteral("type"), QStringLiteral("smartObject")},
                        {QStringLiteral("smartObject"), toJson(c.content)}};
            },
            [](const P::Pixel&) -> QJsonObject {
                return {{QStringLiteral("type"), QStringLiteral("pixel")}};
            },
            [](const P::Group&) -> QJsonObject {
                return {{QStringLiteral("type"), QStringLiteral("group")}};
            },
        },
        kind.value);
}

// Reads in two steps: "type" first, then the members that type calls for. Members belonging to
// other types are not looked at. A missing "type" is an error, whereas an unknown one is accepted.
template <>
std::expected<ImageEditorProjectLayerKind, QString> fromJson<ImageEditorProjectLayerKind>(const QJsonValue& value)
{
    using P = ImageEditorProjectLayerKind;
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a layer kind object"));
    JsonFieldReader reader(value.toObject());
    QString type;
    reader.required(QLatin1String("type"), type);
    // Stops before the dispatch, since a type that could not be read would otherwise be taken for
    // an unknown one and reach the pixel branch.
    if (reader.hasError())
        return std::unexpected(*reader.error());

    // Unlike the visits above, this chain is not checked by the compiler: a new kind without a
    // branch here still builds, and its layers open as pixels. Such a layer keeps none of its
    // kind's data, so {"type": "x", "amount": 1} is written back as {"type": "pixel"}.
    P kind;
    if (type == QLatin1String("adjustment")) {
        P::Adjustment payload;
        reader.required(QLatin1String("adjustmentKind"), payload.adjustment);
        reader.required(QLatin1String("amount"), payload.amount);
        kind = payload;
    } else if (type == QLatin1String("filter")) {
        P::Filter payload;
        reader.required(QLatin1String("filterKind"), payload.filter);
        reader.required(QLatin1String("intensity"), payload.intensity);
        kind = payload;
    } else if (type == QLatin1String("solidColorFill")) {
        P::SolidColorFill payload;
        // The parser is passed in, so the nested object is checked by the content's own fromJson
        // and its failure is reported through the same reader.
        reader.requiredWith(QLatin1String("solidColorFill"), payload.content,
                            fromJson<ImageEditorSolidColorFillContent>);
        kind = payload;
    } else if (type == QLatin1String("patternFill")) {
        P::PatternFill payload;
        reader.requiredWith(QLatin1String("patternFill"), payload.content, fromJson<ImageEditorPatternFillContent>);
        kind = payload;
    } else if (type == QLatin1String("gradientFill")) {
        P::GradientFill payload;
        reader.requiredWith(QLatin1String("gradientFill"), payload.content, fromJson<ImageEditorGradientFillContent>);
        kind = payload;
    } else if (type == QLatin1String("text")) {
        P::Text payload;
        reader.requiredWith(QLatin1String("text"), payload.content, fromJson<ImageEditorProjectTextContent>);
        kind = payload;
    } else if (type == QLatin1String("shape")) {
        P::Shape payload;
        reader.requiredWith(QLatin1String("shape"), payload.content, fromJson<ImageEditorProjectShapeContent>);
        kind = payload;
    } else if (type == QLatin1String("smartObject")) {
        P::SmartObject payload;
        reader.requiredWith(QLatin1String("smartObject"), payload.content,
                            fromJson<ImageEditorProjectSmartObjectContent>);
        kind = payload;
    } else if (type == QLatin1String("group")) {
        kind = P::Group{};
    } else {
        // "pixel", and any text this version does not know: a newer file's
        // kind opens as pixels rather than failing the document.
        kind = P::Pixel{};
    }
    // The branches do not check their reads one by one, so `kind` may hold a half-filled payload
    // at this point. This single check keeps it from being returned.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return kind;
}

} // namespace nilt
