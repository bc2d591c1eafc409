/*
 * Turns text typed as a percentage into a value handed to onCommit_, and shows values set from
 * outside. Keystrokes land in draft_; an event filter on the line edit passes its focus changes to
 * focusChanged, which parses the draft on leaving. Return takes the same path by dropping the
 * focus, so commits happen in one place. normalizedValue_ is the last value the owner passed in; a
 * commit by itself does not change it.
 */
#include "ui/controls/ImageEditorPercentageField.h"

#include "platform/L10n.h"
#include "ui/workspace/EditorFonts.h"
#include "workspace/ImageEditorPercentageDraft.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

QFont monospaced(int points)
{
    QFont font = editorSystemFont(points);
    font.setFamily(u"monospace"_s);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

} // namespace

ImageEditorPercentageField::ImageEditorPercentageField(QString label, double normalizedValue,
                                                       QString accessibilityIdentifier,
                                                       std::function<void(double)> onCommit, QWidget* parent)
    : QWidget(parent),
      label_(std::move(label)),
      normalizedValue_(normalizedValue),
      onCommit_(std::move(onCommit)),
      labelView_(new QLabel(this)),
      field_(new QLineEdit(this)),
      unit_(new QLabel(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    labelView_->setFont(editorSystemFont(11, QFont::Medium));
    labelView_->setText(label_);
    labelView_->setWordWrap(false);
    row->addWidget(labelView_, 0, Qt::AlignVCenter);

    field_->setFont(monospaced(11));
    field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field_->setFixedWidth(54);
    field_->setObjectName(accessibilityIdentifier);
    field_->setAccessibleName(label_);
    // Focus events go to the line edit, not to this widget, so they have to be watched here.
    field_->installEventFilter(this);
    // Return ends editing; the commit itself happens as focus leaves.
    connect(field_, &QLineEdit::returnPressed, this, [this] { field_->clearFocus(); });
    // textEdited fires for user edits but not for setText, so setDraft does not come back through
    // here.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { draft_ = text; });
    row->addWidget(field_, 0, Qt::AlignVCenter);

    unit_->setFont(monospaced(10));
    unit_->setText(L10n::string(u"imageEditor.properties.percentUnit"_s));
    unit_->setAccessibleName(QString());
    row->addWidget(unit_, 0, Qt::AlignVCenter);

    setDraft(ImageEditorPercentageDraft::format(normalizedValue_));
}

void ImageEditorPercentageField::setLabel(const QString& label)
{
    label_ = label;
    labelView_->setText(label);
    field_->setAccessibleName(label);
}

void ImageEditorPercentageField::setDraft(const QString& draft)
{
    draft_ = draft;
    // setText moves the cursor to the end and clears the selection and undo history, so equal text
    // is left alone.
    if (field_->text() != draft)
        field_->setText(draft);
}

void ImageEditorPercentageField::setNormalizedValue(double value)
{
    const bool changed = !(value == normalizedValue_);
    // Stored even while the user types: if 0.25 arrives then and the draft turns out unreadable,
    // leaving the field shows 0.25.
    normalizedValue_ = value;
    if (changed && !isFocused_)
        setDraft(ImageEditorPercentageDraft::format(value));
}

void ImageEditorPercentageField::focusChanged(bool focused)
{
    // Coming back from a popup or another window brings a FocusIn although the FocusOut before it
    // was not counted; such repeats stop here.
    if (focused == isFocused_)
        return;
    // Updated before onCommit_ runs, so a setNormalizedValue call made inside it finds the field
    // unfocused and can replace the text.
    isFocused_ = focused;
    if (focused) {
        if (draft_.isEmpty())
            setDraft(ImageEditorPercentageDraft::format(normalizedValue_));
        return;
    }
    if (const std::optional<double> value = ImageEditorPercentageDraft::parse(draft_)) {
        // Written before the callback, so text the owner sets in reply is not overwritten.
        setDraft(ImageEditorPercentageDraft::format(*value));
        // Committed even when equal to the current value.
        if (onCommit_)
            onCommit_(*value);
    } else {
        setDraft(ImageEditorPercentageDraft::format(normalizedValue_));
    }
}

bool ImageEditorPercentageField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_) {
        if (event->type() == QEvent::FocusIn) {
            focusChanged(true);
        } else if (event->type() == QEvent::FocusOut) {
            // Another window taking the keyboard or a menu opening keeps the
            // field focused within its own window: that is not leaving it.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                focusChanged(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace nilt
