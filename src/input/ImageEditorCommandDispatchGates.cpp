/*
 * Remembers the last nudge and the last handled Delete for the whole process, to recognise a key
 * event that arrives twice.
 */
#include "input/ImageEditorCommandDispatchGates.h"

namespace nilt {
namespace {

struct NudgeDispatch {
    double dx = 0;
    double dy = 0;
    ImageEditorKeyboardShortcutEventSignature signature;
};

std::optional<NudgeDispatch> lastNudge;
std::optional<ImageEditorKeyboardShortcutEventSignature> lastHandledDelete;

} // namespace

bool ImageEditorNudgeCommandDispatchGate::shouldDispatch(
    const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature, double dx, double dy)
{
    if (!signature)
        return true;
    // Only the latest nudge is kept: offsets A, B, A from one event all pass.
    if (lastNudge && lastNudge->dx == dx && lastNudge->dy == dy && lastNudge->signature == *signature)
        return false;
    lastNudge = NudgeDispatch{dx, dy, *signature};
    return true;
}

void ImageEditorNudgeCommandDispatchGate::reset() { lastNudge.reset(); }

bool ImageEditorDeleteCommandDispatchGate::isRepeat(
    const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature)
{
    // Without the first test, a request with no key event would equal an empty memory and count as
    // a repeat.
    return signature && lastHandledDelete == signature;
}

void ImageEditorDeleteCommandDispatchGate::rememberHandled(
    const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature)
{
    // A Delete without a key event keeps the earlier memory.
    if (signature)
        lastHandledDelete = signature;
}

void ImageEditorDeleteCommandDispatchGate::reset() { lastHandledDelete.reset(); }

} // namespace nilt
