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

    // A hint on the hint line; it becomes the current hint.
    void showHint(Hint hint);
    void ClearStatusLine() override;
    void ShowProgress(int lineIndex, int lineCount) override;
    void redrawFileNameBox(NameBox box);
    void redrawParameterLabels();
    void redrawStyleIcon();

    // Where the hint text and the bar appear.
    QRect statusLineRect() const;

    // The tooltip at a point of the panel: a name box's whole path, while
    // the box shows a name; empty elsewhere.
    QString toolTipAt(const QPoint& point) const;

signals:
    void commandIssued(miragedots::shell::CommandId id);
    void fieldFocusEntered(miragedots::shell::CommandId id);
    void fieldFocusLeft(miragedots::shell::CommandId id);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void createControls();
    QString shownName(NameBox box) const;
    const std::string* shownPath(NameBox box) const;

    ShellState& shell_;
    const GenerationSettings& settings_;
    QFont labelFont_;
    QFont hintFont_;
    std::array<QWidget*, kPanelControls.size()> controls_{};
    std::chrono::steady_clock::time_point lastBarRepaint_{};
    static constexpr std::chrono::milliseconds kBarRepaintInterval{25};
};

}  // namespace miragedots::shell
