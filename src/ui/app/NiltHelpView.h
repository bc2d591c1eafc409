#pragma once

#include "app/NiltHelpContent.h"

#include <QSize>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QPushButton;
class QScrollArea;

namespace nilt {

// The content of the help window: a header with a tab picker, the guide
// cards or the shortcut reference, and a footer with Done. Everything is
// fixed text from the string tables; it works offline.
class NiltHelpView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize contentSize{680, 600};

    NiltHelpView(NiltHelpSection section, std::function<void()> dismiss, QWidget* parent = nullptr);

    [[nodiscard]] NiltHelpSection section() const { return section_; }
    void setSection(NiltHelpSection section);

    [[nodiscard]] QAbstractButton* sectionButton(NiltHelpSection section) const;
    [[nodiscard]] QPushButton* doneButton() const { return done_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuildContent();

    NiltHelpSection section_;
    std::function<void()> dismiss_;
    QScrollArea* scroll_;
    QPushButton* done_;
    std::vector<QAbstractButton*> sectionButtons_;
};

} // namespace nilt
