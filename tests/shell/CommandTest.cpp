/*
 * Drives the main window's menu items and buttons and checks the settings, check marks, focus,
 * hint and requests that result. File choosers and help do not really open: the fixture's
 * platform_ records each request and hands back the answer a test queued, and a click without a
 * queued answer counts as cancelled. An answer serves one request, so it must be queued just
 * before the click meant to receive it. Commands that open a modal dialog run inside
 * WithModalDialog, whose second function acts while the dialog is up.
 */
#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <map>
#include <set>

#include "tests/shell/support/ModalDialogs.h"
#include "tests/shell/support/ShellFixture.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;

class CommandTest : public ShellTest {
protected:
    // Puts the focus on a number field, as a user working in the panel would.
    void FocusField() { Click(CommandId::PixelDensityField); }
};

TEST_F(CommandTest, OptionsItemsSetTheirSettingAndMoveTheCheck)
{
    // One menu choice, the items of its group that must lose their check, and a test of the
    // setting it stands for.
    struct Case {
        CommandId chosen;
        std::vector<CommandId> unchecked;
        std::function<bool(const GenerationSettings&)> holds;
    };
    // The order matters: within a group each row follows one that set a different value, so a
    // command that did nothing would be caught. MaximizeDepth, for example, runs when
    // MaximizeQuality is in force.
    const std::vector<Case> cases = {
        {CommandId::Converging, {CommandId::Diverging}, [](auto& s) { return s.viewingMode == ViewingMode::Converging; }},
        {CommandId::Diverging, {CommandId::Converging}, [](auto& s) { return s.viewingMode == ViewingMode::Diverging; }},
        {CommandId::EnableFilter, {CommandId::DisableFilter}, [](auto& s) { return s.filterEnabled; }},
        {CommandId::DisableFilter, {CommandId::EnableFilter}, [](auto& s) { return !s.filterEnabled; }},
        {CommandId::MaximizeQuality, {CommandId::MaximizeDepth, CommandId::MaximizeLevels},
         [](auto& s) { return s.depthMapping == DepthMapping::MaximizeQuality; }},
        {CommandId::MaximizeDepth, {CommandId::MaximizeQuality, CommandId::MaximizeLevels},
         [](auto& s) { return s.depthMapping == DepthMapping::MaximizeDepth; }},
        {CommandId::MaximizeLevels, {CommandId::MaximizeQuality, CommandId::MaximizeDepth},
         [](auto& s) { return s.depthMapping == DepthMapping::MaximizeLevels; }},
        {CommandId::AddGuideDots, {CommandId::NoGuideDots}, [](auto& s) { return s.guideDots; }},
        {CommandId::NoGuideDots, {CommandId::AddGuideDots}, [](auto& s) { return !s.guideDots; }},
        {CommandId::UseGreen, {CommandId::UseRed, CommandId::UseBlue},
         [](auto& s) { return s.depthChannel == DepthChannel::Green; }},
        {CommandId::UseBlue, {CommandId::UseRed, CommandId::UseGreen},
         [](auto& s) { return s.depthChannel == DepthChannel::Blue; }},
        {CommandId::UseRed, {CommandId::UseGreen, CommandId::UseBlue},
         [](auto& s) { return s.depthChannel == DepthChannel::Red; }},
    };
    for (const Case& c : cases) {
        Choose(c.chosen);
        EXPECT_TRUE(c.holds(settings())) << static_cast<int>(c.chosen);
        EXPECT_TRUE(ItemChecked(c.chosen)) << static_cast<int>(c.chosen);
        // The chosen item's number is printed on failure, since the loop alone would not tell
        // which row went wrong.
        for (CommandId other : c.unchecked) EXPECT_FALSE(ItemChecked(other)) << static_cast<int>(c.chosen);
    }
}

// The Options menu ends with the Oversampling submenu: the six factors the
// command line takes, each with its digit as its letter, one checked, 1× at
// start; choosing one moves the check and sets the factor.
TEST_F(CommandTest, OversamplingIsTheLastOptionsItemWithOneFactorChecked)
{
    // The menu is found by its text, ampersand included; if that text changes, the pointer stays
    // null and the assertion below stops the test before it is used.
    QMenu* options = nullptr;
    for (QAction* item : window().menuBar()->actions())
        if (item->text() == "&Options") options = item->menu();
    ASSERT_NE(options, nullptr);
    QAction* last = options->actions().back();
    ASSERT_NE(last->menu(), nullptr);
    EXPECT_EQ(last->text(), "O&versampling");
    QStringList texts;
    for (QAction* factor : last->menu()->actions()) texts << factor->text();
    EXPECT_EQ(texts, (QStringList{QString::fromUtf8("&1\u00d7"), QString::fromUtf8("&2\u00d7"),
                                  QString::fromUtf8("&3\u00d7"), QString::fromUtf8("&4\u00d7"),
                                  QString::fromUtf8("&6\u00d7"), QString::fromUtf8("&8\u00d7")}));

    // Pairs each command with its factor, so the checks below can speak in factors and look up the
    // command.
    const std::pair<CommandId, int> factors[] = {{CommandId::Oversample1, 1}, {CommandId::Oversample2, 2},
                                                 {CommandId::Oversample3, 3}, {CommandId::Oversample4, 4},
                                                 {CommandId::Oversample6, 6}, {CommandId::Oversample8, 8}};
    // Collects every checked factor rather than looking for one, so two marks at once, or none,
    // fail the comparison too.
    const auto checkedFactors = [&] {
        std::vector<int> checked;
        for (const auto& [id, factor] : factors)
            if (ItemChecked(id)) checked.push_back(factor);
        return checked;
    };
    EXPECT_EQ(checkedFactors(), std::vector<int>{1});
    EXPECT_EQ(settings().oversample, 1);
    // Starts away from the initial 1, visits all six factors and ends with 1 twice: choosing the
    // factor already in force must leave it checked.
    for (const int chosen : {4, 8, 3, 2, 6, 1, 1}) {
        for (const auto& [id, factor] : factors)
            if (factor == chosen) Choose(id);
        EXPECT_EQ(settings().oversample, chosen);
        EXPECT_EQ(checkedFactors(), std::vector<int>{chosen});
    }
}

// The new factors' ids follow the scheme of the others: multiples of 256,
// none shared.
TEST_F(CommandTest, OversamplingIdsAreUnusedMultiplesOf256)
{
    // The list is written by hand, so a new command is covered only once it is added here.
    const CommandId all[] = {
        CommandId::Exit, CommandId::About, CommandId::HelpContents, CommandId::HelpSearch, CommandId::ViewSource,
        CommandId::ViewDestination, CommandId::ViewBackground, CommandId::RevealDepth, CommandId::Browse,
        CommandId::Preferences, CommandId::Diverging, CommandId::Converging, CommandId::EnableFilter,
        CommandId::DisableFilter, CommandId::MaximizeDepth, CommandId::MaximizeQuality, CommandId::MaximizeLevels,
        CommandId::UseRed, CommandId::AddGuideDots, CommandId::NoGuideDots, CommandId::UseGreen, CommandId::UseBlue,
        CommandId::Oversample1, CommandId::Oversample2, CommandId::Oversample3, CommandId::Oversample4,
        CommandId::Oversample6, CommandId::Oversample8, CommandId::ExitButton, CommandId::GenerateButton,
        CommandId::SourceFileButton, CommandId::DestinationFileButton, CommandId::BackgroundFileButton,
        CommandId::ColorFileButton, CommandId::CreateColorButton, CommandId::PatternWidthField,
        CommandId::PixelDensityField, CommandId::DepthFactorField, CommandId::DotsPerInchField,
        CommandId::BlackWhiteButton, CommandId::RandomColorButton, CommandId::CustomColorButton,
        CommandId::DualImageButton};
    std::set<int> seen;
    for (const CommandId id : all) {
        EXPECT_EQ(static_cast<int>(id) % 256, 0) << static_cast<int>(id);
        // The insertion reports false when the number is already in the set, which is how a shared
        // id shows.
        EXPECT_TRUE(seen.insert(static_cast<int>(id)).second) << static_cast<int>(id);
    }
}

// Alt and a letter reach one menu of the menu bar, and a letter one item of
// an open menu: no two share their underlined letter, in any menu or submenu.
TEST_F(CommandTest, EveryMenuLetterIsItsOwn)
{
    // Finds the letter a menu text underlines, in lower case because Alt and a letter ignore case:
    // "O&versampling" gives v. A text without one gives a null character.
    const auto letterOf = [](const QString& text) -> QChar {
        // Stops one short of the end, so there is a next character to look at; an empty text or a
        // lone "&" at the end yields no letter.
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != QLatin1Char('&')) continue;
            if (text[i + 1] != QLatin1Char('&')) return text[i + 1].toLower();
            ++i;  // "&&" is a plain "&"
        }
        return QChar();
    };
    // A std::function, because a lambda held in an auto variable could not call itself by name.
    std::function<void(const QString&, const QList<QAction*>&)> walk = [&](const QString& where,
                                                                          const QList<QAction*>& items) {
        // A new map for each menu: a letter may come back in another menu, but not among items
        // shown together.
        std::map<QChar, QString> taken;
        for (QAction* item : items) {
            if (item->isSeparator()) continue;
            const QChar letter = letterOf(item->text());
            EXPECT_FALSE(letter.isNull()) << where.toStdString() << ": " << item->text().toStdString() << " has no letter";
            if (!letter.isNull()) {
                // On a clash emplace keeps the earlier entry, so the message can name both items
                // that want the letter.
                const auto [at, fresh] = taken.emplace(letter, item->text());
                EXPECT_TRUE(fresh) << where.toStdString() << ": " << item->text().toStdString() << " and "
                                   << at->second.toStdString() << " share " << QString(letter).toStdString();
            }
            // A submenu is walked under its own item's text, which then tells where a failure
            // lies.
            if (item->menu() != nullptr) walk(item->text(), item->menu()->actions());
        }
    };
    walk("menu bar", window().menuBar()->actions());
}

// Qt switches a checkable action off when it is triggered a second time outside an exclusive
// group; here the mark and the setting must both stay.
TEST_F(CommandTest, ChoosingACheckedItemAgainKeepsItChecked)
{
    Choose(CommandId::Diverging);
    EXPECT_TRUE(ItemChecked(CommandId::Diverging));
    EXPECT_EQ(settings().viewingMode, ViewingMode::Diverging);
}

// These commands first move the focus to Exit and show its hint, whether they go on to a dialog or
// to the help.
TEST_F(CommandTest, MenuCommandsWithPrologueShowExitHintAndFocusExit)
{
    struct Case {
        CommandId item;
        std::vector<std::string> help;
        bool opensDialog;
    };
    for (const Case& c : {Case{CommandId::About, {}, true}, Case{CommandId::Preferences, {}, true},
                          Case{CommandId::HelpContents, {"contents"}, false},
                          Case{CommandId::HelpSearch, {"search"}, false}}) {
        // Forgets the help calls of the previous case, so the comparison at the end sees this
        // one's alone; the two dialogs must leave it empty.
        platform_.help.clear();
        FocusField();
        // Confirms the focus really is elsewhere first; otherwise finding it on Exit afterwards
        // would prove nothing.
        ASSERT_EQ(Focused(), CommandId::PixelDensityField);
        // A modal dialog holds up the command until it is closed, so the closing has to be
        // arranged before the item is chosen.
        if (c.opensDialog) WithModalDialog([&] { Choose(c.item); }, [](QDialog& dialog) { dialog.close(); });
        else Choose(c.item);
        EXPECT_EQ(Focused(), CommandId::ExitButton) << static_cast<int>(c.item);
        EXPECT_EQ(shellState().rememberedFocus, CommandId::ExitButton);
        EXPECT_EQ(HintShown(), "Use exit to quit program.");
        EXPECT_EQ(platform_.help, c.help);
    }
}

// Leaving by the menu item must also ask for the help to be closed, exactly once.
TEST_F(CommandTest, ExitItemAndExitButtonCloseTheWindowAndTheHelp)
{
    Choose(CommandId::Exit);
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(platform_.help, std::vector<std::string>{"close"});

    // Closing has only hidden the window, so the same one is shown again for the button. It must
    // be active before the next click can move the focus.
    window().show();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    // Puts another hint in place, so the Exit hint checked at the end has to come from the button.
    FocusField();
    Click(CommandId::ExitButton);
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(shellState().currentHint, shell::Hint::Exit);
}

TEST_F(CommandTest, DestinationFileChoosesWithASaveDialog)
{
    Click(CommandId::DestinationFileButton);  // cancelled
    ASSERT_EQ(platform_.requests.size(), 1u);
    // Refers to an element of the request list, so it is read only before the next click adds to
    // that list; later checks look the request up again.
    const shell::FileDialogRequest& request = platform_.requests[0];
    EXPECT_EQ(request.kind, shell::FileDialogRequest::Kind::Save);
    EXPECT_EQ(request.title, "Destination File");
    EXPECT_EQ(request.defaultExtension, "bmp");
    ASSERT_EQ(request.filters.size(), 4u);
    EXPECT_EQ(request.filters[0].description, "Image Files (*.BMP;*.TGA)");
    EXPECT_EQ(request.filters[0].patterns, "*.bmp;*.tga");
    EXPECT_EQ(request.filters[1].description, "BMP Files (*.BMP)");
    EXPECT_EQ(request.filters[2].description, "TGA Files (*.TGA)");
    EXPECT_EQ(request.filters[3].description, "PNG Files (*.png)");
    EXPECT_EQ(request.filters[3].patterns, "*.png");
    EXPECT_EQ(request.startDirectory, QString::fromStdString(directory_.path()));
    // A cancelled choice leaves no destination, so there is nothing to view yet, but the hint and
    // focus have moved to the button all the same.
    EXPECT_FALSE(ItemEnabled(CommandId::ViewDestination));
    EXPECT_EQ(HintShown(), "Select destination image file.");
    EXPECT_EQ(Focused(), CommandId::DestinationFileButton);

    // The extension is in capitals on purpose: it must be recognised as Targa while the name keeps
    // its spelling.
    platform_.Answer(QString::fromStdString(directory_.Path("out/picture.TGA")));
    Click(CommandId::DestinationFileButton);
    EXPECT_EQ(settings().destinationPath, directory_.Path("out/picture.TGA"));
    EXPECT_TRUE(settings().destinationIsTarga);
    EXPECT_EQ(shellState().destinationName, "picture.TGA");
    EXPECT_EQ(shellState().settings.destinationDirectory, directory_.Path("out"));
    EXPECT_TRUE(ItemEnabled(CommandId::ViewDestination));
    EXPECT_EQ(settings().depthMapping, DepthMapping::MaximizeLevels);  // untouched by a destination

    Click(CommandId::DestinationFileButton);  // cancelled again: the file stays
    // The folder of the last accepted file is where the next chooser starts, even though this one
    // is cancelled as well.
    EXPECT_EQ(platform_.requests.back().startDirectory, QString::fromStdString(directory_.Path("out")));
    EXPECT_EQ(settings().destinationPath, directory_.Path("out/picture.TGA"));
    EXPECT_TRUE(ItemEnabled(CommandId::ViewDestination));
}

// A name typed without an extension takes the chosen file type's own, or
// BMP under the types of several (Image Files); a name with one keeps it.
TEST_F(CommandTest, DestinationNameTakesTheChosenTypesExtension)
{
    // The filter is an index into the chooser's list of types, in the order given beside it.
    struct Case {
        size_t filter;  // Image, BMP, TGA, PNG
        const char* typed;
        const char* path;
        bool targa;
    };
    // The last two rows type an extension that disagrees with the chosen type. The typed one wins,
    // and it also decides the Targa flag: "kept.tga" under BMP is a Targa file.
    const Case cases[] = {
        {3, "barepng", "barepng.png", false}, {0, "bare", "bare.bmp", false}, {1, "bmpname", "bmpname.bmp", false},
        {2, "tganame", "tganame.tga", true},  {3, "kept.bmp", "kept.bmp", false}, {1, "kept.tga", "kept.tga", true},
    };
    for (const Case& c : cases) {
        platform_.Answer(QString::fromStdString(directory_.Path(c.typed)), c.filter);
        Click(CommandId::DestinationFileButton);
        EXPECT_EQ(settings().destinationPath, directory_.Path(c.path)) << c.typed;
        // The cases have no folder in them, so the same text serves as the end of the path and as
        // the name shown.
        EXPECT_EQ(shellState().destinationName, c.path) << c.typed;
        EXPECT_EQ(settings().destinationIsTarga, c.targa) << c.typed;
    }
}

// Accepting a background stores its path, kind, name and folder, and makes it viewable.
TEST_F(CommandTest, BackgroundFileInTheDualImageStyle)
{
    Click(CommandId::DualImageButton);
    // The folder part of the answer becomes the background's own starting folder, separate from
    // those of the other choosers.
    platform_.Answer(QString::fromStdString(directory_.Path("pictures/sky.tga")));
    Click(CommandId::BackgroundFileButton);
    const shell::FileDialogRequest& request = platform_.requests.back();
    EXPECT_EQ(request.kind, shell::FileDialogRequest::Kind::Open);
    EXPECT_EQ(request.title, "Background File");
    EXPECT_EQ(request.defaultExtension, "bmp");
    EXPECT_EQ(settings().backgroundPath, directory_.Path("pictures/sky.tga"));
    EXPECT_TRUE(settings().backgroundIsTarga);
    EXPECT_EQ(shellState().backgroundName, "sky.tga");
    EXPECT_EQ(shellState().settings.backgroundDirectory, directory_.Path("pictures"));
    EXPECT_TRUE(ItemEnabled(CommandId::ViewBackground));
    EXPECT_EQ(HintShown(), "Select background file. (Must be Targa or BMP)");
    EXPECT_EQ(Focused(), CommandId::BackgroundFileButton);
}

TEST_F(CommandTest, ColorFileInTheCustomColorStyle)
{
    Click(CommandId::CustomColorButton);
    Click(CommandId::ColorFileButton);  // cancelled: the box is drawn (empty) all the same
    // Read before the second click below adds another request.
    const shell::FileDialogRequest& request = platform_.requests.back();
    EXPECT_EQ(request.title, "Color File");
    EXPECT_EQ(request.defaultExtension, "mdc");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].description, "Color Files (*.MDC)");
    EXPECT_EQ(request.filters[0].patterns, "*.mdc");
    EXPECT_EQ(HintShown(), "Select color definition file.");

    // The same button again, this time with a file: the path, the short name and the folder are
    // each kept.
    platform_.Answer(QString::fromStdString(directory_.Path("colours/warm.mdc")));
    Click(CommandId::ColorFileButton);
    EXPECT_EQ(settings().colorFilePath, directory_.Path("colours/warm.mdc"));
    EXPECT_EQ(shellState().colorFileName, "warm.mdc");
    EXPECT_EQ(shellState().settings.colorDirectory, directory_.Path("colours"));
    EXPECT_EQ(Focused(), CommandId::ColorFileButton);
}

TEST_F(CommandTest, CreateColorShowsItsHintAndKeepsTheFocus)
{
    Click(CommandId::RandomColorButton);
    // The click does not return until the dialog closes, so the hint is checked from inside, while
    // the dialog is open.
    WithModalDialog([this] { Click(CommandId::CreateColorButton); },
                    [this](QDialog& dialog) {
                        EXPECT_EQ(HintShown(), "Create color definition file.");
                        dialog.close();
                    });
    // Unlike the menu commands that send the focus to Exit, this button still has it after its
    // dialog.
    EXPECT_EQ(Focused(), CommandId::CreateColorButton);
    EXPECT_EQ(shellState().rememberedFocus, CommandId::CreateColorButton);
}

// The single answer goes to the first click; the other two are cancelled but still record where
// they would have started. The second source chooser opens in "a/b", while the destination's stays
// in the initial folder, so one chooser does not move another.
TEST_F(CommandTest, ChoosersStartInTheirOwnDirectories)
{
    platform_.Answer(QString::fromStdString(directory_.Path("a/b/x.bmp")));
    Click(CommandId::SourceFileButton);
    Click(CommandId::SourceFileButton);
    Click(CommandId::DestinationFileButton);
    ASSERT_EQ(platform_.requests.size(), 3u);
    EXPECT_EQ(platform_.requests[1].startDirectory, QString::fromStdString(directory_.Path("a/b")));
    EXPECT_EQ(platform_.requests[2].startDirectory, QString::fromStdString(directory_.path()));
}

// Browsing hands the picked picture to a viewer, and neither the source path nor the remembered
// folders change.
TEST_F(CommandTest, BrowseStartsInTheProgramFolderAndStoresNothing)
{
    const std::string picture = directory_.Path("elsewhere/pic.bmp");
    platform_.Answer(QString::fromStdString(picture));
    // A copy, taken before the command, so that later changes to the state cannot alter what is
    // compared.
    const shell::ShellSettings before = shellState().settings;
    Choose(CommandId::Browse);
    ASSERT_EQ(platform_.requests.size(), 1u);
    EXPECT_EQ(platform_.requests[0].title, "View Image");
    EXPECT_EQ(platform_.requests[0].kind, shell::FileDialogRequest::Kind::Open);
    EXPECT_EQ(platform_.requests[0].startDirectory, QString::fromStdString(directory_.path()));
    ASSERT_EQ(platform_.started.size(), 1u);
    // The picture's path is the one argument the started program gets.
    EXPECT_EQ(platform_.started[0].arguments, QStringList{QString::fromStdString(picture)});
    EXPECT_EQ(shellState().settings.sourceDirectory, before.sourceDirectory);
    EXPECT_EQ(shellState().settings.destinationDirectory, before.destinationDirectory);
    EXPECT_TRUE(settings().sourcePath.empty());

    Choose(CommandId::Browse);  // cancelled: nothing is started
    // The first pick lay in "elsewhere", yet the second chooser starts in the program folder
    // again, as no browsing folder is remembered.
    EXPECT_EQ(platform_.requests[1].startDirectory, QString::fromStdString(directory_.path()));
    EXPECT_EQ(platform_.started.size(), 1u);
}

}  // namespace
}  // namespace miragedots::testing
