#pragma once

#include "automation/NiltJSONValue.h"
#include "document/ImageEditorTool.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "platform/EnumNames.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <set>
#include <span>
#include <vector>

namespace nilt {

// Small conversions the tool routes, the catalogue and the tool handlers
// share: enumeration cases to their texts, identifier sets to UUID texts,
// canvas points to stroke samples and back, and the tool list.

// The texts of `cases`, in list order.
template <typename Case, typename Name>
QStringList caseNames(std::span<const Case> cases, Name name)
{
    QStringList names;
    names.reserve(qsizetype(cases.size()));
    for (const Case& value : cases)
        names.append(name(value));
    return names;
}

// The same texts as JSON strings.
template <typename Case, typename Name>
NiltJSONArray caseNameValues(std::span<const Case> cases, Name name)
{
    NiltJSONArray values;
    values.reserve(cases.size());
    for (const Case& value : cases)
        values.emplace_back(QString(name(value)));
    return values;
}

// Every case of a named enumeration by its stored name, in case order.
template <NamedEnum E>
QStringList caseNames()
{
    static constexpr auto cases = allCases<E>();
    return caseNames(std::span<const E>(cases), [](E value) { return toString(value); });
}

template <NamedEnum E>
NiltJSONArray caseNameValues()
{
    static constexpr auto cases = allCases<E>();
    return caseNameValues(std::span<const E>(cases), [](E value) { return toString(value); });
}

// Upper-case 8-4-4-4-12 texts, in the set's order.
QStringList uuidStrings(const std::set<QUuid>& ids);
NiltJSONArray uuidStringValues(const std::set<QUuid>& ids);

// One sample per point, without pressure or tilt.
std::vector<ImageEditorBrushStrokeSample> strokeSamples(std::span<const QPointF> points);
std::vector<QPointF> strokePoints(std::span<const ImageEditorBrushStrokeSample> samples);

// One {"id", "title"} object per tool, in order: the tool's case name and
// its localised name.
NiltJSONArray toolListValue(std::span<const ImageEditorTool> tools);

} // namespace nilt
