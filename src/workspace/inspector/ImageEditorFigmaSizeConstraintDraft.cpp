#include "workspace/inspector/ImageEditorFigmaSizeConstraintDraft.h"

#include <cmath>

namespace nilt::ImageEditorFigmaSizeConstraintDraft {

Commit commitFor(const QString& draft, const QLocale& locale)
{
    const QString text = draft.trimmed();
    if (text.isEmpty())
        return Clear{};
    QLocale strict = locale;
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = strict.toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return Unreadable{};
    return value;
}

} // namespace nilt::ImageEditorFigmaSizeConstraintDraft
