// File > Text as Source... in the window: the dialog it opens, the text
// made the source, Generate and the preview with it.

#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "engine/MessageTexts.h"
#include "shell/PreviewView.h"
#include "shell/PreviewWindow.h"
#include "shell/TextSourceDialog.h"
#include "tests/shell/support/ModalDialogs.h"
#include "tests/shell/support/PreviewChecks.h"
#include "tests/shell/support/ShellFixture.h"
#include "tests/support/Pictures.h"
#include "tests/support/ProcessRunner.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;
using shell::TextSourceDialog;

class TextAsSourceTest : public ShellTest {
protected:
    // Opens the dialog from the File menu and lets `act` fill it in.
    void WithTextDialog(const std::function<void(TextSourceDialog&)>& act)
    {
        WithModalDialog([this] { Choose(CommandId::TextAsSource); },
                        [&](QDialog& dialog) {
                            auto* text = qobject_cast<TextSourceDialog*>(&dialog);
                            ASSERT_NE(text, nullptr);
                            act(*text);
                        });
    }
    static void Fill(TextSourceDialog& dialog, const QString& text, int width, int height, int bevel = 0)
    {
        dialog.textField()->setPlainText(text);
        dialog.widthField()->setValue(width);
        dialog.heightField()->setValue(height);
        dialog.bevelField()->setValue(bevel);
    }
    void ChooseText(const QString& text, int width, int height, int bevel = 0)
    {
        WithTextDialog([&](TextSourceDialog& dialog) {
            Fill(dialog, text, width, height, bevel);
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        });
    }
    // The command line's file of the same text.
    Bytes CliOutput(std::vector<std::string> arguments, const std::string& ext)
    {
        const std::string out = directory_.Path("cli-" + std::to_string(++cliRuns_) + ext);
        arguments.insert(arguments.end(), {"--quiet", out});
        const ProcessResult cli = RunProcess(MIRAGEDOTS_CLI, arguments);
        EXPECT_EQ(cli.exitCode, 0) << cli.standardError;
        return ReadWholeFile(out);
    }

    int cliRuns_ = 0;
};

TEST_F(TextAsSourceTest, IsTheFirstItemOfTheFileMenu)
{
    QMenu* file = nullptr;
    for (QAction* item : window().menuBar()->actions())
        if (item->text() == "&File") file = item->menu();
    ASSERT_NE(file, nullptr);
    const QList<QAction*> items = file->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], window().action(CommandId::TextAsSource));
    EXPECT_EQ(items[0]->text(), "&Text as Source...");
    EXPECT_EQ(items[1], window().action(CommandId::RevealPicture));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), "E&xit");
    EXPECT_EQ(static_cast<int>(CommandId::TextAsSource), 12288);
}

// OK makes the text the source: in quotes in the Source box, read as a
// depth map is (its mapping, the Depth Factor), no file to view. A file
// chosen afterwards takes its place; the dialog then shows the last text.
TEST_F(TextAsSourceTest, OkMakesTheTextTheSourceUntilAFileIsChosen)
{
    ChooseText("HELLO\nWorld", 300, 200);
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(shellState().sourceName, "\"HELLO\\nWorld\"");
    EXPECT_TRUE(settings().sourceIsDepthImage);
    EXPECT_EQ(settings().depthMapping, DepthMapping::MaximizeQuality);
    EXPECT_TRUE(shellState().depthFactorActive);
    EXPECT_FALSE(ItemEnabled(CommandId::ViewSource));
    ASSERT_TRUE(window().programState().textSource.has_value());
    EXPECT_EQ(window().programState().textSource->text.text, "HELLO\nWorld");
    EXPECT_EQ(window().programState().textSource->width, 300);
    EXPECT_EQ(Focused(), CommandId::ExitButton);

    // A cancelled file choice keeps the text.
    Click(CommandId::SourceFileButton);
    EXPECT_TRUE(window().programState().textSource.has_value());
    EXPECT_TRUE(settings().sourceIsDepthImage);

    const std::string map = MakeDepthMap("map.bmp", 40, 30);
    ChooseFile(CommandId::SourceFileButton, map);
    EXPECT_FALSE(window().programState().textSource.has_value());
    EXPECT_EQ(shellState().sourceName, "map.bmp");
    EXPECT_FALSE(settings().sourceIsDepthImage);
    EXPECT_TRUE(ItemEnabled(CommandId::ViewSource));

    // Cancel keeps the file; the dialog shows the text it last took.
    WithTextDialog([](TextSourceDialog& dialog) {
        EXPECT_EQ(dialog.textField()->toPlainText(), "HELLO\nWorld");
        EXPECT_EQ(dialog.widthField()->value(), 300);
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(window().programState().textSource.has_value());
    EXPECT_EQ(settings().sourcePath, map);
}

// Generate makes what the command line makes of the same text, byte for
// byte, and a text it cannot draw is refused in boxes, with no file left.
TEST_F(TextAsSourceTest, GenerateMakesTheCommandLinesFile)
{
    ChooseText("Hi\\nthere", 240, 160, 4);
    const std::string destination = directory_.Path("text.png");
    ChooseFile(CommandId::DestinationFileButton, destination);
    Click(CommandId::GenerateButton);
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const Bytes made = ReadWholeFile(destination);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made, CliOutput({"--text", "Hi\\nthere", "--size", "240x160", "--bevel", "4"}, ".png"));

    ChooseText(QString(3000, QLatin1Char('W')), 60, 40);  // accepted: its size is the run's to judge
    const std::string refused = directory_.Path("refused.png");
    ChooseFile(CommandId::DestinationFileButton, refused);
    Click(CommandId::GenerateButton);
    ASSERT_EQ(platform_.messages.size(), 2u);
    EXPECT_EQ(platform_.messages[0].caption.toStdString(), messages::kSourceFileError);
    EXPECT_EQ(platform_.messages[0].text.toStdString(), messages::kTextTooSmall);
    EXPECT_EQ(platform_.messages[1].text.toStdString(), messages::kReadingSourceHeader);
    EXPECT_FALSE(std::filesystem::exists(refused));
    EXPECT_EQ(Focused(), CommandId::GenerateButton);
}

// The preview shows the text's stereogram as the command line makes it.
TEST_F(TextAsSourceTest, ThePreviewShowsTheTextsStereogram)
{
    Choose(CommandId::Preview);
    window().preview()->resize(500, 400);
    ChooseText("AB", 200, 120, 3);
    shell::PreviewView& view = *window().preview()->view();
    ASSERT_TRUE(WaitForPreview(*window().preview()));
    ASSERT_TRUE(view.message().isEmpty()) << view.message().toStdString();
    ASSERT_EQ(view.pictureWidth(), 200);
    ASSERT_EQ(view.pictureHeight(), 120);
    ASSERT_EQ(view.scale(), 1.0);
    const auto expected = DecodePicture(CliOutput({"--text", "AB", "--size", "200x120", "--bevel", "3"}, ".tga"));
    ASSERT_TRUE(expected.has_value());
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(DifferingPixels(shown, *expected), 0);
}

}  // namespace
}  // namespace miragedots::testing
