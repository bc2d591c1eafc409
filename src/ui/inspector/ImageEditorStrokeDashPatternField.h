#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;

namespace nilt {

// A shape stroke's dash lengths typed as text. The text is read only when
// the field loses focus (Return gives the focus up): a readable pattern is
// committed and written back in its regular form; anything else is outlined
// in red with an error line under it and commits nothing. While the field
// has focus, the user's text is never replaced from outside.
class ImageEditorStrokeDashPatternField : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorStrokeDashPatternField(QWidget* parent = nullptr);

    // Receives each readable pattern when editing ends, even one equal to
    // the current pattern.
    std::function<void(const std::vector<double>&)> onCommit;

    // The current lengths, given anew on every refresh.
    void setPattern(const std::vector<double>& pattern);
    [[nodiscard]] bool isInvalid() const { return isInvalid_; }
    [[nodiscard]] QLineEdit* lineEdit() const { return edit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showPattern();
    void setInvalid(bool invalid);
    void commitDraft();

    std::vector<double> pattern_;
    bool isInvalid_ = false;
    QLineEdit* edit_;
    QLabel* error_;
};

} // namespace nilt
