// Times the preview window, offscreen, with a viewport of the given size at
// 100 %, the way the window drives it (the program state handed over, the
// rows in view made on the preview's thread):
//
//   preview-run change RUNS SOURCE WIDTH HEIGHT
//       the source opened, then RUNS changes of the pattern width; prints
//       the median time from a change to the rows in view being ready
//   preview-run open RUNS SOURCE WIDTH HEIGHT
//       prints the median time from handing over a new source to its
//       rows in view being ready
//
// Times in milliseconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "job/SourceKinds.h"
#include "io/PosixFile.h"
#include "shell/PreviewView.h"
#include "shell/PreviewWindow.h"

namespace {

using miragedots::ProgramState;
using miragedots::shell::PreviewWindow;

// Lets the preview's thread work until the rows in view are made, the
// user interface's thread waiting for its answers as the window's does;
// the milliseconds since `since`.
double WaitForPicture(PreviewWindow& preview, const QElapsedTimer& since)
{
    if (!preview.upToDate()) {
        QEventLoop loop;
        const auto check = [&] {
            if (preview.upToDate()) loop.quit();
        };
        const QMetaObject::Connection connection =
            QObject::connect(&preview, &PreviewWindow::pictureChanged, &loop, check);
        QTimer::singleShot(600000, &loop, [&] {
            std::fprintf(stderr, "preview-run: no picture after 10 minutes\n");
            std::exit(1);
        });
        loop.exec();
        QObject::disconnect(connection);
    }
    const double took = static_cast<double>(since.nsecsElapsed()) / 1e6;
    if (!preview.view()->message().isEmpty()) {
        std::fprintf(stderr, "preview-run: %s\n", qPrintable(preview.view()->message()));
        std::exit(1);
    }
    return took;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

ProgramState StateFor(const std::string& source)
{
    ProgramState state;
    state.settings.sourcePath = source;
    miragedots::PosixFileOpener files;
    miragedots::SetSourceKinds(state.settings, files);
    state.settings.depthMapping = miragedots::DefaultDepthMappingFor(state.settings);
    return state;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: preview-run change|open RUNS SOURCE WIDTH HEIGHT\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int runs = std::max(1, std::atoi(argv[2]));
    const std::string source = argv[3];
    const int width = std::atoi(argv[4]);
    const int height = std::atoi(argv[5]);
    QApplication app(argc, argv);

    std::vector<double> times;
    PreviewWindow preview;
    preview.show();
    // The viewport of the size asked for: the window is the tool bar taller.
    preview.resize(width, height);
    QApplication::processEvents();
    preview.resize(width + (width - preview.view()->viewport()->width()),
                   height + (height - preview.view()->viewport()->height()));
    QApplication::processEvents();
    ProgramState state = StateFor(source);
    if (mode == "open") {
        for (int run = 0; run < runs; ++run) {
            // Another source first, so each run opens this one anew.
            ProgramState none;
            preview.follow(none);
            QElapsedTimer timer;
            timer.start();
            preview.follow(state);
            times.push_back(WaitForPicture(preview, timer));
        }
    } else {
        QElapsedTimer timer;
        timer.start();
        preview.follow(state);
        WaitForPicture(preview, timer);
        for (int run = 0; run < runs; ++run) {
            state.settings.patternWidth = run % 2 == 0 ? 61 : 60;
            timer.restart();
            preview.follow(state);
            times.push_back(WaitForPicture(preview, timer));
        }
    }
    std::printf("%.1f\n", Median(times));
    return 0;
}
