// Writes the program's desktop icon into a hicolor icon theme folder given
// as the only argument: SIZExSIZE/apps/miragedots.png for each size. The
// icon is the art of the style the window starts with, its 2 x 2 dots
// scaled without smoothing so they stay sharp at every size.

#include <cstdio>

#include <QDir>
#include <QImage>
#include <QString>

#include "resources/StyleIconArt.h"

namespace {

// Halves and whole multiples of the 32-pixel art only, so every dot keeps
// a whole number of pixels.
constexpr int kSizes[] = {16, 32, 64, 128, 256};
constexpr int kStartStyle = 0;  // Black & White RDS

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-app-icons FOLDER\n");
        return 2;
    }
    const QDir theme(QString::fromLocal8Bit(argv[1]));
    const QImage art = miragedots::resources::DrawStyleIcon(kStartStyle);
    for (const int size : kSizes) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = theme.filePath(folder + QStringLiteral("/miragedots.png"));
        const QImage icon = art.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (!theme.mkpath(folder) || !icon.save(path, "PNG")) {
            std::fprintf(stderr, "make-app-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
