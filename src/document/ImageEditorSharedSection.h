#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace nilt {

template <typename T>
class ImageEditorSharedOptional;

// A large section of a record that most records leave at its default (an
// adjustment's settings on a pixel layer, say), held out of line and shared
// between copies until one of them writes it. A record at the default holds
// nothing, so neither it nor its copies pay for the section; the history and
// the saved baseline copy every layer record of a document.
//
// Reads go through the value: get(), ->, or the conversion to const T&.
// Writes are spelled out: edit() first copies a section another record
// shares, and the reference it gives is good only until this holder is
// copied or assigned. Assigning a value stores it as it is, even one equal to
// the default; sharedUnlessDefault() is for a value that may be the default
// and whose zeros carry no sign (one read from a file). Equality is of the
// values.
//
// A section is never written while another holder can see it: a count of
// one means that no other holder, on any thread, shares it.
template <typename T>
class ImageEditorSharedSection {
public:
    ImageEditorSharedSection() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): a section is set from its value
    ImageEditorSharedSection(T value) : value_(std::make_shared<T>(std::move(value))) {}
    ImageEditorSharedSection& operator=(T value)
    {
        value_ = std::make_shared<T>(std::move(value));
        return *this;
    }

    // `value`, held as nothing when it equals the default.
    [[nodiscard]] static ImageEditorSharedSection sharedUnlessDefault(T value)
    {
        return value == defaultValue() ? ImageEditorSharedSection() : ImageEditorSharedSection(std::move(value));
    }
    // `value`, held as `common` when the two are equal: for a section whose
    // usual value is not its type's default.
    [[nodiscard]] static ImageEditorSharedSection sharedIfEqual(T value, const ImageEditorSharedSection& common)
    {
        return value == common.get() ? common : ImageEditorSharedSection(std::move(value));
    }

    [[nodiscard]] const T& get() const { return value_ ? *value_ : defaultValue(); }
    const T* operator->() const { return &get(); }
    // NOLINTNEXTLINE(google-explicit-constructor): a section reads as its value
    operator const T&() const { return get(); }

    // Back to the default, holding nothing.
    void reset() { value_.reset(); }

    // Whether this holds the default without a value of its own.
    [[nodiscard]] bool isSharedDefault() const { return !value_; }

    T& edit()
    {
        if (!value_)
            value_ = std::make_shared<T>();
        else if (value_.use_count() != 1)
            value_ = std::make_shared<T>(*value_);
        return *value_;
    }

    friend bool operator==(const ImageEditorSharedSection& a, const ImageEditorSharedSection& b)
    {
        return a.value_ == b.value_ || a.get() == b.get();
    }
    friend bool operator==(const ImageEditorSharedSection& a, const T& b) { return a.get() == b; }

private:
    friend class ImageEditorSharedOptional<T>;

    static const T& defaultValue()
    {
        // Never destroyed: records may be read during static destruction.
        static const T& shared = *new T();
        return shared;
    }

    std::shared_ptr<T> value_;
};

// An optional section most records leave empty (a layer's vector mask), held
// out of line and shared between copies: an empty one holds nothing, a set
// one is one value every copy of the record shares until one of them writes
// it. Reads are an optional's: the test, * and ->. A value is set whole by
// assignment; edit() first copies a value another record shares, and the
// reference it gives is good only until this holder is copied or assigned.
// Equality is of the values, an empty one equal to nothing but an empty one.
template <typename T>
class ImageEditorSharedOptional {
public:
    ImageEditorSharedOptional() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): as an optional is
    ImageEditorSharedOptional(std::nullopt_t) {}
    // NOLINTNEXTLINE(google-explicit-constructor): as an optional is
    ImageEditorSharedOptional(T value) : value_(std::make_shared<T>(std::move(value))) {}
    // NOLINTNEXTLINE(google-explicit-constructor): as an optional is
    ImageEditorSharedOptional(std::optional<T> value) : value_(value ? std::make_shared<T>(std::move(*value)) : nullptr)
    {}
    // The value of `section`, shared with it while neither writes it; a
    // section at the default gives `atDefault`.
    [[nodiscard]] static ImageEditorSharedOptional sharing(const ImageEditorSharedSection<T>& section,
                                                           const ImageEditorSharedOptional& atDefault)
    {
        if (!section.value_)
            return atDefault;
        ImageEditorSharedOptional shared;
        shared.value_ = section.value_;
        return shared;
    }

    ImageEditorSharedOptional& operator=(std::nullopt_t)
    {
        value_.reset();
        return *this;
    }
    ImageEditorSharedOptional& operator=(T value)
    {
        value_ = std::make_shared<T>(std::move(value));
        return *this;
    }
    ImageEditorSharedOptional& operator=(std::optional<T> value)
    {
        value_ = value ? std::make_shared<T>(std::move(*value)) : nullptr;
        return *this;
    }

    [[nodiscard]] bool has_value() const { return value_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    // The value; there must be one.
    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_.get(); }
    // A copy as a plain optional.
    // NOLINTNEXTLINE(google-explicit-constructor): reads as the optional it holds
    operator std::optional<T>() const { return value_ ? std::optional<T>(*value_) : std::nullopt; }

    void reset() { value_.reset(); }

    // The value to write in place; there must be one.
    T& edit()
    {
        if (value_.use_count() != 1)
            value_ = std::make_shared<T>(*value_);
        return *value_;
    }

    friend bool operator==(const ImageEditorSharedOptional& a, const ImageEditorSharedOptional& b)
    {
        return a.value_ == b.value_ || (a.value_ && b.value_ && *a.value_ == *b.value_);
    }
    friend bool operator==(const ImageEditorSharedOptional& a, const std::optional<T>& b)
    {
        return a.has_value() ? b && *a.value_ == *b : !b;
    }
    friend bool operator==(const ImageEditorSharedOptional& a, std::nullopt_t) { return !a.has_value(); }

private:
    std::shared_ptr<T> value_;
};

} // namespace nilt
