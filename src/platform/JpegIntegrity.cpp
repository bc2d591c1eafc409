#include "platform/JpegIntegrity.h"

#include "platform/ImageLimits.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <new>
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
    int code; // of the error that stopped the read
    bool dataMissing;
    bool ranShort; // libjpeg was refused memory: no sign of a damaged file
};

[[noreturn]] void stop(j_common_ptr info)
{
    auto* errors = reinterpret_cast<Errors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    errors->code = info->err->msg_code;
    if (info->err->msg_code == JERR_OUT_OF_MEMORY)
        errors->ranShort = true;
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

// Arithmetic-coded data may run into the marker after it: the decoder reads
// zeros from there, and encoders leave off the zero bytes a scan's code ends
// in. So the last scan cut short, and closed with an end marker, reads as
// whole, its missing part decoded from zeros into garbage. What the decoder
// holds while it reads past the data tells most cuts apart: its code
// register C, the code less the interval's bottom. An encoder ends a scan on
// the value of the final interval with the most trailing zeros, so the zeros
// a whole file leaves off are read by decisions that keep C at 0, or (a tail
// of like units: a flat or evenly shaded bottom) that leave the registers as
// the unit before left them. Those decisions are the likely ones, which is
// why the encoder wrote nothing for them: a whole file's tail costs a few
// zero bytes, then a byte per hundreds of units. A cut leaves the remainder
// of the lost data in C, which grows 256 times with each zero byte read
// until decisions wear it down; where it reaches 0 early, the decoder goes
// on through the rest of the image on the likely side of each decision,
// which is no cheap tail when the contexts were learnt on busy data. So a
// cut is told by C not 0 while the decoder fetches a zero byte past its
// read-ahead, or at a unit's end, outside a cycle of like units; or by a
// tail that costs more zero bytes than a whole file's could. A cut whose
// remainder wears down within the read-ahead into a cheap tail (the rest of
// the image flat) is a file of that flat image, and is not told apart. Of
// 2,400 files libjpeg-turbo wrote in every coding mode, flat, shaded,
// striped and noisy, up to 600 x 400, none is refused; of 42,000 evenly
// spread cuts of 21 others, those still open leave the last scan no data at
// all, and cuts within 8 bytes of the end mostly open.
//
// The source hands the decoder the last scan's data, then zeros one at a
// time, which it counts, then the rest of the file. (Zeros handed there
// decode as those libjpeg makes up at a marker.)
constexpr int trailingZeroBytes = 64;
// Whole files made the decoder read up to 3 zero bytes past their last
// scan's data with C not 0 and no like units; cuts mostly dozens.
constexpr int readAheadZeroBytes = 4;
// Whole files' tails cost up to 15 zero bytes while their contexts learn
// the likely decisions, then about a byte per 20,000 units (an 8000 x 6000
// image over a flat bottom: 34 bytes); cuts' tails mostly cost a byte a
// unit or more. What a tail may cost grows with its units, well above that.
constexpr int tailLearningZeroBytes = 20;
constexpr int tailUnitsPerZeroByte = 256;

// The head of libjpeg-turbo's arithmetic entropy decoder: the module's
// methods, then its C and A registers and its bit counter. Whether a build
// lays it out so is checked where each scan starts (C and A 0, the counter
// at -16 to read two bytes first); any other build is not watched.
struct ArithmeticDecoderHead {
    void (*startPass)(j_decompress_ptr);
    boolean (*decodeUnit)(j_decompress_ptr, JBLOCKROW*);
    boolean insufficientData;
    long c;
    long a;
    int ct;
};

struct ArithmeticWatch {
    jpeg_source_mgr source; // first: the hooks find the watch from info->src
    jpeg_progress_mgr progress;
    const JOCTET* data = nullptr;
    std::size_t size = 0;
    std::size_t dataEnd = 0; // of the last scan
    int zerosHanded = 0;
    bool restHanded = false;
    bool hooked = false;
    bool watching = false;
    bool inUnit = false; // fetches then are the entropy decoder's, not the marker reader's
    bool cut = false;
    // The registers at the last units' ends, C scaled to the A of its bit
    // counter's place: a tail of like units repeats them.
    std::array<std::pair<long, long>, 4> lastEnds{};
    int endsKept = 0;
    bool likeUnits = false; // the last unit's end repeated one before it
    int tailUnits = 0; // ended since the decoder first read a zero
    void (*startPass)(j_decompress_ptr) = nullptr;
    boolean (*decodeUnit)(j_decompress_ptr, JBLOCKROW*) = nullptr;
};

ArithmeticWatch* arithmeticWatch(j_decompress_ptr info) { return reinterpret_cast<ArithmeticWatch*>(info->src); }
ArithmeticDecoderHead* arithmeticHead(j_decompress_ptr info)
{
    return reinterpret_cast<ArithmeticDecoderHead*>(info->entropy);
}

// The zeros the decoder has taken of those handed.
int zerosRead(const ArithmeticWatch& watch)
{
    const bool handingZeros = watch.zerosHanded > 0 && !watch.restHanded;
    return watch.zerosHanded - (handingZeros ? int(watch.source.bytes_in_buffer) : 0);
}

// Whether the decoder, where it is, holds what only a cut leaves.
bool looksCut(j_decompress_ptr info, const ArithmeticWatch& watch)
{
    const int zeros = zerosRead(watch);
    if (!watch.watching || zeros <= readAheadZeroBytes || watch.endsKept < int(watch.lastEnds.size())
        || watch.likeUnits)
        return false;
    return arithmeticHead(info)->c != 0
           || zeros > readAheadZeroBytes + tailLearningZeroBytes + watch.tailUnits / tailUnitsPerZeroByte;
}

// Like units leave the registers as one of the few units before them did.
void checkWatchedUnitEnd(j_decompress_ptr info, ArithmeticWatch& watch)
{
    const ArithmeticDecoderHead* head = arithmeticHead(info);
    if (zerosRead(watch) > 0)
        ++watch.tailUnits;
    if (head->ct < 0 || head->ct > 7)
        return;
    const std::pair<long, long> registers(head->a, head->c << (7 - head->ct));
    watch.likeUnits = registers.second != 0
                      && std::find(watch.lastEnds.begin(), watch.lastEnds.begin() + watch.endsKept, registers)
                             != watch.lastEnds.begin() + watch.endsKept;
    std::rotate(watch.lastEnds.rbegin(), watch.lastEnds.rbegin() + 1, watch.lastEnds.rend());
    watch.lastEnds.front() = registers;
    watch.endsKept = std::min(watch.endsKept + 1, int(watch.lastEnds.size()));
    if (looksCut(info, watch))
        watch.cut = true;
}

void initWatchedSource(j_decompress_ptr) {}
void termWatchedSource(j_decompress_ptr) {}

boolean fillWatchedSource(j_decompress_ptr info)
{
    static const JOCTET zero = 0;
    static const JOCTET endOfImage[2] = {0xff, JPEG_EOI};
    ArithmeticWatch* watch = arithmeticWatch(info);
    jpeg_source_mgr& source = watch->source;
    // Within a unit the decoder fetches a byte as it needs one: where C
    // stands then, and the zeros taken so far, show a cut that a unit's end
    // would not (C worn down to 0 within the unit, a tail too dear).
    if (watch->inUnit && looksCut(info, *watch))
        watch->cut = true;
    // After the scan the marker reader skips the zeros the decoder left.
    if (watch->zerosHanded < trailingZeroBytes) {
        ++watch->zerosHanded;
        source.next_input_byte = &zero;
        source.bytes_in_buffer = 1;
        return TRUE;
    }
    if (!watch->restHanded && watch->dataEnd < watch->size) {
        watch->restHanded = true;
        source.next_input_byte = watch->data + watch->dataEnd;
        source.bytes_in_buffer = watch->size - watch->dataEnd;
        return TRUE;
    }
    // As libjpeg's memory source: warn and end the image.
    WARNMS(info, JWRN_JPEG_EOF);
    source.next_input_byte = endOfImage;
    source.bytes_in_buffer = 2;
    return TRUE;
}

void skipWatchedSource(j_decompress_ptr info, long count)
{
    jpeg_source_mgr& source = arithmeticWatch(info)->source;
    while (count > long(source.bytes_in_buffer)) {
        count -= long(source.bytes_in_buffer);
        (void)fillWatchedSource(info);
    }
    if (count > 0) {
        source.next_input_byte += count;
        source.bytes_in_buffer -= std::size_t(count);
    }
}

boolean decodeWatchedUnit(j_decompress_ptr info, JBLOCKROW* blocks)
{
    ArithmeticWatch* watch = arithmeticWatch(info);
    watch->inUnit = true;
    const boolean decoded = watch->decodeUnit(info, blocks);
    watch->inUnit = false;
    if (watch->watching)
        checkWatchedUnitEnd(info, *watch);
    return decoded;
}

// Each scan's pass sets the unit decoder its kind of scan uses.
void watchScan(j_decompress_ptr info)
{
    ArithmeticWatch* watch = arithmeticWatch(info);
    ArithmeticDecoderHead* head = arithmeticHead(info);
    watch->watching = head->c == 0 && head->a == 0 && head->ct == -16 && head->decodeUnit;
    if (!watch->watching)
        return;
    watch->decodeUnit = head->decodeUnit;
    head->decodeUnit = decodeWatchedUnit;
    watch->endsKept = 0;
    watch->likeUnits = false;
}

void startWatchedPass(j_decompress_ptr info)
{
    arithmeticWatch(info)->startPass(info);
    watchScan(info);
}

// Called before any unit is decoded, once the decoder's modules are made
// and the first scan's pass started.
void hookArithmeticDecoder(j_common_ptr common)
{
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    ArithmeticWatch* watch = arithmeticWatch(info);
    if (watch->hooked || !info->entropy)
        return;
    watch->hooked = true;
    ArithmeticDecoderHead* head = arithmeticHead(info);
    watch->startPass = head->startPass;
    head->startPass = startWatchedPass;
    watchScan(info);
}

// Where the last scan's data ends (at the marker after it) in a file of
// arithmetic-coded frames; nothing for other codings or when the segments
// do not walk.
std::optional<qsizetype> arithmeticDataEnd(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    bool arithmetic = false;
    std::optional<qsizetype> end;
    qsizetype offset = 2;
    while (offset + 4 <= size && data[offset] == 0xff) {
        const uchar marker = data[offset + 1];
        if (marker == 0xd9)
            break;
        if (marker == 0xff) {
            ++offset;
            continue;
        }
        // SOF9 to SOF15 but DAC (0xCC) are arithmetic frames.
        if (marker >= 0xc9 && marker <= 0xcf && marker != 0xcc)
            arithmetic = true;
        offset += 2 + ((qsizetype(data[offset + 2]) << 8) | data[offset + 3]);
        if (marker != 0xda)
            continue;
        while (offset + 1 < size
               && !(data[offset] == 0xff && data[offset + 1] != 0x00 && data[offset + 1] != 0xff
                    && !(data[offset + 1] >= 0xd0 && data[offset + 1] <= 0xd7)))
            ++offset;
        end = offset;
    }
    if (!arithmetic || !end || *end > size)
        return std::nullopt;
    return end;
}

// libjpeg allocates its state as it is created, and reports a refusal
// there by the error jump as well.
bool created(jpeg_decompress_struct* info, Errors* errors)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_create_decompress(info);
    return true;
}

// Every scan decoded at an eighth of the size: libjpeg still reads each
// coefficient, but the output is a few rows of thumbnail.
bool readAll(jpeg_decompress_struct* info, Errors* errors, const unsigned char* data, unsigned long size,
             ArithmeticWatch* watch, bool* refusedOutright)
{
    if (setjmp(errors->jump))
        return false;
    if (watch)
        info->src = &watch->source;
    else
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
    if (watch && watch->cut) {
        std::snprintf(errors->message, sizeof errors->message,
                      "the arithmetic-coded data ends before the image is whole");
        return false;
    }
    jpeg_finish_decompress(info);
    return true;
}

// Who names a refusal before the first row. A table or a marker segment
// that makes no sense is damage, and the readers after this one fail on it
// too, with no word of why. What libjpeg merely does not do (another
// precision, a process or a coding left out of it) is a kind of file it
// does not read. A size beyond it, and the image limits (no message), are
// the decoder's to name, from the header.
enum class Refusal { damage, unsupported, decoders };

Refusal refusalOf(const Errors& errors)
{
    if (errors.message[0] == '\0')
        return Refusal::decoders;
    switch (errors.code) {
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
        return Refusal::decoders;
    case JERR_ARITH_NOTIMPL:
    case JERR_BAD_PRECISION:
    case JERR_CCIR601_NOTIMPL:
    case JERR_COMPONENT_COUNT:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_EMPTY_IMAGE:
    case JERR_FRACT_SAMPLE_NOTIMPL:
    case JERR_NOTIMPL:
    case JERR_NOT_COMPILED:
    case JERR_SOF_UNSUPPORTED:
        return Refusal::unsupported;
    default:
        return Refusal::damage;
    }
}

} // namespace

std::optional<Problem> dataProblem(QByteArrayView bytes)
{
    jpeg_decompress_struct info{};
    Errors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = stop;
    errors.manager.emit_message = onMessage;
    if (!created(&info, &errors)) {
        jpeg_destroy_decompress(&info);
        throw std::bad_alloc();
    }
    // The watch lives in this frame, which the error jump never leaves.
    ArithmeticWatch watch;
    const std::optional<qsizetype> dataEnd = arithmeticDataEnd(bytes);
    if (dataEnd) {
        watch.data = reinterpret_cast<const JOCTET*>(bytes.data());
        watch.size = std::size_t(bytes.size());
        watch.dataEnd = std::size_t(*dataEnd);
        watch.source.init_source = initWatchedSource;
        watch.source.fill_input_buffer = fillWatchedSource;
        watch.source.skip_input_data = skipWatchedSource;
        watch.source.resync_to_restart = jpeg_resync_to_restart;
        watch.source.term_source = termWatchedSource;
        watch.source.next_input_byte = watch.data;
        watch.source.bytes_in_buffer = watch.dataEnd;
        watch.progress.progress_monitor = hookArithmeticDecoder;
        info.progress = &watch.progress;
    }
    bool refusedOutright = false;
    const bool whole = readAll(&info, &errors, reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<unsigned long>(bytes.size()), dataEnd ? &watch : nullptr, &refusedOutright);
    jpeg_destroy_decompress(&info);
    if (errors.ranShort)
        throw std::bad_alloc();
    if (whole)
        return std::nullopt;
    const QString message = QString::fromLatin1(errors.message);
    if (refusedOutright && !errors.dataMissing) {
        switch (refusalOf(errors)) {
        case Refusal::decoders:
            return std::nullopt;
        case Refusal::unsupported:
            return Problem{QStringLiteral("libjpeg says \u201c%1\u201d").arg(message), true};
        case Refusal::damage:
            break;
        }
    }
    return Problem{QStringLiteral("the file is damaged (%1)").arg(message)};
}

} // namespace nilt::JpegIntegrity
