/*
 * Turns the descriptor data of fill blocks into the editor's solid colour and gradient contents. A
 * vector stroke content block is told apart by its key and handed to the same two readers that
 * take a plain fill block. The gradient reader settles the style first, then the colour stops,
 * then folds the opacity stops into them, and reads angle, scale and offset last. Opacity is a
 * list of its own in the file but an alpha on each stop in the model, so most of the work lies in
 * joining the two. Stops that cannot be joined yield no fill rather than an approximate one.
 */
#include "formats/psd/PSDFillDescriptors.h"

#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "formats/psd/PSDDescriptor.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace nilt::PSDFillDescriptors {

namespace {

using Value = PSDDescriptorValue;
using PSDDescriptors::find;
using PSDDescriptors::numberAt;

// Held in the model's units: location, opacity and midpoint all run from 0 to 1, converted from
// the file's figures before a stop is stored.
struct TransparencyStop {
    double location = 0;
    double opacity = 1;
    double midpoint = 0.5;
};

// The value at `place` of a run straight between (position, value) points
// sorted by position, held at its ends.
template <typename Point, typename Position, typename Value>
double valueAt(const std::vector<Point>& run, double place, Position position, Value value)
{
    // The run must hold at least one point, since its front is read unconditionally.
    if (place <= position(run.front()))
        return value(run.front());
    for (size_t i = 1; i < run.size(); ++i) {
        const double end = position(run[i]);
        if (place <= end) {
            const double start = position(run[i - 1]);
            // With points (0.2, 1) and (0.6, 0), place 0.3 gives t = 0.25 and a value of 0.75.
            const double t = end > start ? (place - start) / (end - start) : 1;
            return value(run[i - 1]) + (value(run[i]) - value(run[i - 1])) * t;
        }
    }
    return value(run.back());
}

// Colour stops and transparency stops at places of their own, as one list
// of the model's stops: one at every place either list has one, its colour
// and its alpha each read off its own list. Nothing where a list has two
// stops at one place (a hard edge a shared place would lose) or the places
// are more than the model holds.
std::optional<std::vector<ImageEditorGradientColorStop>>
mergedStops(const std::vector<TransparencyStop>& transparency, const std::vector<ImageEditorGradientColorStop>& colors)
{
    constexpr double samePlace = 1e-6;
    std::vector<double> places;
    for (size_t i = 0; i < colors.size(); ++i) {
        // The difference is signed, so this relies on the list being sorted by position; a step
        // backwards would be refused as well.
        if (i > 0 && colors[i].position - colors[i - 1].position <= samePlace)
            return std::nullopt;
        places.push_back(colors[i].position);
    }
    for (size_t i = 0; i < transparency.size(); ++i) {
        if (i > 0 && transparency[i].location - transparency[i - 1].location <= samePlace)
            return std::nullopt;
        places.push_back(transparency[i].location);
    }
    std::ranges::sort(places);
    // Only neighbours are compared, hence the sort before it. Colours at 0 and 1 with opacities at
    // 0, 0.4 and 1 sort to 0, 0, 0.4, 1, 1 and leave 0, 0.4, 1.
    const auto repeated = std::ranges::unique(places, [](double a, double b) { return b - a <= samePlace; });
    places.erase(repeated.begin(), repeated.end());
    // Counted after shared places have collapsed, so two full lists at the same places still fit.
    if (places.size() > size_t(ImageEditorGradientColorStop::maximumCount))
        return std::nullopt;
    const auto colorPosition = [](const ImageEditorGradientColorStop& stop) { return stop.position; };
    std::vector<ImageEditorGradientColorStop> merged;
    for (const double place : places) {
        ImageEditorGradientColorStop stop;
        stop.position = place;
        stop.red = valueAt(colors, place, colorPosition, [](const auto& c) { return c.red; });
        stop.green = valueAt(colors, place, colorPosition, [](const auto& c) { return c.green; });
        stop.blue = valueAt(colors, place, colorPosition, [](const auto& c) { return c.blue; });
        stop.alpha = valueAt(
            transparency, place, [](const TransparencyStop& t) { return t.location; },
            [](const TransparencyStop& t) { return t.opacity; });
        // The values were read along straight runs, so each new stop gets the central midpoint;
        // those of the two source lists are not carried over.
        stop.midpoint = 0.5;
        merged.push_back(stop);
    }
    return merged;
}

} // namespace

std::optional<ImageEditorSolidColorFillContent> readSolidColor(QByteArrayView block)
{
    const auto descriptor = PSDDescriptors::readVersionedDescriptor(block);
    if (!descriptor)
        return std::nullopt;
    // Descriptor keys are four characters long, so the trailing space is part of the key.
    const Value* value = find(*descriptor, "Clr ");
    if (!value || !value->object())
        return std::nullopt;
    const std::optional<RGBAColor> color = PSDDescriptors::colorOf(*value->object());
    if (!color)
        return std::nullopt;
    return ImageEditorSolidColorFillContent(color->red, color->green, color->blue);
}

// Accepts both the short codes and the spelled-out names. An unknown style gives nothing, which
// makes readGradientFill refuse the whole gradient.
std::optional<ImageEditorGradientFillStyle> gradientStyle(const QString* value)
{
    if (!value)
        return std::nullopt;
    using Style = ImageEditorGradientFillStyle;
    if (*value == u"Lnr " || *value == u"GrdL" || *value == u"linear")
        return Style::linear;
    if (*value == u"Rdl " || *value == u"radial")
        return Style::radial;
    if (*value == u"Angl" || *value == u"angle")
        return Style::angle;
    if (*value == u"Rflc" || *value == u"reflected")
        return Style::reflected;
    if (*value == u"Dmnd" || *value == u"diamond")
        return Style::diamond;
    return std::nullopt;
}

// Expects the colour stops sorted by position, because they are paired with the opacity stops by
// index. Without an opacity list the stops come back with the alpha they already had.
std::optional<std::vector<ImageEditorGradientColorStop>>
applyTransparencyStops(const PSDDescriptorValue::List* transparency, std::vector<ImageEditorGradientColorStop> stops)
{
    if (!transparency)
        return stops;
    const auto& entries = transparency->items;
    if (entries.size() < 2 || entries.size() > size_t(ImageEditorGradientColorStop::maximumCount))
        return std::nullopt;
    std::vector<TransparencyStop> valid;
    for (const Value& entry : entries) {
        const auto* object = entry.object();
        if (!object)
            return std::nullopt;
        const auto opacity = numberAt(object->items, "Opct");
        const auto location = numberAt(object->items, "Lctn");
        const double midpoint = numberAt(object->items, "Mdpn").value_or(50);
        // The finite checks are needed beside the ranges: every comparison with NaN is false, so
        // NaN would pass the range tests alone.
        if (!opacity || !location || !std::isfinite(*opacity) || !std::isfinite(*location) || !std::isfinite(midpoint)
            || *opacity < 0 || *opacity > 100 || *location < 0 || *location > 4096 || midpoint < 0 || midpoint > 100)
            return std::nullopt;
        // Locations above 1 are on the 0 to 4096 scale, so 2048 becomes 0.5; smaller ones are kept
        // as fractions. Opacity 40 becomes 0.4.
        valid.push_back({*location > 1 ? *location / 4096 : *location, *opacity / 100, midpoint / 100});
    }
    std::stable_sort(valid.begin(), valid.end(),
                     [](const TransparencyStop& a, const TransparencyStop& b) { return a.location < b.location; });
    const double first = valid.front().opacity;
    // With one opacity throughout, the places of the opacity stops make no difference, so the
    // colour stops keep their own places and midpoints and no merge is needed.
    if (std::all_of(valid.begin(), valid.end(),
                    [first](const TransparencyStop& stop) { return std::abs(stop.opacity - first) <= 1e-6; })) {
        for (auto& stop : stops)
            stop.alpha = first;
        return stops;
    }
    // Transparency stops elsewhere than the colour stops (files written
    // elsewhere often fade over other places) give stops of their own.
    if (valid.size() != stops.size())
        return mergedStops(valid, stops);
    for (size_t i = 0; i < stops.size(); ++i) {
        // The tolerance is half of 1/4096 plus 0.000001, which absorbs rounding to the file's
        // steps. A location of 2048 matches position 0.5, while 2049 is about 0.000244 away and
        // leads to a merge.
        if (std::abs(valid[i].location - stops[i].position) > 0.0001230703125)
            return mergedStops(valid, stops);
        // A model stop has a single midpoint for colour and alpha, so differing ones cannot be
        // kept. The last stop is exempt because no run follows it.
        if (i + 1 < stops.size() && std::abs(valid[i].midpoint - stops[i].midpoint) > 0.005001)
            return std::nullopt;
    }
    for (size_t i = 0; i < stops.size(); ++i)
        stops[i].alpha = valid[i].opacity;
    return stops;
}

std::optional<PSDParsedGradientFill> readGradientFill(QByteArrayView block)
{
    const auto descriptor = PSDDescriptors::readVersionedDescriptor(block);
    if (!descriptor)
        return std::nullopt;
    const Value* gradient = find(*descriptor, "Grad");
    const Value* type = find(*descriptor, "Type");
    if (!gradient || !gradient->object() || !type || !type->enumeration())
        return std::nullopt;
    const auto style = gradientStyle(&type->enumeration()->value);
    if (!style)
        return std::nullopt;
    // Only an explicit false refuses the gradient; a missing or non-boolean value passes.
    if (const Value* align = find(*descriptor, "Algn"); align && align->boolean() == false)
        return std::nullopt;

    const Value* colors = find(gradient->object()->items, "Clrs");
    if (!colors || !colors->list())
        return std::nullopt;
    const auto& entries = colors->list()->items;
    if (entries.size() < 2 || entries.size() > size_t(ImageEditorGradientColorStop::maximumCount))
        return std::nullopt;
    std::vector<ImageEditorGradientColorStop> stops;
    for (const Value& entry : entries) {
        if (const auto stop = PSDDescriptors::gradientColorStop(entry))
            stops.push_back(*stop);
    }
    // One unreadable stop refuses the gradient, as dropping it would change the colours between
    // its neighbours.
    if (stops.size() < entries.size())
        return std::nullopt;
    // applyTransparencyStops pairs by index and mergedStops compares neighbours, so both depend on
    // this order.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.position < b.position; });

    const Value* transparency = find(gradient->object()->items, "Trns");
    if (transparency && !transparency->list())
        return std::nullopt;
    auto withAlpha = applyTransparencyStops(transparency ? transparency->list() : nullptr, std::move(stops));
    if (!withAlpha)
        return std::nullopt;

    const Value* angleValue = find(*descriptor, "Angl");
    const double angle = angleValue ? angleValue->number().value_or(0) : 0;
    const Value* scaleValue = find(*descriptor, "Scl ");
    // A percentage in the file: 150 becomes 1.5, and a missing or non-numeric value becomes 1.
    const double scale = (scaleValue ? scaleValue->number().value_or(100) : 100) / 100;
    double horizontal = 0;
    double vertical = 0;
    if (const Value* offset = find(*descriptor, "Ofst"); offset && offset->object()) {
        horizontal = numberAt(offset->object()->items, "Hrzn").value_or(0);
        vertical = numberAt(offset->object()->items, "Vrtc").value_or(0);
    }
    // Checked before the centre is clamped, since clamping does not remove NaN.
    if (!std::isfinite(angle) || !std::isfinite(scale) || !std::isfinite(horizontal) || !std::isfinite(vertical))
        return std::nullopt;

    ImageEditorGradientFillContent content;
    content.preset = ImageEditorGradientFillPreset::custom;
    content.style = *style;
    const Value* reverse = find(*descriptor, "Rvrs");
    const Value* dither = find(*descriptor, "Dthr");
    // Angle and reverse are converted together for the style, so both must be taken from this
    // result and not from the raw values.
    const PSDDescriptors::GradientDirection direction =
        PSDDescriptors::mirroredGradientDirection(*style, {angle, reverse && reverse->boolean().value_or(false)});
    content.reverse = direction.reverse;
    content.dither = dither && dither->boolean().value_or(false);
    content.angle = direction.angle;
    content.scale = scale;
    content.colorStops = std::move(*withAlpha);

    PSDParsedGradientFill result;
    result.content = normalized(content);
    // The offset is a percentage from the middle: 25 gives 0.75 and -50 gives 0. Far offsets are
    // held, so 1000 would be 10.5 and becomes 5.
    result.center = QPointF(std::clamp(horizontal / 100 + 0.5, -4.0, 5.0), std::clamp(vertical / 100 + 0.5, -4.0, 5.0));
    return result;
}

// The block starts with a four-byte key and a four-byte version. A short block, another version,
// an unknown key and an unreadable fill all leave both contents empty, so the result does not tell
// them apart.
VectorStrokeContent readVectorStrokeContent(QByteArrayView block)
{
    if (block.size() < 8)
        return {};
    const QByteArrayView key = block.first(4);
    const auto version = qFromBigEndian<quint32>(block.data() + 4);
    if (version != 16)
        return {};
    VectorStrokeContent content;
    // Only the key is cut off; the version stays in front because the readers parse a versioned
    // descriptor.
    if (key == QByteArrayView("SoCo"))
        content.solid = readSolidColor(block.sliced(4));
    else if (key == QByteArrayView("GdFl"))
        content.gradient = readGradientFill(block.sliced(4));
    return content;
}

} // namespace nilt::PSDFillDescriptors
