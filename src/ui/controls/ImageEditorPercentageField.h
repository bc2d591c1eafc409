#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace nilt {

// A small labelled entry for a 0...1 value read and typed as a percentage.
// While it has focus it keeps the user's text; it commits when focus leaves
// or Return is pressed, clamping out-of-range numbers and quietly restoring
// the shown value when the text is not a number.
class ImageEditorPercentageField : public QWidget {
    Q_OBJECT
public:
    ImageEditorPercentageField(QString label, double normalizedValue, QString accessibilityIdentifier,
                               std::function<void(double)> onCommit, QWidget* parent = nullptr);

    // What a rebuild passes in. A value arriving while the user types does
    // not touch the draft.
    void setNormalizedValue(double value);
    [[nodiscard]] double normalizedValue() const { return normalizedValue_; }
    void setLabel(const QString& label);
    void setOnCommit(std::function<void(double)> onCommit) { onCommit_ = std::move(onCommit); }

    [[nodiscard]] const QString& draft() const { return draft_; }
    [[nodiscard]] bool isFocused() const { return isFocused_; }
    [[nodiscard]] QLineEdit* textField() const { return field_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setDraft(const QString& draft);
    void focusChanged(bool focused);

    QString label_;
    double normalizedValue_;
    std::function<void(double)> onCommit_;
    QString draft_;
    bool isFocused_ = false;
    QLabel* labelView_;
    QLineEdit* field_;
    QLabel* unit_;
};

} // namespace nilt
