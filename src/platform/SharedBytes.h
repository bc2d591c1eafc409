#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

namespace nilt {

// A byte buffer whose copies share one storage until one of them is written
// (copy-on-write), as QImage shares its bits. Documents hold their masks in
// it so that an undo copy of a whole document costs no mask bytes.
//
// Reading never detaches: begin/end, data and operator[] are const only, so
// handing a buffer to a std::span<const std::uint8_t> parameter (or reading
// it through a non-const reference) never copies. Writes go through
// mutableData(), resize, push_back, assign and clear, which take a private
// copy first when the storage is shared. As with QImage, do not keep a
// mutableData() pointer across a copy of the buffer.
//
// Copies may be made and read on any thread; one buffer object is written by
// one thread at a time, like any value.
class SharedBytes {
public:
    using value_type = std::uint8_t;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using const_iterator = const std::uint8_t*;
    using iterator = const_iterator;

    SharedBytes() = default;
    // Adopts the vector's storage without copying it.
    SharedBytes(std::vector<std::uint8_t> bytes); // NOLINT(google-explicit-constructor): a vector is a buffer
    SharedBytes(std::initializer_list<std::uint8_t> bytes);
    explicit SharedBytes(size_type count, std::uint8_t value = 0);
    template <std::input_iterator Iterator>
    SharedBytes(Iterator first, Iterator last) : SharedBytes(std::vector<std::uint8_t>(first, last))
    {}

    [[nodiscard]] size_type size() const { return m_bytes ? m_bytes->size() : 0; }
    [[nodiscard]] bool empty() const { return size() == 0; }
    // nullptr only when the buffer has never held storage.
    [[nodiscard]] const std::uint8_t* data() const { return m_bytes ? m_bytes->data() : nullptr; }
    [[nodiscard]] const std::uint8_t* constData() const { return data(); }
    [[nodiscard]] std::uint8_t operator[](size_type index) const { return (*m_bytes)[index]; }
    [[nodiscard]] const_iterator begin() const { return data(); }
    [[nodiscard]] const_iterator end() const { return data() + size(); }
    [[nodiscard]] std::span<const std::uint8_t> span() const { return {data(), size()}; }
    [[nodiscard]] std::vector<std::uint8_t> toVector() const { return {begin(), end()}; }

    // Writable bytes of this buffer alone (copied first when shared); valid
    // until the buffer is resized, copied or destroyed.
    [[nodiscard]] std::uint8_t* mutableData();
    void resize(size_type count, std::uint8_t value = 0);
    void reserve(size_type count);
    void push_back(std::uint8_t byte);
    void assign(size_type count, std::uint8_t value);
    void clear() { m_bytes.reset(); }

    // Whether both hold the same storage: true after a copy until either is
    // written. Two empty buffers without storage share nothing.
    [[nodiscard]] bool isSharedWith(const SharedBytes& other) const
    {
        return m_bytes != nullptr && m_bytes == other.m_bytes;
    }
    [[nodiscard]] bool isDetached() const { return !m_bytes || m_bytes.use_count() == 1; }

    // Byte by byte, as std::vector compares.
    friend bool operator==(const SharedBytes& a, const SharedBytes& b);
    friend bool operator==(const SharedBytes& a, std::span<const std::uint8_t> b);
    friend bool operator==(const SharedBytes& a, const std::vector<std::uint8_t>& b)
    {
        return a == std::span<const std::uint8_t>(b);
    }

private:
    // The storage, unshared and existing, for writing.
    std::vector<std::uint8_t>& writable();

    std::shared_ptr<std::vector<std::uint8_t>> m_bytes;
};

} // namespace nilt
