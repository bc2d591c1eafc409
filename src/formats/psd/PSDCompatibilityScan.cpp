/*
 * Walks the structure of a PSD file and tallies what the editor cannot keep, without decoding
 * pixels. scanCompatibility runs scan and turns its PSDCodecFailure into invalidFile. scan moves
 * one cursor through the header, the layer records, their channel data and the composite, so its
 * reads must stay in file order. It then judges each record by setting the block keys it carries
 * against what the record reader made of them. Counts gather in one map keyed by issue kind, which
 * becomes the report's issue list at the end.
 */
#include "formats/psd/PSDCompatibilityScan.h"

#include "formats/psd/PSDBlendKeys.h"
#include "formats/psd/PSDFileLayout.h"
#include "formats/psd/PSDImageResources.h"
#include "formats/psd/PSDReadCursor.h"
#include "formats/psd/PSDReader.h"
#include "formats/psd/PSDVectorMask.h"
#include "platform/MemoryHeadroom.h"

#include <QColorSpace>

#include <array>
#include <map>
#include <set>
#include <vector>

namespace nilt::ImageEditorPSDCodec {

namespace {

using Kind = ImageEditorPSDCompatibilityIssueKind;

const std::set<QString> textKeys{"TySh", "Txt2"};
const std::set<QString> vectorKeys{"vmsk", "vsms", "vstk", "vscg", "vogk"};
const std::set<QString> smartObjectKeys{"SoLd", "PlLd", "plLd"};
const std::set<QString> effectKeys{"lrFX", "lfx2"};
const std::set<QString> fillKeys{"SoCo", "GdFl", "PtFl"};
const std::set<QString> adjustmentKeys{"brit", "levl", "curv", "expA", "vibA", "hue ", "hue2", "blnc", "blwh",
                                       "phfl", "mixr", "clrL", "nvrt", "post", "thrs", "grdm", "selc"};

// Built on the first call and then shared; the language makes that first build thread-safe, which
// a scan on a worker thread relies on.
const std::set<QString>& knownKeys()
{
    static const std::set<QString> keys = [] {
        std::set<QString> known{"luni", "lsct", "lsdk", "lspf", "iOpa", "lyid", "clbl", "infx", "knko", "lclr", "fxrp",
                                "lyvr", "tsly", "lmgm", "vmgm", "shmd", "lnsr", "shpa", "sn2P", "anFX", "pths", "FMsk"};
        // The families join the known keys so that a block with an issue kind of its own is not
        // counted a second time as unknown layer data.
        for (const auto* family : {&textKeys, &vectorKeys, &smartObjectKeys, &effectKeys, &fillKeys, &adjustmentKeys})
            known.insert(family->begin(), family->end());
        return known;
    }();
    return keys;
}

bool sharesKey(const std::set<QString>& keys, const std::set<QString>& family)
{
    return std::ranges::any_of(keys, [&](const QString& key) { return family.contains(key); });
}

// Reads only the two-byte compression code of a channel, then jumps to the channel's end. An
// unknown code is counted as an issue and does not stop the scan.
void countCompression(PSDReadCursor& cursor, qint64 length, std::set<ImageEditorPSDCompression>& compressions,
                      std::map<Kind, qint64>& counts)
{
    // The end is worked out before the code is read, because the length covers the code too: a
    // length of 100 means 2 bytes of code and 98 of data.
    const qint64 end = cursor.checkedEnd(length);
    // A channel shorter than its code adds neither a compression nor an issue.
    if (length >= 2) {
        if (const auto compression = psdCompressionFromCode(cursor.readUInt16()))
            compressions.insert(*compression);
        else
            ++counts[Kind::unsupportedCompression];
    }
    cursor.seek(end);
}

ImageEditorPSDCompatibilityReport scan(QByteArrayView bytes)
{
    PSDReadCursor cursor(bytes);
    // The size test must come first, since first(4) may not be called on a shorter view.
    if (bytes.size() < 4 || bytes.first(4) != QByteArrayView("8BPS"))
        PSDReadCursor::fail();
    cursor.skip(4);
    const std::uint16_t version = cursor.readUInt16();
    cursor.skip(6);
    const std::uint16_t channels = cursor.readUInt16();
    const std::uint32_t height = cursor.readUInt32();
    const std::uint32_t width = cursor.readUInt32();
    const std::uint16_t depth = cursor.readUInt16();
    const std::uint16_t mode = cursor.readUInt16();
    // These values leave no image to describe, so they fail the scan. An odd version, depth or
    // mode below is only counted as an issue.
    if (channels < 1 || channels > PSDFileLayout::maximumChannelCount || width == 0 || height == 0)
        PSDReadCursor::fail();

    ImageEditorPSDCompatibilityReport report;
    report.width = width;
    report.height = height;
    report.bitDepth = depth;
    report.colorMode = mode;
    std::map<Kind, qint64> counts;
    if (version != PSDFileLayout::version)
        ++counts[Kind::unsupportedVersion];
    if (depth != PSDFileLayout::depth)
        ++counts[Kind::unsupportedBitDepth];
    if (mode != 1 && mode != 3)
        ++counts[Kind::unsupportedColorMode];

    std::vector<PSDLayerRecord> records;
    // With another version the layout after the header is not read at all: the report then holds
    // the header figures and issues, with no layers and no compressions.
    if (version == PSDFileLayout::version) {
        cursor.skip(cursor.readUInt32());

        const QByteArrayView resources = cursor.readBytes(cursor.readUInt32());
        if (const std::optional<QByteArray> profile = PSDImageResources::iccProfileData(resources)) {
            // An RGB profile must also load as a QColorSpace; for other modes the colour mode test
            // alone decides.
            const bool fits = PSDImageResources::profileFitsColorMode(*profile, mode)
                              && (mode != 3 || QColorSpace::fromIccProfile(*profile).isValid());
            if (!fits)
                ++counts[Kind::colorProfileIgnored];
        }

        const std::uint32_t sectionLength = cursor.readUInt32();
        const qint64 sectionEnd = cursor.checkedEnd(sectionLength);
        if (sectionLength >= 4) {
            const std::uint32_t infoLength = cursor.readUInt32();
            cursor.checkedEnd(infoLength);
            if (infoLength >= 2) {
                // The count may be negative, and only its size matters here. Widening before abs
                // keeps -32768 valid: it becomes 32768, which 16 bits cannot hold.
                const qint64 count = std::abs(qint64(cursor.readInt16()));
                // Scanned on a worker while the window paints: thousands of
                // small records leave it its share.
                for (qint64 i = 0; i < count; ++i) {
                    MemoryHeadroom::requireRoomBesideTheWindowFor(std::size_t(i), 0,
                                                                  MemoryHeadroom::tinyItemsBetweenAsks);
                    // All records come before the first channel's data, so they are collected here
                    // and the data is walked in a second loop, in the same order.
                    records.push_back(PSDReader::readLayerRecord(cursor));
                }
                // Whether a layer's channels decode is for the open to
                // say: data that passes every check made before decoding
                // can still fail to inflate.
                for (const PSDLayerRecord& record : records) {
                    for (const PSDChannelInfo& channel : record.channels)
                        countCompression(cursor, channel.length, report.compressions, counts);
                }
            }
        }
        // Whatever the loops left unread in the section is passed over, which puts the cursor on
        // the composite image's compression code.
        cursor.seek(sectionEnd);
        // A file that ends here is still reported; only the composite's two-byte code is looked
        // at.
        if (cursor.remaining() >= 2)
            countCompression(cursor, 2, report.compressions, counts);
    }

    for (const PSDLayerRecord& record : records) {
        const std::set<QString>& keys = record.additionalKeys;
        // Text blocks that gave no text info. This and the turned-text case below exclude each
        // other, so a layer adds at most one to textRasterized.
        if (sharesKey(keys, textKeys) && !record.textInfo)
            ++counts[Kind::textRasterized];
        if (record.textInfo && record.textInfo->hasDroppedStyleRuns)
            ++counts[Kind::textStylesMerged];
        // A shape's gradient or pattern stroke opens as the layer's pixels
        // where it has some, else drawn in one colour; so does text turned
        // beyond the text model, else upright.
        const bool hasPixels = record.width() >= 1 && record.height() >= 1 && record.right > 0 && record.bottom > 0
                               && qint64(record.left) < qint64(width) && qint64(record.top) < qint64(height);
        if (record.textInfo && record.textInfo->isTurnedBeyondQuarterTurns)
            ++counts[hasPixels ? Kind::textRasterized : Kind::textTurnDropped];
        const bool strokeBeyondShapes = hasStrokeBeyondTheShapeModel(record);
        // With pixels to show, a stroke beyond the shape model costs the layer its vector form;
        // without them the shape stays and only the stroke's paint is simplified, as counted next.
        if (sharesKey(keys, vectorKeys) && (!record.vectorMaskInfo || (strokeBeyondShapes && hasPixels)))
            ++counts[Kind::vectorRasterized];
        if (strokeBeyondShapes && !hasPixels)
            ++counts[Kind::strokePaintSimplified];
        if (sharesKey(keys, smartObjectKeys))
            ++counts[Kind::smartObjectRasterized];
        if (sharesKey(keys, effectKeys))
            ++counts[Kind::layerEffectsRasterized];
        if ((sharesKey(keys, fillKeys) || keys.contains(QStringLiteral("vscg"))) && !record.solidFillContent
            && !record.gradientFillContent)
            ++counts[Kind::fillLayerRasterized];
        if (sharesKey(keys, adjustmentKeys))
            ++counts[Kind::adjustmentLayerRasterized];
        // The model holds density and feather for the raster mask only.
        if (record.mask
            && (record.mask->vectorMaskDensity.value_or(1) < 1 || record.mask->vectorMaskFeather.value_or(0) > 0))
            ++counts[Kind::vectorMaskSettingsIgnored];
        if (record.vectorMaskInfo
            && PSDVectorMask::nonZeroFillsRedrawn(*record.vectorMaskInfo, QSizeF(double(width), double(height))) > 0)
            ++counts[Kind::nonZeroFillOutlined];
        if (!PSDBlendKeys::modeForKey(record.blendKey))
            ++counts[Kind::unknownBlendMode];
        const qint64 unknown =
            std::ranges::count_if(keys, [](const QString& key) { return !knownKeys().contains(key); });
        // Counts keys, not layers: two layers with two and three unknown keys give 5.
        if (unknown > 0)
            counts[Kind::unknownLayerData] += unknown;

        // Divider records are left out of the layer count, but their issues and masks have been or
        // will be counted like any other record's. Folder records count both as layers and as
        // groups.
        const bool divider = record.sectionType == PSDFileLayout::sectionDivider;
        if (!divider)
            ++report.layerCount;
        if (record.sectionType == PSDFileLayout::sectionOpenFolder
            || record.sectionType == PSDFileLayout::sectionClosedFolder)
            ++report.groupCount;
        if (record.mask)
            ++report.maskCount;
        // A vector mask counts beside the raster mask, so one layer can add 2; holding both vector
        // keys still adds only 1.
        if (keys.contains(QStringLiteral("vmsk")) || keys.contains(QStringLiteral("vsms")))
            ++report.maskCount;
    }

    // Walking the kinds rather than the records gives a fixed issue order, whichever layer raised
    // an issue first.
    for (const Kind kind : allCases<Kind>()) {
        if (const auto found = counts.find(kind); found != counts.end() && found->second > 0)
            report.issues.push_back({kind, found->second});
    }
    return report;
}

} // namespace

std::expected<ImageEditorPSDCompatibilityReport, ImageEditorPSDCodecError> scanCompatibility(QByteArrayView bytes)
{
    try {
        return scan(bytes);
    } catch (const PSDCodecFailure&) {
        return std::unexpected(ImageEditorPSDCodecError::invalidFile);
    }
}

} // namespace nilt::ImageEditorPSDCodec
