#pragma once

#include "ui/app/NiltApplicationAppearance.h"

#include <QApplication>
#include <QPalette>
#include <QString>
#include <QStyle>

namespace nilt::test {

// The editor's own style and palette while it lives, as the editor wears
// them, and the test process's own given back after.
class EditorAppearance {
public:
    EditorAppearance() : palette_(QApplication::palette()), style_(QApplication::style()->name())
    {
        NiltApplicationAppearance::apply();
    }
    ~EditorAppearance()
    {
        QApplication::setStyle(style_);
        QApplication::setPalette(palette_);
    }
    EditorAppearance(const EditorAppearance&) = delete;
    EditorAppearance& operator=(const EditorAppearance&) = delete;

private:
    QPalette palette_;
    QString style_;
};

} // namespace nilt::test
