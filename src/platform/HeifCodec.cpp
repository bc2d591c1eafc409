/*
 * Turns HEIC bytes into a QImage and a QImage into HEIC bytes through libheif. Both directions
 * work inside a context of their own, give each raw pointer libheif hands out to an owning pointer
 * before looking at the error, and report failures as ImageCodecError values. Decoding checks the
 * tile grid, the boxes and the size before any pixels are decoded, then copies rows and attaches a
 * colour space. Encoding copies rows into a libheif image, tags it as sRGB and collects the
 * finished file through a write callback.
 */
#include "platform/HeifCodec.h"

#include "platform/HeifGrid.h"
#include "platform/ImageLimits.h"

#include <QColorSpace>

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace nilt::HeifCodec {
namespace {

constexpr ImageFileFormat heic = ImageFileFormat::heic;

void initialiseOnce()
{
    // Callers that arrive together wait here until heif_init has returned, so none goes on with
    // the library half set up.
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
}

// The release function is part of the type, so the deleter holds no state. unique_ptr skips it for
// a null pointer, which lets the code below wrap what a failed call left behind before checking
// the error.
template <auto release>
struct Releaser {
    // A template, so that one deleter takes const pointers, as Handle holds, as well as plain
    // ones.
    template <typename T>
    void operator()(T* pointer) const
    {
        release(pointer);
    }
};

using Context = std::unique_ptr<heif_context, Releaser<heif_context_free>>;
using Handle = std::unique_ptr<const heif_image_handle, Releaser<heif_image_handle_release>>;
using Image = std::unique_ptr<heif_image, Releaser<heif_image_release>>;
using Encoder = std::unique_ptr<heif_encoder, Releaser<heif_encoder_release>>;
using DecodingOptions = std::unique_ptr<heif_decoding_options, Releaser<heif_decoding_options_free>>;
using EncodingOptions = std::unique_ptr<heif_encoding_options, Releaser<heif_encoding_options_free>>;
using Nclx = std::unique_ptr<heif_color_profile_nclx, Releaser<heif_nclx_color_profile_free>>;

QString messageOf(const heif_error& error)
{
    // Copies the text, so the result does not depend on how long libheif keeps its string.
    return QString::fromUtf8(error.message ? error.message : "unknown libheif error");
}

// The colour space a file declares, when it is one we can convert from.
QColorSpace declaredColorSpace(const heif_image_handle* handle)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    // An embedded ICC profile decides alone: when it is empty, over 4 MiB or unreadable, the nclx
    // values are not tried instead.
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        const size_t size = heif_image_handle_get_raw_color_profile_size(handle);
        if (size == 0 || size > 4 * 1024 * 1024)
            return {};
        QByteArray icc(qsizetype(size), Qt::Uninitialized);
        if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return {};
        return QColorSpace::fromIccProfile(icc);
    }
    heif_color_profile_nclx* raw = nullptr;
    const heif_error error = heif_image_handle_get_nclx_color_profile(handle, &raw);
    const Nclx nclx(raw); // owned even when the call reports an error
    if (error.code != heif_error_Ok || !nclx)
        return {};
    // Display P3, as phones write it: P3 primaries with the sRGB curve.
    if (nclx->color_primaries == heif_color_primaries_SMPTE_EG_432_1
        && nclx->transfer_characteristics == heif_transfer_characteristic_IEC_61966_2_1)
        return QColorSpace(QColorSpace::DisplayP3);
    // Other nclx combinations give an invalid space, which decode leaves off the image. BT.709
    // primaries with the sRGB curve, for one, end here and the image stays untagged.
    return {};
}

// `userdata` is the QByteArray encode hands to heif_context_write. Appending keeps the bytes in
// order, whether they come in one call or several.
heif_error appendToByteArray(heif_context*, const void* data, size_t size, void* userdata)
{
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
    return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// libheif's error, or the shortage it reports as one: a refused allocation
// is no sign of a damaged file.
ImageCodecError failureOf(const heif_error& error)
{
    if (error.code == heif_error_Memory_allocation_error)
        return ImageCodecError::outOfMemory(heic);
    return ImageCodecError::malformed(heic, messageOf(error));
}

} // namespace

std::expected<QImage, ImageCodecError> decode(QByteArrayView bytes)
{
    // libheif would decode what tiles there are and leave the rest black.
    if (auto problem = HeifGrid::problem(bytes))
        return std::unexpected(std::move(*problem));
    initialiseOnce();
    const Context context(heif_context_alloc());
    if (!context)
        return std::unexpected(ImageCodecError::outOfMemory(heic));
    // libheif refuses larger sides itself while reading the boxes.
    heif_context_set_maximum_image_size_limit(context.get(), int(ImageLimits::maximumSide) + 1);

    // The context goes on reading from `bytes`, so the caller's buffer must stay alive and
    // unchanged until decode returns. The resulting QImage holds its own copy of the pixels.
    heif_error error =
        heif_context_read_from_memory_without_copy(context.get(), bytes.data(), size_t(bytes.size()), nullptr);
    if (error.code != heif_error_Ok) {
        if (error.subcode == heif_suberror_Security_limit_exceeded)
            return std::unexpected(
                ImageCodecError{ImageCodecError::Kind::tooLarge, heic,
                                QStringLiteral("The HEIC image is beyond the limit of %1 pixels a side: %2.")
                                    .arg(ImageLimits::maximumSide)
                                    .arg(messageOf(error))});
        return std::unexpected(failureOf(error));
    }

    heif_image_handle* rawHandle = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    const Handle handle(rawHandle);
    if (error.code != heif_error_Ok || !handle)
        return std::unexpected(failureOf(error));

    // Checked from the handle, before heif_decode_image, so that an oversized picture is refused
    // before memory is spent on its pixels.
    const qint64 width = heif_image_handle_get_width(handle.get());
    const qint64 height = heif_image_handle_get_height(handle.get());
    if (!ImageLimits::allows(width, height))
        return std::unexpected(ImageCodecError::tooLarge(heic, width, height));

    const DecodingOptions options(heif_decoding_options_alloc());
    if (!options)
        return std::unexpected(ImageCodecError::outOfMemory(heic));
    // Deeper samples are brought down to 8 bits, since the row copy below counts on four bytes a
    // pixel.
    options->convert_hdr_to_8bit = 1;
    // Makes libheif return an error for invalid input instead of a best-effort picture with
    // warnings.
    options->strict_decoding = 1;
    heif_image* rawImage = nullptr;
    error =
        heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options.get());
    const Image image(rawImage);
    if (error.code != heif_error_Ok || !image)
        return std::unexpected(failureOf(error));

    int stride = 0;
    // The copy below trusts these values. A row 100 pixels wide needs 400 bytes: a stride of 448
    // is merely padded, while one under 400 would make memcpy read beyond the row.
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!plane || heif_image_get_width(image.get(), heif_channel_interleaved) != width
        || heif_image_get_height(image.get(), heif_channel_interleaved) != height
        || heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8 || stride < width * 4)
        return std::unexpected(
            ImageCodecError::malformed(heic, QStringLiteral("the decoded image has an unexpected layout")));

    // The flag counts only when the file has an alpha channel; an opaque image is always given the
    // straight format.
    const bool premultiplied =
        heif_image_is_premultiplied_alpha(image.get()) && heif_image_handle_has_alpha_channel(handle.get());
    QImage result(int(width), int(height),
                  premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888);
    if (result.isNull())
        return std::unexpected(ImageCodecError::outOfMemory(heic));
    // Rows are copied singly because the two strides may differ. The offset is computed in 64
    // bits: row 30,000 at a stride of 120,000 bytes starts at 3,600,000,000, past the range of
    // int.
    for (int y = 0; y < result.height(); ++y)
        std::memcpy(result.scanLine(y), plane + qint64(y) * stride, size_t(width) * 4);

    // Setting the colour space only labels the pixels; their values are not converted.
    if (const QColorSpace space = declaredColorSpace(handle.get()); space.isValid())
        result.setColorSpace(space);
    return result;
}

// Takes RGBA8888 or RGB888 and refuses other formats rather than converting them. The image's own
// colour space is not read and the file is tagged as sRGB, so the pixels must be sRGB already.
std::expected<QByteArray, ImageCodecError> encode(const QImage& image, int quality)
{
    const bool hasAlpha = image.format() == QImage::Format_RGBA8888;
    if (!hasAlpha && image.format() != QImage::Format_RGB888)
        return std::unexpected(ImageCodecError::encodingFailed(heic, QStringLiteral("unexpected pixel format")));
    initialiseOnce();
    const Context context(heif_context_alloc());
    if (!context)
        return std::unexpected(ImageCodecError::encodingFailed(heic, QStringLiteral("libheif is unavailable")));

    heif_encoder* rawEncoder = nullptr;
    heif_error error = heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder);
    const Encoder encoder(rawEncoder);
    // No HEVC encoder in this libheif is reported as unsupported, apart from the failures of an
    // encoder that exists.
    if (error.code != heif_error_Ok || !encoder)
        return std::unexpected(ImageCodecError::unsupported(heic, true));
    heif_encoder_set_logging_level(encoder.get(), 0);
    // Out-of-range qualities are pulled in rather than refused: 120 becomes 100 and -5 becomes 0.
    error = heif_encoder_set_lossy_quality(encoder.get(), std::clamp(quality, 0, 100));
    if (error.code != heif_error_Ok)
        return std::unexpected(ImageCodecError::encodingFailed(heic, messageOf(error)));

    heif_image* rawImage = nullptr;
    error = heif_image_create(image.width(), image.height(), heif_colorspace_RGB,
                              hasAlpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &rawImage);
    const Image heifImage(rawImage);
    if (error.code != heif_error_Ok || !heifImage)
        return std::unexpected(ImageCodecError::encodingFailed(heic, messageOf(error)));
    error = heif_image_add_plane(heifImage.get(), heif_channel_interleaved, image.width(), image.height(), 8);
    if (error.code != heif_error_Ok)
        return std::unexpected(ImageCodecError::encodingFailed(heic, messageOf(error)));
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(heifImage.get(), heif_channel_interleaved, &stride);
    // Pixel bytes without padding. An RGB row 5 pixels wide has 15, though QImage normally pads it
    // to 16; only the 15 are copied.
    const size_t rowBytes = size_t(image.width()) * (hasAlpha ? 4 : 3);
    if (!plane || size_t(stride) < rowBytes)
        return std::unexpected(ImageCodecError::encodingFailed(heic, QStringLiteral("no pixel plane")));
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(plane + qint64(y) * stride, image.constScanLine(y), rowBytes);

    // sRGB primaries and curve; the matrix is the one the RGB -> YCbCr step uses.
    const Nclx nclx(heif_nclx_color_profile_alloc());
    nclx->color_primaries = heif_color_primaries_ITU_R_BT_709_5;
    nclx->transfer_characteristics = heif_transfer_characteristic_IEC_61966_2_1;
    nclx->matrix_coefficients = heif_matrix_coefficients_ITU_R_BT_601_6;
    nclx->full_range_flag = 1;
    heif_image_set_nclx_color_profile(heifImage.get(), nclx.get());
    const EncodingOptions options(heif_encoding_options_alloc());
    // The options keep just this pointer, so `nclx` has to outlive the encode call.
    options->output_nclx_profile = nclx.get();
    // The "no nclx" workaround is for one platform's viewer; without the box
    // the file carries no colour tag at all.
    options->macOS_compatibility_workaround_no_nclx_profile = 0;

    // The encoded image becomes part of the context, which heif_context_write then serialises; the
    // null says that no handle to it is wanted.
    error = heif_context_encode_image(context.get(), heifImage.get(), encoder.get(), options.get(), nullptr);
    if (error.code != heif_error_Ok)
        return std::unexpected(ImageCodecError::encodingFailed(heic, messageOf(error)));

    QByteArray bytes;
    heif_writer writer{1, &appendToByteArray};
    error = heif_context_write(context.get(), &writer, &bytes);
    if (error.code != heif_error_Ok)
        return std::unexpected(ImageCodecError::encodingFailed(heic, messageOf(error)));
    return bytes;
}

bool canDecode()
{
    // HEVC codecs may be plugins that heif_init loads, so asking before it could give a false no.
    initialiseOnce();
    return heif_have_decoder_for_format(heif_compression_HEVC) != 0;
}

bool canEncode()
{
    initialiseOnce();
    return heif_have_encoder_for_format(heif_compression_HEVC) != 0;
}

} // namespace nilt::HeifCodec
