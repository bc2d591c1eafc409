/*
 * Formats a key sequence as Qt's native text; an empty sequence gives an empty string.
 */
#include "input/ShortcutKeyText.h"

namespace nilt {

QString shortcutKeyText(const QKeySequence& sequence) { return sequence.toString(QKeySequence::NativeText); }

} // namespace nilt
