/*
 * Drives the main window as a user would: mouse clicks and key presses go to the panel's widgets
 * through QTest, menu items are triggered through their actions, and results are read back from
 * the widgets or the shell state. StartWindow may run again within a test; the scripted platform
 * and temporary folder stay, so the next window gets the same settings path.
 */
#include "tests/shell/support/ShellFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTest>

#include "shell/HintTexts.h"
#include "shell/NumberField.h"
#include "testkit/DepthMapCanvas.h"

namespace miragedots::testing {

using shell::CommandId;

ShellTest::ShellTest() { StartWindow(); }

void ShellTest::StartWindow()
{
    // The old window is gone before the new one is built, so two windows never share platform_ and
    // the settings file.
    window_.reset();
    shell::SettingsLocation location;
    location.settingsPath = SettingsPath();
    location.programDirectory = directory_.path();
    window_ = std::make_unique<shell::MainWindow>(platform_, location);
    window_->show();
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

std::string ShellTest::SettingsPath() const { return directory_.Path("config/miragedots/MIRAGE.INI"); }

ShellTest::~ShellTest()
{
    // Destroyed here rather than with the members, so that events still queued are handled while
    // platform_ and directory_ exist.
    window_.reset();
    QApplication::processEvents();
}

void ShellTest::Click(CommandId control)
{
    QWidget* widget = panel().control(control);
    // A failed ASSERT returns from this function only; the caller carries on.
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(widget->width() / 2, widget->height() / 2));
}

void ShellTest::ChooseFile(CommandId button, const std::string& path)
{
    // The answer must be waiting before the click, because the click is what opens the dialog.
    platform_.Answer(QString::fromStdString(path));
    Click(button);
}

void ShellTest::Choose(CommandId item)
{
    QAction* action = window().action(item);
    ASSERT_NE(action, nullptr);
    action->trigger();
}

void ShellTest::Type(CommandId field, const QString& text)
{
    Click(field);
    QWidget* widget = panel().control(field);
    // Select all and delete first, or the typed text would be mixed into the old entry.
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Delete);
    QTest::keyClicks(widget, text);
}

void ShellTest::Enter(CommandId field, const QString& text)
{
    Type(field, text);
    // Clicking another control would also run its command; only the focus moves.
    panel().control(CommandId::BlackWhiteButton)->setFocus(Qt::MouseFocusReason);
}

QString ShellTest::FieldText(CommandId field) { return panel().field(field)->text(); }

std::optional<CommandId> ShellTest::Focused() { return panel().controlId(QApplication::focusWidget()); }

std::string ShellTest::HintShown() const
{
    if (shellState().statusLine != shell::StatusLine::Hint) return {};
    return shell::HintText(shellState().currentHint);
}

bool ShellTest::ItemEnabled(CommandId item) { return window().action(item)->isEnabled(); }
bool ShellTest::ItemChecked(CommandId item) { return window().action(item)->isChecked(); }
bool ShellTest::ControlEnabled(CommandId control) { return panel().control(control)->isEnabled(); }

QImage ShellTest::PanelImage() { return panel().grab().toImage(); }

std::string ShellTest::MakeDepthMap(const std::string& name, int width, int height)
{
    examples::DepthMapCanvas canvas(width, height);
    canvas.FillRect(0, 0, width, height, 3);
    // For a 96 by 48 map the centre is (48, 24) and the radius 16.
    canvas.FillCircle(width / 2, height / 2, std::min(width, height) / 3, 12);
    canvas.FillRect(width / 8, height / 8, width / 3, height / 4, 7);
    const std::string path = directory_.Path(name);
    EXPECT_TRUE(canvas.Save(path));
    return path;
}

}  // namespace miragedots::testing
