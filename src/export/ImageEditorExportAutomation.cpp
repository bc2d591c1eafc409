#include "export/ImageEditorExportAutomation.h"

#include "document/export/ImageEditorExportSettings.h"
#include "export/ImageEditorExportNaming.h"
#include "export/ImageEditorExportOperations.h"
#include "platform/EnumNames.h"

#include <QJsonValue>
#include <QMimeDatabase>

namespace nilt {

std::expected<QJsonObject, QString> renderExportForAutomation(const ImageEditorViewModel& viewModel,
                                                              const QJsonObject& arguments)
{
    const auto named = [&arguments]<typename E>(const char* key, const char* fallback) -> std::optional<E> {
        const QJsonValue value = arguments.value(QLatin1String(key));
        if (value.isUndefined())
            return fromString<E>(QString::fromLatin1(fallback));
        return value.isString() ? fromString<E>(value.toString()) : std::nullopt;
    };
    const std::optional<ImageEditorExportFormat> format = named.operator()<ImageEditorExportFormat>("format", "png");
    const std::optional<ImageEditorExportScope> scope = named.operator()<ImageEditorExportScope>("scope", "composited");
    if (!format || !scope)
        return std::unexpected(QStringLiteral("Unsupported export format or scope"));

    ImageEditorExportSettings settings;
    settings.format = *format;
    settings.scope = *scope;
    if (*scope == ImageEditorExportScope::slice) {
        const QJsonValue slice = arguments.value(QLatin1String("sliceID"));
        if (!slice.isUndefined()) {
            const QUuid id(slice.toString());
            if (!slice.isString() || id.isNull())
                return std::unexpected(QStringLiteral("Invalid UUID argument: sliceID"));
            settings.sliceID = id;
        }
    }
    settings.scale = arguments.value(QLatin1String("scale")).toDouble(1);
    settings.quality = arguments.value(QLatin1String("quality")).toDouble(0.9);

    const std::expected<QByteArray, QString> data = exportData(viewModel, settings);
    if (!data)
        return std::unexpected(exportFailurePrefix + data.error());
    const std::vector<QString> names = exportFilenames(viewModel, settings);
    const QString extension = fileExtension(*format);
    const QMimeType mime =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    QJsonObject result;
    result.insert(QStringLiteral("filename"), names.empty() ? QStringLiteral("nilt.") + extension : names.front());
    result.insert(QStringLiteral("mimeType"),
                  mime.isDefault() ? QStringLiteral("application/octet-stream") : mime.name());
    result.insert(QStringLiteral("base64"), QString::fromLatin1(data->toBase64()));
    return result;
}

} // namespace nilt
