/*
 * Finds resources with one block walker, which the lookups drive through a callback that stops it
 * on a match or a full list. The walker throws on truncation; the profile lookup lets that
 * through, while the others turn it into an empty result. Path blocks go on to a record parser
 * that builds subpaths knot by knot and refuses inconsistent records.
 */
#include "formats/psd/PSDImageResources.h"

#include "formats/psd/PSDFileLayout.h"
#include "formats/psd/PSDReadCursor.h"
#include "formats/psd/PSDVectorMask.h"

#include <QtEndian>

#include <functional>

namespace nilt::PSDImageResources {

namespace {

using namespace PSDFileLayout;

// The data is a view into the section, so it is valid only while the section's bytes are; lookups
// that return it make a copy.
struct ResourceBlock {
    QString signature;
    std::uint16_t id = 0;
    QString name;
    QByteArrayView data;
};

// Walks the blocks while 12 bytes remain; `visit` returns false to stop.
// Truncation throws through the cursor.
void walk(QByteArrayView section, const std::function<bool(const ResourceBlock&)>& visit)
{
    PSDReadCursor cursor(section);
    // The smallest block takes 12 bytes: 4 of signature, 2 of ID, 2 for an empty padded name and 4
    // of length. A shorter tail is ignored.
    while (cursor.remaining() >= 12) {
        ResourceBlock block;
        block.signature = cursor.readFourCharacterCode();
        block.id = cursor.readUInt16();
        block.name = cursor.readPascalString(2);
        const qint64 length = cursor.readUInt32();
        block.data = cursor.readBytes(length);
        if (length % 2 != 0)
            cursor.skip(1);
        if (!visit(block))
            return;
    }
}

bool isPhotoshopSignature(const QString& signature)
{
    return signature == QLatin1String(resourceSignature.data(), 4)
           || signature == QLatin1String(largeResourceSignature.data(), 4);
}

// The first match wins and ends the walk, so damage after it goes unnoticed, while damage before
// it gives nothing, as if the resource were absent.
std::optional<QByteArray> findResource(QByteArrayView section, std::uint16_t id)
{
    std::optional<QByteArray> found;
    try {
        walk(section, [&](const ResourceBlock& block) {
            if (isPhotoshopSignature(block.signature) && block.id == id) {
                found = block.data.toByteArray();
                return false;
            }
            return true;
        });
    } catch (const PSDCodecFailure&) {
        return std::nullopt;
    }
    return found;
}

} // namespace

// Walks directly, not through findResource, so that a truncated section reaches the caller as an
// exception and can be told apart from one without a profile.
std::optional<QByteArray> iccProfileData(QByteArrayView section)
{
    std::optional<QByteArray> profile;
    walk(section, [&](const ResourceBlock& block) {
        // Other vendors' blocks ("MeSa", "PHUT", "AgHg", "DCSR") hold
        // nothing of ours and are stepped over.
        if (block.signature == QLatin1String(resourceSignature.data(), 4) && block.id == resourceICCProfile) {
            profile = block.data.toByteArray();
            return false;
        }
        return true;
    });
    return profile;
}

bool profileFitsColorMode(QByteArrayView profile, int colorMode)
{
    // The profile header names its colour space at byte 16.
    if (profile.size() < 20)
        return false;
    const QByteArrayView model = profile.sliced(16, 4);
    return (colorMode == 3 && model == QByteArrayView("RGB ")) || (colorMode == 1 && model == QByteArrayView("GRAY"));
}

std::vector<QString> alphaChannelNames(QByteArrayView section)
{
    const auto data = findResource(section, resourceAlphaNames);
    if (!data)
        return {};
    std::vector<QString> names;
    qint64 offset = 0;
    while (offset < data->size()) {
        const qint64 length = static_cast<uchar>(data->at(offset));
        const qint64 end = offset + 1 + length + (length % 2 == 0 ? 1 : 0);
        // One name that runs past the data discards those already read, so a caller gets the whole
        // list or none.
        if (end > data->size())
            return {};
        names.push_back(decodePascalStringBytes(QByteArrayView(*data).sliced(offset + 1, length)));
        offset = end;
    }
    return names;
}

std::vector<PSDAlphaChannelDisplayInfo> alphaChannelDisplayInfos(QByteArrayView section)
{
    const auto data = findResource(section, resourceAlphaDisplayInfo);
    if (!data || data->size() < 4)
        return {};
    std::vector<PSDAlphaChannelDisplayInfo> infos;
    const auto* bytes = reinterpret_cast<const uchar*>(data->constData());
    // The first four bytes are stepped over unchecked. With 30 bytes of data, records start at 4
    // and 17; a tail shorter than 13 bytes is dropped.
    for (qint64 offset = 4; offset + 13 <= data->size(); offset += 13) {
        PSDAlphaChannelDisplayInfo info;
        info.colorSpace = qFromBigEndian<quint16>(bytes + offset);
        for (int i = 0; i < 4; ++i)
            info.components[size_t(i)] = qFromBigEndian<quint16>(bytes + offset + 2 + 2 * i);
        info.opacity = qFromBigEndian<quint16>(bytes + offset + 10);
        info.mode = bytes[offset + 12];
        infos.push_back(info);
    }
    return infos;
}

// Runs the records through a small state machine: a length record starts a subpath and states its
// knot count, and the knot that reaches that count ends it. A knot outside a subpath, a length
// record inside one or an unknown selector refuses the whole path.
std::optional<ImageEditorSavedPath> readPathResource(QByteArrayView data, const QString& name, int ordinal,
                                                     double width, double height)
{
    if (data.size() % pathRecordSize != 0)
        return std::nullopt;
    std::vector<std::vector<ImageEditorPathAnchor>> subpaths;
    std::optional<bool> closedFlag;
    std::vector<ImageEditorPathAnchor> open;
    qint64 expected = 0;
    bool inSubpath = false;
    bool currentClosed = false;
    for (qint64 offset = 0; offset + pathRecordSize <= data.size(); offset += pathRecordSize) {
        const auto selector = qFromBigEndian<quint16>(data.data() + offset);
        const QByteArrayView record = data.sliced(offset + 2, pathRecordSize - 2);
        switch (selector) {
        case pathClosedLength:
        case pathOpenLength: {
            if (inSubpath)
                return std::nullopt;
            const bool closed = selector == pathClosedLength;
            expected = qFromBigEndian<quint16>(record.data());
            if (expected < (closed ? 3 : 2))
                return std::nullopt;
            // The saved path has one isClosed for all its subpaths, so a mix of open and closed
            // ones cannot be represented and is refused.
            if (closedFlag && *closedFlag != closed)
                return std::nullopt;
            closedFlag = closed;
            currentClosed = closed;
            inSubpath = true;
            open.clear();
            break;
        }
        case pathClosedKnotLinked:
        case pathClosedKnotUnlinked:
        case pathOpenKnotLinked:
        case pathOpenKnotUnlinked: {
            // Relies on both closed knot selectors being numerically below the open ones.
            const bool closedKnot = selector <= pathClosedKnotUnlinked;
            if (!inSubpath || closedKnot != currentClosed || qint64(open.size()) >= expected)
                return std::nullopt;
            const auto at = [&](qint64 index, double scale) {
                return PSDVectorMask::readFixedPoint(record, index * 4) * scale;
            };
            // The record holds y before x for the incoming control, the anchor and the outgoing
            // control, but the anchor struct takes its point first. A stored 0.25 in number 3
            // gives x = 200 on a width of 800.
            open.push_back({QPointF(at(3, width), at(2, height)), QPointF(at(1, width), at(0, height)),
                            QPointF(at(5, width), at(4, height))});
            if (qint64(open.size()) == expected) {
                subpaths.push_back(std::move(open));
                open = {};
                inSubpath = false;
            }
            break;
        }
        case pathFillRule:
        case pathClipboard:
        case pathInitialFill:
            break;
        default:
            return std::nullopt;
        }
    }
    if (inSubpath || subpaths.empty())
        return std::nullopt;
    ImageEditorSavedPath path;
    path.id = QUuid::createUuid();
    path.name = name.trimmed().isEmpty() ? QStringLiteral("路径 ") + QString::number(ordinal) : name;
    path.subpaths = std::move(subpaths);
    path.isClosed = closedFlag.value_or(false);
    path.isVisible = false;
    return path.sanitized(QSizeF(width, height));
}

std::vector<ImageEditorSavedPath> readSavedPaths(QByteArrayView section, double width, double height)
{
    std::vector<ImageEditorSavedPath> paths;
    try {
        walk(section, [&](const ResourceBlock& block) {
            // Other vendors' blocks are stepped over, not taken as the end.
            if (isPhotoshopSignature(block.signature) && block.id >= resourceFirstPath
                && block.id <= resourceLastPath) {
                // A path refused here is skipped alone, unlike a truncated block, which empties
                // the list. The ordinal counts accepted paths, so if the second of three is
                // refused, the third gets 2.
                if (auto path = readPathResource(block.data, block.name, int(paths.size()) + 1, width, height))
                    paths.push_back(std::move(*path));
            }
            return paths.size() < size_t(ImageEditorSavedPath::maximumCount);
        });
    } catch (const PSDCodecFailure&) {
        return {};
    }
    return paths;
}

} // namespace nilt::PSDImageResources
