#include "filters/ImageEditorSmartFilterSummary.h"

#include "document/ImageEditorDocument.h"
#include "document/filters/ImageEditorFilterSettingFields.h"
#include "document/filters/ImageEditorSmartFilter.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/Numeric.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace nilt {
namespace {

using L10n::Argument;

// A canvas size read from a file may be anything; a product of it must
// neither overflow nor turn NaN into an integer.
qint64 wholeNumber(double value) { return clampedIntegral<qint64>(roundHalfAwayFromZero(value)); }

Argument integerArgument(double value) { return wholeNumber(value); }

// Infinity and NaN show as a dash, since the format would print them as words. 3.14 shows as 3.1.
Argument oneDecimal(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("—");
    return QString::asprintf("%.1f", value);
}

// The sign is printed for positive numbers too: 5 gives +5, -3 gives -3 and 0 gives +0.
Argument signedInteger(double value) { return QString::asprintf("%+lld", static_cast<long long>(wholeNumber(value))); }

// The title becomes the first argument, so the texts can count on it there and the filter's own
// values start at the second.
QString item(const char* key, const QString& filterTitle, std::vector<Argument> values)
{
    values.insert(values.begin(), filterTitle);
    return L10n::formatList(QLatin1String(key), values);
}

QString genericItem(const QString& filterTitle, double intensity)
{
    return item("imageEditor.properties.smartFilterItem", filterTitle, {integerArgument(intensity * 100)});
}

// What an absent field's stand-in scales with, beyond the strength.
struct SummaryScene {
    // The filter's clamped intensity, where 1 is full strength.
    double strength;
    QSizeF canvas;
    // Worked out in kindItem from the shorter side of the selected layer's image, or of the canvas
    // without a layer.
    double pushReach;
};

// A field that scales with no size gets 1. On a canvas 800 wide, halfCanvasWidth gives 400.
double summaryExtent(ImageEditorFilterStandInExtent extent, const SummaryScene& scene)
{
    switch (extent) {
    case ImageEditorFilterStandInExtent::one:
        break;
    case ImageEditorFilterStandInExtent::halfCanvasWidth:
        return scene.canvas.width() * 0.5;
    case ImageEditorFilterStandInExtent::halfCanvasHeight:
        return scene.canvas.height() * 0.5;
    case ImageEditorFilterStandInExtent::pushReach:
        return scene.pushReach;
    }
    return 1;
}

double standInValue(const ImageEditorFilterSettingField& field, const ImageEditorFilterSettings& s,
                    const SummaryScene& scene)
{
    const ImageEditorFilterStandIn& absent = field.absent;
    const double value =
        absent.value(scene.strength, absent.times ? s.*absent.times : 1, summaryExtent(absent.extent, scene));
    // Where the field asks for it, the computed value is held to the range of stored values, so a
    // large canvas cannot push the shown number past it.
    return absent.clamped ? field.number.stored.clamped(value) : value;
}

// The field's rule decides how the number is written: 0.35 under integerTimes100 shows as 35, and
// 0.35 under oneDecimal goes through with one decimal place.
Argument ruledArgument(ImageEditorFilterValueRule rule, double value)
{
    switch (rule) {
    case ImageEditorFilterValueRule::integer:
        break;
    case ImageEditorFilterValueRule::integerTimes100:
        return integerArgument(value * 100);
    case ImageEditorFilterValueRule::oneDecimal:
        return oneDecimal(value);
    case ImageEditorFilterValueRule::signedInteger:
        return signedInteger(value);
    }
    return integerArgument(value);
}

// The arguments the table gives `kind`, in its order; a needed field left
// out makes them incomplete.
struct SummaryArguments {
    std::vector<Argument> values;
    // Goes into the middle of the text key, not into the arguments.
    QString variant;
    bool complete = true;
};

// Visits the whole field table and keeps what is meant for this kind. A return inside the lambda
// ends one field, not the walk.
SummaryArguments tableArguments(ImageEditorFilter kind, const ImageEditorFilterSettings& s, const SummaryScene& scene)
{
    using Text = ImageEditorFilterSummaryText;
    SummaryArguments found;
    std::vector<Argument> last;
    forEachFilterSettingField([&](auto member, const ImageEditorFilterSettingField& field) {
        const ImageEditorFilterSettingSummary& shown = field.summary;
        if (shown.text == Text::none || !field.summaryShownBy().contains(kind))
            return;
        const auto& stored = s.*member;
        using T = std::remove_cvref_t<decltype(stored)>;
        // Fields marked last are set aside and appended after the walk, so their place in the text
        // need not match their place in the table.
        std::vector<Argument>& into = shown.last ? last : found.values;
        // The member's type picks the branch at compile time: a plain enum, a plain double, or an
        // optional. The value_type below exists only for the optionals, so a run-time test would
        // not compile.
        if constexpr (std::is_enum_v<T>) {
            into.emplace_back(title(stored));
        } else if constexpr (std::is_same_v<T, double>) {
            into.push_back(ruledArgument(shown.rule, stored));
        } else {
            using V = typename T::value_type;
            // A variant field adds no argument. It switches to another text when it holds a value;
            // its presence is tested, not the value itself.
            if (shown.text == Text::variant) {
                if (stored)
                    found.variant = QLatin1String(shown.on);
                return;
            }
            if (!stored && shown.needed) {
                found.complete = false;
                return;
            }
            if constexpr (std::is_enum_v<V>)
                into.emplace_back(title(stored.value_or(V{})));
            else if constexpr (std::is_same_v<V, bool>)
                into.emplace_back(
                    L10n::string(QLatin1String(stored.value_or(field.absent.flag()) ? shown.on : shown.off)));
            else
                into.push_back(ruledArgument(shown.rule, stored ? *stored : standInValue(field, s, scene)));
        }
    });
    found.values.insert(found.values.end(), last.begin(), last.end());
    return found;
}

// The filter's own part of its text key "imageEditor.properties.smartFilter<part>Item".
const char* itemKeyPart(ImageEditorFilter kind)
{
    using F = ImageEditorFilter;
    // An empty part leads to the generic key. Minimum and maximum share one text and are told
    // apart by the title in it.
    switch (kind) {
    case F::gaussianBlur:
        return "GaussianBlur";
    case F::sharpen:
    case F::median:
    case F::findEdges:
        break;
    case F::pixelate:
        return "Pixelate";
    case F::motionBlur:
        return "MotionBlur";
    case F::addNoise:
        return "AddNoise";
    case F::unsharpMask:
        return "Unsharp";
    case F::highPass:
        return "HighPass";
    case F::emboss:
        return "Emboss";
    case F::minimum:
    case F::maximum:
        return "Morphology";
    case F::oilPaint:
        return "OilPaint";
    case F::vignette:
        return "Vignette";
    case F::offset:
        return "Offset";
    case F::wave:
        return "Wave";
    case F::ripple:
        return "Ripple";
    case F::pinch:
        return "Pinch";
    case F::spherize:
        return "Spherize";
    case F::lensCorrection:
        return "LensCorrection";
    case F::liquifyPush:
        return "LiquifyPush";
    case F::liquifyTwirl:
        return "LiquifyTwirl";
    case F::liquifyPuckerBloat:
        return "LiquifyPuckerBloat";
    }
    return "";
}

QString kindItem(const ImageEditorViewModel& viewModel, const ImageEditorSmartFilter& filter)
{
    using F = ImageEditorFilter;
    const QString name = title(filter.kind);
    const double i = filter.clampedIntensity();
    if (filter.kind == F::median)
        return genericItem(name, i);
    // At exactly full strength the title stands alone; at 0.5 it is followed by 50.
    if (filter.kind == F::findEdges)
        return i == 1 ? name : genericItem(name, i);
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    const QSizeF size = layer ? layer->image.size : document.canvasSize;
    // An image of 1000 by 600 gives 600 * 0.45 = 270, then 270 * 0.42 = 113.4. The floor of 2
    // keeps tiny or empty images from giving no reach: the result is at least 0.84.
    const SummaryScene scene{i, document.canvasSize,
                             std::max(std::min(size.width(), size.height()) * 0.45, 2.0) * 0.42};
    SummaryArguments arguments = tableArguments(filter.kind, filter.resolvedSettings(), scene);
    if (!arguments.complete)
        return genericItem(name, i);
    // A high pass of the panel's own shows its gain in place of the strength.
    const bool leadsWithStrength =
        filter.kind == F::emboss || (filter.kind == F::highPass && arguments.variant.isEmpty());
    // Put in front before the title is, so the final order is title, strength, table values, then
    // the fields marked last.
    if (leadsWithStrength)
        arguments.values.insert(arguments.values.begin(), integerArgument(i * 100));
    // A Gaussian blur of the backdrop has a text of its own but takes the same arguments.
    const QLatin1String part(filter.kind == F::gaussianBlur && filter.appliesToBackdrop ? "BackgroundBlur"
                                                                                        : itemKeyPart(filter.kind));
    arguments.values.insert(arguments.values.begin(), name);
    return L10n::formatList(QStringLiteral("imageEditor.properties.smartFilter") + part + arguments.variant
                                + QStringLiteral("Item"),
                            arguments.values);
}

} // namespace

QString smartFilterSummaryItem(const ImageEditorViewModel& viewModel, const ImageEditorSmartFilter& filter)
{
    const QString text = kindItem(viewModel, filter);
    if (!filter.isEnabled)
        return L10n::format(QStringLiteral("imageEditor.properties.smartFilterDisabled"), text);
    return text;
}

// No selected layer and a layer without filters give the same text.
QString smartFilterSummary(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    if (!layer || layer->smartFilters.empty())
        return L10n::string(QStringLiteral("imageEditor.properties.smartFiltersEmpty"));
    QStringList items;
    for (const ImageEditorSmartFilter& filter : layer->smartFilters)
        items.push_back(smartFilterSummaryItem(viewModel, filter));
    return items.join(L10n::string(QStringLiteral("imageEditor.properties.smartFilterSeparator")));
}

} // namespace nilt
