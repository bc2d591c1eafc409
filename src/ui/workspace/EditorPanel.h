#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace nilt {

// A titled panel of the dark workspace: an optional title bar on the deep
// blue-grey, then the content with its margins. Shows what it is given and
// keeps no state.
class EditorPanel : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `content`. `title` is shown as given (callers pass
    // localised text).
    EditorPanel(const QString& title, bool showsTitle, QWidget* content, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* content() const { return content_; }
    // Null when the panel shows no title.
    [[nodiscard]] QLabel* titleBar() const { return titleBar_; }

private:
    QWidget* content_;
    QLabel* titleBar_ = nullptr;
};

} // namespace nilt
