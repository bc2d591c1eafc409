#pragma once

#include "platform/RGBAColor.h"

#include <QColor>
#include <QPalette>

namespace nilt::ImageEditorTheme {

// The fixed palette of the dark editor window. It does not follow the
// system appearance and nothing changes it at run time. Every constant is
// opaque; views lower the opacity where they use it. Each constant is made
// on its first read (thread-safe) and every read returns the same object,
// so rebuilding a view allocates no colours.
//
// The values are the calibrated white and calibrated RGB components as
// exact decimal fractions; on this platform they are used as sRGB.
const RGBAColor& canvasBackground();
const RGBAColor& sidebarBackground();
const RGBAColor& panelBackground();
const RGBAColor& controlBackground();
const RGBAColor& border();
const RGBAColor& accent();
const RGBAColor& primaryText();
const RGBAColor& secondaryText();
const RGBAColor& menuText();
const RGBAColor& mutedText();
const RGBAColor& brightAccent();
const RGBAColor& brightAccentBorder();

// A palette colour at the widget edge, with the place of use's opacity.
QColor qColor(const RGBAColor& color, double opacity = 1.0);

// The whole application's palette made of the constants above, so menus,
// dialogs, sheets and the auxiliary windows look like the editor: panel
// grey windows, dark fields, light text, the accent for selection.
QPalette applicationPalette();

} // namespace nilt::ImageEditorTheme
