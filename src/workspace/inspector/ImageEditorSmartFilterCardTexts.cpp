/*
 * Turns the state of a smart filter control into the text its card shows. The value texts first
 * ask one shared helper whether a fixed text applies, and read the value only when it gives none.
 * The blend mode goes its own way, since an unavailable state still names a mode, and the badge
 * depends on two flags alone.
 */
#include "workspace/inspector/ImageEditorSmartFilterCardTexts.h"

#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "workspace/inspector/ImageEditorInspectorNumbers.h"

namespace nilt::ImageEditorSmartFilterCardTexts {
namespace {

// An empty optional tells the caller that the state holds a value, which it then dereferences
// without another test. An unavailable state gives an optional that does hold a string, an empty
// one, so the caller's test succeeds and it returns blank text.
template <typename T>
std::optional<QString> unvaluedText(const ImageEditorSmartFilterValueState<T>& state)
{
    if (state.isMixed())
        return L10n::string(QStringLiteral("imageEditor.properties.multipleValues"));
    if (state.isUnavailable())
        return QString();
    return std::nullopt;
}

} // namespace

QString percent(const ImageEditorSmartFilterValueState<double>& state)
{
    if (std::optional<QString> text = unvaluedText(state))
        return *text;
    return L10n::format(QStringLiteral("imageEditor.option.percentPreset"),
                        qint64(ImageEditorInspectorNumbers::displayedScaledInteger(*state.valueIfAny(), 100)));
}

QString feather(const ImageEditorSmartFilterValueState<double>& state)
{
    if (std::optional<QString> text = unvaluedText(state))
        return *text;
    return L10n::format(QStringLiteral("imageEditor.option.smartFilterMaskFeatherValue"),
                        qint64(ImageEditorInspectorNumbers::displayedInteger(*state.valueIfAny())));
}

QString inverted(const ImageEditorSmartFilterValueState<bool>& state)
{
    if (std::optional<QString> text = unvaluedText(state))
        return *text;
    return L10n::string(*state.valueIfAny() ? QStringLiteral("imageEditor.state.smartFilterMaskInverted")
                                            : QStringLiteral("imageEditor.state.smartFilterMaskNormal"));
}

QString blendMode(const ImageEditorSmartFilterValueState<ImageEditorBlendMode>& state, ImageEditorBlendMode fallback)
{
    // unvaluedText is not used here because it would turn an unavailable state into blank text
    // instead of the fallback's title.
    if (state.isMixed())
        return L10n::string(QStringLiteral("imageEditor.properties.multipleValues"));
    return title(state.isValue() ? *state.valueIfAny() : fallback);
}

std::optional<QString> badge(bool isLoaded, bool isModified)
{
    if (!isLoaded)
        return std::nullopt;
    return L10n::string(isModified ? QStringLiteral("imageEditor.state.editingModified")
                                   : QStringLiteral("imageEditor.state.editing"));
}

} // namespace nilt::ImageEditorSmartFilterCardTexts
