/*
 * Maps a text role to one of the theme's shared colours, returned by reference without a copy.
 */
#include "workspace/ImageEditorDarkPanelTextRole.h"

#include "workspace/ImageEditorTheme.h"

namespace nilt {

const RGBAColor& color(ImageEditorDarkPanelTextRole role)
{
    switch (role) {
    case ImageEditorDarkPanelTextRole::primary:
        return ImageEditorTheme::primaryText();
    case ImageEditorDarkPanelTextRole::muted:
        return ImageEditorTheme::secondaryText();
    }
    // Reached only by a value outside the enumerators.
    return ImageEditorTheme::primaryText();
}

} // namespace nilt
