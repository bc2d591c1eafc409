/*
 * Maps selection modes to their texts and held modifier keys to a mode. shortTitle returns text
 * already localised, while historyTitleKey returns only a key for its caller to localise.
 */
#include "document/ImageEditorSelectionMode.h"

namespace nilt {

QString shortTitle(ImageEditorSelectionMode mode) { return L10n::string(titleKey(mode) + QStringLiteral(".short")); }

QString historyTitleKey(ImageEditorSelectionMode mode)
{
    // Without a default label a compiler can warn about an enumerator not handled here; the empty
    // string is left for values outside the enum.
    switch (mode) {
    case ImageEditorSelectionMode::replace:
        return QStringLiteral("imageEditor.history.selection");
    case ImageEditorSelectionMode::add:
        return QStringLiteral("imageEditor.history.selectionAdd");
    case ImageEditorSelectionMode::subtract:
        return QStringLiteral("imageEditor.history.selectionSubtract");
    case ImageEditorSelectionMode::intersect:
        return QStringLiteral("imageEditor.history.selectionIntersect");
    }
    return {};
}

ImageEditorSelectionMode selectionModeFromModifierFlags(Qt::KeyboardModifiers modifierFlags,
                                                        ImageEditorSelectionMode defaultMode)
{
    const bool shift = modifierFlags.testFlag(Qt::ShiftModifier);
    const bool option = modifierFlags.testFlag(Qt::AltModifier);
    // Tested first, because Shift with Alt would also match either single test below.
    if (shift && option)
        return ImageEditorSelectionMode::intersect;
    if (shift)
        return ImageEditorSelectionMode::add;
    if (option)
        return ImageEditorSelectionMode::subtract;
    return defaultMode;
}

} // namespace nilt
