#pragma once

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace miragedots::testing {

// Runs `open`, which opens a modal dialog, and meanwhile `act` on that
// dialog; a dialog that `act` leaves open is closed after it, so a failing
// test never waits for a person. Then the window that was active is made
// active again, as a desktop does when a dialog closes.
inline void WithModalDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& act)
{
    QWidget* const owner = QApplication::activeWindow();
    bool acted = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        acted = true;
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        act(*dialog);
        if (dialog->isVisible()) dialog->done(-1);
    });
    open();
    EXPECT_TRUE(acted);
    if (owner != nullptr && owner->isVisible()) {
        owner->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(owner));
    }
}

// Shows a dialog made by the test as the active window.
inline void ShowActive(QDialog& dialog)
{
    dialog.show();
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

}  // namespace miragedots::testing
