// The adjustment settings' special members, clamp and stored form, all from
// the one table.
#include "document/adjustments/ImageEditorAdjustmentSettingFields.h"

#include "document/adjustments/ImageEditorCurveControlPointRules.h"

#include <QJsonArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

namespace nilt {

namespace {

using PointList = std::vector<ImageEditorCurveControlPoint>;

// The upper bound first, then the lower; a value that is not a number takes
// `fallback` (the field's default), which the bounds then apply to as well.
double clampedOr(double value, double lo, double hi, double fallback)
{
    // NaN has to be replaced before the bounds apply, because comparisons with it are false and it
    // would pass through both min and max unchanged. Infinities need no such step: they end up on
    // hi or lo.
    const double v = std::isnan(value) ? fallback : value;
    return std::max(std::min(v, hi), lo);
}

struct LevelsChannel {
    double blackPoint, gamma, whitePoint, outputBlackPoint, outputWhitePoint;
};

// Works on the five values as a group, because the lower limit of each white point comes from the
// matching black point. Black 0.995 with white 0.5 gives 0.98 and 0.99.
LevelsChannel normalizedLevels(const LevelsChannel& in)
{
    LevelsChannel out{};
    out.blackPoint = clampedOr(in.blackPoint, 0, 0.98, 0);
    out.gamma = clampedOr(in.gamma, 0.1, 4, 1);
    // Needs the black point already clamped above. Its cap of 0.98 leaves room for the 0.01 gap
    // below 1, and applying the floor last makes the gap win: black 0.5 with white 0.3 gives 0.51.
    out.whitePoint = std::max(std::min(std::isnan(in.whitePoint) ? 1.0 : in.whitePoint, 1.0), out.blackPoint + 0.01);
    out.outputBlackPoint = clampedOr(in.outputBlackPoint, 0, 1, 0);
    // The output points may meet but not cross: black 0.6 with white 0.2 gives 0.6 for both.
    out.outputWhitePoint = std::max(clampedOr(in.outputWhitePoint, 0, 1, 1), out.outputBlackPoint);
    return out;
}

// Each channel's black point, gamma, white point and output black and white
// points, found in the table once.
using LevelsMembers = std::array<double ImageEditorAdjustmentSettings::*, 5>;
// Filled at compile time. adjustmentSettingAt gives a null member pointer for a place the table
// lacks, and normalized uses these pointers without a check, so the table must declare all 20
// places.
constexpr std::array<LevelsMembers, 4> levelsMembersByChannel = [] {
    using Ch = ImageEditorAdjustmentChannel;
    using P = ImageEditorAdjustmentChannelValue;
    constexpr Ch channels[] = {Ch::composite, Ch::red, Ch::green, Ch::blue};
    // This order is what m[0] to m[4] mean in normalized. The members are all doubles, so the
    // compiler would not notice a swap.
    constexpr P values[] = {P::blackPoint, P::gamma, P::whitePoint, P::outputBlackPoint, P::outputWhitePoint};
    std::array<LevelsMembers, 4> members{};
    for (std::size_t c = 0; c < members.size(); ++c)
        for (std::size_t v = 0; v < members[c].size(); ++v)
            members[c][v] = adjustmentSettingAt<double>({channels[c], values[v]});
    return members;
}();

} // namespace

ImageEditorAdjustmentSettings::ImageEditorAdjustmentSettings() = default;
ImageEditorAdjustmentSettings::ImageEditorAdjustmentSettings(const ImageEditorAdjustmentSettings&) = default;
ImageEditorAdjustmentSettings::ImageEditorAdjustmentSettings(ImageEditorAdjustmentSettings&&) noexcept = default;
ImageEditorAdjustmentSettings& ImageEditorAdjustmentSettings::operator=(const ImageEditorAdjustmentSettings&) = default;
ImageEditorAdjustmentSettings&
ImageEditorAdjustmentSettings::operator=(ImageEditorAdjustmentSettings&&) noexcept = default;
ImageEditorAdjustmentSettings::~ImageEditorAdjustmentSettings() = default;
bool operator==(const ImageEditorAdjustmentSettings&, const ImageEditorAdjustmentSettings&) = default;

ImageEditorAdjustmentSettings normalized(const ImageEditorAdjustmentSettings& s)
{
    // Starting from a copy carries flags and choices over unchanged, as no step below touches
    // them.
    ImageEditorAdjustmentSettings r = s;

    for (const LevelsMembers& m : levelsMembersByChannel) {
        const LevelsChannel n = normalizedLevels({s.*m[0], s.*m[1], s.*m[2], s.*m[3], s.*m[4]});
        r.*m[0] = n.blackPoint;
        r.*m[1] = n.gamma;
        r.*m[2] = n.whitePoint;
        r.*m[3] = n.outputBlackPoint;
        r.*m[4] = n.outputWhitePoint;
    }

    // Plain ranges clamp, NaN taking the field's default; the other records
    // and the point lists have rules of their own.
    const ImageEditorAdjustmentSettings defaults;
    // This pass reads s, not r, so a levels value declared with a range of its own would lose the
    // result written by the loop above.
    forEachAdjustmentSettingField([&](auto member, const ImageEditorAdjustmentSettingField& field) {
        using T = std::remove_cvref_t<decltype(r.*member)>;
        if constexpr (std::is_same_v<T, double>) {
            if (field.ranged())
                r.*member =
                    clampedOr(s.*member, field.number.stored.lower, field.number.stored.upper, defaults.*member);
        } else if constexpr (std::is_same_v<T, PointList>) {
            // A vector is a class type too, so this case has to come before the is_class_v one.
            r.*member = ImageEditorCurveControlPointRules::normalized(s.*member);
        } else if constexpr (std::is_class_v<T>) {
            r.*member = normalized(s.*member);
        }
    });
    return r;
}

QJsonObject toJson(const ImageEditorAdjustmentSettings& settings)
{
    QJsonObject object;
    forEachAdjustmentSettingField([&](auto member, const ImageEditorAdjustmentSettingField& declared) {
        // The declared key is the stored name, so changing it in the table makes fromJson look for
        // the new name and leave older values unread.
        const QLatin1StringView key = declared.key;
        const auto& field = settings.*member;
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, double> || std::is_same_v<T, bool>) {
            object.insert(key, field);
        } else if constexpr (std::is_same_v<T, PointList>) {
            // An empty list is still written, as an empty array, and the points keep their order.
            QJsonArray points;
            for (const auto& point : field)
                points.append(toJson(point));
            object.insert(key, points);
        } else if constexpr (std::is_enum_v<T>) {
            object.insert(key, toString(field));
        } else {
            object.insert(key, toJson(field));
        }
    });
    return object;
}

template <>
std::expected<ImageEditorAdjustmentSettings, QString> fromJson<ImageEditorAdjustmentSettings>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    JsonFieldReader reader(value.toObject());
    // Starts from the defaults, which is what a field keeps when the reader finds nothing for its
    // key.
    ImageEditorAdjustmentSettings settings;
    forEachAdjustmentSettingField([&](auto member, const ImageEditorAdjustmentSettingField& declared) {
        const QLatin1StringView key = declared.key;
        auto& field = settings.*member;
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, double> || std::is_same_v<T, bool> || std::is_enum_v<T>) {
            reader.optional(key, field);
        } else if constexpr (std::is_same_v<T, PointList>) {
            reader.optionalWith(key, field, [](const QJsonValue& array) {
                return decodeArray<ImageEditorCurveControlPoint>(array, fromJson<ImageEditorCurveControlPoint>);
            });
        } else {
            reader.optionalWith(key, field, fromJson<T>);
        }
    });
    // The walk over the table cannot stop early, so a failure is picked up here and the partly
    // filled record is dropped.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    // Returned as read: a white point below its black point survives until a caller runs
    // normalized.
    return settings;
}

} // namespace nilt
