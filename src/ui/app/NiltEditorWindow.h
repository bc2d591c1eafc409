#pragma once

#include <QMainWindow>

namespace nilt {

// One document window of the editor scene. The workspace it hosts grows
// with the application shell; for now it is an empty, dark workbench.
class NiltEditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit NiltEditorWindow(QWidget* parent = nullptr);
};

} // namespace nilt
