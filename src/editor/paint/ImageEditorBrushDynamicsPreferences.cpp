#include "editor/paint/ImageEditorBrushDynamicsPreferences.h"

#include "platform/StoredJsonRecord.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

double clamped(double value, double lower, double upper)
{
    if (std::isnan(value))
        return lower;
    return std::max(std::min(value, upper), lower);
}

using Record = ImageEditorBrushDynamicsPreferences;

// The numbers of the record with their ranges, in field order.
struct NumberField {
    QLatin1String key;
    double Record::*field;
    double lower;
    double upper;
};

constexpr NumberField numberFields[] = {
    {QLatin1String("brushSize"), &Record::brushSize, 1, 96},
    {QLatin1String("brushHardness"), &Record::brushHardness, 0, 1},
    {QLatin1String("brushFlow"), &Record::brushFlow, 1, 100},
    {QLatin1String("brushSpacing"), &Record::brushSpacing, 1, 200},
    {QLatin1String("pressureSensitivity"), &Record::pressureSensitivity, 0, 100},
    {QLatin1String("sizeJitter"), &Record::sizeJitter, 0, 100},
    {QLatin1String("angleJitter"), &Record::angleJitter, 0, 100},
    {QLatin1String("roundnessJitter"), &Record::roundnessJitter, 0, 100},
    {QLatin1String("opacityJitter"), &Record::opacityJitter, 0, 100},
    {QLatin1String("flowJitter"), &Record::flowJitter, 0, 100},
    {QLatin1String("minimumRoundness"), &Record::minimumRoundness, 1, 100},
    {QLatin1String("scatter"), &Record::scatter, 0, 1000},
    {QLatin1String("scatterCountJitter"), &Record::scatterCountJitter, 0, 100},
    {QLatin1String("minimumDiameter"), &Record::minimumDiameter, 0, 100},
    {QLatin1String("minimumOpacity"), &Record::minimumOpacity, 0, 100},
    {QLatin1String("minimumFlow"), &Record::minimumFlow, 0, 100},
    {QLatin1String("tipRoundness"), &Record::tipRoundness, 10, 100},
    {QLatin1String("tipAngleDegrees"), &Record::tipAngleDegrees, -180, 180},
    {QLatin1String("smoothing"), &Record::smoothing, 0, 100},
};

struct FlagField {
    QLatin1String key;
    bool Record::*field;
};

constexpr FlagField flagFields[] = {
    {QLatin1String("pressureControlsSize"), &Record::pressureControlsSize},
    {QLatin1String("pressureControlsOpacity"), &Record::pressureControlsOpacity},
    {QLatin1String("pressureControlsFlow"), &Record::pressureControlsFlow},
    {QLatin1String("angleFollowsStrokeDirection"), &Record::angleFollowsStrokeDirection},
    {QLatin1String("scatterBothAxes"), &Record::scatterBothAxes},
    {QLatin1String("noiseEnabled"), &Record::noiseEnabled},
    {QLatin1String("wetEdgesEnabled"), &Record::wetEdgesEnabled},
    {QLatin1String("tiltControlsShape"), &Record::tiltControlsShape},
    {QLatin1String("paintAirbrushEnabled"), &Record::paintAirbrushEnabled},
    {QLatin1String("pencilAutoEraseEnabled"), &Record::pencilAutoEraseEnabled},
};

bool isRequired(QLatin1String key)
{
    return key == QLatin1String("pressureControlsSize") || key == QLatin1String("pressureControlsFlow")
           || key == QLatin1String("pressureSensitivity");
}

} // namespace

const ImageEditorBrushDynamicsPreferences& ImageEditorBrushDynamicsPreferences::defaults()
{
    static const ImageEditorBrushDynamicsPreferences value;
    return value;
}

ImageEditorBrushDynamicsPreferences ImageEditorBrushDynamicsPreferences::sanitized() const
{
    ImageEditorBrushDynamicsPreferences copy = *this;
    for (const NumberField& number : numberFields)
        copy.*number.field = clamped(this->*number.field, number.lower, number.upper);
    copy.scatterCount = std::clamp<qint64>(scatterCount, 1, 16);
    const std::vector<ImageEditorBlendMode> paintModes = paintBlendModes();
    if (std::ranges::find(paintModes, paintBlendMode) == paintModes.end())
        copy.paintBlendMode = ImageEditorBlendMode::normal;
    if (historyBrushBlendMode == ImageEditorBlendMode::passThrough)
        copy.historyBrushBlendMode = ImageEditorBlendMode::normal;
    return copy;
}

ImageEditorBrushDynamicsPreferences ImageEditorBrushDynamicsPreferences::load(const UserDefaults& store)
{
    const auto stored = loadStoredRecord<ImageEditorBrushDynamicsPreferences>(store, defaultsKey);
    return stored ? stored->sanitized() : defaults();
}

void ImageEditorBrushDynamicsPreferences::save(UserDefaults& store) const
{
    storeJsonRecord(store, defaultsKey, toJson(sanitized()));
}

QJsonObject toJson(const ImageEditorBrushDynamicsPreferences& preferences)
{
    QJsonObject object;
    for (const NumberField& number : numberFields)
        object.insert(number.key, preferences.*number.field);
    for (const FlagField& flag : flagFields)
        object.insert(flag.key, preferences.*flag.field);
    object.insert(QLatin1String("scatterCount"), double(preferences.scatterCount));
    object.insert(QLatin1String("paintBlendMode"), toString(preferences.paintBlendMode));
    object.insert(QLatin1String("historyBrushBlendMode"), toString(preferences.historyBrushBlendMode));
    return object;
}

template <>
std::expected<ImageEditorBrushDynamicsPreferences, QString>
fromJson<ImageEditorBrushDynamicsPreferences>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a brush dynamics object"));
    ImageEditorBrushDynamicsPreferences preferences;
    JsonFieldReader reader(value.toObject());
    for (const NumberField& number : numberFields) {
        if (isRequired(number.key))
            reader.required(number.key, preferences.*number.field);
        else
            reader.optional(number.key, preferences.*number.field);
    }
    for (const FlagField& flag : flagFields) {
        if (isRequired(flag.key))
            reader.required(flag.key, preferences.*flag.field);
        else
            reader.optional(flag.key, preferences.*flag.field);
    }
    reader.optional(QLatin1String("scatterCount"), preferences.scatterCount);
    reader.optional(QLatin1String("paintBlendMode"), preferences.paintBlendMode);
    reader.optional(QLatin1String("historyBrushBlendMode"), preferences.historyBrushBlendMode);
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return preferences;
}

} // namespace nilt
