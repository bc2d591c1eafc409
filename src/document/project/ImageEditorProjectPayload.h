#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <utility>

namespace nilt {

// A layer image's payload (the bytes of its image file) as the layer's
// record holds it. A record an open reads from text it still holds may
// keep the payload as the place in that text where its Base64 stands,
// checked as strict but not decoded: the layer's worker decodes it just
// before the image, into a buffer it decodes its next payload into. Read
// all at once, a large project's payloads are hundreds of megabytes of
// fresh pages the open faults in only to give back a moment later.
class ImageEditorProjectPayload {
public:
    ImageEditorProjectPayload() = default;
    // Implicit: wherever a record is made, a payload is its bytes.
    ImageEditorProjectPayload(QByteArray bytes) : m_held(std::move(bytes)) {}

    // The strict escaped Base64 between `begin` and `end` of `text`
    // (shared, not copied), holding `size` bytes.
    [[nodiscard]] static ImageEditorProjectPayload inText(QByteArray text, qsizetype begin, qsizetype end,
                                                          qsizetype size);

    [[nodiscard]] bool isInText() const { return m_inText; }
    [[nodiscard]] qsizetype size() const { return m_inText ? m_size : m_held.size(); }

    // The bytes; a payload in text decoded now.
    [[nodiscard]] QByteArray bytes() const;
    // The bytes, a payload in text decoded into `buffer` (whose room is
    // reused): valid while this payload and `buffer` stay as they are.
    [[nodiscard]] QByteArrayView bytes(QByteArray& buffer) const;

    friend bool operator==(const ImageEditorProjectPayload& payload, const QByteArray& bytes)
    {
        return payload.size() == bytes.size() && payload.bytes() == bytes;
    }
    friend bool operator==(const ImageEditorProjectPayload& a, const ImageEditorProjectPayload& b)
    {
        return a.size() == b.size() && a.bytes() == b.bytes();
    }

private:
    // The bytes, or the whole text the payload stands in.
    QByteArray m_held;
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
    qsizetype m_size = 0;
    bool m_inText = false;
};

} // namespace nilt
