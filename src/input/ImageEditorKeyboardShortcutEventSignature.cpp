#include "input/ImageEditorKeyboardShortcutEventSignature.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <utility>

namespace nilt {
namespace {

using Phase = ImageEditorKeyEventIdentity::Phase;

struct KeyEventRecord {
    Phase phase = Phase::press;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    quint64 timestampMs = 0;
    const void* event = nullptr;
    ImageEditorKeyboardShortcutEventSignature signature;
};

std::optional<KeyEventRecord> lastRecord;
bool isCurrent = false;
quint64 lastSerial = 0;

bool continues(const KeyEventRecord& record, Phase phase, quintptr windowNumber, int key,
               Qt::KeyboardModifiers modifiers, quint64 timestampMs, const void* event)
{
    if (record.key != key || record.modifiers != modifiers || record.timestampMs != timestampMs
        || record.signature.windowNumber != windowNumber)
        return false;
    // The same event object travelling on to a parent widget.
    if (record.phase == phase && record.event == event && isCurrent)
        return true;
    // The press that follows its shortcut override. A platform timestamp
    // ties the two together even when the loop turned in between.
    return record.phase == Phase::shortcutOverride && phase == Phase::press && (isCurrent || timestampMs != 0);
}

} // namespace

std::optional<ImageEditorKeyboardShortcutEventSignature> ImageEditorKeyboardShortcutEventSignature::current()
{
    if (!isCurrent || !lastRecord)
        return std::nullopt;
    return lastRecord->signature;
}

namespace ImageEditorKeyEventIdentity {

ImageEditorKeyboardShortcutEventSignature observe(Phase phase, quintptr windowNumber, int key,
                                                  Qt::KeyboardModifiers modifiers, quint64 timestampMs,
                                                  const void* event)
{
    if (lastRecord && continues(*lastRecord, phase, windowNumber, key, modifiers, timestampMs, event)) {
        lastRecord->phase = phase;
        lastRecord->event = event;
        isCurrent = true;
        return lastRecord->signature;
    }
    const quint64 serial = ++lastSerial;
    const int type = phase == Phase::release ? int(QEvent::KeyRelease) : int(QEvent::KeyPress);
    lastRecord = KeyEventRecord{phase,       key,   modifiers,
                                timestampMs, event, {windowNumber, serial, double(timestampMs) / 1000.0, type, key}};
    isCurrent = true;
    // Whatever the key event runs happens within its dispatch; what runs
    // after the loop turns (a timer, a deferred step) is not that key's.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app,
            [serial] {
                if (lastRecord && lastRecord->signature.eventNumber == serial)
                    endCurrent();
            },
            Qt::QueuedConnection);
    }
    return lastRecord->signature;
}

void observePointerEvent() { isCurrent = false; }

void endCurrent() { isCurrent = false; }

Withheld::Withheld() : wasCurrent_(std::exchange(isCurrent, false)) {}

Withheld::~Withheld() { isCurrent = wasCurrent_; }

} // namespace ImageEditorKeyEventIdentity
} // namespace nilt
