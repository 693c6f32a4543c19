// 3-D models in the window, offscreen: the chooser's filter, Options >
// Model View (a dialog of plain values kept in the settings file), and a
// model source made by Generate and shown by the preview as the command
// line makes it at that size and view.

#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include "shell/FileChoosers.h"
#include "shell/ModelViewDialog.h"
#include "shell/ModelViewSettings.h"
#include "shell/PreviewView.h"
#include "shell/PreviewWindow.h"
#include "testkit/ModelFixtures.h"
#include "tests/shell/support/PreviewChecks.h"
#include "tests/shell/support/ShellFixture.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/ProcessRunner.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;

class ModelViewTest : public ShellTest {
protected:
    std::string MakeModel(const std::string& name)
    {
        const std::string path = directory_.Path(name);
        WriteWholeFile(path, testkit::BinaryStlOf(testkit::MakeTeapot(3)));
        return path;
    }
    std::string Kept(const char* key) const { return shell::ReadProfileString(SettingsPath(), "model", key, ""); }
    shell::SettingsLocation Location() const { return window_->shellState().location; }

    // The command line's stereogram of the model at the Model View kept.
    DecodedPng CliPicture(const std::string& model, const std::string& size, const std::string& view)
    {
        const std::string out = directory_.Path("cli-" + std::to_string(++runs_) + ".png");
        const ProcessResult cli = RunProcess(MIRAGEDOTS_CLI, {"--quiet", "--size", size, "--view", view, model, out});
        EXPECT_EQ(cli.exitCode, 0) << cli.standardError;
        return DecodePng(ReadWholeFile(out));
    }

    int runs_ = 0;
};

TEST_F(ModelViewTest, TheSourceChooserOffersModels)
{
    const shell::FileDialogRequest request = shell::SourceChooser();
    ASSERT_EQ(request.filters.size(), 5u);
    EXPECT_EQ(request.filters[4].description, "3-D models (*.stl *.obj *.ply *.gltf *.glb)");
    EXPECT_EQ(request.filters[4].patterns, "*.stl;*.obj;*.ply;*.gltf;*.glb");
}

// The dialog gives back what it shows on OK and what it was given on Cancel.
TEST_F(ModelViewTest, DialogTakesAndGivesPlainValues)
{
    const shell::ModelViewValues given{640, 480, 10, -20, false};
    {
        shell::ModelViewDialog dialog(given, nullptr);
        EXPECT_EQ(dialog.widthField()->value(), 640);
        EXPECT_EQ(dialog.pitchField()->value(), -20);
        dialog.widthField()->setValue(320);
        dialog.heightField()->setValue(200);
        dialog.yawField()->setValue(45);
        dialog.pitchField()->setValue(-90);
        dialog.perspectiveBox()->setChecked(true);
        dialog.okButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.values(), (shell::ModelViewValues{320, 200, 45, -90, true}));
    }
    {
        shell::ModelViewDialog dialog(given, nullptr);
        dialog.widthField()->setValue(99);
        dialog.cancelButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.values(), given);
    }
    EXPECT_EQ(window().action(CommandId::ModelView)->text(), "M&odel View...");
}

// [model] width, height, view and perspective: written by the dialog's OK,
// read at the start, defaults for what is missing or out of range.
TEST_F(ModelViewTest, TheViewIsKeptInTheSettingsFile)
{
    EXPECT_EQ(window().programState().scene.width, 1024);
    EXPECT_EQ(window().programState().scene.height, 768);
    ASSERT_TRUE(shell::SaveModelView(Location(), shell::ModelViewValues{200, 150, 30, -90, true}));
    EXPECT_EQ(Kept("width"), "200");
    EXPECT_EQ(Kept("height"), "150");
    EXPECT_EQ(Kept("view"), "30,-90");
    EXPECT_EQ(Kept("perspective"), "1");
    StartWindow();
    const SceneOptions& scene = window().programState().scene;
    EXPECT_EQ(scene.width, 200);
    EXPECT_EQ(scene.height, 150);
    EXPECT_EQ(scene.view.yaw, 30);
    EXPECT_EQ(scene.view.pitch, -90);
    EXPECT_EQ(scene.view.fieldOfView, shell::kWindowFieldOfView);

    ASSERT_TRUE(shell::SaveProfileValue(Location(), "model", "width", "99999"));
    ASSERT_TRUE(shell::SaveProfileValue(Location(), "model", "view", "north"));
    const shell::ModelViewValues read = shell::LoadModelView(Location());
    EXPECT_EQ(read.width, 8191);
    EXPECT_EQ(read.yaw, 0);
    EXPECT_EQ(read.pitch, 0);
}

// Generate makes of a model what the command line makes at the same size
// and view, byte for byte; the preview shows the same picture.
TEST_F(ModelViewTest, GenerateAndThePreviewRenderTheModel)
{
    const std::string model = MakeModel("teapot.stl");
    ASSERT_TRUE(shell::SaveModelView(Location(), shell::ModelViewValues{180, 120, 30, 20, false}));
    StartWindow();
    Choose(CommandId::Preview);
    window().preview()->resize(400, 300);
    QApplication::processEvents();
    ChooseFile(CommandId::SourceFileButton, model);
    EXPECT_TRUE(settings().sourceIsDepthImage);
    const std::string out = directory_.Path("window.png");
    ChooseFile(CommandId::DestinationFileButton, out);

    const DecodedPng expected = CliPicture(model, "180x120", "30,20");
    ASSERT_TRUE(expected.ok);
    shell::PreviewWindow& preview = *window().preview();
    ASSERT_TRUE(WaitForPreview(preview));
    shell::PreviewView& view = *preview.view();
    ASSERT_EQ(view.pictureWidth(), 180);
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB888);
    int differing = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const QColor c = shown.pixelColor(x, y);
            const uint8_t* want = expected.Pixel(x, y);
            differing += c.red() != want[0] || c.green() != want[1] || c.blue() != want[2];
        }
    EXPECT_EQ(differing, 0);

    Click(CommandId::GenerateButton);
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(ReadWholeFile(out), ReadWholeFile(directory_.Path("cli-1.png")));
}

// A model that cannot be read is refused in the run's two boxes, and no
// stereogram is made.
TEST_F(ModelViewTest, AModelThatCannotBeReadIsRefused)
{
    const std::string model = directory_.Path("flat.obj");
    const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2\n";
    WriteWholeFile(model, Bytes(text.begin(), text.end()));
    ChooseFile(CommandId::SourceFileButton, model);
    const std::string out = directory_.Path("out.png");
    ChooseFile(CommandId::DestinationFileButton, out);
    Click(CommandId::GenerateButton);
    ASSERT_EQ(platform_.messages.size(), 2u);
    EXPECT_EQ(platform_.messages[0].text, "The source 3-D model holds no triangles");
    EXPECT_EQ(platform_.messages[1].text, "Error trying to read Source File header");
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace miragedots::testing
