/*
 * Compresses a QImage in memory to an arithmetic-coded JPEG, with the settings struct choosing
 * quality, scan order, chroma sampling, restarts and greyness.
 */
#pragma once

// Arithmetic-coded JPEG files for the codec's tests.

#include <QByteArray>
#include <QImage>

#include <cstdio> // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

#include <cstdlib>

namespace nilt::test {

struct ArithmeticCoding {
    const char* name;
    int quality;
    bool progressive = false;
    bool fullChroma = false; // 4:4:4; 4:2:0 otherwise
    // Counted in MCU rows; 0 writes no restart markers.
    int restartRows = 0;
    bool grey = false;
};

// Written through libjpeg itself, as Qt's writer never asks for arithmetic
// coding.
inline QByteArray arithmeticCoded(const QImage& image, const ArithmeticCoding& coding)
{
    // The rows go to libjpeg as they are, so the bytes per pixel must match input_components
    // below: one for grey, three for RGB.
    const QImage pixels = image.convertToFormat(coding.grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(pixels.width());
    info.image_height = JDIMENSION(pixels.height());
    info.input_components = coding.grey ? 1 : 3;
    info.in_color_space = coding.grey ? JCS_GRAYSCALE : JCS_RGB;
    // Reads in_color_space and overwrites the coding parameters, so the colour space is set before
    // it and every choice of our own after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, coding.quality, TRUE);
    info.arith_code = TRUE;
    info.restart_in_rows = coding.restartRows;
    // The defaults sample luma 2x2 against chroma 1x1; lowering luma to 1x1 makes them equal,
    // which is 4:4:4.
    if (coding.fullChroma)
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    if (coding.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar*>(pixels.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer was allocated by libjpeg, and its address and size are final only after
    // jpeg_finish_compress; the bytes are copied before it is freed.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

} // namespace nilt::test
