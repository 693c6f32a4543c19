/*
 * Opens the text dialog by itself, without the main window, and works it with keys and mouse
 * clicks as a user would. Values go in through the constructor and are read back from values(): an
 * accepted OK replaces them, while a refusal, Cancel or Esc leaves them as given. The boxes a
 * refusal puts up are collected by the scripted platform, where the tests read their owner,
 * caption and text.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "engine/MessageTexts.h"
#include "shell/TextSourceDialog.h"
#include "tests/shell/support/DialogChecks.h"
#include "tests/shell/support/ModalDialogs.h"
#include "tests/shell/support/ShellFixture.h"

namespace miragedots::testing {
namespace {

using shell::TextSourceDialog;
using shell::TextSourceValues;

class TextSourceDialogTest : public ::testing::Test {
protected:
    // Made without a parent, so the returned pointer alone owns the dialog. It is shown before it
    // is handed over because the tests read the focus and send keys straight away.
    std::unique_ptr<TextSourceDialog> Open(const TextSourceValues& values)
    {
        auto dialog = std::make_unique<TextSourceDialog>(platform_, values, nullptr);
        ShowActive(*dialog);
        return dialog;
    }
    // Types through key events, so that a field's own limits on input apply. Delete is pressed on
    // its own because an empty `text` sends no keys and would otherwise leave the old content in
    // place.
    static void Replace(QWidget* field, const QString& text)
    {
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    // The dialogs are locals of the test bodies, so they are gone before the platform they were
    // given.
    ScriptedPlatform platform_;
};

TEST_F(TextSourceDialogTest, ShowsTheValuesItIsGivenAtItsOwnSize)
{
    const TextSourceValues given{scene::TextSource{"HELLO\nWorld", "DejaVu Serif", 7}, 640, 480};
    const auto dialog = Open(given);
    EXPECT_EQ(dialog->windowTitle(), "Text as Source");
    // An equal minimum and maximum keep the dialog from being resized. A dialog unit is a quarter
    // of the base width and an eighth of the base height: 224 * 7 / 4 = 392, and 132 * 13 / 8 =
    // 214.5, cut to 214.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    // 224 x 132 dialog units of the dialog face's 7 x 13 base units.
    EXPECT_EQ(dialog->size(), QSize(392, 214));
    EXPECT_EQ(dialog->textField()->toPlainText(), "HELLO\nWorld");
    EXPECT_EQ(dialog->fontField()->text(), "DejaVu Serif");
    EXPECT_EQ(dialog->bevelField()->value(), 7);
    EXPECT_EQ(dialog->widthField()->value(), 640);
    EXPECT_EQ(dialog->heightField()->value(), 480);
    EXPECT_EQ(QApplication::focusWidget(), dialog->textField());
    EXPECT_TRUE(dialog->okButton()->isDefault());
    EXPECT_TRUE(BoldWidgets(*dialog).isEmpty()) << BoldWidgets(*dialog).join(",").toStdString();
    // Every field's label carries a letter of its own that reaches it.
    QStringList letters;
    // The letter after the first '&' is the label's key, so "&Name" would give "n". A letter used
    // by two labels would stand in the list twice and fail the comparison.
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (label->buddy() != nullptr) letters.append(label->text().section('&', 1).left(1).toLower());
    letters.sort();
    EXPECT_EQ(letters, QStringList({"b", "f", "s", "t"}));
}

// OK gives out what the fields show, as they were typed; an empty font
// field is the default font.
TEST_F(TextSourceDialogTest, OkGivesOutTheTypedValues)
{
    const auto dialog = Open(TextSourceValues{});
    // A typed backslash and 'n', two characters, which must come out unchanged and not as a line
    // break.
    Replace(dialog->textField(), "MIRAGE\\nDOTS");
    Replace(dialog->fontField(), "");
    Replace(dialog->bevelField(), "12");
    Replace(dialog->widthField(), "800");
    Replace(dialog->heightField(), "9999999");  // beyond the largest: stays within it
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(platform_.messages.empty());
    const TextSourceValues& values = dialog->values();
    EXPECT_EQ(values.text.text, "MIRAGE\\nDOTS");
    EXPECT_EQ(values.text.font, scene::kDefaultTextFont);
    EXPECT_EQ(values.text.bevel, 12);
    EXPECT_EQ(values.width, 800);
    EXPECT_LE(values.height, 32767);
}

struct RefusalCase {
    const char* name;
    QString text;
    QString font;
    std::string message;  // how the box's text starts
    bool textFieldMended;  // else the font field
};

// GoogleTest finds this by the argument's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const RefusalCase& test, std::ostream* out) { *out << test.name; }

class TextSourceDialogRefusalTest : public TextSourceDialogTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refused OK says why in a box, keeps the dialog open with the values
// it came with, and puts the focus in the field to mend.
TEST_P(TextSourceDialogRefusalTest, SaysWhyAndStaysOpen)
{
    const RefusalCase& test = GetParam();
    const TextSourceValues given{scene::TextSource{"KEEP", scene::kDefaultTextFont, 3}, 300, 200};
    const auto dialog = Open(given);
    Replace(dialog->textField(), test.text);
    Replace(dialog->fontField(), test.font);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].owner, dialog.get());
    EXPECT_EQ(platform_.messages[0].caption.toStdString(), messages::kSourceFileError);
    // rfind from position 0 matches at the start or not at all, so the box may say more after the
    // expected message.
    EXPECT_EQ(platform_.messages[0].text.toStdString().rfind(test.message, 0), 0u)
        << platform_.messages[0].text.toStdString();
    // The two fields are of different classes, so one is cast to QWidget* to give both branches a
    // common type.
    EXPECT_EQ(QApplication::focusWidget(),
              test.textFieldMended ? static_cast<QWidget*>(dialog->textField()) : dialog->fontField());
    EXPECT_TRUE(dialog->values() == given);
}

// Each row has one thing wrong: the first two leave the font empty, which means the default, and
// the last has a text that can be drawn. The names become part of the test names, where GoogleTest
// wants them unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Fields, TextSourceDialogRefusalTest,
    ::testing::Values(RefusalCase{"EmptyText", "", "", messages::kTextHasNoLetters, true},
                      RefusalCase{"SpacesAndBreaks", "  \\n ", "", messages::kTextHasNoLetters, true},
                      RefusalCase{"FontNotInstalled", "HI", "Nonesuch Grotesque", messages::kFontNotFound, false}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(TextSourceDialogTest, CancelAndEscKeepTheValuesGiven)
{
    const TextSourceValues given{scene::TextSource{"KEEP", scene::kDefaultTextFont, 3}, 300, 200};
    // Each way out gets a dialog of its own, since the first round closes its dialog.
    for (const bool escape : {false, true}) {
        const auto dialog = Open(given);
        Replace(dialog->textField(), "CHANGED");
        if (escape) {
            // Sent to a field and not to the dialog, so the key has to get through from there.
            QTest::keyClick(dialog->fontField(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        }
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(dialog->values() == given);
    }
}

}  // namespace
}  // namespace miragedots::testing
