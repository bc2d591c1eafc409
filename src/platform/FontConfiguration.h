#pragma once

#include <QString>

#include <optional>

namespace nilt::FontConfiguration {

// Loads the system's font configuration now. Fontconfig loads it at the
// first font looked up and, refused memory there, goes on with none, so
// that the next lookup crashes inside it (a label measured as the window
// is built, a text layer's font). Made first, while memory allows, it stays
// for the run. False when it could not be had: no text could be drawn.
[[nodiscard]] bool loadNow();

// An installed face as fontconfig knows it: its family (the first it
// names) and whether it is bold or slanted.
struct InstalledFace {
    QString family;
    bool isBold = false;
    bool isItalic = false;

    friend bool operator==(const InstalledFace&, const InstalledFace&) = default;
};

// The installed face a name means: files written elsewhere name fonts by
// their PostScript name ("DejaVuSerif-Bold") or full name ("DejaVu Serif
// Bold") as often as by their family. Matched without regard to case,
// PostScript names first; nothing when no face bears the name. The list is
// read once and kept; any thread.
[[nodiscard]] std::optional<InstalledFace> faceNamed(const QString& name);

// Throws std::bad_alloc unless a font lookup has room now. Loaded, the
// configuration still allocates for each lookup, and refused there it
// crashes as it would unloaded: work that looks a font up (a text layer's
// font, measured for an import or a render) is refused first instead.
void requireRoomForALookup();

// Whether Qt's font database has the family, asked of it once a name with
// room for the lookup made sure of first (std::bad_alloc otherwise): a
// name asked again costs neither, where a check of the room at every ask
// made 3,000 text labels composite a seventh slower. Any thread.
[[nodiscard]] bool hasFamily(const QString& family);

} // namespace nilt::FontConfiguration
