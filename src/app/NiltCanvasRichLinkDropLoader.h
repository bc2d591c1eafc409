#pragma once

#include "app/NiltItemProvider.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nilt {

// Fetches the HTML and RTF of one item dropped on the canvas and hands both,
// raw, to the canvas, which looks for a link in them. It does not look into
// the data itself.
namespace NiltCanvasRichLinkDropLoader {

inline const QString htmlType = QStringLiteral("text/html");
inline const QString rtfType = QStringLiteral("text/rtf");

using Completion = std::function<void(std::optional<QByteArray> html, std::optional<QByteArray> rtf)>;

// Takes the drop when exactly one item was dropped and it carries HTML or
// RTF. Then loads HTML first and RTF second, one after the other, and calls
// `completion` once, on the main thread, after this has returned; a type
// that fails to load arrives as none. A refused drop never calls it.
bool load(const std::vector<std::shared_ptr<NiltItemProvider>>& providers, Completion completion);

} // namespace NiltCanvasRichLinkDropLoader
} // namespace nilt
