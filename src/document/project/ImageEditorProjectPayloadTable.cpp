#include "document/project/ImageEditorProjectPayloadTable.h"

#include <QRandomGenerator>

#include <algorithm>
#include <utility>

namespace nilt::ImageEditorProjectEncoding {
namespace {

thread_local PayloadTable* currentPayloadTable = nullptr;

// The entry of `entries` that the digits `number` name; none for anything
// else.
template <typename Entry>
const Entry* entry(const std::deque<Entry>& entries, QStringView number)
{
    if (number.isEmpty())
        return nullptr;
    std::size_t index = 0;
    for (const QChar c : number) {
        // Stops before the index can overflow on a long run of digits. With 3 entries, "12"
        // reaches 12 and names nothing.
        if (c < u'0' || c > u'9' || index > entries.size())
            return nullptr;
        index = index * 10 + std::size_t(c.unicode() - u'0');
    }
    return index < entries.size() ? &entries[index] : nullptr;
}

} // namespace

PayloadTable::PayloadTable()
    : m_prefix(QChar(u'\u0001') + QString::number(QRandomGenerator::global()->generate64(), 16) + u':'),
      m_previous(currentPayloadTable)
{
    currentPayloadTable = this;
}

PayloadTable::PayloadTable(std::span<const QLatin1String> keysLeftInText) : PayloadTable()
{
    // Only a view: the array of keys must outlive the table.
    m_keysLeftInText = keysLeftInText;
}

PayloadTable::~PayloadTable() { currentPayloadTable = m_previous; }

bool PayloadTable::leavesInText(QLatin1String key) const
{
    return std::ranges::find(m_keysLeftInText, key) != m_keysLeftInText.end();
}

QString PayloadTable::standInLeftInText(ImageEditorProjectPayload payload)
{
    m_leftInText.push_back(std::move(payload));
    return m_prefix + u't' + QString::number(m_leftInText.size() - 1);
}

const ImageEditorProjectPayload* PayloadTable::leftInText(QStringView text) const
{
    // The length test comes first, so that reading the character after the prefix stays in range.
    if (text.size() <= m_prefix.size() || !text.startsWith(m_prefix) || text[m_prefix.size()] != u't')
        return nullptr;
    return entry(m_leftInText, text.sliced(m_prefix.size() + 1));
}

PayloadTable* PayloadTable::current() { return currentPayloadTable; }

QString PayloadTable::standIn(QByteArray bytes)
{
    m_bytes.push_back(std::move(bytes));
    return m_prefix + QString::number(m_bytes.size() - 1);
}

const QByteArray* PayloadTable::bytes(QStringView text) const
{
    if (!text.startsWith(m_prefix))
        return nullptr;
    return entry(m_bytes, text.sliced(m_prefix.size()));
}

} // namespace nilt::ImageEditorProjectEncoding
