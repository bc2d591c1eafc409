/*
 * Builds small PSD files byte by byte and checks what ImageEditorPSDCodec::scanCompatibility
 * reports for them. psdFile lays out a 2 x 2 file section by section from a header choice and a
 * list of RecordSpec, and the tests compare layer, group and mask counts, compressions and issues
 * with what they put in. The damage tests edit, cut or shorten such a file at fixed offsets, so
 * they rely on the order in which psdFile writes its fields. The last test takes its bytes from
 * the codec's own writer instead.
 */
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "formats/psd/ImageEditorPSDWriter.h"
#include "formats/psd/PSDByteWriting.h"
#include "formats/psd/PSDCompatibilityScan.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace PSDByteWriting;
using Kind = ImageEditorPSDCompatibilityIssueKind;
using Issues = std::vector<ImageEditorPSDCompatibilityIssue>;

// A layer record as the scan sees it; its channels are 2 bytes of code and
// nothing more, since the scan decodes no pixel.
struct RecordSpec {
    QString blendKey = QStringLiteral("norm");
    // One compression code per channel. The default is a single raw channel; an empty list gives a
    // record without channels, which adds no compression to the report.
    std::vector<std::uint16_t> channelCodes{0};
    bool hasMask = false;
    std::vector<std::pair<QString, QByteArray>> blocks;
};

// Makes the data of an "lsct" block, just its four-byte type. The tests use 1 for a folder and 3
// for the divider that closes it.
QByteArray scanSectionBlock(std::uint32_t type)
{
    QByteArray data;
    appendUInt32(data, type);
    return data;
}

// Lengths come before the data they measure, so the resources, each record's extra data and the
// layer info are built in buffers of their own and appended once their size is known.
QByteArray psdFile(std::uint16_t version, std::uint16_t depth, std::uint16_t mode,
                   const std::vector<RecordSpec>& records, std::uint16_t compositeCode = 1,
                   const QByteArray& iccProfile = {})
{
    QByteArray out("8BPS");
    appendUInt16(out, version);
    out.append(6, '\0');
    // The channel count takes offsets 12 and 13, after four bytes of signature, two of version and
    // six of padding. A later test zeroes offset 13 to leave no channels.
    appendUInt16(out, 3);
    appendUInt32(out, 2);
    appendUInt32(out, 2);
    appendUInt16(out, depth);
    appendUInt16(out, mode);
    // An empty colour mode data section; its length field starts at offset 26, which the test of
    // oversized lengths overwrites.
    appendUInt32(out, 0);
    QByteArray resources;
    if (!iccProfile.isEmpty()) {
        resources.append("8BIM");
        appendUInt16(resources, 1039);
        // An empty resource name: a zero length byte and its padding.
        appendUInt16(resources, 0);
        appendUInt32(resources, std::uint32_t(iccProfile.size()));
        // The format pads resource data to an even length. No pad byte is written here, so a
        // profile must have an even size, as the 128 bytes from profileOf do.
        resources.append(iccProfile);
    }
    appendUInt32(out, std::uint32_t(resources.size()));
    out.append(resources);

    QByteArray info;
    appendUInt16(info, std::uint16_t(records.size()));
    // The format puts the channel data of all layers after the last record, in record order, so it
    // is gathered apart and appended after the loop.
    QByteArray channelData;
    for (const RecordSpec& record : records) {
        // An all-zero rectangle: the layer has no area, so a channel needs no pixel bytes after
        // its code.
        info.append(16, '\0');
        appendUInt16(info, std::uint16_t(record.channelCodes.size()));
        for (size_t c = 0; c < record.channelCodes.size(); ++c) {
            appendUInt16(info, std::uint16_t(c));
            // A channel's length includes its two-byte compression code, so 2 means the code
            // alone.
            appendUInt32(info, 2);
            appendUInt16(channelData, record.channelCodes[c]);
        }
        info.append("8BIM");
        appendFourCharacterCode(info, record.blendKey);
        // Opacity 255, then zero for clipping, flags and filler. The explicit length of 4 is
        // needed because the string would otherwise end at its first zero.
        info.append("\xff\0\0\0", 4);
        QByteArray extra;
        if (record.hasMask) {
            appendUInt32(extra, 20);
            extra.append(20, '\0');
        } else {
            appendUInt32(extra, 0);
        }
        appendUInt32(extra, 0);
        appendPascalString(extra, u"L", 4);
        for (const auto& [key, data] : record.blocks)
            appendTaggedBlock(extra, data, key);
        appendUInt32(info, std::uint32_t(extra.size()));
        info.append(extra);
    }
    info.append(channelData);
    // The 8 covers the two four-byte lengths around the info: its own in front and the empty
    // global mask's behind.
    appendUInt32(out, std::uint32_t(info.size() + 8));
    appendUInt32(out, std::uint32_t(info.size()));
    out.append(info);
    appendUInt32(out, 0);
    appendUInt16(out, compositeCode);
    return out;
}

// An ICC header is 128 bytes with the colour space signature at offset 16. The model must have
// four characters, as in "RGB " with its space, or the replacement would change the profile's
// size.
QByteArray profileOf(const char model[5])
{
    QByteArray profile(128, '\0');
    profile.replace(16, 4, model);
    return profile;
}

TEST(PSDCompatibilityScan, HeaderIssuesAndVersionsThatStopTheScan)
{
    const auto version2 = ImageEditorPSDCodec::scanCompatibility(psdFile(2, 16, 3, {{}}));
    ASSERT_TRUE(version2);
    EXPECT_EQ(version2->issues, (Issues{{Kind::unsupportedVersion, 1}, {Kind::unsupportedBitDepth, 1}}));
    EXPECT_EQ(version2->layerCount, 0);
    EXPECT_TRUE(version2->compressions.empty()) << "nothing after the header is read";

    // Unlike version 2, an unsupported depth or colour mode does not end the scan: raw comes from
    // the one layer channel, zip from the composite code 2.
    const auto cmyk16 = ImageEditorPSDCodec::scanCompatibility(psdFile(1, 16, 4, {{}}, 2));
    ASSERT_TRUE(cmyk16);
    EXPECT_EQ(cmyk16->issues, (Issues{{Kind::unsupportedBitDepth, 1}, {Kind::unsupportedColorMode, 1}}));
    EXPECT_EQ(cmyk16->compressions, (std::set{ImageEditorPSDCompression::raw, ImageEditorPSDCompression::zip}))
        << "scanned to the end";
    EXPECT_EQ(cmyk16->colorMode, 4);
    EXPECT_EQ(cmyk16->bitDepth, 16);
}

TEST(PSDCompatibilityScan, RecordsAreCountedAndTheirKeysRaiseIssues)
{
    // Records are stored from the bottom layer up, so the divider goes first in the file and the
    // folder last, with the members between them.
    RecordSpec folder;
    folder.channelCodes = {};
    folder.blocks = {{"lsct", scanSectionBlock(1)}};
    RecordSpec divider;
    divider.channelCodes = {};
    divider.blocks = {{"lsct", scanSectionBlock(3)}};
    RecordSpec effects;
    // The two codes of 5 count as two compression issues, and the 1 is reported as rle.
    effects.channelCodes = {5, 5, 1};
    effects.blocks = {{"lfx2", QByteArray(4, '\0')}, {"abcd", QByteArray(2, '\0')}, {"zzzz", QByteArray(2, '\0')}};
    RecordSpec masked;
    masked.hasMask = true;
    masked.blendKey = QStringLiteral("mron"); // a byte-reversed "norm"
    masked.blocks = {{"vmsk", QByteArray(8, '\0')}, {"vsms", QByteArray(8, '\0')}, {"abcd", QByteArray(2, '\0')}};
    RecordSpec pattern;
    pattern.blocks = {{"PtFl", QByteArray(4, '\0')}, {"SoLd", QByteArray(4, '\0')}, {"levl", QByteArray(4, '\0')}};

    const auto report =
        ImageEditorPSDCodec::scanCompatibility(psdFile(1, 8, 3, {divider, effects, masked, pattern, folder}));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->layerCount, 4) << "the folder counts, its divider does not";
    EXPECT_EQ(report->groupCount, 1);
    EXPECT_EQ(report->maskCount, 2) << "a layer mask, then one vector mask for vmsk and vsms together";
    EXPECT_EQ(report->compressions, (std::set{ImageEditorPSDCompression::raw, ImageEditorPSDCompression::rle}));
    // Unknown data is counted per block, not per distinct key: "abcd" in two records and "zzzz" in
    // one make 3. The whole vector is compared, so the order of the issues matters too.
    EXPECT_EQ(report->issues, (Issues{
                                  {Kind::unsupportedCompression, 2},
                                  {Kind::vectorRasterized, 1},
                                  {Kind::smartObjectRasterized, 1},
                                  {Kind::adjustmentLayerRasterized, 1},
                                  {Kind::layerEffectsRasterized, 1},
                                  {Kind::fillLayerRasterized, 1},
                                  {Kind::unknownBlendMode, 1},
                                  {Kind::unknownLayerData, 3},
                              }));
}

TEST(PSDCompatibilityScan, ProfilesThatDoNotFitTheModeAreNamed)
{
    const std::tuple<std::uint16_t, QByteArray, bool> cases[] = {
        {3, profileOf("CMYK"), true},
        {3, profileOf("GRAY"), true},
        {1, profileOf("GRAY"), false},
        {3, QByteArray(), false},
    };
    for (const auto& [mode, profile, ignored] : cases) {
        const auto report = ImageEditorPSDCodec::scanCompatibility(psdFile(1, 8, mode, {}, 0, profile));
        ASSERT_TRUE(report);
        // Looks for this one kind only, so other issues a file may raise do not disturb the case.
        const bool named = std::ranges::any_of(
            report->issues, [](const auto& issue) { return issue.kind == Kind::colorProfileIgnored; });
        EXPECT_EQ(named, ignored) << mode << " " << profile.mid(16, 4).toStdString();
    }
}

TEST(PSDCompatibilityScan, BrokenStructureIsAnInvalidFile)
{
    const QByteArray good = psdFile(1, 8, 3, {{}});
    QByteArray noChannels = good;
    noChannels[13] = 0;
    QByteArray pastTheEnd = good;
    pastTheEnd.chop(6); // the channel data and composite code are gone
    // In turn: shorter than the signature, a wrong signature, no channels, a cut inside the width
    // field at offsets 18 to 21, and a layer section whose stated length runs four bytes past the
    // end.
    for (const QByteArray& bytes :
         {QByteArray("8BP"), QByteArray("8BPX") + good.mid(4), noChannels, good.left(20), pastTheEnd}) {
        const auto report = ImageEditorPSDCodec::scanCompatibility(bytes);
        ASSERT_FALSE(report);
        EXPECT_EQ(report.error(), ImageEditorPSDCodecError::invalidFile);
    }
}

TEST(PSDCompatibilityScan, EveryCutOfAFileIsAReportOrInvalidNeverAFault)
{
    RecordSpec masked;
    masked.hasMask = true;
    masked.blocks = {{"vmsk", QByteArray(8, '\0')}, {"luni", QByteArray(6, '\0')}};
    const QByteArray file = psdFile(1, 8, 3, {masked, {}}, 1, profileOf("RGB "));
    // The upper bound is included, so the empty input and the whole file are both tried. A cut may
    // still give a report; if it fails, the error must be invalidFile.
    for (qsizetype length = 0; length <= file.size(); ++length) {
        const auto report = ImageEditorPSDCodec::scanCompatibility(QByteArrayView(file).first(length));
        if (!report) {
            EXPECT_EQ(report.error(), ImageEditorPSDCodecError::invalidFile) << length;
        }
    }
    // Lengths claiming far more than the file holds.
    QByteArray huge = file;
    // The top byte of the colour mode data's length, which becomes 0x7F000000, about two billion
    // bytes.
    huge[26] = '\x7f';
    EXPECT_FALSE(ImageEditorPSDCodec::scanCompatibility(huge));
}

TEST(PSDCompatibilityScan, FilesWeWriteRaiseNoIssue)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(16, 16);
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(16, 16));
    group.frame = QRectF(0, 0, 16, 16);
    ImageEditorLayer member = ImageEditorLayer::make(QStringLiteral("Member"), QSizeF(16, 16));
    member.groupID = group.id;
    ImageEditorTextContent text;
    text.text = QStringLiteral("Text");
    ImageEditorLayer title = ImageEditorLayer::textLayer(QStringLiteral("Title"), text, QSizeF(16, 16));
    ImageEditorLayer fill = ImageEditorLayer::solidColorFillLayer(QStringLiteral("Fill"), QSizeF(16, 16), 1, 0, 0);
    // The member stands before its group, the same bottom-up order as in the file. All four count
    // as layers, the group included.
    document.layers = {member, group, title, fill};
    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const auto report = ImageEditorPSDCodec::scanCompatibility(*bytes);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->issues, Issues{});
    EXPECT_EQ(report->layerCount, 4);
    EXPECT_EQ(report->groupCount, 1);
    EXPECT_EQ(std::tuple(report->width, report->height, report->bitDepth, report->colorMode), std::tuple(16, 16, 8, 3));
    // Asks only that some compression is seen, so the writer stays free to choose which.
    EXPECT_FALSE(report->compressions.empty());
}

} // namespace
} // namespace nilt
