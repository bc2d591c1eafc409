/*
 * Holds the fixed table that ties letter keys to tools and answers lookups by key or by tool. Both
 * group() lookups search the table from all() in order and return a copy of the match. A key press
 * can thus find its group first and then ask toolAfter() which tool comes next.
 */
#include "document/ImageEditorToolShortcutGroup.h"

#include <algorithm>

namespace nilt {

const std::vector<ImageEditorToolShortcutGroup>& ImageEditorToolShortcutGroup::all()
{
    using T = ImageEditorTool;
    // Keys must be lower case, as only the typed text is lowered. No tool list may be empty,
    // because isFirstTool() and toolAfter() call front().
    static const std::vector<ImageEditorToolShortcutGroup> groups{
        {u'v', {T::move}},
        {u'm', {T::marquee}},
        {u'l', {T::lasso}},
        {u'w', {T::magicWand, T::quickSelection}},
        {u'c', {T::crop}},
        {u'b', {T::brush, T::pencil}},
        {u'y', {T::historyBrush}},
        {u'e', {T::eraser}},
        {u's', {T::cloneStamp}},
        {u'j', {T::healingBrush, T::patchTool, T::redEye}},
        {u'o', {T::dodge, T::burn, T::sponge}},
        {u'r', {T::blur, T::sharpen, T::smudge}},
        {u'g', {T::paintBucket, T::gradient}},
        {u'i', {T::eyedropper, T::colorSampler}},
        {u't', {T::text}},
        {u'u', {T::rectangle, T::ellipse}},
        {u'p', {T::pen}},
        {u'a', {T::pathSelection, T::directSelection}},
        {u'h', {T::hand}},
        {u'z', {T::zoom}},
    };
    return groups;
}

std::optional<ImageEditorToolShortcutGroup> ImageEditorToolShortcutGroup::group(QStringView key)
{
    const QString lowered = key.toString().toLower();
    for (const ImageEditorToolShortcutGroup& candidate : all()) {
        // The whole text is compared with a one-character view: "V" finds the group of v, "vv"
        // finds none.
        if (lowered == QStringView(&candidate.key, 1))
            return candidate;
    }
    return std::nullopt;
}

std::optional<ImageEditorToolShortcutGroup> ImageEditorToolShortcutGroup::group(ImageEditorTool tool)
{
    for (const ImageEditorToolShortcutGroup& candidate : all()) {
        if (std::ranges::find(candidate.tools, tool) != candidate.tools.end())
            return candidate;
    }
    return std::nullopt;
}

bool ImageEditorToolShortcutGroup::isFirstTool(ImageEditorTool tool)
{
    const auto owner = group(tool);
    return owner && owner->tools.front() == tool;
}

ImageEditorTool ImageEditorToolShortcutGroup::toolAfter(ImageEditorTool current) const
{
    const auto position = std::ranges::find(tools, current);
    // In the w group magicWand leads to quickSelection, and that wraps back to magicWand. A tool
    // from elsewhere, such as brush, starts at magicWand.
    if (position == tools.end() || std::next(position) == tools.end())
        return tools.front();
    return *std::next(position);
}

} // namespace nilt
