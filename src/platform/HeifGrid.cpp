/*
 * Walks the boxes of a HEIC file in memory and judges whether a primary image made of tiles is
 * whole, without decoding a pixel. readMeta runs first: it finds the top-level meta box and hands
 * its children to the read functions, which fill one Meta with item types, tile references, sizes
 * and locations. problem then finds the grid's own payload through that Meta and compares its
 * numbers with the declared sizes and the tiles. The walk reads through Cursor, which points into
 * the caller's bytes without owning them, so a Meta must not outlive those bytes. Data that cannot
 * be followed ends in no verdict, not an error.
 */
#include "platform/HeifGrid.h"

#include "platform/ImageLimits.h"

#include <algorithm>

#include <map>
#include <vector>

namespace nilt::HeifGrid {
namespace {

constexpr ImageFileFormat heifGridHeic = ImageFileFormat::heic;

// A bounded view on the file's bytes; every read past its end fails the
// whole walk rather than guessing.
class Cursor {
public:
    Cursor(const uchar* data, quint64 size) : data_(data), size_(size) {}

    // Once false it stays false: read and take refuse from then on and nothing resets it. Callers
    // can therefore do a run of reads and test ok() once before trusting the values.
    bool ok() const { return ok_; }
    quint64 left() const { return size_ - at_; }
    quint64 position() const { return at_; }

    // Big-endian, so the bytes 01 02 give 258. A width of 0 gives 0 and moves nothing, which the
    // optional fields of iloc rely on. Widths above 8 would not fit a quint64 and fail the cursor.
    quint64 read(int bytes)
    {
        if (!ok_ || bytes < 0 || bytes > 8 || quint64(bytes) > left()) {
            ok_ = false;
            return 0;
        }
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | data_[at_++];
        return value;
    }
    void skip(quint64 bytes)
    {
        // Comparing with left() rather than adding to at_ first keeps a huge length from the file
        // from wrapping round.
        if (bytes > left())
            ok_ = false;
        else
            at_ += bytes;
    }
    // The next `bytes` as a cursor of their own.
    Cursor take(quint64 bytes)
    {
        if (!ok_ || bytes > left()) {
            ok_ = false;
            // The empty cursor starts out ok itself, but its first read of a byte or more fails,
            // so a reader of the inner box notices as well.
            return Cursor(data_, 0);
        }
        Cursor inner(data_ + at_, bytes);
        at_ += bytes;
        return inner;
    }

private:
    const uchar* data_;
    quint64 size_;
    quint64 at_ = 0;
    bool ok_ = true;
};

struct Box {
    quint32 type = 0;
    Cursor body;
};

// Packs the characters in the order read(4) yields them, so "infe" becomes 0x696e6665 and compares
// directly with a box type. The casts to uchar keep a negative char from spreading its sign bits
// over the others.
constexpr quint32 fourcc(const char (&name)[5])
{
    return quint32(uchar(name[0])) << 24 | quint32(uchar(name[1])) << 16 | quint32(uchar(name[2])) << 8
           | quint32(uchar(name[3]));
}

// The boxes one after another in `from`; stops (and fails `from`) at one
// that runs past the end.
std::vector<Box> boxes(Cursor& from)
{
    std::vector<Box> found;
    // A box header takes at least 8 bytes; a shorter tail ends the walk without failing it.
    while (from.ok() && from.left() >= 8) {
        const quint64 start = from.position();
        quint64 size = from.read(4);
        const quint32 type = quint32(from.read(4));
        // A size of 1 means the real size follows in 8 bytes, and 0 means the box runs to the end
        // of its parent. Both count the header, as the plain size does.
        if (size == 1)
            size = from.read(8);
        else if (size == 0)
            size = from.position() - start + from.left();
        const quint64 header = from.position() - start;
        // A size smaller than its own header would wrap in the subtraction below. With an 8-byte
        // header, a size of 8 is a valid empty box and 7 fails.
        if (!from.ok() || size < header) {
            from.take(from.left() + 1); // fails it
            break;
        }
        found.push_back({type, from.take(size - header)});
    }
    return found;
}

struct Location {
    int method = 0; // 0: file offsets, 1: the idat box
    quint64 offset = 0;
    quint64 length = 0;
};

struct Meta {
    quint32 primary = 0;
    std::map<quint32, quint32> types;
    std::map<quint32, std::vector<quint32>> tiles; // dimg references
    // A property of another type still takes a place, as an empty entry; otherwise the indices in
    // ipma would point at the wrong sizes.
    std::vector<std::optional<std::pair<quint64, quint64>>> sizes; // ipco, in order: ispe only
    std::map<quint32, std::vector<int>> properties; // ipma, 1-based indices
    std::map<quint32, Location> locations; // single-extent items only
    std::optional<Cursor> itemData; // idat
};

void readItemInfo(Cursor body, Meta& meta)
{
    const quint64 version = body.read(1);
    body.skip(3);
    // The count is not needed, because boxes() goes on to the end of the body; only its width
    // matters, which depends on the version.
    body.skip(version == 0 ? 2 : 4); // entry count
    for (Box& entry : boxes(body)) {
        if (entry.type != fourcc("infe"))
            continue;
        const quint64 entryVersion = entry.body.read(1);
        entry.body.skip(3);
        // Entries before version 2 carry no four-character item type in this layout, so such an
        // item stays out of the map.
        if (entryVersion < 2)
            continue;
        const auto id = quint32(entry.body.read(entryVersion == 2 ? 2 : 4));
        entry.body.skip(2); // protection index
        const auto type = quint32(entry.body.read(4));
        if (entry.body.ok())
            meta.types[id] = type;
    }
}

void readReferences(Cursor body, Meta& meta)
{
    const int idSize = body.read(1) == 0 ? 2 : 4;
    body.skip(3);
    for (Box& reference : boxes(body)) {
        const auto from = quint32(reference.body.read(idSize));
        const quint64 count = reference.body.read(2);
        std::vector<quint32> to;
        // The count comes from the file, so ok() ends the loop at the first read past the end
        // instead of running the count out.
        for (quint64 i = 0; i < count && reference.body.ok(); ++i)
            to.push_back(quint32(reference.body.read(idSize)));
        // The item the reference starts from is the grid, and the list holds its tiles in file
        // order. A list cut short is dropped whole, as it would give a false tile count.
        if (reference.type == fourcc("dimg") && reference.body.ok())
            meta.tiles[from] = std::move(to);
    }
}

void readProperties(Cursor body, Meta& meta)
{
    for (Box& box : boxes(body)) {
        if (box.type == fourcc("ipco")) {
            for (Box& property : boxes(box.body)) {
                std::optional<std::pair<quint64, quint64>> size;
                if (property.type == fourcc("ispe")) {
                    property.body.skip(4);
                    const quint64 width = property.body.read(4);
                    const quint64 height = property.body.read(4);
                    if (property.body.ok())
                        size = std::pair{width, height};
                }
                meta.sizes.push_back(size);
            }
        } else if (box.type == fourcc("ipma")) {
            const quint64 version = box.body.read(1);
            const quint64 flags = box.body.read(3);
            const quint64 entries = box.body.read(4);
            for (quint64 i = 0; i < entries && box.body.ok(); ++i) {
                const auto id = quint32(box.body.read(version < 1 ? 2 : 4));
                const quint64 count = box.body.read(1);
                std::vector<int>& indices = meta.properties[id];
                // The top bit marks a property as essential and is masked off. With one-byte
                // entries 0x83 becomes index 3, which is sizes[2]; flag bit 0 selects two-byte
                // entries with 15-bit indices.
                for (quint64 j = 0; j < count && box.body.ok(); ++j)
                    indices.push_back(int((flags & 1) ? box.body.read(2) & 0x7fff : box.body.read(1) & 0x7f));
            }
        }
    }
}

void readLocations(Cursor body, Meta& meta)
{
    const quint64 version = body.read(1);
    body.skip(3);
    const quint64 sizes = body.read(2);
    // Four widths in bytes are packed in 16 bits: 0x4400 gives 4-byte offsets, 4-byte lengths and
    // no base offset. The lowest four bits hold the index width only in versions 1 and 2.
    const int offsetSize = int(sizes >> 12), lengthSize = int(sizes >> 8 & 15), baseSize = int(sizes >> 4 & 15);
    const int indexSize = version == 1 || version == 2 ? int(sizes & 15) : 0;
    const quint64 items = body.read(version < 2 ? 2 : 4);
    for (quint64 i = 0; i < items && body.ok(); ++i) {
        const auto id = quint32(body.read(version < 2 ? 2 : 4));
        const int method = version == 1 || version == 2 ? int(body.read(2) & 15) : 0;
        body.skip(2); // data reference index
        const quint64 base = body.read(baseSize);
        const quint64 extents = body.read(2);
        for (quint64 e = 0; e < extents && body.ok(); ++e) {
            body.read(indexSize);
            const quint64 offset = body.read(offsetSize);
            const quint64 length = body.read(lengthSize);
            // Items in several pieces are read through to keep the position right but not stored,
            // so a grid stored that way gets no verdict.
            if (extents == 1)
                meta.locations[id] = {method, base + offset, length};
        }
    }
}

std::optional<Meta> readMeta(QByteArrayView bytes)
{
    Cursor file(reinterpret_cast<const uchar*>(bytes.data()), quint64(bytes.size()));
    for (Box& top : boxes(file)) {
        if (top.type != fourcc("meta"))
            continue;
        // Version and flags of the meta box come before its children.
        top.body.skip(4);
        Meta meta;
        for (Box& box : boxes(top.body)) {
            if (box.type == fourcc("pitm")) {
                const quint64 version = box.body.read(1);
                box.body.skip(3);
                meta.primary = quint32(box.body.read(version == 0 ? 2 : 4));
            } else if (box.type == fourcc("iinf")) {
                // The read functions take the cursor by value and advance a copy. A failure inside
                // one child therefore leaves its siblings readable, and Meta keeps what was
                // gathered until then.
                readItemInfo(box.body, meta);
            } else if (box.type == fourcc("iref")) {
                readReferences(box.body, meta);
            } else if (box.type == fourcc("iprp")) {
                readProperties(box.body, meta);
            } else if (box.type == fourcc("iloc")) {
                readLocations(box.body, meta);
            } else if (box.type == fourcc("idat")) {
                // Stored unread, so offsets of method 1 count from the first byte of the idat
                // payload.
                meta.itemData = box.body;
            }
        }
        return meta;
    }
    return std::nullopt;
}

std::optional<std::pair<quint64, quint64>> sizeOf(const Meta& meta, quint32 item)
{
    const auto found = meta.properties.find(item);
    if (found == meta.properties.end())
        return std::nullopt;
    // The first associated ispe wins. Index 0 stands for no property, and an index past the list
    // is passed over.
    for (const int index : found->second) {
        if (index >= 1 && size_t(index) <= meta.sizes.size() && meta.sizes[size_t(index) - 1])
            return meta.sizes[size_t(index) - 1];
    }
    return std::nullopt;
}

} // namespace

std::optional<ImageCodecError> problem(QByteArrayView bytes)
{
    const std::optional<Meta> meta = readMeta(bytes);
    if (!meta || !meta->types.contains(meta->primary) || meta->types.at(meta->primary) != fourcc("grid"))
        return std::nullopt;
    const auto location = meta->locations.find(meta->primary);
    if (location == meta->locations.end())
        return std::nullopt;
    Cursor data = location->second.method == 1 && meta->itemData
                      ? *meta->itemData
                      : Cursor(reinterpret_cast<const uchar*>(bytes.data()), quint64(bytes.size()));
    // Method 2 and above do not address the file or idat directly, so they are left without a
    // verdict.
    if (location->second.method > 1)
        return std::nullopt;
    data.skip(location->second.offset);
    Cursor grid = data.take(location->second.length);
    grid.skip(1); // version
    const int fieldSize = (grid.read(1) & 1) ? 4 : 2;
    // Rows and columns are stored less one. The payload 00 00 01 02 04 00 03 00 is 2 rows by 3
    // columns, 1024 x 768 pixels.
    const quint64 rows = grid.read(1) + 1;
    const quint64 columns = grid.read(1) + 1;
    const quint64 width = grid.read(fieldSize);
    const quint64 height = grid.read(fieldSize);
    if (!grid.ok())
        return std::nullopt;

    const auto damaged = [](const QString& problem) { return ImageCodecError::malformed(heifGridHeic, problem); };
    const auto declared = sizeOf(*meta, meta->primary);
    const auto tiles = meta->tiles.find(meta->primary);
    std::vector<std::pair<quint64, quint64>> sizes{{width, height}};
    if (declared)
        sizes.push_back(*declared);
    // A tile without a known size adds nothing here; the checks further down deal with it.
    if (tiles != meta->tiles.end()) {
        for (const quint32 tile : tiles->second) {
            if (const auto size = sizeOf(*meta, tile))
                sizes.push_back(*size);
        }
    }
    // The limits come before the consistency checks below, so an oversized grid that also lacks
    // tiles is reported as too large. The sizes are tried in the order grid, size box, tiles, and
    // the first bad one decides.
    for (const auto& [w, h] : sizes) {
        if (w == 0 || h == 0)
            return damaged(QStringLiteral("the file is damaged (an image of %1 x %2 pixels)").arg(w).arg(h));
        if (!ImageLimits::allows(qint64(std::min<quint64>(w, 1ull << 40)), qint64(std::min<quint64>(h, 1ull << 40))))
            return ImageCodecError::tooLarge(heifGridHeic, qint64(w), qint64(h));
    }
    if (declared && *declared != std::pair{width, height})
        return damaged(QStringLiteral("the file is damaged (its grid is %1 x %2 pixels, its size box says %3 x %4)")
                           .arg(width)
                           .arg(height)
                           .arg(declared->first)
                           .arg(declared->second));
    // Rows and columns are at least 1, so passing this check also guarantees that the list has a
    // front() to read.
    if (tiles == meta->tiles.end() || quint64(tiles->second.size()) != rows * columns)
        return damaged(QStringLiteral("the file is damaged (its grid of %1 x %2 tiles has %3)")
                           .arg(columns)
                           .arg(rows)
                           .arg(tiles == meta->tiles.end() ? 0 : tiles->second.size()));
    const auto tile = sizeOf(*meta, tiles->second.front());
    if (!tile)
        return std::nullopt;
    for (const quint32 other : tiles->second) {
        // Optionals are compared, so a tile with no size counts as different from a first tile
        // that has one.
        if (sizeOf(*meta, other) != tile)
            return damaged(QStringLiteral("the file is damaged (its grid's tiles differ in size)"));
    }
    // Tiles may overhang the right and bottom edges: 3 columns of 512 cover a width of 1500, while
    // 2 columns reach only 1024 and are reported. At most 256 columns of a 32-bit side cannot
    // overflow 64 bits.
    if (columns * tile->first < width || rows * tile->second < height)
        return damaged(QStringLiteral("the file is damaged (%1 x %2 tiles of %3 x %4 pixels do not cover its %5 x %6)")
                           .arg(columns)
                           .arg(rows)
                           .arg(tile->first)
                           .arg(tile->second)
                           .arg(width)
                           .arg(height));
    return std::nullopt;
}

} // namespace nilt::HeifGrid
