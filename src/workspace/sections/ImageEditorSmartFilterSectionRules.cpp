#include "workspace/sections/ImageEditorSmartFilterSectionRules.h"

namespace nilt {

ImageEditorSmartFilterThumbnailAction smartFilterThumbnailAction(Qt::KeyboardModifiers modifiers)
{
    // Shift is asked first: Shift+Option still toggles the mask.
    if (modifiers & Qt::ShiftModifier)
        return ImageEditorSmartFilterThumbnailAction::toggleMaskEnabled;
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return ImageEditorSmartFilterThumbnailAction::toggleMaskPreview;
    return ImageEditorSmartFilterThumbnailAction::toggleMaskPainting;
}

} // namespace nilt
