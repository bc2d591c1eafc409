#pragma once

#include "document/styles/ImageEditorBlendMode.h"

#include <QString>
#include <QStringView>

#include <optional>

// The four-character blend keys of PSD layer records, one table for both
// directions. Five keys end in a space ("mul ", "div ", "hue ", "sat ",
// "lum "); the space is part of the key.
namespace nilt::PSDBlendKeys {

// The key written for a mode.
QString key(ImageEditorBlendMode mode);

// The mode of a key; nothing for a key outside the table.
std::optional<ImageEditorBlendMode> modeForKey(QStringView key);

// A key written byte-reversed ("mron" for "norm"), as some writers do; the
// caller reads it with a warning. Nothing when the reversed key is not in
// the table either.
std::optional<ImageEditorBlendMode> modeForReversedKey(QStringView key);

} // namespace nilt::PSDBlendKeys
