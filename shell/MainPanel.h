#pragma once

#include <array>
#include <chrono>
#include <optional>

#include <QFont>
#include <QWidget>

#include "engine/GenerationSettings.h"
#include "job/JobReporting.h"
#include "shell/PanelLayout.h"
#include "shell/ShellState.h"

class QAbstractButton;

namespace miragedots::shell {

class NumberField;

// The client area below the menu bar: the 15 controls at their fixed
// places and everything painted around them, from the raised panel to the
// hint line that doubles as a run's progress bar. Painted only from the
// window's state; the operations that change what is shown repaint their
// part at once, so they show even while a run holds the event loop.
class MainPanel : public QWidget, public ProgressReporter {
    Q_OBJECT

public:
    MainPanel(ShellState& shell, const GenerationSettings& settings, QWidget* parent);

    QWidget* control(CommandId id) const;
    QAbstractButton* button(CommandId id) const;  // null for a number field
    NumberField* field(CommandId id) const;       // null for a button
    std::optional<CommandId> controlId(const QWidget* widget) const;

    const QFont& labelFont() const { return labelFont_; }
    const QFont& hintFont() const { return hintFont_; }

    // Hint n (1 to 15) on the hint line; it becomes the current hint.
    void showHint(int n);
    void ClearStatusLine() override;
    void ShowProgress(int lineIndex, int lineCount) override;
    void redrawFileNameBox(NameBox box);
    void redrawParameterLabels();
    void redrawStyleIcon();

    // Where the hint text and the bar appear.
    QRect statusLineRect() const;

signals:
    void commandIssued(miragedots::shell::CommandId id);
    void fieldFocusEntered(miragedots::shell::CommandId id);
    void fieldFocusLeft(miragedots::shell::CommandId id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createControls();
    QString shownName(NameBox box) const;

    ShellState& shell_;
    const GenerationSettings& settings_;
    QFont labelFont_;
    QFont hintFont_;
    std::array<QWidget*, kPanelControls.size()> controls_{};
    std::chrono::steady_clock::time_point lastBarRepaint_{};
    static constexpr std::chrono::milliseconds kBarRepaintInterval{25};
};

}  // namespace miragedots::shell
