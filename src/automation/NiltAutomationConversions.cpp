/*
 * Copies sets and spans element by element into the forms that answers and painting use, keeping
 * their order; empty input gives an empty result.
 */
#include "automation/NiltAutomationConversions.h"

#include "automation/NiltAutomationArguments.h"

namespace nilt {

QStringList uuidStrings(const std::set<QUuid>& ids)
{
    QStringList texts;
    texts.reserve(qsizetype(ids.size()));
    // A std::set iterates in ascending order without duplicates, so equal sets give equal lists.
    for (const QUuid& id : ids)
        texts.append(automationUUIDText(id));
    return texts;
}

NiltJSONArray uuidStringValues(const std::set<QUuid>& ids)
{
    NiltJSONArray values;
    values.reserve(ids.size());
    for (const QUuid& id : ids)
        values.emplace_back(automationUUIDText(id));
    return values;
}

std::vector<ImageEditorBrushStrokeSample> strokeSamples(std::span<const QPointF> points)
{
    std::vector<ImageEditorBrushStrokeSample> samples;
    samples.reserve(points.size());
    // Pressure and tilt stay unset, which is distinct from a value of zero.
    for (const QPointF& point : points)
        samples.push_back({.point = point, .pressure = std::nullopt, .tilt = std::nullopt});
    return samples;
}

// Pressure and tilt are dropped here, so turning samples into points and back with strokeSamples
// does not restore them.
std::vector<QPointF> strokePoints(std::span<const ImageEditorBrushStrokeSample> samples)
{
    std::vector<QPointF> points;
    points.reserve(samples.size());
    for (const ImageEditorBrushStrokeSample& sample : samples)
        points.push_back(sample.point);
    return points;
}

NiltJSONArray toolListValue(std::span<const ImageEditorTool> tools)
{
    NiltJSONArray list;
    list.reserve(tools.size());
    for (const ImageEditorTool tool : tools)
        list.emplace_back(
            NiltJSONObject{{QStringLiteral("id"), toString(tool)}, {QStringLiteral("title"), title(tool)}});
    return list;
}

} // namespace nilt
