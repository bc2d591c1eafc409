#include "document/project/ImageEditorProjectPayload.h"

#include "document/project/ProjectPayloadBase64.h"

namespace nilt {

ImageEditorProjectPayload ImageEditorProjectPayload::inText(QByteArray text, qsizetype begin, qsizetype end,
                                                            qsizetype size)
{
    ImageEditorProjectPayload payload(std::move(text));
    payload.m_begin = begin;
    payload.m_end = end;
    payload.m_size = size;
    payload.m_inText = true;
    return payload;
}

QByteArray ImageEditorProjectPayload::bytes() const
{
    if (!m_inText)
        return m_held;
    QByteArray decoded;
    (void)bytes(decoded);
    return decoded;
}

QByteArrayView ImageEditorProjectPayload::bytes(QByteArray& buffer) const
{
    if (!m_inText)
        return m_held;
    // The text was checked as strict when this was made; were it not, no
    // bytes is an image that does not decode, never a wrong one.
    if (!ProjectPayloadBase64::decodeEscapedInto(QByteArrayView(m_held).sliced(m_begin, m_end - m_begin), buffer,
                                                 m_size)
        || buffer.size() != m_size)
        return {};
    return buffer;
}

} // namespace nilt
