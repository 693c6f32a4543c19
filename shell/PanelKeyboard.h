#pragma once

#include <functional>

#include <QObject>

class QFocusEvent;
class QKeyEvent;

#include "engine/GenerationSettings.h"
#include "shell/CommandIds.h"
#include "shell/PanelNavigation.h"

namespace miragedots::shell {

class MainPanel;
class Platform;
struct ShellState;

// The panel's own keyboard and mouse rules, watching the 15 controls:
// Tab and Shift+Tab along the panel's fixed order, the arrows in the
// output-style group, the mnemonic letters (alone and with Alt), the
// refused clicks on number fields whose parameter does not apply, and the
// hint and remembered focus of every focus move. The rules themselves are
// the tables of PanelNavigation; Qt's own focus chain is never used.
class PanelKeyboard : public QObject {
    Q_OBJECT

public:
    using CommandSender = std::function<void(CommandId)>;

    PanelKeyboard(MainPanel& panel, ShellState& shell, const GenerationSettings& settings, Platform& platform,
                  CommandSender sendCommand, QObject* parent);

    // What the tables read, as the panel stands now.
    PanelFacts facts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(CommandId control, const QKeyEvent& key);
    void moveFocus(CommandId to);
    void focusEntered(CommandId control, const QFocusEvent& focus);

    MainPanel& panel_;
    ShellState& shell_;
    const GenerationSettings& settings_;
    Platform& platform_;
    CommandSender sendCommand_;
};

}  // namespace miragedots::shell
