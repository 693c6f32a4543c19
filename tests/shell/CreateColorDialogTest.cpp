/*
 * Drives the dialog that builds a colour file from a list of clicked swatches and a background
 * choice, first alone and then from the main window. The tests act through mouse clicks and keys,
 * while a scripted platform answers the file dialog and records requests, messages and beeps. What
 * a save produces is read back from a temporary folder and compared as exact text. The window
 * tests then follow the outcome further, into the settings, the remembered background and the
 * palette of a generated picture.
 */
#include <algorithm>
#include <filesystem>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include "shell/CreateColorDialog.h"
#include "shell/SimpleComboBox.h"
#include "shell/FramedButton.h"
#include "tests/shell/support/DialogChecks.h"
#include "tests/shell/support/ModalDialogs.h"
#include "tests/shell/support/ShellFixture.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;
using shell::CreateColorDialog;

// Opens dialogs without a main window. The folder and the platform belong to the fixture, so they
// outlive the dialogs a test body holds, and the platform's records add up over all dialogs opened
// in one test.
class CreateColorDialogTest : public ::testing::Test {
protected:
    // The caller owns the dialog and it is already shown and active, which the focus and key
    // checks depend on. The background choice given here is the one the dialog starts from.
    std::unique_ptr<CreateColorDialog> Open(BaseColor backgroundChoice = BaseColor::Black)
    {
        auto dialog = std::make_unique<CreateColorDialog>(platform_, directory_.path(), backgroundChoice, nullptr);
        ShowActive(*dialog);
        return dialog;
    }
    // Adds through real clicks, in the order given; a colour named twice is clicked twice and
    // listed twice.
    static void Add(CreateColorDialog& dialog, const std::vector<BaseColor>& colors)
    {
        for (BaseColor color : colors) QTest::mouseClick(dialog.swatch(color), Qt::LeftButton);
    }
    // Takes the colour's enum value as its row, so the list must keep the enum's order. The item
    // is scrolled into view first, since a click at the centre of a row outside the viewport would
    // miss it.
    static void PickBackground(CreateColorDialog& dialog, BaseColor color)
    {
        QListWidget* list = dialog.backgroundBox()->list();
        QListWidgetItem* item = list->item(static_cast<int>(color));
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
    }
    static QStringList Listed(const CreateColorDialog& dialog)
    {
        QStringList names;
        for (int row = 0; row < dialog.colorList()->count(); ++row) names.append(dialog.colorList()->item(row)->text());
        return names;
    }
    // Saves into `name` in the temporary folder; the file's text, or
    // "(none)".
    std::string SaveAs(CreateColorDialog& dialog, const std::string& name)
    {
        // The answer is queued before the click because the file dialog is asked for during it. If
        // the dialog refuses before asking, the answer is simply not used.
        platform_.Answer(QString::fromStdString(directory_.Path(name)));
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
        // Tells a save that wrote nothing from one that wrote an empty file, which would give an
        // empty string.
        if (!std::filesystem::exists(directory_.Path(name))) return "(none)";
        const Bytes bytes = ReadWholeFile(directory_.Path(name));
        return std::string(bytes.begin(), bytes.end());
    }

    TemporaryDirectory directory_;
    ScriptedPlatform platform_;
};

TEST_F(CreateColorDialogTest, LooksAsItsTemplateSays)
{
    const auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Create Color File");
    // The fractions are dropped: 190 * 7 / 4 = 332.5 gives 332, and 164 * 13 / 8 = 266.5 gives
    // 266.
    EXPECT_EQ(dialog->size(), QSize(332, 266));  // 190 x 164 units of 7 x 13 pixels
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(QApplication::focusWidget(), dialog->cancelButton());
    EXPECT_EQ(dialog->swatch(BaseColor::Red)->geometry(), QRect(22, 32, 24, 22));
    EXPECT_EQ(dialog->swatch(BaseColor::Black)->geometry(), QRect(50, 214, 24, 22));
    EXPECT_EQ(dialog->colorList()->count(), 0);
    EXPECT_EQ(dialog->backgroundBox()->selectedIndex(), static_cast<int>(BaseColor::Black));
    EXPECT_EQ(dialog->backgroundBox()->list()->count(), 16);
    EXPECT_EQ(dialog->backgroundBox()->itemText(15), "LtGrey");
}

// The template letters the dialog in the regular face, lists included.
TEST_F(CreateColorDialogTest, LetteredInTheRegularFace)
{
    const auto dialog = Open();
    EXPECT_EQ(BoldWidgets(*dialog), QStringList{});
}

// Every colour's name fits whole in both lists, beside their scroll bars:
// the width an item view letters its text in, the part of its rectangle
// the list shows less the style's text margin at either side, holds the
// name in the list's face.
// The dialog is as wide as its face, so its names fit as they did in the
// face the template was drawn for.
TEST_F(CreateColorDialogTest, EveryColourNameFitsInBothLists)
{
    const auto dialog = Open();
    // All sixteen colours are added so that the left list overflows too: its scroll bar takes
    // width from the names, which is the tightest case.
    Add(*dialog, {BaseColor::Red,   BaseColor::Green,    BaseColor::Blue,  BaseColor::Yellow, BaseColor::Cyan,
                  BaseColor::Magenta, BaseColor::Grey,   BaseColor::White, BaseColor::LtRed,  BaseColor::LtGreen,
                  BaseColor::LtBlue, BaseColor::LtYellow, BaseColor::LtCyan, BaseColor::LtMagenta,
                  BaseColor::LtGrey, BaseColor::Black});
    for (QListWidget* list : {dialog->colorList(), dialog->backgroundBox()->list()}) {
        ASSERT_EQ(list->count(), 16);
        ASSERT_TRUE(list->verticalScrollBar()->isVisible()) << "16 names need the scroll bar";
        // Qt's common style pads item text by the focus frame margin plus one pixel, hence the
        // added 1.
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        const QFontMetrics metrics(list->font());
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            const QRect rect = list->visualItemRect(item);
            // The part of the row inside the viewport. QRect::right() is the last pixel within the
            // rectangle, so 1 is added to make it an end: a row from 0 to 89 in a viewport 80 wide
            // shows 80 pixels, and with a margin of 3 leaves 74 for the name.
            const int shown = std::min(rect.right() + 1, list->viewport()->width()) - std::max(rect.left(), 0);
            const int room = shown - 2 * margin;
            EXPECT_LE(metrics.horizontalAdvance(item->text()), room) << item->text().toStdString();
        }
    }
}

// The button holding the focus at the start shows it, so Space acts on a
// button the user sees marked.
TEST_F(CreateColorDialogTest, TheFocusedButtonWearsTheDottedFrameFromTheStart)
{
    const auto dialog = Open();
    // The cast gives null for a button of another class, so both are asserted before their frames
    // are used.
    auto* cancel = qobject_cast<shell::FramedButton*>(dialog->cancelButton());
    auto* save = qobject_cast<shell::FramedButton*>(dialog->saveButton());
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(save, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), cancel);
    EXPECT_TRUE(ShowsDottedFrame(*cancel, cancel->focusFrame()));
    EXPECT_FALSE(ShowsDottedFrame(*save, save->focusFrame()));
    // Moving the focus must move the frame as well: Save gains it and Cancel loses it.
    save->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(ShowsDottedFrame(*save, save->focusFrame()));
    EXPECT_FALSE(ShowsDottedFrame(*cancel, cancel->focusFrame()));
}

// The Background box answers the keys of any combo box: Up and Down move
// the choice by one, PageUp and PageDown by a page, Alt+Down opens the list
// (open already) and keeps the choice; Tab reaches it after Clear.
TEST_F(CreateColorDialogTest, TheBackgroundBoxAnswersTheComboBoxKeys)
{
    const auto dialog = Open();
    shell::SimpleComboBox* box = dialog->backgroundBox();
    dialog->clearButton()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), box->edit());
    QListWidget* list = box->list();
    // A page is the number of whole rows in view less one, so one row stays in sight across the
    // step. With a viewport 100 high and rows of 15, that is 6 - 1 = 5.
    const int page = list->viewport()->height() / list->sizeHintForRow(0) - 1;
    // With a page of 1, PageDown could not be told from Down, and the step from 14 would reach 15
    // without having to stop at the end.
    ASSERT_GT(page, 1);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int from;
        int to;
    };
    // Steps stop at the ends and do not wrap: Down at 15 stays at 15, Up at 0 stays at 0, and
    // PageDown from 14 ends at 15. With Alt, either arrow leaves the choice alone.
    const Case cases[] = {
        {Qt::Key_Down, Qt::NoModifier, 0, 1},     {Qt::Key_Down, Qt::NoModifier, 7, 8},
        {Qt::Key_Down, Qt::NoModifier, 15, 15},   {Qt::Key_Up, Qt::NoModifier, 8, 7},
        {Qt::Key_Up, Qt::NoModifier, 0, 0},       {Qt::Key_PageDown, Qt::NoModifier, 0, page},
        {Qt::Key_PageDown, Qt::NoModifier, 14, 15}, {Qt::Key_PageUp, Qt::NoModifier, 15, 15 - page},
        {Qt::Key_Down, Qt::AltModifier, 5, 5},    {Qt::Key_Up, Qt::AltModifier, 5, 5},
    };
    for (const Case& c : cases) {
        // Sets the starting row anew, so no case depends on where the one before it ended.
        box->select(c.from);
        QTest::keyClick(box->edit(), c.key, c.modifiers);
        EXPECT_EQ(box->selectedIndex(), c.to) << c.key << " from " << c.from;
        // The edit field must follow the choice, and both the open list and the focus must survive
        // the key.
        EXPECT_EQ(box->edit()->text(), box->itemText(c.to)) << c.key << " from " << c.from;
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), box->edit()) << c.key << " from " << c.from;
    }
    box->select(std::nullopt);
    QTest::keyClick(box->edit(), Qt::Key_Down);
    EXPECT_EQ(box->selectedIndex(), 0);  // from no choice, the first item

    // The keys choose what Cancel keeps.
    box->select(static_cast<int>(BaseColor::Black));
    // Black is item 0, so one Down makes the choice item 1, LtRed, which is what Cancel must hand
    // back below.
    QTest::keyClick(box->edit(), Qt::Key_Down);
    // Continues the Tab order begun above: Clear, the box's edit field, Save, Cancel.
    QTest::keyClick(box->edit(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog->saveButton());
    QTest::keyClick(dialog->saveButton(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog->cancelButton());
    QTest::keyClick(dialog->cancelButton(), Qt::Key_Space);
    EXPECT_EQ(dialog->ending(), CreateColorDialog::Ending::Cancelled);
    EXPECT_EQ(dialog->backgroundChoice(), BaseColor::LtRed);
}

TEST_F(CreateColorDialogTest, WritesTheColourFile)
{
    // One save: the colours in click order, the background, and the whole file expected from them.
    struct Case {
        const char* name;
        std::vector<BaseColor> colors;
        BaseColor background;
        const char* text;
    };
    using enum BaseColor;
    // Each channel has one line per ramp between neighbouring colours: start value, end value,
    // then the range covered in percent. Red, Blue, White make two ramps, so the red channel falls
    // from 50 to 0 over 0 to 50 and climbs from 0 to 100 over 50 to 100. Four colours make three
    // ramps, cut at 33 and 66 with the last ending at 100. A single colour gives one flat line
    // over the whole range. The background closes the file as BLACK, with no line break after it.
    const Case cases[] = {
        {"three colours on grey", {Red, Blue, White}, Grey,
         "RED 50 0 0 50\r\nRED 0 100 50 100\r\nGREEN 0 0 0 50\r\nGREEN 0 100 50 100\r\n"
         "BLUE 0 50 0 50\r\nBLUE 50 100 50 100\r\nBLACK 50 50 50"},
        {"one colour", {LtGreen}, Black, "RED 0 0 0 100\r\nGREEN 100 100 0 100\r\nBLUE 0 0 0 100\r\nBLACK 0 0 0"},
        {"four colours", {White, Black, White, Black}, LtGrey,
         "RED 100 0 0 33\r\nRED 0 100 33 66\r\nRED 100 0 66 100\r\n"
         "GREEN 100 0 0 33\r\nGREEN 0 100 33 66\r\nGREEN 100 0 66 100\r\n"
         "BLUE 100 0 0 33\r\nBLUE 0 100 33 66\r\nBLUE 100 0 66 100\r\nBLACK 75 75 75"},
    };
    for (const Case& c : cases) {
        // A save closes the dialog, so each case needs a fresh one.
        const auto dialog = Open();
        Add(*dialog, c.colors);
        PickBackground(*dialog, c.background);
        EXPECT_EQ(SaveAs(*dialog, "out.mdc"), c.text) << c.name;
        EXPECT_EQ(dialog->ending(), CreateColorDialog::Ending::Saved) << c.name;
        EXPECT_FALSE(dialog->isVisible()) << c.name;
        EXPECT_EQ(dialog->savedPath(), directory_.Path("out.mdc")) << c.name;
        EXPECT_EQ(dialog->backgroundChoice(), c.background) << c.name;
    }
    // Nothing but the file is left in the folder.
    int entries = 0;
    // Every case saves to the same name, so one entry shows both that later saves replaced the
    // earlier file and that no helper file stayed behind.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory_.path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(CreateColorDialogTest, SaveAsksForAColourFileName)
{
    const auto dialog = Open();
    Add(*dialog, {BaseColor::Red});
    // No answer was queued, so the platform reports the file dialog as cancelled; the colour
    // dialog must stay open with its list untouched.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);  // cancelled
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Listed(*dialog), QStringList{"Red"});
    ASSERT_EQ(platform_.requests.size(), 1u);
    const shell::FileDialogRequest& request = platform_.requests[0];
    EXPECT_EQ(request.title, "Save Color File");
    EXPECT_EQ(request.kind, shell::FileDialogRequest::Kind::Save);
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].description, "Color Files (*.mdc)");
    EXPECT_EQ(request.defaultExtension, "mdc");
    EXPECT_EQ(request.startDirectory, QString::fromStdString(directory_.path()));
}

TEST_F(CreateColorDialogTest, AnEmptyListIsRefused)
{
    const auto dialog = Open();
    // The refusal comes before the file dialog: a name was ready, yet no request is made, and the
    // message belongs to the dialog itself.
    EXPECT_EQ(SaveAs(*dialog, "out.mdc"), "(none)");
    EXPECT_TRUE(platform_.requests.empty());
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].caption, "Create Color File");
    EXPECT_EQ(platform_.messages[0].text, "Add at least one color");
    EXPECT_EQ(platform_.messages[0].owner, dialog.get());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(CreateColorDialogTest, AnExistingFileIsReplacedWhole)
{
    // The old file is far longer than the 63 bytes that replace it, so any tail left from it would
    // show in the comparison.
    WriteWholeFile(directory_.Path("old.mdc"), Bytes(500, 'x'));
    const auto dialog = Open();
    Add(*dialog, {BaseColor::LtGreen});
    EXPECT_EQ(SaveAs(*dialog, "old.mdc"), "RED 0 0 0 100\r\nGREEN 100 100 0 100\r\nBLUE 0 0 0 100\r\nBLACK 0 0 0");
}

TEST_F(CreateColorDialogTest, FiftyColoursAtMost)
{
    const auto dialog = Open();
    // Goes round the sixteen colours by their enum values; the limit counts entries, repeats
    // included, not different colours.
    for (int i = 0; i < 50; ++i) Add(*dialog, {static_cast<BaseColor>(i % 16)});
    EXPECT_EQ(platform_.beeps, 0);
    // The 51st click is answered with a beep and adds nothing.
    Add(*dialog, {BaseColor::Cyan});
    EXPECT_EQ(dialog->colorList()->count(), 50);
    EXPECT_EQ(platform_.beeps, 1);
    EXPECT_EQ(dialog->colorList()->item(49)->text(), "LtRed");  // the 50th: 49 % 16 = 1
}

TEST_F(CreateColorDialogTest, ClearRemovesTheSelectionOrEverything)
{
    const auto dialog = Open();
    Add(*dialog, {BaseColor::Red, BaseColor::Green, BaseColor::Blue});
    QListWidget* list = dialog->colorList();
    // Selects the middle row, Green, so the first Clear removes just that one. It also leaves no
    // selection behind, and so the second Clear empties the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    QTest::mouseClick(dialog->clearButton(), Qt::LeftButton);
    EXPECT_EQ(Listed(*dialog), (QStringList{"Red", "Blue"}));
    QTest::mouseClick(dialog->clearButton(), Qt::LeftButton);  // nothing selected now
    EXPECT_EQ(Listed(*dialog), QStringList{});
}

TEST_F(CreateColorDialogTest, WithoutABackgroundItemTheFileEndsInBlack)
{
    // Starts from a colour other than black, so the black written to the file cannot come from the
    // starting choice.
    const auto dialog = Open(BaseColor::LtCyan);
    Add(*dialog, {BaseColor::LtGreen});
    QLineEdit* edit = dialog->backgroundBox()->edit();
    // Selecting the text first makes the typed letters replace it instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, "zz");
    EXPECT_EQ(dialog->backgroundBox()->selectedIndex(), std::nullopt);
    EXPECT_EQ(SaveAs(*dialog, "out.mdc"), "RED 0 0 0 100\r\nGREEN 100 100 0 100\r\nBLUE 0 0 0 100\r\nBLACK 0 0 0");
    // Only the file falls back to black; with no item selected, the dialog still reports the
    // choice it was opened with.
    EXPECT_EQ(dialog->backgroundChoice(), BaseColor::LtCyan);
}

TEST_F(CreateColorDialogTest, TypingSelectsTheFirstMatchingItem)
{
    const auto dialog = Open();
    QLineEdit* edit = dialog->backgroundBox()->edit();
    edit->selectAll();
    // Lower-case letters find LtBlue, so case does not matter to the match.
    QTest::keyClicks(edit, "ltb");
    EXPECT_EQ(dialog->backgroundBox()->selectedIndex(), static_cast<int>(BaseColor::LtBlue));
    QTest::keyClick(dialog->cancelButton(), Qt::Key_Space);
    EXPECT_EQ(dialog->ending(), CreateColorDialog::Ending::Cancelled);
    EXPECT_EQ(dialog->backgroundChoice(), BaseColor::LtBlue);
}

TEST_F(CreateColorDialogTest, SwatchesAddTheirNames)
{
    const auto dialog = Open();
    Add(*dialog, {BaseColor::White, BaseColor::Black, BaseColor::LtGrey, BaseColor::Grey});
    // Repeats are kept: two clicks on one swatch make two entries.
    Add(*dialog, {BaseColor::Magenta, BaseColor::Magenta});
    EXPECT_EQ(Listed(*dialog), (QStringList{"White", "Black", "LtGrey", "Grey", "Magenta", "Magenta"}));
}

// Opens the dialog by its button in the main window, to check what the window takes over from each
// way of ending it.
class CreateColorFromTheWindowTest : public ShellTest {
protected:
    // The act runs while the dialog is open and is expected to end it. The cast is unchecked, so
    // the button clicked must open a CreateColorDialog and no other dialog.
    void OpenCreateColor(const std::function<void(CreateColorDialog&)>& act)
    {
        WithModalDialog([this] { Click(CommandId::CreateColorButton); },
                        [&](QDialog& dialog) { act(static_cast<CreateColorDialog&>(dialog)); });
    }
};

TEST_F(CreateColorFromTheWindowTest, SaveMakesTheFileCurrentAndGenerateUsesIt)
{
    // Starts in another style, so the change to custom colours after the save can be seen.
    Click(CommandId::RandomColorButton);
    const std::string path = directory_.Path("colours/green.mdc");
    std::filesystem::create_directories(directory_.Path("colours"));
    OpenCreateColor([&](CreateColorDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Create Color File");
        QTest::mouseClick(dialog.swatch(BaseColor::LtGreen), Qt::LeftButton);
        platform_.Answer(QString::fromStdString(path));
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    });
    // A save does the work of choosing a colour file by hand: the style, its icon, the file's name
    // and path, and the folder remembered for colour files all follow it.
    EXPECT_EQ(settings().outputStyle, OutputStyle::CustomColorRds);
    EXPECT_TRUE(panel().button(CommandId::CustomColorButton)->isChecked());
    EXPECT_EQ(shellState().currentIcon, 2);
    EXPECT_EQ(shellState().colorFileName, "green.mdc");
    EXPECT_EQ(settings().colorFilePath, path);
    EXPECT_EQ(shellState().settings.colorDirectory, directory_.Path("colours"));
    EXPECT_TRUE(ControlEnabled(CommandId::ColorFileButton));

    ChooseFile(CommandId::SourceFileButton, MakeDepthMap("map.bmp", 40, 30));
    ChooseFile(CommandId::DestinationFileButton, directory_.Path("out.bmp"));
    Click(CommandId::GenerateButton);
    EXPECT_TRUE(platform_.messages.empty());
    // The palette: entry 0 the black background, every dot colour light green.
    const Bytes out = ReadWholeFile(directory_.Path("out.bmp"));
    // A bitmap begins with 14 bytes of file header and 40 of info header, followed by 256 palette
    // entries of 4 bytes. The size must exceed their sum, so that the palette reads below stay in
    // range and some pixels follow.
    ASSERT_GT(out.size(), 54u + 1024u);
    const size_t palette = 54;
    EXPECT_EQ((Bytes{out[palette], out[palette + 1], out[palette + 2]}), (Bytes{0, 0, 0}));
    for (size_t entry = 1; entry < 256; ++entry) {
        // Entry 1 starts at 54 + 4 = 58; the fourth byte of an entry is reserved and is not
        // compared.
        const size_t at = palette + 4 * entry;
        ASSERT_EQ((Bytes{out[at], out[at + 1], out[at + 2]}), (Bytes{0, 255, 0})) << entry;  // blue, green, red
    }
}

TEST_F(CreateColorFromTheWindowTest, CancelFavoursTheBackgroundCloseChangesNothing)
{
    Click(CommandId::RandomColorButton);
    // Closing from the title bar hands nothing over: the choice stays black and is not marked
    // active.
    OpenCreateColor([](CreateColorDialog& dialog) { dialog.close(); });
    EXPECT_EQ(window().programState().backgroundChoice, BaseColor::Black);
    EXPECT_FALSE(window().programState().backgroundChoiceActive);

    OpenCreateColor([](CreateColorDialog& dialog) {
        QListWidget* list = dialog.backgroundBox()->list();
        QListWidgetItem* item = list->item(static_cast<int>(BaseColor::LtBlue));
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
        // Cancel drops the colours but keeps the background: the choice passes to the program's
        // state and becomes active, while the output style stays as it was.
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(window().programState().backgroundChoice, BaseColor::LtBlue);
    EXPECT_TRUE(window().programState().backgroundChoiceActive);
    EXPECT_EQ(settings().outputStyle, OutputStyle::RandomColorRds);

    // A later close must leave the earlier choice standing rather than reset it, and the focus
    // returns to the button that opened the dialog.
    OpenCreateColor([](CreateColorDialog& dialog) { dialog.close(); });
    EXPECT_EQ(window().programState().backgroundChoice, BaseColor::LtBlue);
    EXPECT_TRUE(window().programState().backgroundChoiceActive);
    EXPECT_EQ(Focused(), CommandId::CreateColorButton);
}

}  // namespace
}  // namespace miragedots::testing
