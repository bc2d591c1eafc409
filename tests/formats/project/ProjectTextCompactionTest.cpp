// Project files are read with the white space between their tokens taken
// out, so that the text held while the layers are built is about two thirds
// of the file. The reader must not tell the difference: every text reads the
// same or fails with the same error.
#include "ProjectConversionSupport.h"
#include "support/SourcePaths.h"

#include "document/project/ProjectTextCompaction.h"
#include "formats/project/ImageEditorProjectFileIO.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace nilt::test;

QByteArray compacted(QByteArrayView text, qsizetype chunkSize)
{
    QByteArray out;
    ProjectTextCompaction compaction;
    for (qsizetype at = 0; at < text.size(); at += chunkSize)
        compaction.append(text.sliced(at, std::min(chunkSize, text.size() - at)), out);
    return out;
}

TEST(ProjectTextCompaction, TakesOutOnlyTheSpaceBetweenTokens)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {" {\n  \"a\" : [ 1 ,\t2 ],\r\n  \"b\" : { }\n}\n", R"({"a":[1,2],"b":{}})"},
        // Inside strings nothing changes, escaped quotes included.
        {R"({ "a b" : " x \" , y " })", R"({"a b":" x \" , y "})"},
        {R"({ "a\\" : "c" })", R"({"a\\":"c"})"},
        // Runs of backslashes, odd and even, before a quote and split
        // across chunks anywhere.
        {R"({ "k" : "a\\\" b" , "c" : "\\\\" , "d" : "\"" })", R"({"k":"a\\\" b","c":"\\\\","d":"\""})"},
        // Tokens that no bracket or comma parts stay parted, so a text the
        // parser refuses is still refused.
        {"[1 2, tr ue,\"a\" \"b\"]", "[1 2,tr ue,\"a\" \"b\"]"},
        {"[1\n\n 2]", "[1 2]"},
        // Other characters are no white space to JSON and stay.
        {"[1,\v2\f]", "[1,\v2\f]"},
        // An unclosed string keeps the rest of the text as it is.
        {"{\"a\": \"b ,  ]", "{\"a\":\"b ,  ]"},
    };
    for (const Case& c : cases) {
        const QByteArrayView text(c.text);
        for (qsizetype chunk : {qsizetype(1), qsizetype(2), qsizetype(3), text.size()})
            EXPECT_EQ(compacted(text, chunk), QByteArray(c.expected)) << c.text << " in chunks of " << chunk;
    }
}

// Each file of the project reader's fuzz corpus (damaged ones among them)
// and a pretty-printed project read the same compacted, or fail alike.
TEST(ProjectTextCompaction, TheReaderReadsCompactedTextAsTheFile)
{
    ImageEditorLayer masked = pixelLayer(QStringLiteral("Masked \"one\""), patternedImage(4, 3));
    masked.setMask(filledImage(4, 3, QColor(128, 128, 128)));
    masked.style.edit().shadowEnabled = true;
    std::vector<QByteArray> files{projectOf(documentOf({masked}))->encodedData().value()};
    const QDir corpus(sourcePath(QStringLiteral("fuzz/corpus/project_file")));
    for (const QString& name : corpus.entryList(QDir::Files)) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        files.push_back(file.readAll());
    }
    ASSERT_GT(files.size(), 10u);
    for (const QByteArray& file : files) {
        const auto asWritten = ImageEditorProjectDocument::decoded(file);
        const auto asRead = ImageEditorProjectDocument::decoded(compacted(file, 4096));
        ASSERT_EQ(asRead.has_value(), asWritten.has_value()) << file.left(200).toStdString();
        if (asWritten)
            EXPECT_EQ(asRead->encodedData(), asWritten->encodedData());
        else
            EXPECT_EQ(asRead.error(), asWritten.error());
    }
}

TEST(ProjectTextCompaction, AProjectFileIsReadCompacted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.niltproject"));
    std::vector<ImageEditorLayer> layers;
    for (int i = 0; i < 20; ++i)
        layers.push_back(pixelLayer(QStringLiteral("Layer %1").arg(i), filledImage(2, 2, Qt::red)));
    const QByteArray written = projectOf(documentOf(std::move(layers)))->encodedData().value();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(written);
    file.close();

    const auto read = ImageEditorProjectFileIO::readProjectFile(QUrl::fromLocalFile(path));
    ASSERT_TRUE(read.has_value()) << read.error().toStdString();
    EXPECT_EQ(*read, compacted(written, written.size()));
    EXPECT_LT(read->size(), written.size() * 7 / 10);
    EXPECT_EQ(read->capacity(), read->size());
    EXPECT_EQ(ImageEditorProjectDocument::decoded(*read)->encodedData(), written);
    // The checks are readFile's: a file over the limit is refused alike.
    EXPECT_EQ(ImageEditorProjectFileIO::readProjectFile(QUrl::fromLocalFile(path), written.size() - 1).error(),
              ImageEditorProjectFileIO::readFile(QUrl::fromLocalFile(path), written.size() - 1).error());
    EXPECT_FALSE(ImageEditorProjectFileIO::readProjectFile(QUrl::fromLocalFile(dir.path())).has_value());
}

} // namespace
} // namespace nilt
