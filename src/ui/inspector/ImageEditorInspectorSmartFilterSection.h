#pragma once

#include "ui/inspector/ImageEditorInspectorSectionBody.h"

#include <QUuid>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QFrame;
class QVBoxLayout;

namespace nilt {

class EditorButtonSurface;

class ImageEditorInspectorElidedLabel;
class ImageEditorInspectorReadGate;
class ImageEditorInspectorValueStepper;
class ImageEditorView;
struct ImageEditorSmartFilter;

// The active layer's smart filters, one card each (header, opacity, blend
// mode, mask row and mask values), then the filter layer and smart filter
// buttons that turn the pending filter into an edit.
class ImageEditorInspectorSmartFilterSection : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorInspectorSmartFilterSection(ImageEditorView& view, QWidget* parent = nullptr);

    void refreshFromViewModel() override;
    // The card of a smart filter of the active layer, nullptr when it has none.
    [[nodiscard]] QFrame* card(const QUuid& id) const;

private:
    struct Card {
        QFrame* frame = nullptr;
        ImageEditorInspectorValueStepper* opacity = nullptr;
        QWidget* maskGroup = nullptr;
        ImageEditorInspectorValueStepper* maskDensity = nullptr;
        ImageEditorInspectorValueStepper* maskFeather = nullptr;
        QWidget* maskRow = nullptr;
        EditorButtonSurface* invert = nullptr;
        // The header, blend and mask rows: refreshed with the card.
        std::vector<ImageEditorInspectorSectionBody*> rows;
    };
    Card makeCard(const ImageEditorSmartFilter& filter);
    void refreshCard(Card& card, const ImageEditorSmartFilter& filter);

    ImageEditorView& view_;
    ImageEditorInspectorElidedLabel* summary_;
    EditorButtonSurface* addSmartFilter_ = nullptr;
    EditorButtonSurface* updateFilterLayer_ = nullptr;
    EditorButtonSurface* updateSmartFilter_ = nullptr;
    EditorButtonSurface* clearSmartFilters_ = nullptr;
    QVBoxLayout* cardColumn_;
    // Keyed by the filter's id, so a card keeps its widgets while its filter
    // moves in the stack.
    std::map<QUuid, Card> cards_;
    // The rows read the selected layers, the selection, a few filter
    // controls and which smart filter's mask is painted or shown.
    ImageEditorInspectorReadGate* gate_;
    std::function<bool()> documentReadsChanged_;
    struct OtherReads;
    std::shared_ptr<OtherReads> shownOtherReads_;
};

} // namespace nilt
