/*
 * Gives canvas tests an editor view model on a single-colour bitmap, with preferences in an ini
 * file inside a temporary folder that is removed with the fixture.
 */
#pragma once

#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace nilt::test {

// A view model on a plain image, with preferences in a folder of its own.
class CanvasViewModelFixture {
public:
    explicit CanvasViewModelFixture(int width = 1440, int height = 900, QColor color = Qt::white)
        : defaults_(std::make_unique<QSettings>(folder_.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat))
        , viewModel(ImageEditorViewModel::makeShared(QStringLiteral("canvas.png"), image(width, height, color), defaults_))
    {
    }

    static PlatformImage image(int width, int height, QColor color)
    {
        QImage bitmap(width, height, workingFormat);
        bitmap.fill(color);
        return PlatformImage(bitmap);
    }

    UserDefaults& defaults() { return defaults_; }

private:
    // Members are built in this order: the folder before the store that needs its path, the store
    // before the view model that receives it.
    QTemporaryDir folder_;
    UserDefaults defaults_;

public:
    ImageEditorViewModel::Pointer viewModel;
};

} // namespace nilt::test
