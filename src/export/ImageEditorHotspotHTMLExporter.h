#pragma once

#include "document/ImageEditorHotspot.h"

#include <QByteArray>
#include <QString>

#include <set>
#include <vector>

namespace nilt {

// The hotspots as one self-contained HTML page: the canvas as an embedded
// PNG, one rectangular link area per hotspot, and a small script that keeps
// the areas on the image when the browser scales it.
namespace ImageEditorHotspotHTMLExporter {

// Link targets may use only these schemes; anything else becomes "#".
const std::set<QString>& allowedSchemes();

QByteArray html(const QByteArray& pngData, const std::vector<ImageEditorHotspot>& hotspots, const QString& title,
                double canvasWidth, double canvasHeight);

// The link target before escaping: the trimmed URL when it is a relative
// reference or uses an allowed scheme, "#" otherwise (blank, control
// characters, other schemes, network-path references).
QString sanitizedHref(const QString& url);

// Safe in element content and in single- or double-quoted attributes.
QString escapeHTML(const QString& text);

} // namespace ImageEditorHotspotHTMLExporter
} // namespace nilt
