#pragma once

#include <QColor>
#include <QWidget>

namespace nilt {

// A one-point separator line of the workspace, horizontal (a row divider)
// or vertical (between columns).
class EditorDivider : public QWidget {
    Q_OBJECT
public:
    EditorDivider(Qt::Orientation orientation, QColor color, QWidget* parent = nullptr);
    // The root layout's divider: the separator grey at 0.65.
    static EditorDivider* workspaceDivider(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

} // namespace nilt
