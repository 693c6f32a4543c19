// Writes the four style icons MirageIcon1.png to MirageIcon4.png into the
// folder given as the only argument.

#include <cstdio>

#include <QDir>
#include <QString>

#include "resources/StyleIconArt.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-style-icons FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (int index = 0; index < 4; ++index) {
        const QString path = folder.filePath(QStringLiteral("MirageIcon%1.png").arg(index + 1));
        if (!miragedots::resources::DrawStyleIcon(index).save(path, "PNG")) {
            std::fprintf(stderr, "make-style-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
