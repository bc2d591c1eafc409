/*
 * Builds and refreshes a search line edit whose text follows a binding and whose plain Return,
 * Escape, Up and Down keys can be handed to callbacks. makeView creates the field with a
 * Coordinator as its child, which writes user edits to the binding and filters key presses.
 * updateView later finds that Coordinator again, gives it the current binding and callbacks, and
 * touches the field only where it differs.
 */
#include "ui/controls/ImageEditorLayerSearchField.h"

#include "ui/workspace/EditorFonts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

// The history field's dark look, with the layer field's medium weight and
// identifier; it is one line that ends in an ellipsis when cut.
void applyAppearance(QLineEdit& field, const QString& placeholder, const QString& identifier)
{
    // The shared look comes first because it sets a font and an object name of its own, which the
    // next two lines replace.
    ImageEditorDarkPanelControlAppearance::configureSearchField(field, placeholder);
    field.setFont(editorSystemFont(11, QFont::Medium));
    field.setObjectName(identifier);
}

} // namespace

ImageEditorLayerSearchField::Coordinator::Coordinator(ControlBinding<QString> text, std::function<void()> onSubmit,
                                                      std::function<void()> onCancel,
                                                      std::function<void()> onMovePrevious,
                                                      std::function<void()> onMoveNext)
    : text(std::move(text)),
      onSubmit(std::move(onSubmit)),
      onCancel(std::move(onCancel)),
      onMovePrevious(std::move(onMovePrevious)),
      onMoveNext(std::move(onMoveNext))
{}

void ImageEditorLayerSearchField::Coordinator::controlTextDidChange(QObject* sender)
{
    // A sender that is not a line edit is ignored, and so is null.
    if (auto* field = qobject_cast<QLineEdit*>(sender))
        text.write(field->text());
}

bool ImageEditorLayerSearchField::Coordinator::doCommand(int key)
{
    const std::function<void()>* callback = nullptr;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        callback = &onSubmit;
        break;
    case Qt::Key_Escape:
        callback = &onCancel;
        break;
    case Qt::Key_Up:
        callback = &onMovePrevious;
        break;
    case Qt::Key_Down:
        callback = &onMoveNext;
        break;
    default:
        return false;
    }
    // Without a callback the key is reported as not handled, so the filter lets the line edit have
    // it.
    if (!*callback)
        return false;
    (*callback)();
    return true;
}

bool ImageEditorLayerSearchField::Coordinator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && event->isAccepted()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys of the numeric pad carry KeypadModifier, so its Enter counts as a plain key.
        // Combinations such as Shift+Up stay with the line edit. Returning true below stops the
        // event before the field sees it.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (doCommand(key->key()))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

ImageEditorLayerSearchField::Coordinator* ImageEditorLayerSearchField::coordinator(const QLineEdit& field)
{
    // Coordinator has no Q_OBJECT, so it cannot be looked up by type. The search goes by the
    // object name set in makeView, and the cast relies on no other direct child using that name.
    // The result is null for a field that was not made there.
    return static_cast<Coordinator*>(
        field.findChild<QObject*>(u"nilt-layer-search-coordinator"_s, Qt::FindDirectChildrenOnly));
}

ImageEditorHistorySearchLineEdit* ImageEditorLayerSearchField::makeView(QWidget* parent) const
{
    auto* field = new ImageEditorHistorySearchLineEdit(text.value(), parent);
    auto* delegate = new Coordinator(text, onSubmit, onCancel, onMovePrevious, onMoveNext);
    delegate->setObjectName(u"nilt-layer-search-coordinator"_s);
    delegate->setParent(field);
    field->installEventFilter(delegate);
    // textEdited, not textChanged: only the user's edits go back, never the
    // updates written in code.
    QObject::connect(field, &QLineEdit::textEdited, delegate,
                     [delegate, field](const QString&) { delegate->controlTextDidChange(field); });
    applyAppearance(*field, placeholder, identifier);
    return field;
}

void ImageEditorLayerSearchField::updateView(ImageEditorHistorySearchLineEdit& field) const
{
    // The callbacks and the binding are copies, so those of an earlier refresh would stay in use
    // if they were not replaced here.
    if (Coordinator* delegate = coordinator(field)) {
        delegate->text = text;
        delegate->onSubmit = onSubmit;
        delegate->onCancel = onCancel;
        delegate->onMovePrevious = onMovePrevious;
        delegate->onMoveNext = onMoveNext;
    }
    const QString bound = text.value();
    // setText moves the cursor to the end and drops the selection, so it must not run for text the
    // user has just typed and the binding already holds.
    if (field.text() != bound)
        field.setText(bound);
    // The look is set again only when it changes: its palette, font and
    // name polish the field and lay out the panel again, on every refresh.
    if (field.placeholderText() != placeholder || field.objectName() != identifier)
        applyAppearance(field, placeholder, identifier);
}

} // namespace nilt
