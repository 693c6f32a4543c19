#include "resources/StyleIconArt.h"

#include <cstdint>

#include "engine/RandomGenerator.h"

namespace miragedots::resources {
namespace {

constexpr int kDot = 2;  // dots are 2 x 2 pixels, so they stay visible at 32 pixels

// The program's own generator, seeded per icon, so every build draws the
// same dots.
int Roll(RandomGenerator& dice, int sides) { return dice.NextRandom() % sides; }

constexpr QRgb kStandardColors[16] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128), qRgb(128, 128, 128),
    qRgb(192, 192, 192), qRgb(255, 0, 0),     qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255), qRgb(255, 255, 255),
};

QRgb Mix(QRgb a, QRgb b, int step, int steps)
{
    const auto channel = [&](int x, int y) { return x + (y - x) * step / steps; };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)));
}

// The picture the dual-image icon takes its dots from: sky, sun and a hill.
QRgb Landscape(int x, int y)
{
    const int sunX = x - 22;
    const int sunY = y - 9;
    if (sunX * sunX + sunY * sunY <= 25) return qRgb(255, 220, 0);
    const int hill = 20 + ((x - 12) * (x - 12)) / 24;
    if (y >= hill) return Mix(qRgb(40, 170, 40), qRgb(0, 90, 0), y - hill, 32 - hill + 1);
    return Mix(qRgb(90, 160, 255), qRgb(200, 230, 255), y, 32);
}

QRgb DotColor(int style, RandomGenerator& dice, int x, int y)
{
    switch (style) {
    case 0: return Roll(dice, 2) == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    case 1: return kStandardColors[Roll(dice, 16)];
    case 2: {
        // Two gradients from top to bottom, as a colour file defines them.
        const bool first = Roll(dice, 2) == 0;
        return first ? Mix(qRgb(255, 40, 40), qRgb(255, 230, 0), y, 32) : Mix(qRgb(0, 40, 160), qRgb(0, 200, 220), y, 32);
    }
    default: {
        // The picture itself, every third dot darkened to show the pattern.
        const QRgb color = Landscape(x, y);
        return Roll(dice, 3) == 0 ? Mix(color, qRgb(0, 0, 0), 1, 3) : color;
    }
    }
}

}  // namespace

QImage DrawStyleIcon(int index)
{
    QImage image(kStyleIconSize, kStyleIconSize, QImage::Format_RGB32);
    RandomGenerator dice;
    dice.set_state(875u + static_cast<uint32_t>(index));
    for (int y = 0; y < kStyleIconSize; y += kDot) {
        for (int x = 0; x < kStyleIconSize; x += kDot) {
            const QRgb color = DotColor(index, dice, x, y);
            for (int dy = 0; dy < kDot; ++dy)
                for (int dx = 0; dx < kDot; ++dx) image.setPixel(x + dx, y + dy, color);
        }
    }
    return image;
}

}  // namespace miragedots::resources
