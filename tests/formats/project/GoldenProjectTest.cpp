// The committed golden project: one layer of each kind and every document
// field set to a value other than its default. Opening and saving it must
// give back every value, both as a record and through the editor's document.

#include "document/project/ImageEditorProjectEncoding.h"
#include "document/project/ImageEditorProjectRasterData.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentReading.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"
#include "support/SourcePaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <set>

namespace nilt {
namespace {

QByteArray goldenBytes()
{
    // A failed open is only recorded here, since a fatal assertion cannot be used in a function
    // that returns a value. Reading from the unopened file then yields an empty array.
    QFile file(test::fixturePath(QStringLiteral("project/golden.niltproject")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "missing fixture";
    return file.readAll();
}

bool isPayloadKey(const QString& key)
{
    // The key is matched by name at whatever depth it occurs. A picture stored under a key not
    // listed here is compared as plain text, so a new payload field written by the PNG encoder has
    // to be added.
    return key == QLatin1String("imageData") || key == QLatin1String("maskData")
           || key == QLatin1String("postFilterCutoutMaskData")
           || key == QLatin1String("niltFigmaImageFillSourceImageData");
}

// Payloads written again by this machine's PNG encoder may differ in their
// bytes; what must survive is the pixels.
bool goldenProjectSamePixels(const QJsonValue& a, const QJsonValue& b)
{
    // A payload that cannot be read counts as different, which sends the caller on to the ordinary
    // comparison, where the two values are reported if they differ.
    const auto bytesA = ImageEditorProjectRasterData::payloadFromJson(a);
    const auto bytesB = ImageEditorProjectRasterData::payloadFromJson(b);
    if (!bytesA || !bytesB)
        return false;
    // Equal bytes settle the matter before any decoding, so identical payloads pass even when no
    // image can be made from them.
    if (*bytesA == *bytesB)
        return true;
    const auto imageA = ImageEditorProjectRasterData::image(*bytesA);
    const auto imageB = ImageEditorProjectRasterData::image(*bytesB);
    // Both bitmaps are converted first, so that a different pixel format chosen by the decoder is
    // not taken for a change in the picture.
    return imageA && imageB
           && imageA->bitmap.convertToFormat(workingFormat) == imageB->bitmap.convertToFormat(workingFormat);
}

// Every difference between two JSON values, each named by its path, so a
// failure says which field of which layer was lost.
void collectDifferences(const QJsonValue& expected, const QJsonValue& actual, const QString& path, bool pixelsOnly,
                        QStringList& differences)
{
    if (expected.isObject() && actual.isObject()) {
        const QJsonObject e = expected.toObject();
        const QJsonObject a = actual.toObject();
        // The union of both key sets finds fields that were added as well as fields that were
        // lost, and the ordered set lists them in the same order on each run.
        std::set<QString> keys;
        for (const QString& key : e.keys())
            keys.insert(key);
        for (const QString& key : a.keys())
            keys.insert(key);
        for (const QString& key : keys) {
            // Paths grow on the way down: `layers` becomes `layers[0]` and then
            // `layers[0].opacity`. A top-level key gets no leading dot.
            const QString at = path.isEmpty() ? key : path + u'.' + key;
            if (!e.contains(key) || !a.contains(key))
                differences << at + (e.contains(key) ? QStringLiteral(" lost") : QStringLiteral(" added"));
            else if (pixelsOnly && isPayloadKey(key) && goldenProjectSamePixels(e.value(key), a.value(key)))
                continue;
            else
                collectDifferences(e.value(key), a.value(key), at, pixelsOnly, differences);
        }
        return;
    }
    if (expected.isArray() && actual.isArray()) {
        const QJsonArray e = expected.toArray();
        const QJsonArray a = actual.toArray();
        // Arrays of unequal length give a single entry, such as `layers: 10 elements became 9`.
        // Comparing by index after one lost element would report the shifted rest as well.
        if (e.size() != a.size()) {
            differences << path + QStringLiteral(": %1 elements became %2").arg(e.size()).arg(a.size());
            return;
        }
        for (qsizetype i = 0; i < e.size(); ++i)
            collectDifferences(e.at(i), a.at(i), path + u'[' + QString::number(i) + u']', pixelsOnly, differences);
        return;
    }
    // Plain values arrive here, and so do pairs of unlike types, such as an object against an
    // array.
    if (expected != actual) {
        const auto show = [](const QJsonValue& value) {
            // The value is wrapped in an array so that a bare number or string can be encoded too,
            // which is why messages show brackets, as in `gridSpacing: [32] became [16]`. A value
            // that fails to encode is shown as a question mark.
            return QString::fromUtf8(
                ImageEditorProjectEncoding::encode(QJsonArray{value}, ImageEditorProjectEncoding::Layout::compact)
                    .value_or("?"));
        };
        differences << path + QStringLiteral(": ") + show(expected) + QStringLiteral(" became ") + show(actual);
    }
}

QStringList differences(const QJsonObject& expected, const QJsonObject& actual, bool pixelsOnly)
{
    QStringList found;
    collectDifferences(expected, actual, QString(), pixelsOnly, found);
    return found;
}

TEST(GoldenProject, holdsOneLayerOfEachKindAndEveryDocumentKey)
{
    const auto project = ImageEditorProjectDocument::decoded(goldenBytes());
    ASSERT_TRUE(project.has_value()) << project.error().toStdString();
    std::set<ImageEditorProjectLayerKind::Case> kinds;
    for (const ImageEditorProjectLayer& layer : project->layers)
        kinds.insert(layer.kind->kindCase());
    // The set counts distinct kinds, so a second layer of a kind already present does not raise
    // the number. Both this number and the one below change together with the fixture.
    EXPECT_EQ(kinds.size(), 10u);
    // 38 is the sum of the eight required keys and the thirty optional fields named in the
    // bare-record test of ProjectDocumentRecordTest.cpp.
    EXPECT_EQ(ImageEditorProjectEncoding::decodeObject(goldenBytes())->size(), 38);
}

TEST(GoldenProject, readAndWrittenAgainKeepsEveryFieldAndTheBytes)
{
    const QByteArray golden = goldenBytes();
    const auto project = ImageEditorProjectDocument::decoded(golden);
    ASSERT_TRUE(project.has_value()) << project.error().toStdString();
    const auto saved = project->encodedData();
    ASSERT_TRUE(saved.has_value()) << saved.error().toStdString();

    // The fields are compared before the bytes so that a failure names what was lost. If this list
    // is empty and the byte comparison still fails, the values agree and only their written form
    // differs. Payloads must match exactly, as no image is encoded again on this path.
    const QStringList found = differences(*ImageEditorProjectEncoding::decodeObject(golden),
                                          *ImageEditorProjectEncoding::decodeObject(*saved), false);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    EXPECT_EQ(*saved, golden);
}

TEST(GoldenProject, openedAsADocumentAndSavedAgainKeepsEveryField)
{
    const QByteArray golden = goldenBytes();
    const auto project = ImageEditorProjectDocument::decoded(golden);
    ASSERT_TRUE(project.has_value()) << project.error().toStdString();
    const auto document = documentFromProject(*project);
    ASSERT_TRUE(document.has_value()) << document.error().errorDescription().toStdString();

    std::vector<ImageEditorColorSamplerPoint> samplers;
    // The stored sampler has an identifier and a point to pass on; the colour the editor's type
    // also wants is filled with a default.
    for (const ImageEditorProjectColorSamplerPoint& stored : project->colorSamplerPoints.value())
        samplers.push_back(ImageEditorColorSamplerPoint{stored.id, stored.point, RGBAColor()});
    // These settings are passed beside the document because the conversion takes them as separate
    // arguments. Each `value()` throws if the fixture lacks the field, so a missing one fails the
    // test instead of being replaced by a default.
    auto again =
        makeProjectDocument(*document, project->niltComponentTheme.value(), project->niltLocalThemeTokenSnapshot,
                            samplers, project->colorSamplerReadoutMode.value(), project->colorSamplerSampleSize.value(),
                            project->colorSamplerSource.value(), project->colorSamplerIgnoresAdjustmentLayers.value());
    ASSERT_TRUE(again.has_value()) << again.error().errorDescription().toStdString();
    // The version of the program that saves is written, whatever was read.
    again->appVersion = project->appVersion;

    // Payloads are compared by pixels here, since the images have been through the editor's
    // document and were encoded again.
    const QStringList found = differences(toJson(*project), toJson(*again), true);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

} // namespace
} // namespace nilt
