// Opening leaves each large layer image in the file's text until its layer
// is built, and the window's open decodes those images while it reads the
// rest of the file: neither may tell in what it opens or refuses.
#include "ProjectConversionSupport.h"

#include "document/project/ImageEditorProjectEncoding.h"
#include "formats/project/ImageEditorDecodedProject.h"
#include "formats/project/ImageEditorProjectDocumentReading.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>

namespace nilt {
namespace {

using test::documentOf;
using test::filledImage;
using test::patternedImage;
using test::pixelLayer;
using test::projectOf;
using test::smartObjectLayer;

// Opaque noise: a PNG about as large as its pixels.
PlatformImage noiseImage(int side, quint32 seed)
{
    QImage bitmap(side, side, workingFormat);
    QRandomGenerator random(seed);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<quint32*>(bitmap.scanLine(y));
        for (int x = 0; x < side; ++x)
            row[x] = random.generate() | 0xff000000u;
    }
    return PlatformImage(bitmap);
}

// An open leaves each large layer image in the file's text, checked, until
// the layer is built: it opens the document the general reader opens, and
// text that reader alone reads, or refuses, is read or refused as it does.
TEST(ProjectReading, ImagesLeftInTheTextOpenAsDecodedOnes)
{
    const QUuid sourceID = QUuid::createUuid();
    ImageEditorLayer masked = pixelLayer(QStringLiteral("Paper"), noiseImage(300, 1));
    masked.setMask(filledImage(300, 300, Qt::gray));
    const auto project =
        projectOf(documentOf({masked, ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(300, 300)),
                              smartObjectLayer(QStringLiteral("Placed"), noiseImage(300, 2), sourceID),
                              pixelLayer(QStringLiteral("Small"), patternedImage(5, 3)),
                              pixelLayer(QStringLiteral("Top"), noiseImage(300, 3))}));
    ASSERT_TRUE(project.has_value());
    const QByteArray file = project->encodedData().value();

    // A small image is decoded as it is read: its text would hold more.
    const auto left = ImageEditorProjectDocument::decodedLeavingImagesInText(file);
    ASSERT_TRUE(left.has_value()) << left.error().toStdString();
    const auto leftInText = [](const ImageEditorProjectLayer& layer) {
        return layer.imageData && layer.imageData->isInText();
    };
    for (const ImageEditorProjectLayer& layer : left->layers)
        EXPECT_EQ(leftInText(layer), layer.imageData && layer.imageData->size() > 100000) << layer.name.toStdString();
    EXPECT_EQ(std::ranges::count_if(left->layers, leftInText), 2);
    EXPECT_TRUE(left->encodedData().value() == file) << "the record is the one written";

    // The same answer as the record read whole and the document built from it.
    const auto recordFile = [](const ImageEditorDocument& document) {
        return ImageEditorProjectEncoding::encode(toJson(*projectOf(document))).value();
    };
    // The window's open, from a file: large layers' images decoded while
    // the file is still read.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Opened.nilt"));
    const auto openedFromFile = [&path](const QByteArray& text) {
        QFile written(path);
        EXPECT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate) && written.write(text) == text.size());
        written.close();
        return readDecodedProject(QUrl::fromLocalFile(path), text.size() + 1)
            .value_or(std::unexpected(QStringLiteral("not read")));
    };
    // What it failed with, or nothing.
    const auto expectOpensAsTheGeneralReader = [&](const QByteArray& text, const std::string& label) -> QString {
        const auto whole = ImageEditorProjectDocument::decoded(text);
        const auto opened = decodeProject(text);
        const auto fromFile = openedFromFile(text);
        EXPECT_EQ(fromFile.has_value() ? QString() : fromFile.error(), opened.has_value() ? QString() : opened.error())
            << label << ", from a file";
        if (fromFile && opened) {
            EXPECT_TRUE(recordFile(fromFile->document) == recordFile(opened->document)) << label << ", from a file";
        }
        if (!whole) {
            EXPECT_EQ(opened.has_value() ? QString() : opened.error(), whole.error()) << label;
            return whole.error();
        }
        const auto expected = documentFromProject(*whole);
        EXPECT_EQ(opened.has_value(), expected.has_value()) << label;
        if (!opened || !expected) {
            EXPECT_EQ(opened.has_value() ? QString() : opened.error(),
                      expected.has_value() ? QString() : expected.error().errorDescription())
                << label;
            return opened.has_value() ? QString() : opened.error();
        }
        EXPECT_TRUE(recordFile(opened->document) == recordFile(*expected)) << label;
        return QString();
    };
    EXPECT_EQ(expectOpensAsTheGeneralReader(file, "as written"), QString());

    // The top layer's image is the last payload before the sources'.
    const qsizetype sources = file.indexOf("\"smartObjectSources\"");
    const qsizetype key = file.lastIndexOf("\"imageData\"", sources);
    const qsizetype body = file.indexOf('"', file.indexOf(':', key)) + 1;
    const qsizetype end = file.indexOf('"', body);
    ASSERT_TRUE(key > 0 && end > body);
    const auto withTopImage = [&](const QByteArray& text) { return QByteArray(file).replace(body, end - body, text); };
    const QByteArray image = file.mid(body, end - body);
    const struct {
        const char* label;
        QByteArray text;
        QString error;
    } cases[] = {
        // Escapes only the general reader reads.
        {"a letter escaped", "\\u00" + QByteArray::number(image[0], 16) + image.mid(1), QString()},
        {"a stray character", image.left(8) + '*' + image.mid(9), QStringLiteral("not Base64 data")},
        {"cut short", image.chopped(1), QStringLiteral("not Base64 data")},
        {"no image in it", QByteArray(300000, 'j').toBase64(),
         ImageEditorProjectDocumentError::imageDecodingFailed(QStringLiteral("Top")).errorDescription()},
    };
    for (const auto& c : cases) {
        const QString error = expectOpensAsTheGeneralReader(withTopImage(c.text), c.label);
        EXPECT_TRUE(c.error.isEmpty() ? error.isEmpty() : error.contains(c.error))
            << c.label << ": " << error.toStdString();
    }

    // Both large images undecodable, decoded side by side: the lower layer
    // is the one named. A layer whose record fails after them (its name
    // no string) fails the open as it fails the record.
    const QByteArray noImage = QByteArray(300000, 'j').toBase64();
    const qsizetype firstKey = file.indexOf("\"imageData\"");
    const qsizetype firstBody = file.indexOf('"', file.indexOf(':', firstKey)) + 1;
    const QByteArray bothUndecodable =
        withTopImage(noImage).replace(firstBody, file.indexOf('"', firstBody) - firstBody, noImage);
    EXPECT_EQ(expectOpensAsTheGeneralReader(bothUndecodable, "both undecodable"),
              ImageEditorProjectDocumentError::imageDecodingFailed(QStringLiteral("Paper")).errorDescription());
    const QByteArray topUnread = QByteArray(file).replace("\"name\" : \"Top\"", "\"name\" : 5");
    ASSERT_NE(topUnread, file);
    EXPECT_TRUE(expectOpensAsTheGeneralReader(topUnread, "a record failing").contains(QStringLiteral("[4]")));

    // On a pool of one thread, busy with the open itself, the decodes queued
    // behind it are run by the open.
    QThreadPool* const pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QByteArray onePool;
    pool->start([&] {
        const auto opened = openedFromFile(file);
        onePool = opened ? recordFile(opened->document) : QByteArray();
    });
    pool->waitForDone();
    pool->setMaxThreadCount(threads);
    const auto expected = decodeProject(file);
    ASSERT_TRUE(expected.has_value());
    EXPECT_TRUE(onePool == recordFile(expected->document));
}

} // namespace
} // namespace nilt
