/*
 * Reaches the nine range records of the settings through one table of member pointers, indexed by
 * the range's enumerator number. Writing and reading JSON walk the enum's cases and use its names
 * as keys, while the four numbers of a range are left to the functions for the values record.
 * Neither setting nor decoding clamps anything; only normalized does.
 */
#include "document/adjustments/ImageEditorSelectiveColorSettings.h"

namespace nilt {

namespace {

using Member = ImageEditorSelectiveColorValues ImageEditorSelectiveColorSettings::*;

// The ranges in case order, as members of the record.
constexpr Member rangeMembers[] = {
    &ImageEditorSelectiveColorSettings::reds,   &ImageEditorSelectiveColorSettings::yellows,
    &ImageEditorSelectiveColorSettings::greens, &ImageEditorSelectiveColorSettings::cyans,
    &ImageEditorSelectiveColorSettings::blues,  &ImageEditorSelectiveColorSettings::magentas,
    &ImageEditorSelectiveColorSettings::whites, &ImageEditorSelectiveColorSettings::neutrals,
    &ImageEditorSelectiveColorSettings::blacks,
};
// Catches a range added to the enum but not to the table. It compares counts only, so two entries
// in the wrong order would still build and swap their corrections.
static_assert(std::size(rangeMembers) == caseCount<ImageEditorSelectiveColorRange>());

} // namespace

const ImageEditorSelectiveColorValues&
ImageEditorSelectiveColorSettings::valuesForRange(ImageEditorSelectiveColorRange range) const
{
    // The number is used directly as the index, so the range must be one of the declared cases.
    return this->*rangeMembers[std::size_t(range)];
}

void ImageEditorSelectiveColorSettings::setValuesForRange(ImageEditorSelectiveColorRange range, double cyan,
                                                          double magenta, double yellow, double black)
{
    // Replaces all four corrections at once and stores them as given, so 1.5 stays 1.5 until the
    // settings are normalised.
    this->*rangeMembers[std::size_t(range)] = {cyan, magenta, yellow, black};
}

ImageEditorSelectiveColorSettings normalized(const ImageEditorSelectiveColorSettings& settings)
{
    ImageEditorSelectiveColorSettings result;
    for (const Member member : rangeMembers)
        result.*member = normalized(settings.*member);
    return result;
}

QJsonObject toJson(const ImageEditorSelectiveColorSettings& settings)
{
    QJsonObject object;
    for (const auto range : allCases<ImageEditorSelectiveColorRange>())
        object.insert(toString(range), toJson(settings.valuesForRange(range)));
    return object;
}

template <>
std::expected<ImageEditorSelectiveColorSettings, QString>
fromJson<ImageEditorSelectiveColorSettings>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    JsonFieldReader reader(value.toObject());
    ImageEditorSelectiveColorSettings settings;
    for (const auto range : allCases<ImageEditorSelectiveColorRange>()) {
        const std::string_view name = EnumNames<ImageEditorSelectiveColorRange>::names[std::size_t(range)];
        reader.requiredWith(QLatin1String(name.data(), qsizetype(name.size())),
                            settings.*rangeMembers[std::size_t(range)], fromJson<ImageEditorSelectiveColorValues>);
    }
    // Looked at once, after all the ranges have been tried; on an error the partly filled settings
    // are dropped.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return settings;
}

} // namespace nilt
