/*
 * Writes the one-line summary of a layer's values for the inspector. selectedLayerValueSummary
 * finds the layer, and layerValueSummary picks the wording by the layer's kind, with the frame as
 * the last resort. Adjustment layers go on to adjustmentSummary, which normalises the settings and
 * hands them to the levels, curves or table-driven text. Whole numbers pass through the small
 * helpers at the top, so a value no integer can hold reads as 0.
 */
#include "workspace/inspector/ImageEditorLayerValueSummary.h"

#include "document/ImageEditorLayer.h"
#include "document/adjustments/ImageEditorAdjustmentSettingFields.h"
#include "document/filters/ImageEditorFilterSettings.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentKernels.h"
#include "workspace/inspector/ImageEditorInspectorNumbers.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace nilt {
namespace {

using ImageEditorInspectorNumbers::displayedInteger;

qint64 rounded(double value) { return qint64(displayedInteger(value)); }
// Takes a fraction: 0.256 shows as 26.
qint64 percent(double value) { return qint64(ImageEditorInspectorNumbers::displayedScaledInteger(value, 100)); }
// Puts a level from 0 to 1 on the byte scale: 0.2 shows as 51.
qint64 level(double value) { return qint64(ImageEditorInspectorNumbers::displayedScaledInteger(value, 255)); }

// "%.2f" and "%.1f" without a locale: a point, whatever the language.
QString twoDecimals(double value) { return QString::asprintf("%.2f", value); }
QString oneDecimal(double value) { return QString::asprintf("%.1f", value); }

QString key(const char* name) { return QLatin1String(name); }
const QString separator = QStringLiteral(" \u00B7 ");

// NaN is different from everything, as the comparisons with 0 and 1 want.
bool is(double value, double expected) { return value == expected; }

QString channelTitle(const char* channel, const char* prefix)
{
    // The prefix brings its own final dot: "imageEditor.levels.channel." and "red" look up
    // "imageEditor.levels.channel.red".
    return L10n::string(QLatin1String(prefix) + QLatin1String(channel));
}

using SummaryChannel = ImageEditorAdjustmentChannel;
using SummaryChannelValue = ImageEditorAdjustmentChannelValue;

struct SummaryColourChannel {
    // The end of a localisation key, not text to show.
    const char* name;
    SummaryChannel channel;
};
constexpr SummaryColourChannel summaryColourChannels[] = {
    {"red", SummaryChannel::red}, {"green", SummaryChannel::green}, {"blue", SummaryChannel::blue}};

// Black, white and the two outputs are fractions shown on the byte scale; gamma is shown as it is.
// The neutral state is black 0, gamma 1, white 1 and outputs 0 and 1.
struct SummaryLevels {
    double black, gamma, white, outputBlack, outputWhite;
};

SummaryLevels summaryLevelsOf(const ImageEditorAdjustmentSettings& s, SummaryChannel channel)
{
    // The lookup turns a channel and a value name into a pointer to a member of the settings, so
    // the same five reads serve the composite and each colour.
    const auto at = [&](SummaryChannelValue value) { return s.*adjustmentSettingAt<double>({channel, value}); };
    return {at(SummaryChannelValue::blackPoint), at(SummaryChannelValue::gamma), at(SummaryChannelValue::whitePoint),
            at(SummaryChannelValue::outputBlackPoint), at(SummaryChannelValue::outputWhitePoint)};
}

QString levelsSummary(const ImageEditorAdjustmentSettings& s)
{
    const SummaryLevels all = summaryLevelsOf(s, SummaryChannel::composite);
    QStringList parts{L10n::format(key("imageEditor.properties.levelsLayerValue"), level(all.black),
                                   twoDecimals(all.gamma), level(all.white))};
    // The comparison is exact, not by what is displayed: an output black of 0.001 brings this part
    // in although it reads as 0.
    if (!(is(all.outputBlack, 0) && is(all.outputWhite, 1)))
        parts << L10n::format(key("imageEditor.properties.levelsLayerOutputValue"), level(all.outputBlack),
                              level(all.outputWhite));
    for (const SummaryColourChannel& colour : summaryColourChannels) {
        const SummaryLevels c = summaryLevelsOf(s, colour.channel);
        const QString title = channelTitle(colour.name, "imageEditor.levels.channel.");
        // Input and output are judged apart, so a change to red's gamma alone adds red's input
        // part and no output part.
        QStringList channel;
        if (!(is(c.black, 0) && is(c.gamma, 1) && is(c.white, 1)))
            channel << L10n::format(key("imageEditor.properties.levelsLayerChannelValue"), title, level(c.black),
                                    twoDecimals(c.gamma), level(c.white));
        if (!(is(c.outputBlack, 0) && is(c.outputWhite, 1)))
            channel << L10n::format(key("imageEditor.properties.levelsLayerChannelOutputValue"), title,
                                    level(c.outputBlack), level(c.outputWhite));
        // A neutral channel must add nothing, since an empty entry would leave two separators in a
        // row.
        if (!channel.isEmpty())
            parts << channel.join(separator);
    }
    return parts.join(separator);
}

// Built like the levels text: the composite's three tone values are always there, and everything
// else appears only when set.
QString curvesSummary(const ImageEditorAdjustmentSettings& s)
{
    const ImageEditorAdjustmentCurveFields all = adjustmentCurveFields(SummaryChannel::composite);
    QStringList parts{L10n::format(key("imageEditor.properties.curvesLayerValue"), percent(s.*all.shadows),
                                   percent(s.*all.midtones), percent(s.*all.highlights))};
    if (!(s.*all.points).empty())
        parts << L10n::format(key("imageEditor.properties.curvesLayerControlPoints"),
                              channelTitle("rgb", "imageEditor.curves.channel."), qint64((s.*all.points).size()));
    for (const SummaryColourChannel& colour : summaryColourChannels) {
        const ImageEditorAdjustmentCurveFields f = adjustmentCurveFields(colour.channel);
        const double shadows = s.*f.shadows, midtones = s.*f.midtones, highlights = s.*f.highlights;
        const std::size_t points = (s.*f.points).size();
        const QString title = channelTitle(colour.name, "imageEditor.curves.channel.");
        QStringList channel;
        // All three rest at 0 here, unlike levels, where gamma and white rest at 1.
        if (!(is(shadows, 0) && is(midtones, 0) && is(highlights, 0)))
            channel << L10n::format(key("imageEditor.properties.curvesLayerChannelValue"), title, percent(shadows),
                                    percent(midtones), percent(highlights));
        // Points are tested apart from the tone values, so a channel with two points and untouched
        // tones shows only its point count.
        if (points > 0)
            channel << L10n::format(key("imageEditor.properties.curvesLayerControlPoints"), title, qint64(points));
        if (!channel.isEmpty())
            parts << channel.join(separator);
    }
    return parts.join(separator);
}

// "imageEditor.properties.<kind>[variant]LayerValue" with the arguments the
// table gives the kind, in its order: a flag that is on names the variant,
// and a field only in the variant shows while it is on.
QString tableSummary(ImageEditorAdjustment kind, const ImageEditorAdjustmentSettings& s)
{
    using Text = ImageEditorAdjustmentSummaryText;
    QString variant;
    // A pass of its own, because the second pass needs the finished variant to decide on the
    // fields that show only with it. Should several flags of a kind be on, the last in the table
    // gives the name.
    forEachAdjustmentSettingField([&](auto member, const ImageEditorAdjustmentSettingField& field) {
        if constexpr (std::is_same_v<decltype(member), bool ImageEditorAdjustmentSettings::*>) {
            if (field.kind == kind && field.summary.text == Text::keyVariant && s.*member)
                variant = QLatin1String(field.summary.variant);
        }
    });
    std::vector<L10n::Argument> arguments;
    // Carries the preset's choice forward to the cube field within one pass, so the preset has to
    // come before the cube in the table.
    bool customTableChosen = false;
    forEachAdjustmentSettingField([&](auto member, const ImageEditorAdjustmentSettingField& field) {
        const ImageEditorAdjustmentSettingSummary& shown = field.summary;
        // Leaving out a field also moves the later arguments up a place, so each variant's format
        // has to match the shorter or longer list.
        if (field.kind != kind || shown.text == Text::none || (shown.onlyInVariant && variant.isEmpty()))
            return;
        const auto& value = s.*member;
        using T = std::remove_cvref_t<decltype(value)>;
        // The member's type decides how it is shown. A flag matches none of the branches and adds
        // no argument; its part was to name the variant.
        if constexpr (std::is_same_v<T, double>) {
            if (shown.text == Text::percent)
                arguments.emplace_back(percent(value));
            else if (shown.text == Text::rounded)
                arguments.emplace_back(rounded(value));
            else
                arguments.emplace_back(value);
        } else if constexpr (std::is_enum_v<T>) {
            if constexpr (std::is_same_v<T, ImageEditorColorLookupPreset>)
                customTableChosen = value == ImageEditorColorLookupPreset::customCube;
            arguments.emplace_back(title(value));
        } else if constexpr (std::is_same_v<T, ImageEditorColorLookupCube>) {
            // The cube's name takes the place of the last argument, the preset's title, instead of
            // adding one, so the count stays what the format expects. This relies on no other
            // argument being added between the two.
            if (customTableChosen && value.isValid() && !arguments.empty())
                arguments.back() = value.name;
        }
    });
    return L10n::formatList(
        QStringLiteral("imageEditor.properties.") + toString(kind) + variant + QStringLiteral("LayerValue"), arguments);
}

QString adjustmentSummary(const ImageEditorLayerKind::Adjustment& adjustment, const ImageEditorAdjustmentSettings& raw)
{
    // A normalised copy; the layer's stored settings stay as they are.
    const ImageEditorAdjustmentSettings s = normalized(raw);
    using A = ImageEditorAdjustment;
    switch (adjustment.adjustment) {
    // Reads the adjustment's own amount, turned into a count of levels, and not the settings.
    case A::posterize:
        return L10n::format(key("imageEditor.properties.posterizeLayerValue"),
                            qint64(posterizeLevelCount(adjustment.amount)));
    case A::levels:
        return levelsSummary(s);
    case A::curves:
        return curvesSummary(s);
    case A::brightnessContrast:
    case A::vibrance:
    case A::exposure:
    case A::hueSaturation:
    case A::shadowsHighlights:
    case A::colorBalance:
    case A::blackWhite:
    case A::channelMixer:
    case A::photoFilter:
    case A::colorLookup:
    case A::selectiveColor:
    case A::gradientMap:
        return tableSummary(adjustment.adjustment, s);
    // Kinds shown by name and a single amount, so 0.4 reads as 40. Listing them without a default
    // lets a compiler that checks switches over enums point out a kind not yet placed.
    case A::brightness:
    case A::contrast:
    case A::saturation:
    case A::hue:
    case A::invert:
    case A::threshold:
    case A::blur:
    case A::sharpen:
        break;
    }
    return L10n::format(key("imageEditor.properties.adjustmentLayerValue"), title(adjustment.adjustment),
                        percent(adjustment.amount));
}

QString frameSummary(const QRectF& frame)
{
    // Fixed text that is not looked up in the translations. A frame at 10.4, 20.6 of size 100 by
    // 50 reads "X 10  Y 21  W 100  H 50".
    return QStringLiteral("X %1  Y %2  W %3  H %4")
        .arg(rounded(frame.x()))
        .arg(rounded(frame.y()))
        .arg(rounded(frame.width()))
        .arg(rounded(frame.height()));
}

} // namespace

QString layerValueSummary(const ImageEditorLayer* layer)
{
    // Null stands for no layer and gives a fixed text with zero sizes.
    if (!layer)
        return QStringLiteral("W 0 H 0");
    const ImageEditorLayerKind& kind = layer->kind;
    if (kind.get<ImageEditorLayerKind::Group>())
        return L10n::string(key("imageEditor.properties.groupLayer"));
    // The kind holds which adjustment it is and its amount; the detailed settings sit on the layer
    // and are passed along.
    if (const auto* adjustment = kind.get<ImageEditorLayerKind::Adjustment>())
        return adjustmentSummary(*adjustment, layer->adjustmentSettings);
    if (const auto* filter = kind.get<ImageEditorLayerKind::Filter>()) {
        // Unsharp mask is the one filter here that shows more than its amount: a radius with one
        // decimal and a threshold on the byte scale, both from normalised settings.
        if (filter->filter == ImageEditorFilter::unsharpMask) {
            const ImageEditorFilterSettings settings = normalized(layer->filterSettings);
            return L10n::format(key("imageEditor.properties.unsharpFilterLayerValue"), percent(filter->amount),
                                oneDecimal(settings.unsharpRadius), level(settings.unsharpThreshold));
        }
        return L10n::format(key("imageEditor.properties.filterLayerValue"), title(filter->filter),
                            percent(filter->amount));
    }
    if (const auto* fill = kind.get<ImageEditorLayerKind::SolidColorFill>()) {
        // Keeps each channel within 0 to 255, so 1.2 shows as 255. A NaN goes round the clamp,
        // which is not defined for it, and shows as 0 through level.
        const auto channel = [](double value) {
            return level(std::isnan(value) ? value : std::clamp(value, 0.0, 1.0));
        };
        return L10n::format(key("imageEditor.properties.solidColorFillLayerValue"), channel(fill->content.red),
                            channel(fill->content.green), channel(fill->content.blue));
    }
    if (const auto* fill = kind.get<ImageEditorLayerKind::PatternFill>()) {
        const ImageEditorPatternFillContent content = normalized(fill->content);
        // The scale is printed as the number it is, whereas the gradient fill below treats its
        // scale as a fraction and shows a percentage.
        return L10n::format(key("imageEditor.properties.patternFillLayerValue"), title(content.kind),
                            percent(content.opacity), rounded(content.scale), rounded(content.offsetX),
                            rounded(content.offsetY));
    }
    if (const auto* fill = kind.get<ImageEditorLayerKind::GradientFill>()) {
        const ImageEditorGradientFillContent content = normalized(fill->content);
        return L10n::format(key("imageEditor.properties.gradientFillLayerValue"), title(content.preset),
                            L10n::string(QStringLiteral("imageEditor.gradientFill.style.") + toString(content.style)),
                            rounded(content.angle), percent(content.scale));
    }
    // The layer's text is passed whole, without shortening.
    if (const auto* text = kind.get<ImageEditorLayerKind::Text>())
        return L10n::format(key("imageEditor.properties.textLayerValue"), text->content.text,
                            rounded(text->content.fontSize));
    // The size comes from the layer's frame, not from the shape's content.
    if (const auto* shape = kind.get<ImageEditorLayerKind::Shape>())
        return L10n::format(key("imageEditor.properties.shapeLayerValue"), title(shape->content.kind),
                            rounded(layer->frame.width()), rounded(layer->frame.height()));
    // Reached by a layer whose kind matched none of the tests above.
    return frameSummary(layer->frame);
}

QString selectedLayerValueSummary(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selectedLayerID)
        return layerValueSummary(nullptr);
    // Found by the list's table of ids: the panel asks at every refresh, and
    // a walk met each of 10,000 layers.
    const std::optional<std::size_t> index = document.layers.indexOf(*document.selectedLayerID);
    // A selected id that is no longer in the list gives the same text as no selection. The pointer
    // into the list is used only during this call.
    return layerValueSummary(index ? &document.layers[*index] : nullptr);
}

} // namespace nilt
