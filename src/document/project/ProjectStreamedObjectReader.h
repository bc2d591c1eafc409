#pragma once

#include "document/project/ImageEditorProjectEncoding.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace nilt {

// Reads one JSON object with one long array member from text that comes in
// pieces (a file as it is read): each element of the array is parsed and
// handed, first to last, as soon as its text is whole, and its text is cut
// out of what is kept, so that the whole text never stands at once. What
// the array's elements are built into can then be most of what a read
// holds, the text only a little more than one element.
//
// It reads only text it can cut apart plainly, as decodeObject's streamed
// form does: an object whose keys hold no escapes, with the array's key
// once. On any other text, or on an element or a rest that does not parse,
// it gives up, and the caller reads the whole text with decodeObject for
// the same answer and error; what was handed until then counts for nothing.
class ProjectStreamedObjectReader {
public:
    using Element = std::function<void(std::size_t, const QJsonValue&)>;

    ProjectStreamedObjectReader(std::span<const QLatin1String> base64Keys,
                                ImageEditorProjectEncoding::PayloadTable& payloads, QLatin1String streamedKey,
                                Element element);

    // Reads what `text` gained since the last call, handing every element it
    // completes and cutting its text out of `text` (which a large element
    // may leave a new buffer, holding the rest).
    void read(QByteArray& text);

    // Whether it gave up, and whether it had cut text out before it did.
    [[nodiscard]] bool hasGivenUp() const { return m_state == State::givenUp; }
    [[nodiscard]] bool hasCut() const { return m_cut; }

    // How many elements every reader of the process has handed, to count
    // which reads went a piece at a time.
    [[nodiscard]] static std::int64_t elementsHanded();

    // Once the text has all been read: the object, with an empty array in
    // the place of the streamed one, or nothing when it gave up.
    [[nodiscard]] std::optional<QJsonObject> finish(QByteArray text);

private:
    enum class State {
        beforeObject,
        beforeKey,
        inKey,
        afterKey,
        beforeValue,
        inValue,
        afterValue,
        beforeElement,
        inElement,
        afterElement,
        done,
        givenUp,
    };

    // Advances the value starting at m_valueStart as far as the text goes;
    // true once it is whole (m_at then just past it).
    bool scanValue(const QByteArray& text);
    // The element just read (from m_valueStart to m_at) in the buffer of
    // `text`, which is left holding the rest; none where the rest is the
    // longer (or shared), and the element is better copied.
    [[nodiscard]] std::optional<QByteArray> handedOnElement(QByteArray& text) const;
    void giveUp() { m_state = State::givenUp; }

    std::span<const QLatin1String> m_base64Keys;
    ImageEditorProjectEncoding::PayloadTable& m_payloads;
    QLatin1String m_streamedKey;
    Element m_element;
    State m_state = State::beforeObject;
    qsizetype m_at = 0;
    // Where the key, value or element being read starts, and how far its
    // scan came.
    qsizetype m_valueStart = 0;
    qsizetype m_scanAt = 0;
    // The string that did not close in the text so far, and where its
    // closing quote is to be looked for once more came.
    qsizetype m_stringOpen = -1;
    qsizetype m_stringFrom = 0;
    int m_depth = 0;
    bool m_firstMember = true;
    bool m_valueIsStreamed = false;
    bool m_sawStreamedKey = false;
    std::size_t m_handed = 0;
    bool m_cut = false;
};

} // namespace nilt
