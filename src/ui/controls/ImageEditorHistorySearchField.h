#pragma once

#include "ui/controls/ControlBinding.h"

#include <QLineEdit>
#include <QObject>
#include <QString>

namespace nilt {

// The bare line edit of the history search: no background, border or focus
// ring; while it is not being edited, a query wider than the field is cut
// with an ellipsis at its end.
class ImageEditorHistorySearchLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The history panel's query field, kept in step with a text binding on every
// keystroke. Updates write the field only where its text differs from the
// binding, so typing, the insertion point and the selection survive them.
struct ImageEditorHistorySearchField {
    QString placeholder;
    ControlBinding<QString> text;

    // The field's delegate; lives as long as the field (its child).
    class Coordinator : public QObject {
    public:
        explicit Coordinator(ControlBinding<QString> text) : text(std::move(text)) {}
        ControlBinding<QString> text;
        // The field tells it about every edit the user makes.
        void controlTextDidChange(QObject* sender);
    };

    ImageEditorHistorySearchLineEdit* makeView(QWidget* parent = nullptr) const;
    void updateView(ImageEditorHistorySearchLineEdit& field) const;
    static Coordinator* coordinator(const QLineEdit& field);
};

namespace ImageEditorDarkPanelControlAppearance {

// The dark, bare look of the history search field: 11-point regular text in
// the primary grey, the placeholder in the placeholder grey, no background,
// border or focus ring, one line, identifier
// "image-editor-history-search-field".
void configureSearchField(QLineEdit& field, const QString& placeholder);

} // namespace ImageEditorDarkPanelControlAppearance
} // namespace nilt
