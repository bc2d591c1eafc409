#pragma once

#include "document/project/ImageEditorProjectPayload.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <deque>
#include <span>

namespace nilt::ImageEditorProjectEncoding {

// Byte strings that a value tree carries by reference instead of as their
// Base64 text. A project's raster payloads run to hundreds of megabytes:
// as Base64 QStrings they would be copied several times over, twice their
// size each time, on every save and open. While a table lives it is the
// current one of its thread, and the raster payload conversions put a short
// stand-in string into the tree in place of each payload's text (writing)
// or take the bytes a stand-in names (reading). Stand-ins carry a random
// key of their table, so no text read from a file can pass for one.
class PayloadTable {
public:
    PayloadTable();
    // A table a read leaves the large payloads of `keysLeftInText` in its
    // text for, each checked as strict Base64 and kept as its place in the
    // text (which stays held while they do): for a reader that decodes them
    // one at a time later. Small ones are decoded as they are read.
    explicit PayloadTable(std::span<const QLatin1String> keysLeftInText);
    ~PayloadTable();
    PayloadTable(const PayloadTable&) = delete;
    PayloadTable& operator=(const PayloadTable&) = delete;

    // The innermost living table of the calling thread, or none.
    static PayloadTable* current();

    // Keeps the bytes (shared, not copied) and returns their stand-in.
    QString standIn(QByteArray bytes);
    // The bytes `text` stands for; none when it is not a stand-in of this
    // table.
    [[nodiscard]] const QByteArray* bytes(QStringView text) const;
    [[nodiscard]] std::size_t size() const { return m_bytes.size(); }

    [[nodiscard]] bool leavesInText(QLatin1String key) const;
    // Keeps a payload left in its text and returns its stand-in.
    QString standInLeftInText(ImageEditorProjectPayload payload);
    // The payload left in text that `text` stands for; none when it is not
    // such a stand-in of this table.
    [[nodiscard]] const ImageEditorProjectPayload* leftInText(QStringView text) const;

private:
    QString m_prefix;
    // Stand-ins are added while a streamed member is written: what the
    // writer points at must stay where it is.
    std::deque<QByteArray> m_bytes;
    std::deque<ImageEditorProjectPayload> m_leftInText;
    std::span<const QLatin1String> m_keysLeftInText;
    PayloadTable* m_previous = nullptr;
};

} // namespace nilt::ImageEditorProjectEncoding
