#pragma once

#include "document/filters/ImageEditorFilter.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "ui/controls/ControlBinding.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace nilt {

class ImageEditorFilterPickerHost;
class ImageEditorFilterPopUpButton;

// The quick filter panel's choice of filter. Users read and write the chosen
// filter through the binding only.
struct ImageEditorDarkFilterPicker {
    ControlBinding<ImageEditorFilter> selection;

    // The pop-up's target; lives as long as the host (its child).
    class Coordinator : public QObject {
    public:
        explicit Coordinator(ControlBinding<ImageEditorFilter> selection);
        ControlBinding<ImageEditorFilter> selection;
        std::vector<ImageEditorFilter> filters;
        void selectionChanged(QObject* sender);
    };

    ImageEditorFilterPickerHost* makeView(QWidget* parent = nullptr) const;
    void updateView(ImageEditorFilterPickerHost& host) const;
    static void updatePicker(ImageEditorFilterPopUpButton& popUp, Coordinator& coordinator,
                             ImageEditorFilter selection);
    static Coordinator* coordinator(const ImageEditorFilterPickerHost& host);
};

// The smart filter section's blend mode. When `isMixed` the value shown
// stands for several modes: the pop-up then offers and selects the
// multiple-values item, and choosing that item changes nothing.
struct ImageEditorDarkSmartFilterBlendPicker {
    ControlBinding<ImageEditorBlendMode> selection;
    bool isMixed = false;

    // A title with its mode; the multiple-values item has none.
    struct MenuItem {
        QString title;
        std::optional<ImageEditorBlendMode> mode;
        friend bool operator==(const MenuItem&, const MenuItem&) = default;
    };
    static std::vector<MenuItem> menuItems(bool isMixed);

    class Coordinator : public QObject {
    public:
        explicit Coordinator(ControlBinding<ImageEditorBlendMode> selection);
        ControlBinding<ImageEditorBlendMode> selection;
        // Always the modes of the items the pop-up shows, in item order, so
        // a chosen index maps back to the mode that was shown.
        std::vector<std::optional<ImageEditorBlendMode>> blendModes;
        void selectionChanged(QObject* sender);
    };

    ImageEditorFilterPickerHost* makeView(QWidget* parent = nullptr) const;
    void updateView(ImageEditorFilterPickerHost& host) const;
    static void updatePicker(ImageEditorFilterPopUpButton& popUp, Coordinator& coordinator,
                             ImageEditorBlendMode selection, bool isMixed);
    static Coordinator* coordinator(const ImageEditorFilterPickerHost& host);
};

} // namespace nilt
