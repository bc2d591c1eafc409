#pragma once

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>

namespace nilt {

// The cache keys of the last `Count` images known to hold something of
// their bytes (clear, grey, no colour above alpha), told by whoever made
// them so. A key names one image's bytes until they are written (a write
// changes it, and no other image ever takes it), so a key whose image was
// written or let go only stands unused until it is pushed out.
template <std::size_t Count>
class KnownImageKeys {
public:
    void note(qint64 key)
    {
        const std::scoped_lock held(m_lock);
        if (std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end())
            return;
        m_keys[m_next] = key;
        m_next = (m_next + 1) % Count;
    }
    bool holds(qint64 key)
    {
        const std::scoped_lock held(m_lock);
        return std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end();
    }

private:
    std::mutex m_lock;
    std::array<qint64, Count> m_keys{};
    std::size_t m_next = 0;
};

} // namespace nilt
