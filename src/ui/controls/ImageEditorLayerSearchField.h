#pragma once

#include "ui/controls/ControlBinding.h"
#include "ui/controls/ImageEditorHistorySearchField.h"

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;

namespace nilt {

// The single-line search field of the layers panel, which the layer comps
// panel reuses with an identifier and callbacks of its own. It is the same
// bare dark line edit as the history search, kept in step with a text
// binding; Return, Escape and the up and down arrows go to the callbacks
// that are set, and behave as in a plain field where none is.
struct ImageEditorLayerSearchField {
    QString placeholder;
    ControlBinding<QString> text;
    QString identifier = QStringLiteral("image-editor-layer-search-field");
    std::function<void()> onSubmit;
    std::function<void()> onCancel;
    std::function<void()> onMovePrevious;
    std::function<void()> onMoveNext;

    // The field's delegate; lives as long as the field (its child).
    class Coordinator : public QObject {
    public:
        Coordinator(ControlBinding<QString> text, std::function<void()> onSubmit, std::function<void()> onCancel,
                    std::function<void()> onMovePrevious, std::function<void()> onMoveNext);
        ControlBinding<QString> text;
        std::function<void()> onSubmit;
        std::function<void()> onCancel;
        std::function<void()> onMovePrevious;
        std::function<void()> onMoveNext;

        void controlTextDidChange(QObject* sender);
        // Return, Escape, up or down: true when a callback took the key.
        bool doCommand(int key);

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override;
    };

    ImageEditorHistorySearchLineEdit* makeView(QWidget* parent = nullptr) const;
    void updateView(ImageEditorHistorySearchLineEdit& field) const;
    static Coordinator* coordinator(const QLineEdit& field);
};

} // namespace nilt
