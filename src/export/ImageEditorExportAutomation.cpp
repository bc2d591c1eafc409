/*
 * Answers an automation request for an export in two steps. The first reads the JSON arguments
 * against the view model and gathers the document, normalised settings, fill colours, file name
 * and MIME type into one heap object. The second renders and encodes from that object, then wraps
 * the bytes as base64 in a JSON result; renderExportForAutomation simply runs both in a row. The
 * row observer is the one piece of state kept outside that object, shared by every render in the
 * process and read without a lock.
 */
#include "export/ImageEditorExportAutomation.h"

#include "document/ImageEditorDocument.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "document/export/ImageEditorExportSettings.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorExportNaming.h"
#include "export/ImageEditorExportOperations.h"
#include "platform/EnumNames.h"
#include "platform/ParallelRows.h"

#include <QJsonValue>
#include <QMimeDatabase>

namespace nilt {

namespace {

// A function-local static, so it is built at first use. It starts empty, which is why render tests
// it before calling.
std::function<void()>& automationExportRowObserver()
{
    static std::function<void()> observer;
    return observer;
}

} // namespace

void setAutomationExportRowObserver(std::function<void()> observer)
{
    automationExportRowObserver() = std::move(observer);
}

struct ImageEditorAutomationExport::Taken {
    ImageEditorDocument document;
    ImageEditorExportSettings settings;
    // The colours the window's gradient fills render with, put in place
    // on the thread that renders.
    ImageEditorFillLayerColors fillColors;
    QString filename;
    QString mimeType;
};

ImageEditorAutomationExport::ImageEditorAutomationExport(std::unique_ptr<Taken> taken) : taken_(std::move(taken)) {}
// Defaulted here rather than in the header because unique_ptr needs the complete Taken to delete
// it, and the header only declares that type. The moves below are here for the same reason.
ImageEditorAutomationExport::~ImageEditorAutomationExport() = default;
// A moved-from export holds a null taken_, so neither render nor fileName may be called on it
// afterwards.
ImageEditorAutomationExport::ImageEditorAutomationExport(ImageEditorAutomationExport&&) noexcept = default;
ImageEditorAutomationExport& ImageEditorAutomationExport::operator=(ImageEditorAutomationExport&&) noexcept = default;

std::expected<ImageEditorAutomationExport, QString> prepareExportForAutomation(const ImageEditorViewModel& viewModel,
                                                                               const QJsonObject& arguments)
{
    // A missing key takes the fallback, but a key that is present must hold a string: {} gives
    // png, while {"format": 3} or {"format": null} gives nothing and the request is refused.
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
        // Without a sliceID the setting stays unset, and normalizedExportSettings then picks the
        // document's first slice.
        if (!slice.isUndefined()) {
            // Text that does not parse as a UUID gives a null QUuid, so the one test below refuses
            // both bad text and values that are not strings.
            const QUuid id(slice.toString());
            if (!slice.isString() || id.isNull())
                return std::unexpected(QStringLiteral("Invalid UUID argument: sliceID"));
            settings.sliceID = id;
        }
    }
    // Unlike format and scope, a value that is not a number is not refused but replaced by the
    // default: "scale": "2" exports at 1. Numbers out of range are brought in later by the
    // normalising.
    settings.scale = arguments.value(QLatin1String("scale")).toDouble(1);
    settings.quality = arguments.value(QLatin1String("quality")).toDouble(0.9);

    const std::vector<QString> names = exportFilenames(viewModel, settings);
    const QString extension = fileExtension(*format);
    // Matched by extension alone, so the made-up name need not exist on disk.
    const QMimeType mime =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    return ImageEditorAutomationExport(
        std::make_unique<ImageEditorAutomationExport::Taken>(ImageEditorAutomationExport::Taken{
            .document = viewModel.document.get(),
            .settings = normalizedExportSettings(viewModel, settings),
            .fillColors = fillLayerColors(),
            .filename = names.empty() ? QStringLiteral("nilt.") + extension : names.front(),
            .mimeType = mime.isDefault() ? QStringLiteral("application/octet-stream") : mime.name(),
        }));
}

const QString& ImageEditorAutomationExport::fileName() const { return taken_->filename; }

std::expected<QJsonObject, QString> ImageEditorAutomationExport::render(const std::atomic<bool>* stop) const
{
    const ScopedFillLayerColors colors(taken_->fillColors);
    // Dereferences the pointer unchecked, so it may be called only where stop is known not to be
    // null.
    const auto stopped = [stop] { return stop->load(std::memory_order_acquire); };
    std::expected<QByteArray, QString> data;
    if (stop) {
        // The composite's bands are skipped from the stop on, and what they
        // left unmade is never read: the encoding asks next.
        const ParallelRowsStop bands(*stop);
        data = exportData(taken_->document, taken_->settings, [&stopped] {
            if (const std::function<void()>& observer = automationExportRowObserver())
                observer();
            return stopped();
        });
    } else {
        data = exportData(taken_->document, taken_->settings);
    }
    // Asked before the data is looked at, because bands skipped by the stop leave the pixels
    // incomplete. A stop set after the last row therefore still fails the render, and it takes
    // precedence over an encoding error.
    if (stop && stopped())
        return std::unexpected(exportFailurePrefix + QStringLiteral("the render was stopped"));
    if (!data)
        return std::unexpected(exportFailurePrefix + data.error());
    QJsonObject result;
    result.insert(QStringLiteral("filename"), taken_->filename);
    result.insert(QStringLiteral("mimeType"), taken_->mimeType);
    result.insert(QStringLiteral("base64"), QString::fromLatin1(data->toBase64()));
    return result;
}

std::expected<QJsonObject, QString> renderExportForAutomation(const ImageEditorViewModel& viewModel,
                                                              const QJsonObject& arguments)
{
    // No stop is passed on, so this render runs to its end on the calling thread and never calls
    // the row observer.
    const std::expected<ImageEditorAutomationExport, QString> prepared =
        prepareExportForAutomation(viewModel, arguments);
    if (!prepared)
        return std::unexpected(prepared.error());
    return prepared->render();
}

} // namespace nilt
