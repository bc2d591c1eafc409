/*
 * Carries a shape's content between three forms: the editor's struct, the project record and a
 * JSON object. Saving runs `make` and then `toJson`; loading runs `fromJson` and then
 * `shapeContent`. The record in the middle lets a key that a file lacks stay absent until
 * `shapeContent` chooses its default. No state is shared, but the four functions each list the
 * fields by hand, so a new field has to be added to every one of them, and the key strings in
 * `toJson` and `fromJson` must match exactly.
 */
#include "document/project/ImageEditorProjectShapeContent.h"

#include "document/ImageEditorShapeContent.h"
#include "document/ImageEditorContentFieldsEqual.h"
#include "document/project/ProjectRecordFields.h"
#include "platform/JsonGeometry.h"

#include <QJsonArray>

namespace nilt {
namespace {

// Serves both `pathAnchors` and each entry of `pathSubpaths`, so the two have one layout. Order is
// kept, and an empty vector gives an empty array, which lets `toJson` write the required
// `pathAnchors` key for a shape without anchors.
QJsonArray anchorsToJson(const std::vector<ImageEditorPathAnchor>& anchors)
{
    QJsonArray array;
    for (const ImageEditorPathAnchor& anchor : anchors)
        array.append(toJson(anchor));
    return array;
}

// The inverse of `anchorsToJson`, used at two depths: directly for `pathAnchors`, and as the
// element decoder for the inner arrays of `pathSubpaths`.
std::expected<std::vector<ImageEditorPathAnchor>, QString> anchorsFromJson(const QJsonValue& value)
{
    return decodeArray<ImageEditorPathAnchor>(value, fromJson<ImageEditorPathAnchor>);
}

} // namespace

ImageEditorProjectShapeContent ImageEditorProjectShapeContent::make(const ImageEditorShapeContent& content)
{
    // Designated initializers must follow the order in which the record declares its members. A
    // member left out here still compiles and silently takes its default, so a forgotten field
    // shows up only as lost data.
    return {
        .kind = content.kind,
        .fillColor = ImageEditorProjectColor::make(content.fillColor),
        .fillGradient = content.fillGradient,
        .fillGradientCenter = content.fillGradientCenter,
        .fillOpacity = content.fillOpacity,
        .strokeColor = ImageEditorProjectColor::make(content.strokeColor),
        .strokeWidth = content.strokeWidth,
        .strokeOpacity = content.strokeOpacity,
        .strokePosition = content.strokePosition,
        .strokeCap = content.strokeCap,
        .strokeStartDecoration = content.strokeStartDecoration,
        .strokeEndDecoration = content.strokeEndDecoration,
        .strokeJoin = content.strokeJoin,
        .strokeMiterLimit = content.strokeMiterLimit,
        .strokeDashPattern = content.strokeDashPattern,
        .strokeDashOffset = content.strokeDashOffset,
        .cornerRadius = content.cornerRadius,
        .cornerRadii = content.cornerRadii,
        .cornerSmoothing = content.cornerSmoothing,
        .pathPoints = content.pathPoints,
        .pathAnchors = content.pathAnchors,
        .pathSubpaths = content.pathSubpaths,
        .pathComponentOperations = content.pathComponentOperations,
        .pathStartsWithAllPixels = content.pathStartsWithAllPixels,
        .isPathClosed = content.isPathClosed,
    };
}

// Which fields count, and how, is decided in `shapeFieldsEqual`; look there when the record gains
// a field.
bool operator==(const ImageEditorProjectShapeContent& a, const ImageEditorProjectShapeContent& b)
{
    return shapeFieldsEqual(a, b);
}

// Undoes `make`, but the way back does not restore absence. A record without `cornerRadius` gives
// a content with 0; `make` turns that into a present 0, and `toJson` then writes the key. Loading
// and saving an older file therefore adds keys it did not have.
ImageEditorShapeContent shapeContent(const ImageEditorProjectShapeContent& projectShape)
{
    ImageEditorShapeContent content;
    content.kind = projectShape.kind;
    content.fillColor = projectShape.fillColor.color();
    // Passed on with its absence intact, as are the corner radii below: having none is a state the
    // content itself can express. The other optional fields need a concrete value here.
    content.fillGradient = projectShape.fillGradient;
    content.fillGradientCenter = projectShape.fillGradientCenter.value_or(QPointF(0.5, 0.5));
    content.fillOpacity = projectShape.fillOpacity;
    content.strokeColor = projectShape.strokeColor.color();
    content.strokeWidth = projectShape.strokeWidth;
    content.strokeOpacity = projectShape.strokeOpacity;
    content.strokePosition = projectShape.strokePosition;
    content.strokeCap = projectShape.strokeCap;
    content.strokeStartDecoration = projectShape.strokeStartDecoration;
    content.strokeEndDecoration = projectShape.strokeEndDecoration;
    content.strokeJoin = projectShape.strokeJoin;
    content.strokeMiterLimit = projectShape.strokeMiterLimit;
    content.strokeDashPattern = projectShape.strokeDashPattern;
    content.strokeDashOffset = projectShape.strokeDashOffset;
    // The fallback applies only to an absent value. A stored number passes through unchanged, even
    // a negative one, so code using the content cannot assume a range.
    content.cornerRadius = projectShape.cornerRadius.value_or(0);
    content.cornerRadii = projectShape.cornerRadii;
    content.cornerSmoothing = projectShape.cornerSmoothing.value_or(0);
    content.pathPoints = projectShape.pathPoints;
    content.pathAnchors = projectShape.pathAnchors;
    // An absent list and a stored empty list both end up empty here, so the difference between
    // them exists only in the record.
    content.pathSubpaths = projectShape.pathSubpaths.value_or(std::vector<ImageEditorSubpath>{});
    content.pathComponentOperations =
        projectShape.pathComponentOperations.value_or(std::vector<ImageEditorPathComponentOperation>{});
    content.pathStartsWithAllPixels = projectShape.pathStartsWithAllPixels.value_or(false);
    content.isPathClosed = projectShape.isPathClosed;
    return content;
}

QJsonObject toJson(const ImageEditorProjectShapeContent& content)
{
    // The plain number and point lists are built first because they are always written, even when
    // empty. `pathPoints` depends on this, since `fromJson` rejects an object without it.
    QJsonArray dashes;
    for (const double length : content.strokeDashPattern)
        dashes.append(length);
    QJsonArray points;
    for (const QPointF point : content.pathPoints)
        points.append(pointToJson(point));

    // The keys that are present in every saved shape, including all those `fromJson` requires.
    // QJsonObject keeps its keys sorted, so neither the order here nor the later inserts affect
    // the written order.
    QJsonObject object{
        {QStringLiteral("kind"), toString(content.kind)},
        {QStringLiteral("fillColor"), toJson(content.fillColor)},
        {QStringLiteral("fillOpacity"), content.fillOpacity},
        {QStringLiteral("strokeColor"), toJson(content.strokeColor)},
        {QStringLiteral("strokeWidth"), content.strokeWidth},
        {QStringLiteral("strokeOpacity"), content.strokeOpacity},
        {QStringLiteral("strokePosition"), toString(content.strokePosition)},
        {QStringLiteral("strokeCap"), toString(content.strokeCap)},
        {QStringLiteral("strokeStartDecoration"), toString(content.strokeStartDecoration)},
        {QStringLiteral("strokeEndDecoration"), toString(content.strokeEndDecoration)},
        {QStringLiteral("strokeJoin"), toString(content.strokeJoin)},
        {QStringLiteral("strokeMiterLimit"), content.strokeMiterLimit},
        {QStringLiteral("strokeDashPattern"), dashes},
        {QStringLiteral("strokeDashOffset"), content.strokeDashOffset},
        {QStringLiteral("pathPoints"), points},
        {QStringLiteral("pathAnchors"), anchorsToJson(content.pathAnchors)},
        {QStringLiteral("isPathClosed"), content.isPathClosed},
    };
    // These tests ask whether the optional holds a value, not what the value is. A corner radius
    // of 0 or a `pathStartsWithAllPixels` of false is still written as long as it is present.
    if (content.fillGradient)
        object.insert(QStringLiteral("fillGradient"), toJson(*content.fillGradient));
    if (content.fillGradientCenter)
        object.insert(QStringLiteral("fillGradientCenter"), pointToJson(*content.fillGradientCenter));
    if (content.cornerRadius)
        object.insert(QStringLiteral("cornerRadius"), *content.cornerRadius);
    if (content.cornerRadii)
        object.insert(QStringLiteral("cornerRadii"), toJson(*content.cornerRadii));
    if (content.cornerSmoothing)
        object.insert(QStringLiteral("cornerSmoothing"), *content.cornerSmoothing);
    // Written as an array of arrays, one inner array per subpath: two subpaths of 4 and 3 anchors
    // give two inner arrays of 4 and 3 elements. A present but empty list is written as an empty
    // array and so stays distinct from a missing key.
    if (content.pathSubpaths) {
        QJsonArray subpaths;
        for (const auto& subpath : *content.pathSubpaths)
            subpaths.append(anchorsToJson(subpath));
        object.insert(QStringLiteral("pathSubpaths"), subpaths);
    }
    if (content.pathComponentOperations) {
        QJsonArray operations;
        for (const ImageEditorPathComponentOperation operation : *content.pathComponentOperations)
            operations.append(toString(operation));
        object.insert(QStringLiteral("pathComponentOperations"), operations);
    }
    if (content.pathStartsWithAllPixels)
        object.insert(QStringLiteral("pathStartsWithAllPixels"), *content.pathStartsWithAllPixels);
    return object;
}

template <>
std::expected<ImageEditorProjectShapeContent, QString> fromJson<ImageEditorProjectShapeContent>(const QJsonValue& value)
{
    // QJsonValue::toObject returns an empty object for any other type, so without this check a
    // wrong type would be reported as a missing field instead.
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a shape content object"));
    // These lambdas fix the element type and element decoder for each kind of list, giving the
    // reader calls below a decoder that takes just the stored value.
    const auto numbers = [](const QJsonValue& stored) { return decodeArray<double>(stored, numberFromJson); };
    const auto points = [](const QJsonValue& stored) { return decodeArray<QPointF>(stored, pointFromJson); };
    const auto subpaths = [](const QJsonValue& stored) {
        return decodeArray<std::vector<ImageEditorPathAnchor>>(stored, anchorsFromJson);
    };
    const auto operations = [](const QJsonValue& stored) {
        return decodeArray<ImageEditorPathComponentOperation>(
            stored, [](const QJsonValue& element) -> std::expected<ImageEditorPathComponentOperation, QString> {
                // A non-string element becomes nullopt without being looked up, so it fails with
                // the same message as a string that names no operation.
                const auto operation = element.isString()
                                           ? fromString<ImageEditorPathComponentOperation>(element.toString())
                                           : std::nullopt;
                if (!operation)
                    return std::unexpected(QStringLiteral("not a path component operation"));
                return *operation;
            });
    };

    // Starts from the member defaults, which is what a missing optional key leaves in place: a
    // file without `strokeMiterLimit` reads as 10, one without `strokeCap` as round.
    ImageEditorProjectShapeContent content;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("kind"), content.kind);
    reader.requiredWith(QLatin1String("fillColor"), content.fillColor, fromJson<ImageEditorProjectColor>);
    reader.optionalWith(QLatin1String("fillGradient"), content.fillGradient, fromJson<ImageEditorGradientFillContent>);
    reader.optionalWith(QLatin1String("fillGradientCenter"), content.fillGradientCenter, pointFromJson);
    reader.required(QLatin1String("fillOpacity"), content.fillOpacity);
    reader.requiredWith(QLatin1String("strokeColor"), content.strokeColor, fromJson<ImageEditorProjectColor>);
    reader.required(QLatin1String("strokeWidth"), content.strokeWidth);
    reader.required(QLatin1String("strokeOpacity"), content.strokeOpacity);
    // From here to the dash offset the fields are optional in the file but plain in the record, so
    // after reading, a missing key cannot be told from one that stored the default.
    reader.optional(QLatin1String("strokePosition"), content.strokePosition);
    reader.optional(QLatin1String("strokeCap"), content.strokeCap);
    reader.optional(QLatin1String("strokeStartDecoration"), content.strokeStartDecoration);
    reader.optional(QLatin1String("strokeEndDecoration"), content.strokeEndDecoration);
    reader.optional(QLatin1String("strokeJoin"), content.strokeJoin);
    reader.optional(QLatin1String("strokeMiterLimit"), content.strokeMiterLimit);
    reader.optionalWith(QLatin1String("strokeDashPattern"), content.strokeDashPattern, numbers);
    reader.optional(QLatin1String("strokeDashOffset"), content.strokeDashOffset);
    // Unlike the stroke fields, this target is itself a std::optional, so a missing key stays
    // visible as nullopt until `shapeContent` replaces it.
    reader.optional(QLatin1String("cornerRadius"), content.cornerRadius);
    reader.optionalWith(QLatin1String("cornerRadii"), content.cornerRadii, fromJson<ImageEditorRectangleCornerRadii>);
    reader.optional(QLatin1String("cornerSmoothing"), content.cornerSmoothing);
    reader.requiredWith(QLatin1String("pathPoints"), content.pathPoints, points);
    reader.requiredWith(QLatin1String("pathAnchors"), content.pathAnchors, anchorsFromJson);
    reader.optionalWith(QLatin1String("pathSubpaths"), content.pathSubpaths, subpaths);
    reader.optionalWith(QLatin1String("pathComponentOperations"), content.pathComponentOperations, operations);
    reader.optional(QLatin1String("pathStartsWithAllPixels"), content.pathStartsWithAllPixels);
    reader.required(QLatin1String("isPathClosed"), content.isPathClosed);
    // The reader is asked for errors once, after the last field. Until then `content` may be only
    // partly filled, so it must not be returned or used before this check.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return content;
}

} // namespace nilt
