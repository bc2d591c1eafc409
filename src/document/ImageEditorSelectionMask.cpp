/*
 * Checks a selection mask's dimensions against its bytes and turns masks into JSON and back.
 * Writing copies the three fields unchecked; reading checks that the stored bytes are integers in
 * range, but not that their count fits width and height. A mask just read can therefore still fail
 * isWellFormed().
 */
#include "document/ImageEditorSelectionMask.h"

#include <QJsonArray>

#include <cmath>
#include <vector>

namespace nilt {

bool ImageEditorSelectionMask::isWellFormed() const
{
    qint64 count = 0;
    // The sign tests keep -2 x -3 from passing as a 6-byte mask and make the unsigned cast below
    // exact. The builtin returns true when the product does not fit in 64 bits.
    if (width < 1 || height < 1 || __builtin_mul_overflow(width, height, &count))
        return false;
    return std::uint64_t(count) == alpha.size();
}

QJsonObject toJson(const ImageEditorSelectionMask& mask)
{
    QJsonArray bytes;
    for (const std::uint8_t byte : mask.alpha)
        bytes.append(int(byte));
    return QJsonObject{
        {QStringLiteral("width"), mask.width},
        {QStringLiteral("height"), mask.height},
        {QStringLiteral("alpha"), bytes},
    };
}

template <>
std::expected<ImageEditorSelectionMask, QString> fromJson<ImageEditorSelectionMask>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("selection mask: expected an object"));
    ImageEditorSelectionMask mask;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("width"), mask.width);
    reader.required(QLatin1String("height"), mask.height);
    reader.requiredWith(QLatin1String("alpha"), mask.alpha,
                        [](const QJsonValue& stored) -> std::expected<SharedBytes, QString> {
                            if (!stored.isArray())
                                return std::unexpected(QStringLiteral("expected an array of bytes"));
                            const QJsonArray array = stored.toArray();
                            std::vector<std::uint8_t> bytes;
                            bytes.reserve(std::size_t(array.size()));
                            for (qsizetype i = 0; i < array.size(); ++i) {
                                const QJsonValue element = array.at(i);
                                // A non-number reads as -1 here and is refused below. 255 passes
                                // while 256 and 12.5 do not, so the narrowing cast loses nothing.
                                const double number = element.toDouble(-1);
                                if (!element.isDouble() || number < 0 || number > 255 || number != std::trunc(number))
                                    return std::unexpected(QStringLiteral("[%1]: expected an integer 0...255").arg(i));
                                bytes.push_back(std::uint8_t(number));
                            }
                            return SharedBytes(std::move(bytes));
                        });
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return mask;
}

} // namespace nilt
