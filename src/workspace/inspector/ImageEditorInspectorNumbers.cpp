/*
 * Rounds numbers for display and fills localised titles with them; the whole-number forms all go
 * through displayedInteger and share its fallback of 0.
 */
#include "workspace/inspector/ImageEditorInspectorNumbers.h"

#include "platform/L10n.h"
#include "platform/Numeric.h"

namespace nilt::ImageEditorInspectorNumbers {

std::int64_t displayedInteger(double value) { return checkedRounded<std::int64_t>(value).value_or(0); }

// 0.5 at a scale of 255 is 127.5, shown as 128.
std::int64_t displayedScaledInteger(double value, double scale) { return displayedInteger(value * scale); }

QString stepperTitle(const QString& key, double value, bool showsInteger)
{
    if (showsInteger)
        return L10n::format(key, qint64(displayedInteger(value)));
    return L10n::format(key, value);
}

} // namespace nilt::ImageEditorInspectorNumbers
