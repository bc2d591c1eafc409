#pragma once

#include "platform/EnumNames.h"

#include <QString>

#include <vector>

namespace nilt {

// The two tabs of the help window, in tab order.
enum class NiltHelpSection {
    guide,
    shortcuts,
};

template <>
struct EnumNames<NiltHelpSection> {
    static constexpr std::array<std::string_view, 2> names{"guide", "shortcuts"};
    static constexpr std::string_view titlePrefix = "nilt.help.";
};

// One row of the shortcut reference. `keys` is display text, written by
// shortcutKeyText, shown as it stands and never looked up.
struct NiltHelpShortcut {
    QString id;
    QString titleKey;
    QString keys;

    friend bool operator==(const NiltHelpShortcut&, const NiltHelpShortcut&) = default;
};

struct NiltHelpShortcutGroup {
    QString id;
    QString titleKey;
    std::vector<NiltHelpShortcut> shortcuts;

    friend bool operator==(const NiltHelpShortcutGroup&, const NiltHelpShortcutGroup&) = default;
};

// One card of the guide tab.
struct NiltHelpGuideTopic {
    QString symbol;
    QString titleKey;
    QString bodyKey;

    friend bool operator==(const NiltHelpGuideTopic&, const NiltHelpGuideTopic&) = default;
};

namespace NiltHelpContent {

// The shortcut reference, built once. It only documents the shortcuts; the
// key monitor and the menus handle them.
const std::vector<NiltHelpShortcutGroup>& shortcutGroups();

// The four guide topics, in card order.
const std::vector<NiltHelpGuideTopic>& guideTopics();

} // namespace NiltHelpContent
} // namespace nilt
