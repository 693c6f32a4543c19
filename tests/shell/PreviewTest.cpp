// The live preview window, offscreen: what it shows against the command
// line's stereogram for the same settings, its messages, its zoom and
// scrolling, its work cancelled by a change, and its place in the menu and
// the settings file.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>

#include "shell/HintTexts.h"
#include "shell/PreviewView.h"
#include "shell/PreviewWindow.h"
#include "shell/SettingsFile.h"
#include "testkit/TargaFixtures.h"
#include "tests/shell/support/PreviewChecks.h"
#include "tests/shell/support/ShellFixture.h"
#include "tests/support/Pictures.h"
#include "tests/support/ProcessRunner.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;
using shell::PreviewKind;
using shell::PreviewRenderer;
using shell::PreviewView;
using shell::PreviewWindow;

class PreviewTest : public ShellTest {
protected:
    PreviewWindow& preview() { return *window().preview(); }
    PreviewView& view() { return *preview().view(); }

    void OpenPreview()
    {
        Choose(CommandId::Preview);
        ASSERT_TRUE(preview().isVisible());
        preview().resize(700, 500);
        QApplication::processEvents();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    // Lets the preview's thread work until the rows in view are made.
    bool WaitForPicture(int seconds = 20) { return WaitForPreview(preview(), seconds); }

    // The viewport as it is painted now.
    QImage Shown()
    {
        return view().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB888);
    }

    // The command line's stereogram of `source` with these options.
    Picture CliPicture(const std::string& source, std::vector<std::string> arguments, const std::string& ext)
    {
        const std::string out = directory_.Path("cli-" + std::to_string(++cliRuns_) + ext);
        arguments.insert(arguments.end(), {"--quiet", source, out});
        const ProcessResult cli = RunProcess(MIRAGEDOTS_CLI, arguments);
        EXPECT_EQ(cli.exitCode, 0) << cli.standardError;
        const auto picture = DecodePicture(ReadWholeFile(out));
        EXPECT_TRUE(picture.has_value());
        return picture.value_or(Picture{});
    }

    // Every pixel of the picture, at 100 % from the top-left corner, is the
    // command line's.
    void ExpectShownIs(const Picture& expected, const std::string& what)
    {
        ASSERT_TRUE(WaitForPicture()) << what;
        ASSERT_EQ(view().scale(), 1.0) << what;
        ASSERT_EQ(view().pictureWidth(), expected.width) << what;
        ASSERT_EQ(view().pictureHeight(), expected.height) << what;
        ASSERT_TRUE(view().message().isEmpty()) << what << ": " << view().message().toStdString();
        const QImage shown = Shown();
        ASSERT_GE(shown.width(), expected.width) << what;
        ASSERT_GE(shown.height(), expected.height) << what;
        EXPECT_EQ(DifferingPixels(shown, expected), 0) << what;
    }

    int cliRuns_ = 0;
};

TEST_F(PreviewTest, IsACheckItemOfTheViewMenuKeptInTheSettingsFile)
{
    EXPECT_EQ(window().action(CommandId::Preview)->text(), "&Preview");
    EXPECT_TRUE(window().action(CommandId::Preview)->isCheckable());
    EXPECT_EQ(window().action(CommandId::Preview)->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_FALSE(preview().isVisible());
    EXPECT_FALSE(ItemChecked(CommandId::Preview));

    Choose(CommandId::Preview);
    EXPECT_TRUE(preview().isVisible());
    EXPECT_TRUE(ItemChecked(CommandId::Preview));
    EXPECT_EQ(preview().windowTitle(), "Preview");
    EXPECT_EQ(shell::ReadProfileString(SettingsPath(), "window", "preview", ""), "1");

    // Open at the next start.
    StartWindow();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(preview().isVisible());
    EXPECT_TRUE(ItemChecked(CommandId::Preview));

    // Closed by its own title bar: unchecked, and closed at the next start.
    preview().close();
    EXPECT_FALSE(ItemChecked(CommandId::Preview));
    EXPECT_EQ(shell::ReadProfileString(SettingsPath(), "window", "preview", ""), "0");
    Choose(CommandId::Preview);
    Choose(CommandId::Preview);
    EXPECT_FALSE(preview().isVisible());
    EXPECT_EQ(shell::ReadProfileString(SettingsPath(), "window", "preview", ""), "0");

    // Closing the program leaves it as it was.
    Choose(CommandId::Preview);
    window().close();
    EXPECT_EQ(shell::ReadProfileString(SettingsPath(), "window", "preview", ""), "1");
}

// After each kind of change the picture shown is the command line's
// stereogram of the same settings, pixel for pixel.
TEST_F(PreviewTest, ShowsWhatTheCommandLineMakesAfterEveryKindOfChange)
{
    const std::string first = MakeDepthMap("first.bmp", 157, 93);
    const std::string second = MakeDepthMap("second.bmp", 121, 140);
    OpenPreview();
    ChooseFile(CommandId::SourceFileButton, first);
    ExpectShownIs(CliPicture(first, {}, ".bmp"), "a source");

    Enter(CommandId::PatternWidthField, "84");
    ExpectShownIs(CliPicture(first, {"--pattern-width", "84"}, ".bmp"), "a number");

    Click(CommandId::RandomColorButton);
    ExpectShownIs(CliPicture(first, {"--pattern-width", "84", "--style", "random"}, ".bmp"), "a style");

    Choose(CommandId::Converging);
    Choose(CommandId::AddGuideDots);
    ExpectShownIs(CliPicture(first, {"--pattern-width", "84", "--style", "random", "--converging", "--guide-dots"},
                             ".bmp"),
                  "options");

    Choose(CommandId::Oversample3);
    ExpectShownIs(CliPicture(first,
                             {"--pattern-width", "84", "--style", "random", "--converging", "--guide-dots",
                              "--oversample", "3"},
                             ".bmp"),
                  "oversampling");

    ChooseFile(CommandId::SourceFileButton, second);
    ExpectShownIs(CliPicture(second,
                             {"--pattern-width", "84", "--style", "random", "--converging", "--guide-dots",
                              "--oversample", "3"},
                             ".bmp"),
                  "another source");
    EXPECT_TRUE(platform_.messages.empty());
}

// An entry still being typed is not taken; the one accepted is.
TEST_F(PreviewTest, AnEntryIsTakenOnlyOnceTheFieldAcceptsIt)
{
    const std::string source = MakeDepthMap("map.bmp", 157, 93);
    OpenPreview();
    ChooseFile(CommandId::SourceFileButton, source);
    Type(CommandId::PatternWidthField, "9");  // out of range, and not yet committed
    ExpectShownIs(CliPicture(source, {}, ".bmp"), "while typing");
    Enter(CommandId::PatternWidthField, "9");
    ExpectShownIs(CliPicture(source, {}, ".bmp"), "refused entry");
}

// A Generate moves the program's generator on: the next file, and so the
// preview, differs from the first.
TEST_F(PreviewTest, FollowsTheGeneratorAfterAGenerate)
{
    const std::string source = MakeDepthMap("map.bmp", 140, 60);
    OpenPreview();
    ChooseFile(CommandId::SourceFileButton, source);
    ChooseFile(CommandId::DestinationFileButton, directory_.Path("out.bmp"));
    ASSERT_TRUE(WaitForPicture());
    const QImage beforeFirst = Shown().copy(0, 0, 140, 60);
    Click(CommandId::GenerateButton);
    ASSERT_TRUE(platform_.messages.empty());
    ASSERT_TRUE(WaitForPicture());
    const QImage beforeSecond = Shown().copy(0, 0, 140, 60);
    EXPECT_NE(beforeSecond, beforeFirst);
    Click(CommandId::GenerateButton);
    const auto second = DecodePicture(ReadWholeFile(directory_.Path("out.bmp")));
    ASSERT_TRUE(second);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 140; ++x) {
            const Rgb want = second->At(x, y);
            ASSERT_EQ(beforeSecond.pixelColor(x, y), QColor(want.red, want.green, want.blue)) << x << "," << y;
        }
}

TEST_F(PreviewTest, SettingsThatMakeNoStereogramShowTheirMessageGreyedAndNoBox)
{
    OpenPreview();
    ASSERT_TRUE(WaitForPicture());
    EXPECT_EQ(view().message().toStdString(), shell::HintText(shell::Hint::SourceFile));

    const std::string targa = directory_.Path("map.tga");
    WriteWholeFile(targa, GreyTarga(150, 40, [](int x, int) { return uint8_t(x); }).Build());
    ChooseFile(CommandId::SourceFileButton, targa);
    ASSERT_TRUE(WaitForPicture());
    EXPECT_TRUE(view().message().isEmpty()) << view().message().toStdString();

    Type(CommandId::PatternWidthField, "300");
    Enter(CommandId::PatternWidthField, "300");
    ASSERT_TRUE(WaitForPicture());
    EXPECT_TRUE(view().message().startsWith("Separation out of range")) << view().message().toStdString();
    EXPECT_TRUE(platform_.messages.empty());
    // The text stands in the picture's place.
    const QImage shown = Shown();
    EXPECT_NE(shown.pixelColor(2, 2), Qt::black);

    // A colour file that cannot be read.
    Enter(CommandId::PatternWidthField, "60");
    Click(CommandId::CustomColorButton);
    ChooseFile(CommandId::ColorFileButton, directory_.Path("absent.mdc"));
    ASSERT_TRUE(WaitForPicture());
    EXPECT_FALSE(view().message().isEmpty());
    EXPECT_TRUE(platform_.messages.empty());

    // Generate still says it in boxes.
    ChooseFile(CommandId::DestinationFileButton, directory_.Path("out.tga"));
    Click(CommandId::GenerateButton);
    EXPECT_FALSE(platform_.messages.empty());
}

// At 100 % a screen pixel is a picture pixel; at 400 % each is a 4 x 4
// square; scrolled, the pixel under a viewport point is the one the scroll
// bars put there.
TEST_F(PreviewTest, ZoomAndScrollPutTheExpectedPixelUnderAPoint)
{
    const std::string source = MakeDepthMap("map.bmp", 600, 500);
    OpenPreview();
    ChooseFile(CommandId::SourceFileButton, source);
    const Picture expected = CliPicture(source, {}, ".bmp");
    ASSERT_TRUE(WaitForPicture());
    EXPECT_EQ(view().zoom(), 100);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(view().zoom(), 400);
    view().horizontalScrollBar()->setValue(1001);
    view().verticalScrollBar()->setValue(1402);
    ASSERT_TRUE(WaitForPicture());
    const QImage shown = Shown();
    for (const QPoint point : {QPoint(0, 0), QPoint(37, 91), QPoint(250, 301)}) {
        const auto under = view().pictureAt(point);
        ASSERT_TRUE(under);
        EXPECT_EQ(*under, QPoint((point.x() + 1001) / 4, (point.y() + 1402) / 4));
        const Rgb want = expected.At(under->x(), under->y());
        EXPECT_EQ(shown.pixelColor(point), QColor(want.red, want.green, want.blue)) << point.x() << "," << point.y();
    }
    // Squares, never smoothed: the four screen pixels of one picture pixel agree.
    const QPoint corner((251 * 4) - 1001, (351 * 4) - 1402);
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) EXPECT_EQ(shown.pixelColor(corner + QPoint(dx, dy)), shown.pixelColor(corner));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(view().zoom(), 100);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(view().zoom(), 50);

    // A change of settings keeps the zoom; a new source is shown from its top-left corner.
    Enter(CommandId::PatternWidthField, "70");
    EXPECT_EQ(view().zoom(), 50);
    ChooseFile(CommandId::SourceFileButton, MakeDepthMap("tall.bmp", 1400, 3000));
    ASSERT_TRUE(WaitForPicture());
    view().verticalScrollBar()->setValue(100);
    view().horizontalScrollBar()->setValue(20);
    ASSERT_EQ(view().verticalScrollBar()->value(), 100);
    ChooseFile(CommandId::SourceFileButton, MakeDepthMap("other.bmp", 1400, 2900));
    ASSERT_TRUE(WaitForPicture());
    EXPECT_EQ(view().zoom(), 50);
    EXPECT_EQ(view().verticalScrollBar()->value(), 0);
    EXPECT_EQ(view().horizontalScrollBar()->value(), 0);
}

// Rows far from the view are let go and made again on the way back; a
// zoom below 100 % and back makes the rows in view again at full size.
TEST_F(PreviewTest, RowsLetGoAreMadeAgainWhenTheViewComesBack)
{
    const std::string source = MakeDepthMap("tall.bmp", 300, 6000);
    OpenPreview();
    ChooseFile(CommandId::SourceFileButton, source);
    const Picture expected = CliPicture(source, {}, ".bmp");
    ASSERT_TRUE(WaitForPicture());
    const auto expectTopIsShown = [&](const char* what) {
        ASSERT_TRUE(WaitForPicture()) << what;
        const QImage shown = Shown();
        for (const QPoint p : {QPoint(0, 0), QPoint(150, 40), QPoint(299, 200)}) {
            const Rgb want = expected.At(p.x(), p.y());
            EXPECT_EQ(shown.pixelColor(p), QColor(want.red, want.green, want.blue)) << what;
        }
    };
    view().verticalScrollBar()->setValue(5500);
    ASSERT_TRUE(WaitForPicture());
    EXPECT_FALSE(view().hasBand(0));
    view().verticalScrollBar()->setValue(0);
    expectTopIsShown("scrolled back");
    view().setZoom(25);
    ASSERT_TRUE(WaitForPicture());
    view().setZoom(100);
    view().verticalScrollBar()->setValue(0);
    expectTopIsShown("zoomed back");
}

// Only the columns up to the view's right edge are made; scrolled to the
// right, the picture there is the stereogram's.
TEST_F(PreviewTest, ColumnsPastTheViewAreMadeWhenItGetsThere)
{
    const std::string source = MakeDepthMap("wide.bmp", 3000, 200);
    OpenPreview();
    ChooseFile(CommandId::SourceFileButton, source);
    const Picture expected = CliPicture(source, {}, ".bmp");
    ASSERT_TRUE(WaitForPicture());
    EXPECT_LT(view().columnsWanted(), 3000);
    view().horizontalScrollBar()->setValue(view().horizontalScrollBar()->maximum());
    ASSERT_TRUE(WaitForPicture());
    const QImage shown = Shown();
    const int h = view().horizontalScrollBar()->value();
    int differing = 0;
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < view().viewport()->width(); x += 3) {
            const Rgb want = expected.At(x + h, y);
            if (shown.pixelColor(x, y) != QColor(want.red, want.green, want.blue)) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

// A change while a large picture is being made ends that work; the picture
// then shown is the new settings'.
TEST_F(PreviewTest, AChangeDuringALongRunCancelsIt)
{
    const std::string source = MakeDepthMap("large.bmp", 3000, 4000);
    OpenPreview();
    ChooseFile(CommandId::SourceFileButton, source);
    // Fit wants every line of the picture. The change comes once the
    // renderer is well into that work: a band far below what 100 % showed
    // can only be Fit's, and the thousands of lines after it are still to
    // make. Changing sooner could replace the request before it is taken
    // up, which cancels nothing.
    int deepestBand = -1;
    const QMetaObject::Connection watch = QObject::connect(
        preview().renderer(), &PreviewRenderer::bandReady,
        [&](quint64, int firstRow, const QImage&) { deepestBand = std::max(deepestBand, firstRow); });
    view().setZoom(PreviewView::kFit);
    QElapsedTimer waited;
    waited.start();
    while (deepestBand < 1000 && waited.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QObject::disconnect(watch);
    ASSERT_GE(deepestBand, 1000) << "the whole picture was never asked for";
    EXPECT_FALSE(preview().upToDate());
    const int cancelledBefore = preview().renderer()->cancelledCount();
    Enter(CommandId::PatternWidthField, "90");
    ASSERT_TRUE(WaitForPicture(60));
    EXPECT_GT(preview().renderer()->cancelledCount(), cancelledBefore);
    EXPECT_EQ(settings().patternWidth, 90);
}

// Depth Map and Revealed show the source's shapes: the circle of level 12
// in a field of level 3 stands out in both.
TEST_F(PreviewTest, DepthMapAndRevealedShowTheSourcesShapes)
{
    const std::string source = MakeDepthMap("map.bmp", 320, 240);
    OpenPreview();
    ChooseFile(CommandId::SourceFileButton, source);
    ASSERT_TRUE(WaitForPicture());
    preview().setKind(PreviewKind::DepthMap);
    ASSERT_TRUE(WaitForPicture());
    QImage shown = Shown();
    EXPECT_EQ(shown.pixelColor(160, 120), QColor(12 * 17, 12 * 17, 12 * 17));
    EXPECT_EQ(shown.pixelColor(300, 220), QColor(3 * 17, 3 * 17, 3 * 17));

    preview().setKind(PreviewKind::Revealed);
    ASSERT_TRUE(WaitForPicture());
    shown = Shown();
    EXPECT_GT(shown.pixelColor(160, 120).red(), shown.pixelColor(300, 220).red() + 60);

    const QImage other(30, 20, QImage::Format_RGB888);
    preview().showPicture(other, "depth.png");
    EXPECT_EQ(view().pictureWidth(), 30);
    EXPECT_EQ(preview().windowTitle(), "Preview - depth.png");
    Enter(CommandId::PatternWidthField, "70");  // back to the settings' picture
    ASSERT_TRUE(WaitForPicture());
    EXPECT_EQ(view().pictureWidth(), 320);
    EXPECT_EQ(preview().windowTitle(), "Preview");
}

}  // namespace
}  // namespace miragedots::testing
