// A project file is read a layer at a time as its text comes in, each
// layer's text let go once its record is made. The reader must not tell the
// difference from reading the whole text: every file reads the same or
// fails with the same error, whatever pieces the text comes in.
#include "ProjectConversionSupport.h"
#include "support/SourcePaths.h"

#include "document/ImageEditorLayerComp.h"
#include "document/project/ProjectTextCompaction.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

namespace nilt {
namespace {

using namespace nilt::test;

struct PiecesRead {
    int reads = 0;
    qsizetype mostKept = 0;
};

// A read of `file` from memory in pieces of `piece` bytes, compacted as
// files are read, counting into `counted`.
ImageEditorProjectDocument::TextRead readInPieces(const QByteArray& file, qsizetype piece, PiecesRead& counted)
{
    return
        [&file, piece, &counted](const std::function<void(QByteArray&)>& kept) -> std::expected<QByteArray, QString> {
            ++counted.reads;
            ProjectTextCompaction compaction;
            QByteArray text;
            for (qsizetype at = 0; at < file.size(); at += piece) {
                compaction.append(QByteArrayView(file).sliced(at, std::min(piece, file.size() - at)), text);
                kept(text);
                counted.mostKept = std::max(counted.mostKept, text.size());
            }
            return text;
        };
}

// Whether `file` read in pieces gives what its whole compacted text gives;
// how many times it was read.
int expectReadAsWhole(const QByteArray& file, qsizetype piece, const std::string& label)
{
    QByteArray whole;
    ProjectTextCompaction().append(file, whole);
    const auto expected = ImageEditorProjectDocument::decoded(whole);
    PiecesRead counted;
    const auto actual = ImageEditorProjectDocument::decodedWhileRead(readInPieces(file, piece, counted));
    EXPECT_TRUE(actual.has_value()) << label;
    if (!actual)
        return counted.reads;
    EXPECT_EQ(actual->has_value(), expected.has_value())
        << label << ": " << (expected ? actual->error() : expected.error()).toStdString();
    if (expected && *actual)
        EXPECT_EQ((*actual)->encodedData(), expected->encodedData()) << label;
    else if (!expected && !*actual)
        EXPECT_EQ(actual->error(), expected.error()) << label;
    return counted.reads;
}

QByteArray writtenProject(int layerCount, bool withComp)
{
    std::vector<ImageEditorLayer> layers;
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(4, 3));
    layers.push_back(group);
    for (int i = 0; i < layerCount; ++i) {
        ImageEditorLayer layer = pixelLayer(QStringLiteral("Layer \"%1\"").arg(i), patternedImage(4, 3));
        if (i % 3 == 0)
            layer.setMask(filledImage(4, 3, QColor(128, 128, 128)));
        if (i % 4 == 1)
            layer.style.edit().shadowEnabled = true;
        if (i % 2 == 0)
            layer.groupID = group.id;
        layers.push_back(std::move(layer));
    }
    const QUuid sourceID = QUuid::createUuid();
    layers.push_back(smartObjectLayer(QStringLiteral("Placed"), patternedImage(3, 2), sourceID));
    ImageEditorDocument document = documentOf(std::move(layers));
    if (withComp)
        document.layerComps.push_back(ImageEditorLayerComp::make(QStringLiteral("Comp"), document));
    return projectOf(document)->encodedData().value();
}

// Written files, the fuzz corpus, and texts the reader cannot cut apart
// (a repeated or escaped layers key, layers that are no array, a trailing
// comma, an element or a rest that does not parse), in pieces of every
// kind of size: one byte, a few, and the whole.
TEST(ProjectStreamedReading, ReadsEveryFileAsItsWholeTextReads)
{
    const QByteArray written = writtenProject(6, true);
    std::vector<std::pair<std::string, QByteArray>> files{{"written", written}};
    const QDir corpus(sourcePath(QStringLiteral("fuzz/corpus/project_file")));
    for (const QString& name : corpus.entryList(QDir::Files)) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        files.emplace_back(name.toStdString(), file.readAll());
    }
    const qsizetype layersAt = written.indexOf("\"layers\"");
    ASSERT_GT(layersAt, 0);
    const auto replaced = [&written](QByteArrayView from, QByteArrayView to) {
        return QByteArray(written).replace(from.toByteArray(), to.toByteArray());
    };
    files.emplace_back("layers twice", QByteArray(written).insert(1, R"("layers" : [],)"));
    files.emplace_back("layers twice after them", QByteArray(written).insert(layersAt, R"("layers" : [{}], )"));
    files.emplace_back("escaped key", replaced("\"layers\"", "\"lay\\u0065rs\""));
    files.emplace_back("layers no array", replaced("\"layers\" : [", "\"layers\" : {\"a\" : ["));
    files.emplace_back("trailing comma", replaced("\n  ],\n  \"selectedLayerID\"", ",\n  ],\n  \"selectedLayerID\""));
    files.emplace_back("broken element", replaced("\"isVisible\" : true", "\"isVisible\" : tru"));
    files.emplace_back("broken rest", replaced("\"sourceName\" : ", "\"sourceName\" "));
    files.emplace_back("no layers", replaced("\"layers\"", "\"layerz\""));
    files.emplace_back("trailing text", written + "x");
    files.emplace_back("array", "[" + written + "]");
    files.emplace_back("cut short", written.left(written.size() * 2 / 3));
    ASSERT_GT(files.size(), 25u);
    for (const auto& [label, file] : files) {
        for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(4096), std::max(file.size(), qsizetype(1))})
            expectReadAsWhole(file, piece, label + " in pieces of " + std::to_string(piece));
    }
}

// A layer's text longer than what else is kept (a large image's) is handed
// on in the buffer it was read into, the rest copied out; one shorter than
// the rest (here, an alpha channel's mask kept before the layers) is copied
// out. Either way, and with the large layer failing to parse (read again
// whole), the file reads as its whole text does.
TEST(ProjectStreamedReading, LargeLayersReadAsSmallOnes)
{
    QImage noise(200, 200, QImage::Format_RGBA8888_Premultiplied);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            row[x] = random.generate() | 0xff000000u;
    }
    ImageEditorDocument document =
        documentOf({pixelLayer(QStringLiteral("Large"), PlatformImage(noise)),
                    pixelLayer(QStringLiteral("Small"), patternedImage(4, 3)),
                    pixelLayer(QStringLiteral("Large again"), PlatformImage(noise.mirrored(true, false)))});
    const QByteArray handedOn = projectOf(document)->encodedData().value();
    std::vector<std::uint8_t> channelBytes(std::size_t(200 * 200));
    for (std::uint8_t& byte : channelBytes)
        byte = std::uint8_t(random.generate());
    ImageEditorAlphaChannel channel;
    channel.name = QStringLiteral("Alpha 1");
    channel.mask = ImageEditorSelectionMask{200, 200, SharedBytes(std::move(channelBytes))};
    document.alphaChannels.push_back(std::move(channel));
    const QByteArray copied = projectOf(document)->encodedData().value();
    ASSERT_LT(copied.indexOf("\"alphaChannels\""), copied.indexOf("\"layers\""));
    const qsizetype firstVisible = handedOn.indexOf("\"isVisible\" : true");
    ASSERT_GT(firstVisible, 0);
    const QByteArray brokenLarge = QByteArray(handedOn).replace(firstVisible, 18, "\"isVisible\" : tru");
    for (const auto& [label, file, reads] : {std::tuple{"handed on", handedOn, 1}, std::tuple{"copied", copied, 1},
                                             std::tuple{"the large one broken", brokenLarge, 2}}) {
        for (const qsizetype piece : {qsizetype(7), qsizetype(4096), file.size()}) {
            const std::string named = std::string(label) + " in pieces of " + std::to_string(piece);
            // Read at once, the first layer is copied out, not handed on.
            EXPECT_EQ(expectReadAsWhole(file, piece, named), piece == file.size() ? 1 : reads) << named;
        }
    }
}

// Counted: the text kept while reading is never much more than a piece and
// a layer's text, where reading the whole file kept all of it; text that
// cannot be cut apart is read again whole, once.
TEST(ProjectStreamedReading, KeepsLittleMoreThanOneLayersText)
{
    const QByteArray file = writtenProject(200, false);
    QByteArray whole;
    ProjectTextCompaction().append(file, whole);
    PiecesRead counted;
    const auto read = ImageEditorProjectDocument::decodedWhileRead(readInPieces(file, 4096, counted));
    ASSERT_TRUE(read.has_value() && read->has_value());
    EXPECT_EQ((*read)->layers.size(), 202u);
    EXPECT_EQ((*read)->encodedData(), ImageEditorProjectDocument::decoded(whole)->encodedData());
    EXPECT_EQ(counted.reads, 1);
    // The rest of the record stays as text until the end; the layers' text
    // is nearly all of the file.
    EXPECT_LT(counted.mostKept, whole.size() / 10) << "of " << whole.size();

    PiecesRead twice;
    const QByteArray repeated = QByteArray(file).insert(file.lastIndexOf('}'), R"(, "layers" : [])");
    const auto again = ImageEditorProjectDocument::decodedWhileRead(readInPieces(repeated, 4096, twice));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(twice.reads, 2);

    // A read that fails fails with its own error.
    const auto failed = ImageEditorProjectDocument::decodedWhileRead(
        [](const std::function<void(QByteArray&)>&) -> std::expected<QByteArray, QString> {
            return std::unexpected(QStringLiteral("unreadable"));
        });
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), u"unreadable");
}

} // namespace
} // namespace nilt
