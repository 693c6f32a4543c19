#pragma once

#include <chrono>
#include <thread>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>

#include "shell/PreviewWindow.h"
#include "tests/support/Pictures.h"

namespace miragedots::testing {

// Lets the preview's thread work until the rows in view are made; false
// when they are not made within `seconds`.
inline bool WaitForPreview(const shell::PreviewWindow& preview, int seconds = 20)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000) {
        QApplication::processEvents();
        if (preview.upToDate()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// The pixels of `expected` that `shown` (RGB, from its top-left corner,
// at least as large) holds in another colour.
inline int DifferingPixels(const QImage& shown, const Picture& expected)
{
    int differing = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const QColor c = shown.pixelColor(x, y);
            const Rgb want = expected.At(x, y);
            differing += c.red() != want.red || c.green() != want.green || c.blue() != want.blue;
        }
    return differing;
}

}  // namespace miragedots::testing
