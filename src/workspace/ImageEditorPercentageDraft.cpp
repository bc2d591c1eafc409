/*
 * Converts between typed percentages and fractions, leaving the number syntax to
 * ImageEditorNumberDraft.
 */
#include "workspace/ImageEditorPercentageDraft.h"

#include "workspace/ImageEditorNumberDraft.h"

#include <cmath>

namespace nilt::ImageEditorPercentageDraft {

std::optional<double> parse(const QString& text)
{
    QString s = text.trimmed();
    // Only one sign is removed, so "50%%" is refused. The blank left by "12,5 %" is trimmed by the
    // number parser, giving 0.125.
    if (s.endsWith(u'%'))
        s.chop(1);
    const std::optional<double> n = ImageEditorNumberDraft::parse(s);
    if (!n)
        return std::nullopt;
    if (*n <= 0)
        return 0.0;
    if (*n >= 100)
        return 1.0;
    return *n / 100;
}

QString format(double value)
{
    // NaN and both infinities stay at 0.
    double p = 0;
    if (std::isfinite(value))
        p = value >= 1 ? 100 : std::max(value, 0.0) * 100;
    return ImageEditorNumberDraft::format(p, 2);
}

} // namespace nilt::ImageEditorPercentageDraft
