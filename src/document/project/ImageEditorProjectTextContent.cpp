/*
 * Carries a text's content between the editor's struct, the project record and JSON. Saving runs
 * `make` and then `toJson`; loading runs `fromJson` and then `textContent`, which is where absent
 * fields receive their defaults and the quarter turns are brought into range. The functions share
 * no state, but each repeats the field list by hand and both JSON functions repeat the key
 * strings, so they have to be changed together.
 */
#include "document/project/ImageEditorProjectTextContent.h"

#include "document/ImageEditorContentFieldsEqual.h"
#include "document/ImageEditorTextContent.h"
#include "document/project/ProjectRecordFields.h"
#include "platform/JsonGeometry.h"

namespace nilt {

ImageEditorProjectTextContent ImageEditorProjectTextContent::make(const ImageEditorTextContent& content)
{
    // Assigning a plain value to an optional member makes it present, even when the value is false
    // or 0; that is why those keys appear in the saved object. The turns go through
    // `normalizedQuarterTurns` instead of being copied raw.
    return {
        .text = content.text,
        .color = ImageEditorProjectColor::make(content.color),
        .fontSize = content.fontSize,
        .fontFamilyName = content.fontFamilyName,
        .point = content.point,
        .isBold = content.isBold,
        .isItalic = content.isItalic,
        .isUnderlined = content.isUnderlined,
        .isStruckThrough = content.isStruckThrough,
        .characterSpacing = content.characterSpacing,
        .lineSpacing = content.lineSpacing,
        .boxWidth = content.boxWidth,
        .boxHeight = content.boxHeight,
        .alignment = content.alignment,
        .leftIndent = content.leftIndent,
        .rightIndent = content.rightIndent,
        .firstLineIndent = content.firstLineIndent,
        .paragraphSpacing = content.paragraphSpacing,
        .textCase = content.textCase,
        .truncatesOverflow = content.truncatesOverflow,
        .verticalAlignment = content.verticalAlignment,
        .quarterTurns = content.normalizedQuarterTurns(),
        .isMirrored = content.isMirrored,
    };
}

// The turns are compared here as raw numbers. Records holding 0 and 4 turns are unequal, although
// `textContent` gives 0 for both.
bool operator==(const ImageEditorProjectTextContent& a, const ImageEditorProjectTextContent& b)
{
    return textFieldsEqualButTurns(a, b) && a.quarterTurns == b.quarterTurns;
}

ImageEditorTextContent textContent(const ImageEditorProjectTextContent& projectText)
{
    ImageEditorTextContent content;
    content.text = projectText.text;
    content.color = projectText.color.color();
    content.fontSize = projectText.fontSize;
    // The argument of `value_or` is evaluated before the call, so the default family is looked up
    // even when the record names one.
    content.fontFamilyName = projectText.fontFamilyName.value_or(ImageEditorTextContent::defaultFontFamilyName());
    content.point = projectText.point;
    content.isBold = projectText.isBold;
    content.isItalic = projectText.isItalic;
    // From here on, absent and stored default values become the same. Saving the content again
    // goes through `make`, which fills them all, so an older file gains the keys it lacked.
    content.isUnderlined = projectText.isUnderlined.value_or(false);
    content.isStruckThrough = projectText.isStruckThrough.value_or(false);
    content.characterSpacing = projectText.characterSpacing;
    content.lineSpacing = projectText.lineSpacing;
    content.boxWidth = projectText.boxWidth;
    content.boxHeight = projectText.boxHeight.value_or(0);
    content.alignment = projectText.alignment;
    content.leftIndent = projectText.leftIndent.value_or(0);
    content.rightIndent = projectText.rightIndent.value_or(0);
    content.firstLineIndent = projectText.firstLineIndent.value_or(0);
    content.paragraphSpacing = projectText.paragraphSpacing.value_or(0);
    content.textCase = projectText.textCase.value_or(ImageEditorTextCase::original);
    content.truncatesOverflow = projectText.truncatesOverflow.value_or(false);
    content.verticalAlignment = projectText.verticalAlignment.value_or(ImageEditorTextVerticalAlignment::top);
    // Brings any stored integer into 0 to 3. In C++ the remainder takes the sign of the dividend,
    // so a single `% 4` is not enough: -1 % 4 is -1, adding 4 gives 3, and the last `% 4` leaves
    // 3. For 5 the steps give 1, 5 and 1. Reducing before the cast also means the narrowing to int
    // cannot lose anything.
    content.quarterTurns = int(((projectText.quarterTurns % 4) + 4) % 4);
    content.isMirrored = projectText.isMirrored;
    return content;
}

QJsonObject toJson(const ImageEditorProjectTextContent& content)
{
    // The ten keys `fromJson` requires; leaving one out would make the saved object unreadable.
    QJsonObject object{
        {QStringLiteral("text"), content.text},
        {QStringLiteral("color"), toJson(content.color)},
        {QStringLiteral("fontSize"), content.fontSize},
        {QStringLiteral("point"), pointToJson(content.point)},
        {QStringLiteral("isBold"), content.isBold},
        {QStringLiteral("isItalic"), content.isItalic},
        {QStringLiteral("characterSpacing"), content.characterSpacing},
        {QStringLiteral("lineSpacing"), content.lineSpacing},
        {QStringLiteral("boxWidth"), content.boxWidth},
        {QStringLiteral("alignment"), toString(content.alignment)},
    };
    // Both helpers skip a field only when its optional is empty, so a present false or 0 is
    // written. This one takes the types QJsonValue can be built from directly: strings, booleans
    // and numbers.
    const auto insert = [&object](const char* key, const auto& field) {
        if (field)
            object.insert(QLatin1String(key), QJsonValue(*field));
    };
    // For enum fields, which are stored by name through `toString` and not as a number, so
    // reordering the enumerators does not change what a saved file means.
    const auto insertCase = [&object](const char* key, const auto& field) {
        if (field)
            object.insert(QLatin1String(key), toString(*field));
    };
    insert("fontFamilyName", content.fontFamilyName);
    insert("isUnderlined", content.isUnderlined);
    insert("isStruckThrough", content.isStruckThrough);
    insert("boxHeight", content.boxHeight);
    insert("leftIndent", content.leftIndent);
    insert("rightIndent", content.rightIndent);
    insert("firstLineIndent", content.firstLineIndent);
    insert("paragraphSpacing", content.paragraphSpacing);
    insertCase("textCase", content.textCase);
    insert("truncatesOverflow", content.truncatesOverflow);
    insertCase("verticalAlignment", content.verticalAlignment);
    // These two are plain members, so here the value itself decides: 0 turns and an unmirrored
    // text write no key, and `fromJson` restores exactly those defaults when the keys are missing.
    // The number is written as the record holds it, so a 4 read from a file is written back as 4.
    if (content.quarterTurns != 0)
        object.insert(QStringLiteral("quarterTurns"), double(content.quarterTurns));
    if (content.isMirrored)
        object.insert(QStringLiteral("isMirrored"), true);
    return object;
}

template <>
std::expected<ImageEditorProjectTextContent, QString> fromJson<ImageEditorProjectTextContent>(const QJsonValue& value)
{
    // Checked up front because QJsonValue::toObject gives an empty object for any other type,
    // which would be reported as a missing field.
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a text content object"));
    ImageEditorProjectTextContent content;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("text"), content.text);
    reader.requiredWith(QLatin1String("color"), content.color, fromJson<ImageEditorProjectColor>);
    reader.required(QLatin1String("fontSize"), content.fontSize);
    reader.optionalWith(QLatin1String("fontFamilyName"), content.fontFamilyName, textFromJson);
    reader.requiredWith(QLatin1String("point"), content.point, pointFromJson);
    reader.required(QLatin1String("isBold"), content.isBold);
    reader.required(QLatin1String("isItalic"), content.isItalic);
    // `required` and `optional` here have to agree with `toJson`: a field it may leave out must be
    // read as optional, or a record with that field absent could be written but not read back.
    reader.optional(QLatin1String("isUnderlined"), content.isUnderlined);
    reader.optional(QLatin1String("isStruckThrough"), content.isStruckThrough);
    reader.required(QLatin1String("characterSpacing"), content.characterSpacing);
    reader.required(QLatin1String("lineSpacing"), content.lineSpacing);
    reader.required(QLatin1String("boxWidth"), content.boxWidth);
    reader.optional(QLatin1String("boxHeight"), content.boxHeight);
    reader.required(QLatin1String("alignment"), content.alignment);
    reader.optional(QLatin1String("leftIndent"), content.leftIndent);
    reader.optional(QLatin1String("rightIndent"), content.rightIndent);
    reader.optional(QLatin1String("firstLineIndent"), content.firstLineIndent);
    reader.optional(QLatin1String("paragraphSpacing"), content.paragraphSpacing);
    reader.optional(QLatin1String("textCase"), content.textCase);
    reader.optional(QLatin1String("truncatesOverflow"), content.truncatesOverflow);
    reader.optional(QLatin1String("verticalAlignment"), content.verticalAlignment);
    // Kept as stored, without reduction to 0 to 3, so code that reads the record directly must
    // allow for other values.
    reader.optional(QLatin1String("quarterTurns"), content.quarterTurns);
    reader.optional(QLatin1String("isMirrored"), content.isMirrored);
    // The one point where read errors are noticed. Before it, `content` may mix stored values with
    // defaults, so new checks that rely on its fields belong after this line.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return content;
}

} // namespace nilt
