/*
 * Reads a thumbnail click by comparing the held modifiers as a whole set. Each rule requires the
 * tools tab and tests the filtered modifiers by equality, so an extra key makes a rule fail
 * instead of matching a weaker one. The selection rules all include Command and the mask rules all
 * leave it out, which keeps the two groups apart.
 */
#include "input/ImageEditorLayerThumbnailSelectionPolicy.h"

namespace nilt::ImageEditorLayerThumbnailSelectionPolicy {
namespace {

// On macOS, Qt by default reports the Command key as ControlModifier and the Control key as
// MetaModifier.
constexpr Qt::KeyboardModifiers command = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers option = Qt::AltModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;

// Keypad, group-switch and Caps Lock state are dropped: they never change
// what a click means.
Qt::KeyboardModifiers keysHeld(Qt::KeyboardModifiers modifiers)
{
    // Meta is kept although no rule asks for it, so that holding it defeats the comparisons: Meta
    // with Command is not a replace.
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool isMask(ImageEditorLayerThumbnailSelectionSource source)
{
    return source == ImageEditorLayerThumbnailSelectionSource::rasterMask
           || source == ImageEditorLayerThumbnailSelectionSource::vectorMask;
}

} // namespace

std::optional<ImageEditorSelectionMode> selectionMode(NiltLeftSidebarTab tab, Qt::KeyboardModifiers modifiers)
{
    if (tab != NiltLeftSidebarTab::tools)
        return std::nullopt;
    const Qt::KeyboardModifiers held = keysHeld(modifiers);
    if (held == command)
        return ImageEditorSelectionMode::replace;
    if (held == (shift | command))
        return ImageEditorSelectionMode::add;
    if (held == (option | command))
        return ImageEditorSelectionMode::subtract;
    if (held == (shift | option | command))
        return ImageEditorSelectionMode::intersect;
    return std::nullopt;
}

bool shouldToggleMaskEnabled(NiltLeftSidebarTab tab, ImageEditorLayerThumbnailSelectionSource source,
                             Qt::KeyboardModifiers modifiers)
{
    return tab == NiltLeftSidebarTab::tools && isMask(source) && keysHeld(modifiers) == shift;
}

bool shouldPreviewMaskSolo(NiltLeftSidebarTab tab, ImageEditorLayerThumbnailSelectionSource source,
                           Qt::KeyboardModifiers modifiers)
{
    // Vector masks are left out here, unlike in the Shift toggle, so Option alone on one matches
    // no rule.
    return tab == NiltLeftSidebarTab::tools && source == ImageEditorLayerThumbnailSelectionSource::rasterMask
           && keysHeld(modifiers) == option;
}

bool shouldPreviewMaskRubylith(NiltLeftSidebarTab tab, ImageEditorLayerThumbnailSelectionSource source,
                               Qt::KeyboardModifiers modifiers)
{
    return tab == NiltLeftSidebarTab::tools && source == ImageEditorLayerThumbnailSelectionSource::rasterMask
           && keysHeld(modifiers) == (shift | option);
}

} // namespace nilt::ImageEditorLayerThumbnailSelectionPolicy
