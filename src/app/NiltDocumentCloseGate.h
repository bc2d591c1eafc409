#pragma once

namespace nilt {

enum class NiltDocumentCloseGateAction { allow, requestConfirmation };

// Lets one close through without asking: armed after the user answered the
// unsaved-changes question with a proceed, consumed by the close it starts.
struct NiltDocumentCloseGate {
    bool allowsNextClose = false;

    friend bool operator==(const NiltDocumentCloseGate&, const NiltDocumentCloseGate&) = default;

    // An armed gate allows the close once, however dirty the document.
    NiltDocumentCloseGateAction consult(bool hasUnsavedChanges)
    {
        if (allowsNextClose) {
            allowsNextClose = false;
            return NiltDocumentCloseGateAction::allow;
        }
        return hasUnsavedChanges ? NiltDocumentCloseGateAction::requestConfirmation
                                 : NiltDocumentCloseGateAction::allow;
    }
};

} // namespace nilt
