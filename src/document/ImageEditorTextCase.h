#pragma once

#include "platform/EnumNames.h"

#include <QString>

namespace nilt {

// Case transformation of a text layer's text.
enum class ImageEditorTextCase {
    original,
    uppercase,
    lowercase,
    titleCase,
    smallCaps,
};

template <>
struct EnumNames<ImageEditorTextCase> {
    static constexpr std::array<std::string_view, 5> names{"original", "uppercase", "lowercase", "titleCase",
                                                           "smallCaps"};
    static constexpr std::string_view titlePrefix = "imageEditor.textCase.";
};

// The text with the case applied, with full Unicode case mapping. smallCaps
// upper-cases: only the drawn string shows the smaller capitals.
QString transform(ImageEditorTextCase textCase, const QString& text);

} // namespace nilt
