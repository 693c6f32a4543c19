/*
 * Drives the Preferences dialog through simulated clicks and typing, first alone and then from the
 * main window's menu. The tests of the dialog alone write a settings file where needed, open the
 * dialog on it, and afterwards compare three things: the widgets, the dialog's settings() and the
 * file's text. Message boxes, file choosers and started programs go through a scripted platform,
 * which records the requests and gives the answers queued beforehand. Settings and answers must
 * therefore be in place before the step that uses them. The window tests check that the main
 * window takes over the directories and the viewer when the dialog has closed.
 */
#include <filesystem>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/PreferencesDialog.h"
#include "shell/FramedButton.h"
#include "tests/shell/support/DialogChecks.h"
#include "tests/shell/support/ModalDialogs.h"
#include "tests/shell/support/ShellFixture.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;
using shell::PreferencesDialog;
using shell::ShellSettings;

// The values are passed to directoryField() as its index, and loops run from Source to Color, so
// the order has to stay that of the dialog's fields.
enum Field { Source, Destination, Background, Color };

// Holds a settings location inside a temporary directory and a scripted platform, so the dialog
// runs without the main window and each test starts with no settings file.
class PreferencesDialogTest : public ::testing::Test {
protected:
    // Real directories for the tests that save, as a directory that does not exist is refused. The
    // blank in "out put" checks that such a path survives writing and reading.
    PreferencesDialogTest()
    {
        std::filesystem::create_directories(directory_.Path("maps"));
        std::filesystem::create_directories(directory_.Path("out put"));
    }

    // The dialog gets location_ as it stands at this call, so a test that writes settings or
    // changes the path does so first. It has no parent; the returned pointer owns it.
    std::unique_ptr<PreferencesDialog> Open()
    {
        auto dialog = std::make_unique<PreferencesDialog>(platform_, location_, nullptr);
        ShowActive(*dialog);
        return dialog;
    }
    // The folders above the file are made here because the fixture's constructor does not create
    // config/miragedots.
    void WriteSettings(const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(location_.settingsPath).parent_path());
        WriteWholeFile(location_.settingsPath, Bytes(text.begin(), text.end()));
    }
    // "(none)" stands for a file that does not exist, which keeps that case apart from a file
    // without content.
    std::string FileText() const
    {
        if (!std::filesystem::exists(location_.settingsPath)) return "(none)";
        const Bytes bytes = ReadWholeFile(location_.settingsPath);
        return std::string(bytes.begin(), bytes.end());
    }
    // Clicks into the field and replaces its text by typing; the focus stays.
    static void TypeInto(PreferencesDialog& dialog, Field field, const QString& text)
    {
        // The click moves the focus here, so a field that held it before loses it. The old text is
        // deleted separately because typing an empty text sends no keys and would leave it
        // standing.
        QLineEdit* edit = dialog.directoryField(field);
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Declared before location_, whose initializer asks it for paths: members are initialized in
    // the order of their declaration.
    TemporaryDirectory directory_;
    shell::SettingsLocation location_{directory_.Path("config/miragedots/MIRAGE.INI"), directory_.path()};
    ScriptedPlatform platform_;
};

TEST_F(PreferencesDialogTest, WithoutAFileShowsTheDefaults)
{
    const auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Preferences");
    EXPECT_EQ(dialog->size(), QSize(420, 258));  // 240 x 159 units of 7 x 13 pixels
    // Equal limits mean that the user cannot resize the dialog.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->viewerLabel()->text(), "xdg-open");
    for (int field = Source; field <= Color; ++field)
        EXPECT_EQ(dialog->directoryField(field)->text(), QString::fromStdString(directory_.path())) << field;
    EXPECT_EQ(QApplication::focusWidget(), dialog->cancelButton());
    // The template's places (60, 135, 42, 18 and 67, 104, 157, 10), converted
    // to pixels.
    EXPECT_EQ(dialog->saveButton()->geometry(), QRect(105, 219, 73, 29));
    // Each value is truncated on its own: 67 * 7 / 4 = 117.25 gives 117, 104 * 13 / 8 = 169, 157 *
    // 7 / 4 = 274.75 gives 274, and 10 * 13 / 8 = 16.25 gives 16.
    EXPECT_EQ(dialog->directoryField(Color)->geometry(), QRect(117, 169, 274, 16));
}

// Lettered in the template's regular face; the button holding the focus at
// the start wears the dotted frame, so Space acts on a button the user sees.
TEST_F(PreferencesDialogTest, RegularFaceAndAFocusFrameFromTheStart)
{
    const auto dialog = Open();
    EXPECT_EQ(BoldWidgets(*dialog), QStringList{});
    // qobject_cast gives null for a button of another class, so the assertions below also check
    // the class before focusFrame() is called.
    auto* cancel = qobject_cast<shell::FramedButton*>(dialog->cancelButton());
    auto* viewer = qobject_cast<shell::FramedButton*>(dialog->viewerButton());
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), cancel);
    EXPECT_TRUE(ShowsDottedFrame(*cancel, cancel->focusFrame()));
    EXPECT_FALSE(ShowsDottedFrame(*viewer, viewer->focusFrame()));
}

TEST_F(PreferencesDialogTest, ShowsTheSavedValues)
{
    WriteSettings("[files]\nviewer=/usr/bin/eog\n[directories]\nsource=" + directory_.Path("maps") + "\n");
    const auto dialog = Open();
    EXPECT_EQ(dialog->viewerLabel()->text(), "/usr/bin/eog");
    EXPECT_EQ(dialog->directoryField(Source)->text(), QString::fromStdString(directory_.Path("maps")));
    // The file names no destination, so this field falls back to the default while the source
    // beside it shows the saved value.
    EXPECT_EQ(dialog->directoryField(Destination)->text(), QString::fromStdString(directory_.path()));
}

TEST_F(PreferencesDialogTest, OnlyTheFirstBadDirectoryIsReported)
{
    const std::string plainFile = directory_.Path("plain.txt");
    WriteWholeFile(plainFile, Bytes{'x'});
    // The fields are typed into in the order of the list; caption and text are those of the one
    // message expected. The first case has two bad directories, and the destination is the one
    // reported.
    struct Case {
        const char* name;
        std::vector<std::pair<Field, std::string>> typed;
        const char* caption;
        std::string text;
    };
    const Case cases[] = {
        {"destination before colour", {{Destination, "/nowhere"}, {Color, "/nowhere/either"}},
         "INVALID DESTINATION DIRECTORY", "/nowhere"},
        {"empty source", {{Source, ""}}, "INVALID SOURCE DIRECTORY", ""},
        {"a file is no directory", {{Background, plainFile}}, "INVALID BACKGROUND DIRECTORY", plainFile},
        {"no ~ expansion", {{Color, "~"}}, "INVALID COLORFILE DIRECTORY", "~"},
    };
    for (const Case& c : cases) {
        // Messages from the case before would spoil the count of one below; the dialog is new for
        // each case too.
        platform_.messages.clear();
        const auto dialog = Open();
        for (const auto& [field, text] : c.typed) TypeInto(*dialog, field, QString::fromStdString(text));
        Click(dialog->saveButton());
        ASSERT_EQ(platform_.messages.size(), 1u) << c.name;
        EXPECT_EQ(platform_.messages[0].caption, c.caption) << c.name;
        // The message repeats the text as typed, so "~" must appear as "~" and not as a home
        // directory.
        EXPECT_EQ(platform_.messages[0].text, QString::fromStdString(c.text)) << c.name;
        EXPECT_EQ(platform_.messages[0].owner, dialog.get()) << c.name;
        // A refused save leaves the dialog open, writes no file and keeps the typed texts, so the
        // user can correct them.
        EXPECT_TRUE(dialog->isVisible()) << c.name;
        EXPECT_EQ(FileText(), "(none)") << c.name;
        for (const auto& [field, text] : c.typed)
            EXPECT_EQ(dialog->directoryField(field)->text(), QString::fromStdString(text)) << c.name;
    }
}

TEST_F(PreferencesDialogTest, SaveUsesTheTextStillBeingTypedAndReadsBack)
{
    const auto dialog = Open();
    TypeInto(*dialog, Destination, QString::fromStdString(directory_.Path("out put")));
    TypeInto(*dialog, Source, QString::fromStdString(directory_.Path("maps")));  // the focus stays here
    // click() acts without a mouse press and so, unlike the fixture's Click, does not take the
    // focus away from the source field. Saving has to fetch that field's text itself.
    dialog->saveButton()->click();  // as its Alt+S would: the focus has not moved yet
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_FALSE(dialog->isVisible());
    const ShellSettings loaded = shell::LoadSettings(location_);
    EXPECT_EQ(loaded.sourceDirectory, directory_.Path("maps"));
    EXPECT_EQ(loaded.destinationDirectory, directory_.Path("out put"));
    EXPECT_EQ(loaded.backgroundDirectory, directory_.path());
    EXPECT_EQ(loaded.viewerProgram, "xdg-open");
    EXPECT_EQ(dialog->settings().sourceDirectory, loaded.sourceDirectory);
    EXPECT_EQ(dialog->settings().destinationDirectory, loaded.destinationDirectory);
}

TEST_F(PreferencesDialogTest, CancelThrowsEveryChangeAway)
{
    WriteSettings("[files]\nviewer=eog\n");
    const auto dialog = Open();
    // Queued before the click, since the chooser takes its answer while the click is being
    // handled.
    platform_.Answer(QStringLiteral("/usr/bin/gimp"));
    Click(dialog->viewerButton());
    TypeInto(*dialog, Source, QString::fromStdString(directory_.Path("maps")));
    Click(dialog->cancelButton());
    EXPECT_FALSE(dialog->isVisible());
    // Both the chosen viewer and the typed directory are gone from settings(), which holds the
    // values loaded at the start again.
    EXPECT_EQ(dialog->settings().viewerProgram, "eog");
    EXPECT_EQ(dialog->settings().sourceDirectory, directory_.path());
    EXPECT_EQ(FileText(), "[files]\nviewer=eog\n");
}

TEST_F(PreferencesDialogTest, EscIsCancel)
{
    const auto dialog = Open();
    TypeInto(*dialog, Source, QString::fromStdString(directory_.Path("maps")));
    // The key goes to the source field, which still has the focus, so Esc must work from inside a
    // line edit as well.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->settings().sourceDirectory, directory_.path());
}

// Closing differs from Cancel: a directory already handed over stays in settings(), though nothing
// is written to the file.
TEST_F(PreferencesDialogTest, CloseKeepsWhatTheFieldsHandedOver)
{
    const auto dialog = Open();
    TypeInto(*dialog, Background, QString::fromStdString(directory_.Path("maps")));
    dialog->directoryField(Color)->setFocus();  // the background field hands its text over
    TypeInto(*dialog, Color, QStringLiteral("/typed/not/handed"));
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->settings().backgroundDirectory, directory_.Path("maps"));
    EXPECT_EQ(FileText(), "(none)");
}

TEST_F(PreferencesDialogTest, ViewerChoice)
{
    const auto dialog = Open();
    // No answer is queued, which the platform treats as a cancelled chooser; the request is
    // recorded all the same and examined below.
    Click(dialog->viewerButton());  // cancelled
    EXPECT_EQ(dialog->viewerLabel()->text(), "xdg-open");
    ASSERT_EQ(platform_.requests.size(), 1u);
    const shell::FileDialogRequest& request = platform_.requests[0];
    EXPECT_EQ(request.title, "Select Viewer");
    EXPECT_EQ(request.kind, shell::FileDialogRequest::Kind::Open);
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].description, "Programs (*)");
    EXPECT_EQ(request.filters[1].description, "All Files (*)");
    // The chooser starts in the process's current directory, not in one of the directories the
    // dialog keeps.
    EXPECT_EQ(request.startDirectory, QDir::currentPath());

    platform_.Answer(QStringLiteral("/opt/My Viewer/view"));
    Click(dialog->viewerButton());
    EXPECT_EQ(dialog->viewerLabel()->text(), "/opt/My Viewer/view");
    Click(dialog->saveButton());
    EXPECT_EQ(shell::LoadSettings(location_).viewerProgram, "/opt/My Viewer/view");
}

TEST_F(PreferencesDialogTest, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    // No temporary name fits beside a name this long, whoever runs the test.
    location_.settingsPath = directory_.Path(std::string(250, 'm'));
    // The old file itself can be written, as 250 characters are within the usual limit of 255 for
    // a name; a longer temporary name beside it is not. The save thus fails with an earlier file
    // there to compare.
    WriteSettings("[files]\nviewer=old\n");
    const auto dialog = Open();
    Click(dialog->saveButton());
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].caption, "MIRAGEDOTS");
    EXPECT_EQ(platform_.messages[0].text,
              "Unable to write settings file\n" + QString::fromStdString(location_.settingsPath));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(FileText(), "[files]\nviewer=old\n");
}

// Opens the dialog by its menu command, to see what the window's own settings become afterwards.
class PreferencesFromTheWindowTest : public ShellTest {};

TEST_F(PreferencesFromTheWindowTest, SavedViewerAndDirectoriesTakeEffect)
{
    std::filesystem::create_directories(directory_.Path("maps"));
    ChooseFile(CommandId::SourceFileButton, directory_.Path("elsewhere/map.bmp"));
    EXPECT_EQ(shellState().settings.sourceDirectory, directory_.Path("elsewhere"));
    // Has to be queued before the menu command, because the viewer button is clicked while the
    // dialog is open.
    platform_.Answer(QStringLiteral("/usr/bin/feh"));
    WithModalDialog([this] { Choose(CommandId::Preferences); },
                    [](QDialog& dialog) {
                        auto& preferences = static_cast<PreferencesDialog&>(dialog);
                        EXPECT_EQ(preferences.windowTitle(), "Preferences");
                        QTest::mouseClick(preferences.viewerButton(), Qt::LeftButton);
                        QTest::mouseClick(preferences.saveButton(), Qt::LeftButton);
                        EXPECT_FALSE(preferences.isVisible());
                    });
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(shellState().settings.viewerProgram, "/usr/bin/feh");
    EXPECT_EQ(shellState().settings.sourceDirectory, directory_.path());  // the saved value, not the chooser's
    // Viewing the source starts the new viewer at once, without a restart of the window.
    Choose(CommandId::ViewSource);
    ASSERT_EQ(platform_.started.size(), 1u);
    EXPECT_EQ(platform_.started[0].program, "/usr/bin/feh");
}

// Cancel also drops the directory remembered from the file chooser: "elsewhere" was never saved,
// so the window returns to the default.
TEST_F(PreferencesFromTheWindowTest, CancelPutsTheSavedDirectoryBack)
{
    ChooseFile(CommandId::SourceFileButton, directory_.Path("elsewhere/map.bmp"));
    WithModalDialog([this] { Choose(CommandId::Preferences); },
                    [](QDialog& dialog) {
                        QTest::mouseClick(static_cast<PreferencesDialog&>(dialog).cancelButton(), Qt::LeftButton);
                    });
    EXPECT_EQ(shellState().settings.sourceDirectory, directory_.path());
    EXPECT_EQ(HintShown(), "Use exit to quit program.");
}

}  // namespace
}  // namespace miragedots::testing
