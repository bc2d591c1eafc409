#pragma once

#include "platform/EnumNames.h"

#include <QUuid>

namespace nilt {

class UserDefaults;

// What the layer comps search looks in.
enum class ImageEditorLayerCompSearchScope { all, name, comment };

template <>
struct EnumNames<ImageEditorLayerCompSearchScope> {
    static constexpr std::array<std::string_view, 3> names{"all", "name", "comment"};
};

enum class ImageEditorLayerCompDropPlacement { above, below };

template <>
struct EnumNames<ImageEditorLayerCompDropPlacement> {
    static constexpr std::array<std::string_view, 2> names{"above", "below"};
};

// Where a layer comp drag would drop in the comps panel.
struct ImageEditorLayerCompDropTarget {
    QUuid layerCompID;
    ImageEditorLayerCompDropPlacement placement = ImageEditorLayerCompDropPlacement::above;

    friend bool operator==(const ImageEditorLayerCompDropTarget&, const ImageEditorLayerCompDropTarget&) = default;
};

// The capture flags a new comp gets.
struct ImageEditorLayerCompCaptureOptions {
    bool capturesVisibility = true;
    bool capturesPosition = true;
    bool capturesAppearance = true;

    static constexpr ImageEditorLayerCompCaptureOptions all() { return {true, true, true}; }

    friend bool operator==(const ImageEditorLayerCompCaptureOptions&,
                           const ImageEditorLayerCompCaptureOptions&) = default;
};

enum class ImageEditorLayerCompNavigationDirection { previous, next };

// What a new layer comp captures by default. Shared by every window and kept
// across launches in the user defaults; an absent key reads as true.
namespace ImageEditorLayerCompCaptureDefaults {

inline constexpr const char* capturesVisibilityKey = "nilt.imageEditor.layerComp.defaultCapturesVisibility";
inline constexpr const char* capturesPositionKey = "nilt.imageEditor.layerComp.defaultCapturesPosition";
inline constexpr const char* capturesAppearanceKey = "nilt.imageEditor.layerComp.defaultCapturesAppearance";

ImageEditorLayerCompCaptureOptions options(const UserDefaults& defaults);
// The options of the standard user defaults.
ImageEditorLayerCompCaptureOptions current();

bool capturesVisibility(const UserDefaults& defaults);
bool capturesPosition(const UserDefaults& defaults);
bool capturesAppearance(const UserDefaults& defaults);
void setCapturesVisibility(UserDefaults& defaults, bool value);
void setCapturesPosition(UserDefaults& defaults, bool value);
void setCapturesAppearance(UserDefaults& defaults, bool value);

} // namespace ImageEditorLayerCompCaptureDefaults

} // namespace nilt
