#pragma once

#include <QLabel>

namespace nilt {

// A picture that only repeats what the text beside it says (a preset's
// thumbnail next to its named checkbox): screen readers pass over it, so
// the row is read once, by its text.
class ImageEditorDecorativeImage : public QLabel {
public:
    explicit ImageEditorDecorativeImage(QWidget* parent = nullptr);
};

} // namespace nilt
