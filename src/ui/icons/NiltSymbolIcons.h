#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace nilt {

// One row of the symbol table: the symbol name the editor's views use, the
// freedesktop icon-theme name tried first (empty when no theme icon fits),
// and the bundled SVG under :/assets/icons/ used when the theme lacks it.
struct NiltSymbolIconEntry {
    QStringView symbol;
    QStringView themeName;
    QStringView bundledFile;
};

// Every symbol name known to the editor, sorted by name.
std::span<const NiltSymbolIconEntry> niltSymbolIconTable();

// The row of a symbol name, or nothing for an unknown name.
std::optional<NiltSymbolIconEntry> niltSymbolIconEntry(QStringView symbol);

// The icon for a symbol name: the installed theme's icon when it has one,
// else the bundled SVG. An unknown name gives a null icon (and a warning in
// debug output), never a crash. The shapes are monochrome; draw them through
// the tinted forms below on the dark panels.
QIcon niltSymbolIcon(QStringView symbol);

// The bundled SVG alone, ignoring the theme, so screenshots and tests look
// the same on every machine.
QIcon niltBundledSymbolIcon(QStringView symbol);

// The symbol recoloured to `color` (its alpha kept as coverage), the way
// the panels colour their symbols. Disabled pixmaps are drawn at 40 % of
// the colour's alpha.
QIcon niltSymbolIcon(QStringView symbol, const QColor& color);

// One tinted pixmap of `logicalSize` points at `devicePixelRatio`; a null
// pixmap for an unknown name.
QPixmap niltSymbolPixmap(QStringView symbol, QSize logicalSize, const QColor& color, qreal devicePixelRatio = 1.0);

// How many symbol shapes were made so far: each is made once, however many
// widgets draw it.
[[nodiscard]] int niltSymbolShapesLoaded();

} // namespace nilt
