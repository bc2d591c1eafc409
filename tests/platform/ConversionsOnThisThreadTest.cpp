// Conversions our workers make of whole layers take no thread of Qt's
// global pool, which the window's thread waits on for its own drawing: with
// every one of them held, each still ends, on the pixels Qt's one
// conversion gives.
#include "support/HeldThreadPool.h"

#include "platform/ConversionsOnThisThread.h"
#include "platform/ImageCodecs.h"
#include "platform/StraightAlpha.h"

#include <QColorSpace>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace nilt {
namespace {

// Straight colours of every alpha, wide enough that Qt would split any
// conversion of it, and an odd width so the rows of three-byte formats pad.
QImage varied(QImage::Format format)
{
    QImage image(1501, 613, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgba((x * 7) % 256, (y * 3) % 256, (x + y) % 256, (x * y + 11) % 256);
    }
    image.setDotsPerMeterX(5905);
    image.setDotsPerMeterY(2953);
    image.setText(QStringLiteral("Comment"), QStringLiteral("kept"));
    return image.convertToFormat(format);
}

void expectSameImage(const QImage& actual, const QImage& expected)
{
    ASSERT_FALSE(actual.isNull());
    EXPECT_EQ(actual.format(), expected.format());
    EXPECT_TRUE(actual == expected) << "the pixels differ";
    EXPECT_EQ(actual.dotsPerMeterX(), expected.dotsPerMeterX());
    EXPECT_EQ(actual.dotsPerMeterY(), expected.dotsPerMeterY());
    EXPECT_EQ(actual.text(QStringLiteral("Comment")), expected.text(QStringLiteral("Comment")));
    EXPECT_EQ(actual.colorSpace(), expected.colorSpace());
}

// What `work`, run on a thread of its own, gives while every thread of Qt's
// global pool is held; nothing where it did not end meanwhile.
template <typename Work>
std::optional<QImage> madeWithThePoolHeld(Work work)
{
    test::HeldThreadPool held(*QThreadPool::globalInstance());
    if (!held.holdsEveryThread()) {
        ADD_FAILURE() << "the pool was not held";
        return std::nullopt;
    }
    QImage made;
    if (!held.endsWhileHeld(std::move(work), made))
        return std::nullopt;
    return made;
}

TEST(ConversionsOnThisThread, ConvertWithoutQtsGlobalPoolToThePixelsOfOneConversion)
{
    struct Case {
        QImage::Format from;
        QImage::Format to;
    };
    const Case cases[] = {
        {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied},
        {QImage::Format_RGBA8888, QImage::Format_RGBA8888_Premultiplied},
        {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888},
        {QImage::Format_RGBA8888_Premultiplied, QImage::Format_ARGB32_Premultiplied},
        {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888_Premultiplied},
        {QImage::Format_RGBA8888, QImage::Format_ARGB32},
        {QImage::Format_RGBA8888, QImage::Format_RGB888},
        {QImage::Format_RGB888, QImage::Format_RGBA8888_Premultiplied},
        {QImage::Format_RGBA8888_Premultiplied, QImage::Format_RGBA64},
        {QImage::Format_RGBA64, QImage::Format_ARGB32},
        {QImage::Format_Grayscale8, QImage::Format_RGBA8888_Premultiplied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        QImage source = varied(c.from);
        if (c.from != QImage::Format_Grayscale8)
            source.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
        const QImage expected = source.convertToFormat(c.to);
        const std::optional<QImage> converted =
            madeWithThePoolHeld([&] { return convertedOnThisThread(source, c.to); });
        ASSERT_TRUE(converted) << "the conversion waited for Qt's global pool";
        expectSameImage(*converted, expected);

        QImage expectedInPlace = source.copy();
        expectedInPlace.convertTo(c.to);
        const std::optional<QImage> inPlace = madeWithThePoolHeld([&] {
            QImage owned = source.copy();
            convertOnThisThread(owned, c.to);
            return owned;
        });
        ASSERT_TRUE(inPlace) << "the conversion waited for Qt's global pool";
        expectSameImage(*inPlace, expectedInPlace);

        // An image sharing its pixels with another leaves the other's be.
        const QImage pristine = source.copy();
        QImage shared = source;
        convertOnThisThread(shared, c.to);
        expectSameImage(shared, expectedInPlace);
        EXPECT_EQ(source.format(), c.from);
        EXPECT_TRUE(source == pristine);
    }
}

// The swap of red and blue goes eight pixels at a time and the rest one by
// one: rows shorter than a group, a whole group, and one past, in place and
// into another buffer.
TEST(ConversionsOnThisThread, SwapsInPlaceOfEveryRowLengthAreQtsConversion)
{
    for (const int width : {1, 7, 8, 9, 17}) {
        for (const auto& [from, to] :
             {std::pair(QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888_Premultiplied),
              std::pair(QImage::Format_RGBA8888, QImage::Format_ARGB32)}) {
            SCOPED_TRACE(std::to_string(width) + " pixels, " + std::to_string(from) + " to " + std::to_string(to));
            QImage image = varied(from).copy(0, 0, width, 3);
            const QImage expected = image.convertToFormat(to);
            // Into another buffer, a row at a time, as the canvas shows them.
            QImage apart(image.size(), to);
            for (int y = 0; y < image.height(); ++y)
                swapRedAndBlue(image.constScanLine(y), apart.scanLine(y), width);
            EXPECT_TRUE(apart == expected) << "the pixels swapped apart differ";
            convertOnThisThread(image, to);
            EXPECT_EQ(image.format(), to);
            EXPECT_TRUE(image == expected) << "the pixels differ";
        }
    }
}

TEST(ConversionsOnThisThread, ColourSpaceConversionsTakeNoThreadOfQtsGlobalPool)
{
    const QColorSpace sRgb(QColorSpace::SRgb);
    for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_RGBA64}) {
        SCOPED_TRACE(std::to_string(format));
        QImage source = varied(format);
        source.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
        const QImage expected = source.convertedToColorSpace(sRgb);
        const std::optional<QImage> converted =
            madeWithThePoolHeld([&] { return convertedToColorSpaceOnThisThread(source, sRgb); });
        ASSERT_TRUE(converted) << "the conversion waited for Qt's global pool";
        expectSameImage(*converted, expected);
        const std::optional<QImage> inPlace = madeWithThePoolHeld([&] {
            QImage owned = source.copy();
            convertToColorSpaceOnThisThread(owned, sRgb);
            return owned;
        });
        ASSERT_TRUE(inPlace) << "the conversion waited for Qt's global pool";
        expectSameImage(*inPlace, expected);
    }
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

// A save or an export writes an opaque layer with three bytes a pixel, on
// a worker.
TEST(ImageCodecs, WritingALargeOpaqueLayerTakesNoThreadOfQtsGlobalPool)
{
    const QImage layer = toPremultipliedRgba8888(varied(QImage::Format_RGB888));
    const std::optional<QImage> decoded = madeWithThePoolHeld([&] {
        const std::expected<QByteArray, ImageCodecError> png = ImageCodecs::encodePNG(layer, 0);
        return png ? ImageCodecs::decode(*png).value_or(QImage()) : QImage();
    });
    ASSERT_TRUE(decoded) << "the write waited for Qt's global pool";
    EXPECT_TRUE(*decoded == layer);
}

} // namespace
} // namespace nilt
