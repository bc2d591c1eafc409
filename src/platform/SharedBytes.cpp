/*
 * Implements the writing side of a copy-on-write byte buffer. Writers go through writable(), which
 * leaves this object as sole owner of existing storage, except where resize() and assign() can
 * build the new storage directly and spare a full copy. Other owners keep the old bytes unchanged.
 */
#include "platform/SharedBytes.h"

#include <algorithm>
#include <atomic>

namespace nilt {

SharedBytes::SharedBytes(std::vector<std::uint8_t> bytes)
    : m_bytes(std::make_shared<std::vector<std::uint8_t>>(std::move(bytes)))
{}

SharedBytes::SharedBytes(std::initializer_list<std::uint8_t> bytes)
    : m_bytes(std::make_shared<std::vector<std::uint8_t>>(bytes))
{}

SharedBytes::SharedBytes(size_type count, std::uint8_t value)
    : m_bytes(std::make_shared<std::vector<std::uint8_t>>(count, value))
{}

std::vector<std::uint8_t>& SharedBytes::writable()
{
    if (!m_bytes) {
        m_bytes = std::make_shared<std::vector<std::uint8_t>>();
    } else if (m_bytes.use_count() != 1) {
        // Should the other owner let go after the count was read, the only cost is an unneeded
        // copy.
        m_bytes = std::make_shared<std::vector<std::uint8_t>>(*m_bytes);
    } else {
        // The last other owner may have just let go on another thread: its
        // reads must happen before our writes (pairs with the release in
        // shared_ptr's count decrement).
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    return *m_bytes;
}

std::uint8_t* SharedBytes::mutableData() { return writable().data(); }

void SharedBytes::resize(size_type count, std::uint8_t value)
{
    // Returns before any detaching, so an unchanged size keeps the storage shared.
    if (count == size())
        return;
    if (m_bytes && m_bytes.use_count() != 1) {
        // Copy only what survives instead of copying everything and cutting.
        auto resized = std::make_shared<std::vector<std::uint8_t>>(count, value);
        // Shrinking 8 bytes to 3 copies 3; growing them to 12 copies 8 and leaves the last four at
        // `value`.
        std::copy_n(m_bytes->begin(), std::min(count, m_bytes->size()), resized->begin());
        m_bytes = std::move(resized);
        return;
    }
    writable().resize(count, value);
}

void SharedBytes::reserve(size_type count)
{
    // A request no larger than the size neither detaches nor allocates.
    if (count > size())
        writable().reserve(count);
}

void SharedBytes::push_back(std::uint8_t byte) { writable().push_back(byte); }

void SharedBytes::assign(size_type count, std::uint8_t value)
{
    // Every old byte is about to be overwritten, so shared storage is replaced rather than copied.
    if (m_bytes && m_bytes.use_count() != 1)
        m_bytes = std::make_shared<std::vector<std::uint8_t>>(count, value);
    else
        writable().assign(count, value);
}

bool operator==(const SharedBytes& a, const SharedBytes& b)
{
    if (a.m_bytes == b.m_bytes)
        return true;
    // Compares contents, so a buffer without storage equals one holding an empty vector.
    return a == b.span();
}

bool operator==(const SharedBytes& a, std::span<const std::uint8_t> b)
{
    // Sizes are compared first because std::equal takes no end for `b` here.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

} // namespace nilt
