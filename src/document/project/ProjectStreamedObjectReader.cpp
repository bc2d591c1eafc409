#include "document/project/ProjectStreamedObjectReader.h"

#include "document/project/ProjectTextScanning.h"
#include "platform/LargeImageBuffer.h"

#include <atomic>
#include <utility>

namespace nilt {
namespace {

std::atomic<std::int64_t> elementsHandedCount{0};

} // namespace

std::int64_t ProjectStreamedObjectReader::elementsHanded()
{
    return elementsHandedCount.load(std::memory_order_relaxed);
}

using ProjectTextScanning::skipWhiteSpace;
using ProjectTextScanning::stringEnd;

ProjectStreamedObjectReader::ProjectStreamedObjectReader(std::span<const QLatin1String> base64Keys,
                                                         ImageEditorProjectEncoding::PayloadTable& payloads,
                                                         QLatin1String streamedKey, Element element)
    : m_base64Keys(base64Keys),
      m_payloads(payloads),
      m_streamedKey(streamedKey),
      m_element(std::move(element))
{}

bool ProjectStreamedObjectReader::scanValue(const QByteArray& text)
{
    const char* const data = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = m_scanAt; i < size; ++i) {
        const char c = data[i];
        if (c == '"') {
            const qsizetype close = stringEnd(data, size, i, i == m_stringOpen ? m_stringFrom : 0);
            if (close < 0) {
                // The string is looked through on from here once more text
                // came.
                m_scanAt = m_stringOpen = i;
                m_stringFrom = size;
                return false;
            }
            m_stringOpen = -1;
            i = close;
            if (m_depth == 0) {
                m_at = i + 1;
                return true;
            }
        } else if (c == '{' || c == '[') {
            ++m_depth;
        } else if (c == '}' || c == ']') {
            // A scalar ends at the bracket after it.
            if (m_depth == 0) {
                m_at = i;
                return true;
            }
            if (--m_depth == 0) {
                m_at = i + 1;
                return true;
            }
        } else if (c == ',' && m_depth == 0) {
            m_at = i;
            return true;
        }
    }
    // A scalar at the end of the text may go on in the next piece.
    m_scanAt = size;
    return false;
}

std::optional<QByteArray> ProjectStreamedObjectReader::handedOnElement(QByteArray& text) const
{
    const qsizetype length = m_at - m_valueStart;
    const qsizetype staying = text.size() - length;
    if (staying >= length || !text.isDetached())
        return std::nullopt;
    // Cut at its front, the buffer only moves its start. The rest's buffer
    // is made with room for another element as large, in huge pages: the
    // next layer's text is read into fresh pages that would otherwise be
    // faulted in one small page at a time, and grown by copies.
    QByteArray rest;
    rest.reserve(staying + length + length / 8);
    prepareLargeBufferPages(rest.data(), rest.capacity());
    rest.append(QByteArrayView(text).first(m_valueStart));
    rest.append(QByteArrayView(text).sliced(m_at));
    QByteArray element = std::exchange(text, std::move(rest));
    element.truncate(m_at);
    element.remove(0, m_valueStart);
    return element;
}

void ProjectStreamedObjectReader::read(QByteArray& text)
{
    for (;;) {
        const char* const data = text.constData();
        const qsizetype size = text.size();
        if (m_state == State::done || m_state == State::givenUp)
            return;
        if (m_state != State::inKey && m_state != State::inValue && m_state != State::inElement) {
            m_at = skipWhiteSpace(data, size, m_at);
            if (m_at >= size)
                return;
        }
        switch (m_state) {
        case State::beforeObject:
            if (data[m_at] != '{')
                return giveUp();
            ++m_at;
            m_state = State::beforeKey;
            m_firstMember = true;
            break;
        case State::beforeKey:
            // An empty object has nothing to stream; the rest reads it.
            if (data[m_at] == '}' && m_firstMember) {
                m_state = State::done;
                return;
            }
            if (data[m_at] != '"')
                return giveUp();
            m_valueStart = m_at;
            m_state = State::inKey;
            break;
        case State::inKey: {
            const qsizetype close =
                stringEnd(data, size, m_valueStart, m_valueStart == m_stringOpen ? m_stringFrom : 0);
            if (close < 0) {
                m_stringOpen = m_valueStart;
                m_stringFrom = size;
                return;
            }
            m_stringOpen = -1;
            const QByteArrayView name(data + m_valueStart + 1, close - m_valueStart - 1);
            // A key written with an escape might be the streamed key again.
            if (name.contains('\\'))
                return giveUp();
            m_valueIsStreamed = name == QByteArrayView(m_streamedKey.data(), m_streamedKey.size());
            if (m_valueIsStreamed && m_sawStreamedKey)
                return giveUp();
            m_sawStreamedKey = m_sawStreamedKey || m_valueIsStreamed;
            m_at = close + 1;
            m_state = State::afterKey;
            break;
        }
        case State::afterKey:
            if (data[m_at] != ':')
                return giveUp();
            ++m_at;
            m_state = State::beforeValue;
            break;
        case State::beforeValue:
            if (m_valueIsStreamed) {
                if (data[m_at] != '[')
                    return giveUp();
                ++m_at;
                m_firstMember = true;
                m_state = State::beforeElement;
            } else {
                m_valueStart = m_scanAt = m_at;
                m_depth = 0;
                m_state = State::inValue;
            }
            break;
        case State::inValue:
            if (!scanValue(text))
                return;
            m_state = State::afterValue;
            break;
        case State::afterValue:
            if (data[m_at] == ',') {
                ++m_at;
                m_firstMember = false;
                m_state = State::beforeKey;
            } else if (data[m_at] == '}') {
                // What follows the object is the rest's to judge.
                m_state = State::done;
                return;
            } else {
                return giveUp();
            }
            break;
        case State::beforeElement:
            // After a comma an element must follow: the parser refuses a
            // trailing one.
            if (data[m_at] == ']') {
                if (!m_firstMember)
                    return giveUp();
                ++m_at;
                m_state = State::afterValue;
                break;
            }
            m_valueStart = m_scanAt = m_at;
            m_depth = 0;
            m_state = State::inElement;
            break;
        case State::inElement: {
            if (!scanValue(text))
                return;
            // A large element (a layer's image) takes the buffer it was read
            // into, what stays copied out instead, so that its megabytes are
            // never copied into fresh pages. That cuts the text before the
            // element is parsed: should it not parse, the text is read again
            // whole.
            const qsizetype length = m_at - m_valueStart;
            std::optional<QByteArray> handedOn = handedOnElement(text);
            m_cut = m_cut || handedOn;
            const std::optional<QJsonValue> value = ImageEditorProjectEncoding::decodeStreamedElement(
                handedOn ? std::move(*handedOn) : text.sliced(m_valueStart, length), m_base64Keys, m_payloads);
            if (!value)
                return giveUp();
            if (!handedOn)
                text.remove(m_valueStart, length);
            m_cut = true;
            m_at = m_valueStart;
            m_element(m_handed++, *value);
            elementsHandedCount.fetch_add(1, std::memory_order_relaxed);
            m_state = State::afterElement;
            break;
        }
        case State::afterElement:
            if (data[m_at] == ',') {
                // Cut with its element: the rest keeps an empty array.
                text.remove(m_at, 1);
                m_firstMember = false;
                m_state = State::beforeElement;
            } else if (data[m_at] == ']') {
                ++m_at;
                m_state = State::afterValue;
            } else {
                return giveUp();
            }
            break;
        case State::done:
        case State::givenUp:
            return;
        }
    }
}

std::optional<QJsonObject> ProjectStreamedObjectReader::finish(QByteArray text)
{
    if (m_state == State::givenUp)
        return std::nullopt;
    std::expected<QJsonObject, QString> object =
        ImageEditorProjectEncoding::decodeObject(std::move(text), m_base64Keys, m_payloads);
    if (!object)
        return std::nullopt;
    return std::move(*object);
}

} // namespace nilt
