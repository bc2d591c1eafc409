/*
 * Translates the payload of a vogk block to and from a PSDVectorOrigin. Reading steps past a
 * four-byte version, parses the descriptor behind it, and takes the kind, bounds and radii from
 * the single shape in its list, giving nothing as soon as a needed piece is absent or unusable.
 * Writing builds the same nesting from the inside out: items, shape object, one-entry list,
 * versioned descriptor. The two directions share no state, only the kind numbers and key strings,
 * so a key changed in one must change in the other.
 */
#include "formats/psd/PSDVectorOrigination.h"

#include "formats/psd/PSDByteWriting.h"
#include "formats/psd/PSDDescriptor.h"
#include "formats/psd/PSDFileLayout.h"

#include <cmath>

namespace nilt::PSDVectorOrigination {

namespace {

using namespace PSDDescriptors;
using Value = PSDDescriptorValue;

// The format's numbers for the live shape kinds.
constexpr int rectangleType = 1;
constexpr int roundedRectangleType = 2;
constexpr int ellipseType = 5;

constexpr std::uint32_t blockVersion = 1;

// Bounds may reach past the canvas, but no further than a layer may be
// placed; anything beyond is damage, not a shape.
bool isSoundBounds(const QRectF& rect)
{
    const double far = double(PSDFileLayout::maximumSide) * 4;
    for (const double edge : {rect.left(), rect.top(), rect.right(), rect.bottom()}) {
        // The finite test has to stand beside the range test: NaN > far is false, so NaN would
        // pass the range test alone.
        if (!std::isfinite(edge) || std::abs(edge) > far)
            return false;
    }
    // Refuses empty boxes and swapped edges alike: left 10 with right 4 gives a width of -6.
    return rect.width() > 0 && rect.height() > 0;
}

std::optional<QRectF> boundsOf(const PSDDescriptor& shape)
{
    const Value* box = find(shape, "keyOriginShapeBBox");
    if (!box || !box->object())
        return std::nullopt;
    const PSDDescriptor& edges = box->object()->items;
    // Keys are matched as four characters, so the trailing space in "Top " belongs to the key.
    const auto top = numberAt(edges, "Top ");
    const auto left = numberAt(edges, "Left");
    const auto bottom = numberAt(edges, "Btom");
    const auto right = numberAt(edges, "Rght");
    if (!top || !left || !bottom || !right)
        return std::nullopt;
    const QRectF rect(QPointF(*left, *top), QPointF(*right, *bottom));
    return isSoundBounds(rect) ? std::optional(rect) : std::nullopt;
}

// Without a radii object the result is default-constructed radii, and read() still accepts the
// shape as a rounded rectangle.
ImageEditorRectangleCornerRadii radiiOf(const PSDDescriptor& shape)
{
    ImageEditorRectangleCornerRadii radii;
    const Value* value = find(shape, "keyOriginRRectRadii");
    if (!value || !value->object())
        return radii;
    const PSDDescriptor& corners = value->object()->items;
    // Each corner falls back on its own: a missing, negative or non-finite radius becomes 0 while
    // the other three keep their values.
    const auto radius = [&](const char* key) {
        const double r = numberAt(corners, key).value_or(0);
        return std::isfinite(r) && r > 0 ? r : 0.0;
    };
    radii.topLeft = radius("topLeft");
    radii.topRight = radius("topRight");
    radii.bottomRight = radius("bottomRight");
    radii.bottomLeft = radius("bottomLeft");
    return radii;
}

QByteArray pixels(double value) { return unitFloatValue(u"#Pxl", value); }

QByteArray cornerPoint(QPointF point)
{
    return descriptorObject(
        u"", u"Pnt ", {item(u"Hrzn", u"doub", doubleValue(point.x())), item(u"Vrtc", u"doub", doubleValue(point.y()))});
}

} // namespace

std::optional<PSDVectorOrigin> read(QByteArrayView block)
{
    if (block.size() < 4)
        return std::nullopt;
    const std::optional<PSDDescriptor> root = readVersionedDescriptor(block.sliced(4));
    if (!root)
        return std::nullopt;
    const Value* list = find(*root, "keyDescriptorList");
    // PSDVectorOrigin describes one shape, so an empty list or one with several shapes yields
    // nothing.
    if (!list || !list->list() || list->list()->items.size() != 1)
        return std::nullopt;
    const Value::Object* shape = list->list()->items.front().object();
    if (!shape)
        return std::nullopt;
    // Only a flag that is present and true rejects the shape; a missing or non-boolean one counts
    // as false.
    if (const Value* invalidated = find(shape->items, "keyShapeInvalidated");
        invalidated && invalidated->boolean().value_or(false))
        return std::nullopt;
    const std::optional<double> type = numberAt(shape->items, "keyOriginType");
    const std::optional<QRectF> bounds = boundsOf(shape->items);
    if (!type || !bounds)
        return std::nullopt;
    PSDVectorOrigin origin;
    origin.bounds = *bounds;
    // The stored number is compared as a double without rounding, so 1.5 matches no kind and ends
    // in the last branch.
    if (*type == rectangleType) {
        origin.kind = PSDVectorOrigin::Kind::rectangle;
    } else if (*type == roundedRectangleType) {
        origin.kind = PSDVectorOrigin::Kind::roundedRectangle;
        origin.radii = radiiOf(shape->items);
    } else if (*type == ellipseType) {
        origin.kind = PSDVectorOrigin::Kind::ellipse;
    } else {
        return std::nullopt;
    }
    return origin;
}

// For read() to accept the result, the bounds must have finite edges within its range and a
// positive width and height.
QByteArray data(const PSDVectorOrigin& origin)
{
    int type = rectangleType;
    if (origin.kind == PSDVectorOrigin::Kind::roundedRectangle)
        type = roundedRectangleType;
    else if (origin.kind == PSDVectorOrigin::Kind::ellipse)
        type = ellipseType;
    const QRectF& box = origin.bounds;
    std::vector<QByteArray> items{
        item(u"keyOriginType", u"long", integerValue(type)),
        item(u"keyOriginResolution", u"doub", doubleValue(72)),
    };
    // Radii are written for this kind alone, the only one for which read() looks them up.
    if (origin.kind == PSDVectorOrigin::Kind::roundedRectangle) {
        const ImageEditorRectangleCornerRadii& r = origin.radii;
        items.push_back(item(u"keyOriginRRectRadii", u"Objc",
                             descriptorObject(u"", u"radii",
                                              {item(u"unitValueQuadVersion", u"long", integerValue(1)),
                                               item(u"topRight", u"UntF", pixels(r.topRight)),
                                               item(u"topLeft", u"UntF", pixels(r.topLeft)),
                                               item(u"bottomLeft", u"UntF", pixels(r.bottomLeft)),
                                               item(u"bottomRight", u"UntF", pixels(r.bottomRight))})));
    }
    // The box is stored as edges, not as a size: left 10 and width 30 are written as Left 10 and
    // Rght 40, from which boundsOf() gets the width 30 back.
    items.push_back(item(
        u"keyOriginShapeBBox", u"Objc",
        descriptorObject(u"", u"unitRect",
                         {item(u"unitValueQuadVersion", u"long", integerValue(1)),
                          item(u"Top ", u"UntF", pixels(box.top())), item(u"Left", u"UntF", pixels(box.left())),
                          item(u"Btom", u"UntF", pixels(box.bottom())), item(u"Rght", u"UntF", pixels(box.right()))})));
    // The corners A to D run clockwise from the top left, with y pointing down. They repeat the
    // box as points, and read() takes its bounds from the box alone.
    items.push_back(item(u"keyOriginBoxCorners", u"Objc",
                         descriptorObject(u"", u"null",
                                          {item(u"rectangleCornerA", u"Objc", cornerPoint(box.topLeft())),
                                           item(u"rectangleCornerB", u"Objc", cornerPoint(box.topRight())),
                                           item(u"rectangleCornerC", u"Objc", cornerPoint(box.bottomRight())),
                                           item(u"rectangleCornerD", u"Objc", cornerPoint(box.bottomLeft()))})));
    items.push_back(item(u"keyOriginIndex", u"long", integerValue(0)));

    QByteArray out;
    // The version must come first, since read() starts the descriptor at byte 4.
    PSDByteWriting::appendUInt32(out, blockVersion);
    appendVersionedDescriptor(
        out, u"null",
        {item(u"keyDescriptorList", u"VlLs", listValue(u"Objc", {descriptorObject(u"", u"null", items)}))});
    return out;
}

} // namespace nilt::PSDVectorOrigination
