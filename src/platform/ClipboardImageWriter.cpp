/*
 * Puts copied pictures and SVG text on the clipboard as several formats at once, either encoded
 * before the call returns or left to be encoded by a worker. The deferred way hands the clipboard
 * a mime object that holds a future of the image and a future of its PNG. A paste that asks for
 * the PNG, the TIFF or a file URL waits for what it needs, and the TIFF and the file are made at
 * the first such request. Destroying that object, as when a newer copy replaces it, tells the
 * encoder to stop. Frames travel beside the pixels as small JSON objects, checked again when read.
 */
#include "platform/ClipboardImageWriter.h"

#include "platform/ClipboardTemporaryFiles.h"
#include "platform/JsonParsing.h"
#include "platform/OutOfMemory.h"
#include "platform/PoolThreads.h"
#include "platform/WorkerPriority.h"

#include <QBuffer>
#include <QClipboard>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>

#include <atomic>
#include <cmath>
#include <memory>
#include <new>

namespace nilt::ClipboardImageWriter {
namespace {

const QString deferredPNGType = QStringLiteral("image/png");
const QString deferredTIFFType = QStringLiteral("image/tiff");
const QString deferredURIListType = QStringLiteral("text/uri-list");

// Encodes in memory through Qt's image writer; nullopt means the writer failed, and callers then
// go without a TIFF.
std::optional<QByteArray> clipboardTIFFData(const QImage& image)
{
    QByteArray tiff;
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "tiff").write(image))
        return std::nullopt;
    return tiff;
}

// Copied pixels whose encoded forms are made off the window's thread: a
// whole large layer takes hundreds of milliseconds to deflate and as long
// again to write as TIFF, and most copies are pasted back here, from the
// image itself, or never pasted at all. The image itself may be made there
// too, first: asked for before it is, it is waited for (or made then, on
// the asking thread, when no worker has begun it).
class DeferredImageMimeData final : public QMimeData {
public:
    DeferredImageMimeData(QFuture<QImage> image, ImagePNGEncoder encode, const QString& fileName)
        : image_(std::move(image)),
          fileName_(fileName),
          stopped_(std::make_shared<std::atomic_bool>(false))
    {
        // The task captures copies of the future and the shared flag, never `this`, because the
        // clipboard may delete this object while the task is still running.
        png_ = OutOfMemory::run(
            longWorkPool(), WorkerPriority::lowering([image = image_, encode = std::move(encode), stopped = stopped_] {
                const QImage made = image.result();
                // A null image ends as nullopt, which retrieveData turns into empty bytes for the
                // PNG and no URL.
                if (made.isNull())
                    return std::optional<QByteArray>();
                // Short of memory, the copy offers no PNG, as when it is
                // stopped; the paste asks for the image instead.
                try {
                    return encode(made, [&stopped] { return stopped->load(std::memory_order_relaxed); });
                } catch (const std::bad_alloc&) {
                    return std::optional<QByteArray>();
                }
            }));
    }
    // Only raises the flag and doesn't wait, so replacing a copy doesn't hold up the thread that
    // does it. Relaxed order is enough: the flag publishes no other data.
    ~DeferredImageMimeData() override { stopped_->store(true, std::memory_order_relaxed); }

    QImage image() const { return image_.result(); }

    QStringList formats() const override
    {
        // The three deferred types are listed before their data exists; asking for the list
        // neither waits nor encodes.
        QStringList list = QMimeData::formats();
        list << deferredPNGType << deferredTIFFType << deferredURIListType;
        return list;
    }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType metaType) const override
    {
        // Blocks the asking thread until the worker's PNG is finished. The deferred types are
        // tested before the base class, so a payload stored under one of these names is not the
        // one returned.
        if (type == deferredPNGType)
            return png_.result().value_or(QByteArray());
        if (type == deferredTIFFType) {
            // Encoded on the asking thread, once. A failure is kept as an empty array, so later
            // requests don't try again.
            if (!tiff_)
                tiff_ = clipboardTIFFData(image()).value_or(QByteArray());
            return *tiff_;
        }
        if (type == deferredURIListType) {
            // The file is written only when a paste asks for a URL. A missing PNG or a failed
            // write is remembered as an empty URL, answered below with an invalid QVariant.
            if (!url_) {
                const std::optional<QByteArray> png = png_.result();
                const std::optional<QString> path =
                    png ? ClipboardTemporaryFiles::write(fileName_, QStringLiteral("png"), *png) : std::nullopt;
                url_ = path ? QUrl::fromLocalFile(*path) : QUrl();
            }
            return url_->isEmpty() ? QVariant() : QVariant(QVariantList{*url_});
        }
        return QMimeData::retrieveData(type, metaType);
    }

private:
    QFuture<QImage> image_;
    QString fileName_;
    std::shared_ptr<std::atomic_bool> stopped_;
    QFuture<std::optional<QByteArray>> png_;
    // Caches filled from the const retrieveData, hence mutable. No lock guards them, so requests
    // must not run at the same time on two threads.
    mutable std::optional<QByteArray> tiff_;
    mutable std::optional<QUrl> url_;
};

QMimeData* setDeferred(QClipboard* clipboard, QFuture<QImage> image, ImagePNGEncoder encode, const QString& fileName,
                       const Payloads& payloads)
{
    auto* data = new DeferredImageMimeData(std::move(image), std::move(encode), fileName);
    for (const auto& [type, bytes] : payloads)
        data->setData(type, bytes);
    // The clipboard owns `data` from here and deletes it when its content is replaced, so the
    // returned pointer may dangle later; writeDeferredMade keeps it in a QPointer.
    clipboard->setMimeData(data);
    return data;
}

} // namespace

// JSON has no infinity or NaN, so a rectangle holding one gives nullopt. QRectF(1.5, 2, 10, 20)
// becomes {"height":20,"width":10,"x":1.5,"y":2}, as QJsonObject sorts its keys.
std::optional<QByteArray> frameJsonData(const QRectF& rect)
{
    const double values[] = {rect.x(), rect.y(), rect.width(), rect.height()};
    for (const double v : values) {
        if (!std::isfinite(v))
            return std::nullopt;
    }
    QJsonObject object;
    object.insert(QStringLiteral("x"), rect.x());
    object.insert(QStringLiteral("y"), rect.y());
    object.insert(QStringLiteral("width"), rect.width());
    object.insert(QStringLiteral("height"), rect.height());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QRectF> frameFromJsonData(const QByteArray& data)
{
    const QJsonDocument document = JsonParsing::parse(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    double values[4];
    const char* names[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        // A missing key yields an undefined value, which isDouble refuses just as it does a
        // string.
        const QJsonValue value = object.value(QLatin1String(names[i]));
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            return std::nullopt;
        values[i] = value.toDouble();
    }
    // The position may be negative, but the size must be positive: a width of 0 with a height of
    // 20 gives nullopt.
    if (!(values[2] > 0) || !(values[3] > 0))
        return std::nullopt;
    return QRectF(values[0], values[1], values[2], values[3]);
}

bool write(QClipboard* clipboard, const std::optional<QByteArray>& png, const QImage& image, const QString& fileName,
           const Payloads& payloads)
{
    // An image alone is not enough, since it is offered only beside a PNG. With no PNG but one
    // payload, the copy goes on and holds just that payload.
    if (!clipboard || ((!png || png->isEmpty()) && payloads.empty()))
        return false;
    auto* data = new QMimeData;
    if (png && !png->isEmpty()) {
        data->setData(QStringLiteral("image/png"), *png);
        if (!image.isNull()) {
            if (const std::optional<QByteArray> tiff = clipboardTIFFData(image))
                data->setData(deferredTIFFType, *tiff);
        }
        if (const std::optional<QString> path = ClipboardTemporaryFiles::write(fileName, QStringLiteral("png"), *png))
            data->setUrls({QUrl::fromLocalFile(*path)});
    }
    // Set last, so a payload of a type already stored replaces it.
    for (const auto& [type, bytes] : payloads)
        data->setData(type, bytes);
    clipboard->setMimeData(data);
    return true;
}

bool writeDeferred(QClipboard* clipboard, const QImage& image, PNGEncoder encode, const QString& fileName,
                   const Payloads& payloads)
{
    if (!clipboard || image.isNull() || !encode)
        return false;
    // The image exists already, so its future is ready and only the encoding waits for a worker.
    // The wrapper drops the image argument, which this kind of encoder doesn't take.
    setDeferred(
        clipboard, QtFuture::makeReadyFuture(image),
        [encode = std::move(encode)](const QImage&, const std::function<bool()>& stops) { return encode(stops); },
        fileName, payloads);
    return true;
}

// True means the copy was queued, not that the image was made; a failure to make it is reported
// later through `unmade`.
bool writeDeferredMade(QClipboard* clipboard, ImageMaker make, ImagePNGEncoder encode, const QString& fileName,
                       const Payloads& payloads, std::function<void()> unmade)
{
    if (!clipboard || !make || !encode)
        return false;
    // An image that could not be made for want of memory is one never made:
    // the copy is taken back and `unmade` says so.
    QFuture<QImage> image = OutOfMemory::run(longWorkPool(), WorkerPriority::lowering([make = std::move(make)] {
                                                 try {
                                                     return make();
                                                 } catch (const std::bad_alloc&) {
                                                     return QImage();
                                                 }
                                             }));
    // A second handle on the same result, kept because `image` is moved away next.
    QFuture<QImage> watched = image;
    QPointer<QMimeData> item(setDeferred(clipboard, std::move(image), std::move(encode), fileName, payloads));
    // With `clipboard` as context, this runs on the clipboard's thread. The copy is cleared only
    // while it is still the current one, so a newer copy survives; `unmade` is called in either
    // case.
    watched.then(clipboard, [clipboard, item, unmade = std::move(unmade)](const QImage& made) {
        if (!made.isNull())
            return;
        if (item && clipboard->mimeData() == item)
            clipboard->clear();
        if (unmade)
            unmade();
    });
    return true;
}

// Hands back the pixels without an encoding round trip, waiting if they are still being made. Null
// for any other mime object, a null pointer included.
QImage heldImage(const QMimeData* data)
{
    const auto* deferred = dynamic_cast<const DeferredImageMimeData*>(data);
    return deferred ? deferred->image() : QImage();
}

// Never waits, so it is also true for an image still being made or one that will turn out null.
bool holdsImage(const QMimeData* data) { return dynamic_cast<const DeferredImageMimeData*>(data) != nullptr; }

bool writeSVG(QClipboard* clipboard, const QByteArray& svg, const QString& fileName)
{
    if (!clipboard)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(svg);
    // Refused before anything is allocated or set, so bytes that aren't valid UTF-8 leave the
    // clipboard as it was.
    if (decoder.hasError())
        return false;
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/svg+xml"), svg);
    data->setText(text);
    // A failed file write costs only the URL; the SVG bytes and the text are still copied.
    if (const std::optional<QString> path = ClipboardTemporaryFiles::write(fileName, QStringLiteral("svg"), svg))
        data->setUrls({QUrl::fromLocalFile(*path)});
    clipboard->setMimeData(data);
    return true;
}

} // namespace nilt::ClipboardImageWriter
