/*
 * Reads and writes the three capture flags of new layer comps in the user defaults; the reads
 * share one helper that falls back to true, so a flag is off only when false is stored for it.
 */
#include "layers/ImageEditorLayerCompDefaults.h"

#include "platform/UserDefaults.h"

namespace nilt::ImageEditorLayerCompCaptureDefaults {
namespace {

bool readOrTrue(const UserDefaults& defaults, const char* key)
{
    return defaults.boolValue(QString::fromLatin1(key)).value_or(true);
}

} // namespace

ImageEditorLayerCompCaptureOptions options(const UserDefaults& defaults)
{
    // The values fill the struct by position, and since all three are bools, a changed order here
    // or in the struct would still compile and silently swap flags.
    return {capturesVisibility(defaults), capturesPosition(defaults), capturesAppearance(defaults)};
}

ImageEditorLayerCompCaptureOptions current() { return options(UserDefaults::standard()); }

bool capturesVisibility(const UserDefaults& defaults) { return readOrTrue(defaults, capturesVisibilityKey); }

bool capturesPosition(const UserDefaults& defaults) { return readOrTrue(defaults, capturesPositionKey); }

bool capturesAppearance(const UserDefaults& defaults) { return readOrTrue(defaults, capturesAppearanceKey); }

void setCapturesVisibility(UserDefaults& defaults, bool value)
{
    defaults.setBool(QString::fromLatin1(capturesVisibilityKey), value);
}

void setCapturesPosition(UserDefaults& defaults, bool value)
{
    defaults.setBool(QString::fromLatin1(capturesPositionKey), value);
}

void setCapturesAppearance(UserDefaults& defaults, bool value)
{
    defaults.setBool(QString::fromLatin1(capturesAppearanceKey), value);
}

} // namespace nilt::ImageEditorLayerCompCaptureDefaults
