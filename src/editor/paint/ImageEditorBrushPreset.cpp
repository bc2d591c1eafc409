#include "editor/paint/ImageEditorBrushPreset.h"

#include "platform/L10n.h"
#include "platform/Numeric.h"
#include "platform/TextRules.h"

#include <QUuid>

#include <cmath>

namespace nilt {
namespace {

// The smaller of the value and the upper bound, then the larger of that and
// the lower bound. A NaN (possible only in memory, never from a file) would
// pass through both comparisons, so it becomes the lower bound.
double brushPresetClamped(double value, double lower, double upper)
{
    if (std::isnan(value))
        return lower;
    return std::max(std::min(value, upper), lower);
}

bool near(double a, double b) { return std::abs(a - b) < ImageEditorBrushPreset::settingsTolerance; }

ImageEditorBrushPreset builtIn(int size)
{
    ImageEditorBrushPreset preset;
    preset.id = QStringLiteral("built-in-%1-px").arg(size);
    preset.size = size;
    preset.isBuiltIn = true;
    return preset;
}

} // namespace

QString ImageEditorBrushPreset::displayName() const
{
    if (name)
        return *name;
    return L10n::format(QStringLiteral("imageEditor.brushPreset.size"),
                        clampedIntegral<qint64>(roundHalfAwayFromZero(size)));
}

std::optional<QString> ImageEditorBrushPreset::sanitizedName(QStringView proposed)
{
    const QString trimmed = TextRules::trimmedWhitespaceAndNewlines(TextRules::printableLine(proposed));
    if (trimmed.isEmpty())
        return std::nullopt;
    return TextRules::firstCharacters(trimmed, maximumNameLength);
}

ImageEditorBrushPreset ImageEditorBrushPreset::sanitized() const
{
    ImageEditorBrushPreset copy = *this;
    if (copy.id.isEmpty())
        copy.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const std::optional<QString> cleanName = name ? sanitizedName(*name) : std::nullopt;
    copy.name = cleanName ? *cleanName : L10n::string(QStringLiteral("imageEditor.brushPreset.untitled"));
    copy.size = brushPresetClamped(size, 1, 96);
    copy.hardness = brushPresetClamped(hardness, 0, 1);
    copy.flow = brushPresetClamped(flow, 1, 100);
    copy.spacing = brushPresetClamped(spacing, 1, 200);
    for (double ImageEditorBrushPreset::*percent :
         {&ImageEditorBrushPreset::pressureSensitivity, &ImageEditorBrushPreset::sizeJitter,
          &ImageEditorBrushPreset::angleJitter, &ImageEditorBrushPreset::roundnessJitter,
          &ImageEditorBrushPreset::opacityJitter, &ImageEditorBrushPreset::flowJitter,
          &ImageEditorBrushPreset::scatterCountJitter, &ImageEditorBrushPreset::minimumDiameter,
          &ImageEditorBrushPreset::minimumOpacity, &ImageEditorBrushPreset::minimumFlow,
          &ImageEditorBrushPreset::smoothing})
        copy.*percent = brushPresetClamped(this->*percent, 0, 100);
    copy.minimumRoundness = brushPresetClamped(minimumRoundness, 1, 100);
    copy.scatter = brushPresetClamped(scatter, 0, 1000);
    copy.tipRoundness = brushPresetClamped(tipRoundness, 10, 100);
    copy.tipAngleDegrees = brushPresetClamped(tipAngleDegrees, -180, 180);
    copy.scatterCount = scatterCount < 2 ? 1 : std::min<qint64>(scatterCount, 16);
    copy.isBuiltIn = false;
    return copy;
}

ImageEditorBrushPreset ImageEditorBrushPreset::customCopy(const QString& newID,
                                                          const std::optional<QString>& newName) const
{
    ImageEditorBrushPreset copy = *this;
    copy.id = newID;
    copy.name = newName;
    copy.isBuiltIn = false;
    return copy.sanitized();
}

ImageEditorBrushPreset ImageEditorBrushPreset::withName(const std::optional<QString>& newName) const
{
    return customCopy(id, newName);
}

bool ImageEditorBrushPreset::matchesSettings(const ImageEditorBrushPreset& s) const
{
    return near(size, s.size) && near(hardness, s.hardness) && near(flow, s.flow) && near(spacing, s.spacing)
           && pressureControlsSize == s.pressureControlsSize && pressureControlsOpacity == s.pressureControlsOpacity
           && pressureControlsFlow == s.pressureControlsFlow && near(pressureSensitivity, s.pressureSensitivity)
           && near(sizeJitter, s.sizeJitter) && near(angleJitter, s.angleJitter)
           && angleFollowsStrokeDirection == s.angleFollowsStrokeDirection && near(roundnessJitter, s.roundnessJitter)
           && near(opacityJitter, s.opacityJitter) && near(flowJitter, s.flowJitter)
           && near(minimumRoundness, s.minimumRoundness) && near(scatter, s.scatter)
           && scatterBothAxes == s.scatterBothAxes && scatterCount == s.scatterCount
           && near(scatterCountJitter, s.scatterCountJitter) && noiseEnabled == s.noiseEnabled
           && wetEdgesEnabled == s.wetEdgesEnabled && near(minimumDiameter, s.minimumDiameter)
           && near(minimumOpacity, s.minimumOpacity) && near(minimumFlow, s.minimumFlow)
           && tiltControlsShape == s.tiltControlsShape && near(tipRoundness, s.tipRoundness)
           && near(tipAngleDegrees, s.tipAngleDegrees) && near(smoothing, s.smoothing);
}

const std::vector<ImageEditorBrushPreset>& ImageEditorBrushPreset::builtInPresets()
{
    static const std::vector<ImageEditorBrushPreset> presets{builtIn(3), builtIn(9), builtIn(18), builtIn(36),
                                                             builtIn(72)};
    return presets;
}

ImageEditorBrushPreset ImageEditorBrushPreset::standardBrushSettings()
{
    ImageEditorBrushPreset preset;
    preset.id = QStringLiteral("standard-brush-settings");
    preset.size = 18;
    preset.isBuiltIn = true;
    return preset;
}

QJsonObject toJson(const ImageEditorBrushPreset& p)
{
    QJsonObject object{
        {QStringLiteral("id"), p.id},
        {QStringLiteral("size"), p.size},
        {QStringLiteral("hardness"), p.hardness},
        {QStringLiteral("flow"), p.flow},
        {QStringLiteral("spacing"), p.spacing},
        {QStringLiteral("pressureControlsSize"), p.pressureControlsSize},
        {QStringLiteral("pressureControlsOpacity"), p.pressureControlsOpacity},
        {QStringLiteral("pressureControlsFlow"), p.pressureControlsFlow},
        {QStringLiteral("pressureSensitivity"), p.pressureSensitivity},
        {QStringLiteral("sizeJitter"), p.sizeJitter},
        {QStringLiteral("angleJitter"), p.angleJitter},
        {QStringLiteral("angleFollowsStrokeDirection"), p.angleFollowsStrokeDirection},
        {QStringLiteral("roundnessJitter"), p.roundnessJitter},
        {QStringLiteral("opacityJitter"), p.opacityJitter},
        {QStringLiteral("flowJitter"), p.flowJitter},
        {QStringLiteral("minimumRoundness"), p.minimumRoundness},
        {QStringLiteral("scatter"), p.scatter},
        {QStringLiteral("scatterBothAxes"), p.scatterBothAxes},
        {QStringLiteral("scatterCount"), p.scatterCount},
        {QStringLiteral("scatterCountJitter"), p.scatterCountJitter},
        {QStringLiteral("noiseEnabled"), p.noiseEnabled},
        {QStringLiteral("wetEdgesEnabled"), p.wetEdgesEnabled},
        {QStringLiteral("minimumDiameter"), p.minimumDiameter},
        {QStringLiteral("minimumOpacity"), p.minimumOpacity},
        {QStringLiteral("minimumFlow"), p.minimumFlow},
        {QStringLiteral("tiltControlsShape"), p.tiltControlsShape},
        {QStringLiteral("tipRoundness"), p.tipRoundness},
        {QStringLiteral("tipAngleDegrees"), p.tipAngleDegrees},
        {QStringLiteral("smoothing"), p.smoothing},
        {QStringLiteral("isBuiltIn"), p.isBuiltIn},
    };
    if (p.name)
        object.insert(QStringLiteral("name"), *p.name);
    return object;
}

template <>
std::expected<ImageEditorBrushPreset, QString> fromJson<ImageEditorBrushPreset>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("brush preset: expected an object"));
    // The defaults of the record are the values of absent optional keys.
    ImageEditorBrushPreset p;
    JsonFieldReader r(value.toObject());
    r.required(QLatin1String("id"), p.id);
    if (!r.hasError() && r.isPresent(QLatin1String("name"))) {
        QString name;
        r.optional(QLatin1String("name"), name);
        p.name = name;
    }
    r.required(QLatin1String("size"), p.size);
    r.required(QLatin1String("hardness"), p.hardness);
    r.required(QLatin1String("flow"), p.flow);
    r.required(QLatin1String("spacing"), p.spacing);
    r.required(QLatin1String("pressureControlsSize"), p.pressureControlsSize);
    r.optional(QLatin1String("pressureControlsOpacity"), p.pressureControlsOpacity);
    r.required(QLatin1String("pressureControlsFlow"), p.pressureControlsFlow);
    r.required(QLatin1String("pressureSensitivity"), p.pressureSensitivity);
    r.optional(QLatin1String("sizeJitter"), p.sizeJitter);
    r.optional(QLatin1String("angleJitter"), p.angleJitter);
    r.optional(QLatin1String("angleFollowsStrokeDirection"), p.angleFollowsStrokeDirection);
    r.optional(QLatin1String("roundnessJitter"), p.roundnessJitter);
    r.optional(QLatin1String("opacityJitter"), p.opacityJitter);
    r.optional(QLatin1String("flowJitter"), p.flowJitter);
    r.optional(QLatin1String("minimumRoundness"), p.minimumRoundness);
    r.optional(QLatin1String("scatter"), p.scatter);
    r.optional(QLatin1String("scatterBothAxes"), p.scatterBothAxes);
    r.optional(QLatin1String("scatterCount"), p.scatterCount);
    r.optional(QLatin1String("scatterCountJitter"), p.scatterCountJitter);
    r.optional(QLatin1String("noiseEnabled"), p.noiseEnabled);
    r.optional(QLatin1String("wetEdgesEnabled"), p.wetEdgesEnabled);
    r.optional(QLatin1String("minimumDiameter"), p.minimumDiameter);
    r.optional(QLatin1String("minimumOpacity"), p.minimumOpacity);
    r.optional(QLatin1String("minimumFlow"), p.minimumFlow);
    r.optional(QLatin1String("tiltControlsShape"), p.tiltControlsShape);
    r.optional(QLatin1String("tipRoundness"), p.tipRoundness);
    r.optional(QLatin1String("tipAngleDegrees"), p.tipAngleDegrees);
    r.optional(QLatin1String("smoothing"), p.smoothing);
    r.required(QLatin1String("isBuiltIn"), p.isBuiltIn);
    if (r.hasError())
        return std::unexpected(*r.error());
    return p;
}

} // namespace nilt
