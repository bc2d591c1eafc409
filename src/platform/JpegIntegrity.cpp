#include "platform/JpegIntegrity.h"

#include "platform/ImageLimits.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>
#include <jerror.h> // after jpeglib.h, whose configuration names the arithmetic messages

// libjpeg reports errors through a callback that must not return; it
// jumps back to the target set in `readAll`, whose frame holds only plain
// data, so the jump skips no destructor.

namespace nilt::JpegIntegrity {
namespace {

struct Errors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool dataMissing;
};

[[noreturn]] void stop(j_common_ptr info)
{
    auto* errors = reinterpret_cast<Errors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings about data that is not there stop the read, in whichever call
// they come: a progressive or multi-scan file is read whole while the
// decompression starts. The others (an unknown JFIF revision, stray bytes
// between segments, a bad profile marker) leave the pixels whole and pass.
void onMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    switch (info->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_JPEG_EOF:
    case JWRN_HUFF_BAD_CODE:
#ifdef D_ARITH_CODING_SUPPORTED
    case JWRN_ARITH_BAD_CODE:
#endif
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION: // a refinement whose earlier scan is lost
        reinterpret_cast<Errors*>(info->err)->dataMissing = true;
        stop(info);
    default:
        break;
    }
}

// A progressive file cut between two scans and closed with an end marker
// draws no warning: its last coefficients were never sent, or never refined
// to their last bit. Encoders send every coefficient to its last bit, so
// anything less is a file cut short.
bool progressionIncomplete(const jpeg_decompress_struct* info)
{
    if (!info->progressive_mode || !info->coef_bits)
        return false;
    for (int component = 0; component < info->num_components; ++component)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (info->coef_bits[component][k] != 0)
                return true;
    return false;
}

// Every scan decoded at an eighth of the size: libjpeg still reads each
// coefficient, but the output is a few rows of thumbnail.
bool readAll(jpeg_decompress_struct* info, Errors* errors, const unsigned char* data, unsigned long size,
             bool* refusedOutright)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_mem_src(info, data, size);
    *refusedOutright = true;
    jpeg_read_header(info, TRUE);
    // Sizes beyond the limits are the decoder's to refuse, from the header.
    if (!ImageLimits::allows(info->image_width, info->image_height))
        return false;
    info->scale_num = 1;
    info->scale_denom = 8;
    info->dct_method = JDCT_IFAST;
    info->do_fancy_upsampling = FALSE;
    info->do_block_smoothing = FALSE;
    jpeg_start_decompress(info);
    *refusedOutright = false;
    if (progressionIncomplete(info)) {
        std::snprintf(errors->message, sizeof errors->message, "the progressive scans end before the image is whole");
        return false;
    }
    JSAMPARRAY row = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                                info->output_width * JDIMENSION(info->output_components), 1);
    while (info->output_scanline < info->output_height)
        jpeg_read_scanlines(info, row, 1);
    jpeg_finish_decompress(info);
    return true;
}

} // namespace

std::optional<QString> dataProblem(QByteArrayView bytes)
{
    jpeg_decompress_struct info{};
    Errors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = stop;
    errors.manager.emit_message = onMessage;
    jpeg_create_decompress(&info);
    bool refusedOutright = false;
    const bool whole = readAll(&info, &errors, reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<unsigned long>(bytes.size()), &refusedOutright);
    jpeg_destroy_decompress(&info);
    if (whole || (refusedOutright && !errors.dataMissing))
        return std::nullopt;
    return QStringLiteral("the file is damaged (%1)").arg(QString::fromLatin1(errors.message));
}

} // namespace nilt::JpegIntegrity
