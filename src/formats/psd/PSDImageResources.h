#pragma once

#include "document/vector/ImageEditorSavedPath.h"
#include "formats/psd/PSDChannels.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

// The image resources a read takes from the resource section: the ICC
// profile, the extra channels' names and display information, saved paths.
namespace nilt::PSDImageResources {

// The data of resource 1039. Blocks with signatures of other vendors are
// stepped over; a block that runs past the section throws invalidFile.
std::optional<QByteArray> iccProfileData(QByteArrayView section);

// Whether a profile's header names the colour model of a file of this
// colour mode (RGB for 3, grey for 1); a profile of another model describes
// other pixels and is no colour space of the file's.
bool profileFitsColorMode(QByteArrayView profile, int colorMode);

// Resource 1006: names padded to even, each Mac OS Roman. Empty when absent
// or broken. Never throws.
std::vector<QString> alphaChannelNames(QByteArrayView section);

// Resource 1077: 13-byte records after a 4-byte version. Never throws.
std::vector<PSDAlphaChannelDisplayInfo> alphaChannelDisplayInfos(QByteArrayView section);

// Resources 2000 to 2999 as saved paths scaled to the canvas, at most
// ImageEditorSavedPath::maximumCount. A broken block empties the list.
std::vector<ImageEditorSavedPath> readSavedPaths(QByteArrayView section, double width, double height);

// One path resource; nothing when its records break the rules.
std::optional<ImageEditorSavedPath> readPathResource(QByteArrayView data, const QString& name, int ordinal,
                                                     double width, double height);

} // namespace nilt::PSDImageResources
