/*
 * Sees the events of the panel's controls before the controls do, and turns key presses into focus
 * moves or commands. The state of the panel is read afresh for each decision and handed to the
 * navigation tables, whose answer moves the focus, beeps or goes out through sendCommand_. A true
 * result from the filter keeps the event from the control, a false one lets it through. The panel,
 * shell state, settings and platform are held by reference and must outlive this object.
 */
#include "shell/PanelKeyboard.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>

#include "shell/HintTexts.h"
#include "shell/MainPanel.h"
#include "shell/NumberField.h"
#include "shell/PanelLayout.h"
#include "shell/Platform.h"
#include "shell/ShellState.h"

namespace miragedots::shell {
namespace {

std::optional<Arrow> ArrowOf(int key)
{
    switch (key) {
    case Qt::Key_Left: return Arrow::Left;
    case Qt::Key_Right: return Arrow::Right;
    case Qt::Key_Up: return Arrow::Up;
    case Qt::Key_Down: return Arrow::Down;
    default: return std::nullopt;
    }
}

// A letter typed alone, with Shift or with Alt; Ctrl and Meta make it a
// shortcut of the control's own (Ctrl+A selects a field's text).
std::optional<char> LetterOf(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return std::nullopt;
    if (key.key() < Qt::Key_A || key.key() > Qt::Key_Z) return std::nullopt;
    // Qt's letter keys are consecutive and the same with or without Shift, so Key_C gives 'a' + 2,
    // which is 'c'.
    return static_cast<char>('a' + (key.key() - Qt::Key_A));
}

// Alt+C opens the Configure menu; the menu bar's letters stay the menu bar's.
bool IsMenuBarLetter(char letter, Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::AltModifier) && letter == 'c';
}

}  // namespace

PanelKeyboard::PanelKeyboard(MainPanel& panel, ShellState& shell, const GenerationSettings& settings,
                             Platform& platform, CommandSender sendCommand, QObject* parent)
    : QObject(parent), panel_(panel), shell_(shell), settings_(settings), platform_(platform),
      sendCommand_(std::move(sendCommand))
{
    // The panel must have created its controls by now, since each one is looked up and used here.
    for (const ControlPlacement& placement : kPanelControls) panel_.control(placement.id)->installEventFilter(this);
}

PanelFacts PanelKeyboard::facts() const
{
    const auto enabled = [this](CommandId id) { return panel_.control(id)->isEnabled(); };
    PanelFacts facts;
    facts.style = settings_.outputStyle;
    facts.backgroundFileEnabled = enabled(CommandId::BackgroundFileButton);
    facts.colorFileEnabled = enabled(CommandId::ColorFileButton);
    facts.createColorEnabled = enabled(CommandId::CreateColorButton);
    facts.dualImageEnabled = enabled(CommandId::DualImageButton);
    // A field counts as active only when its flag in the shell state is set and its widget is
    // enabled.
    facts.patternWidthActive = shell_.patternWidthActive && enabled(CommandId::PatternWidthField);
    facts.pixelDensityActive = shell_.pixelDensityActive && enabled(CommandId::PixelDensityField);
    facts.depthFactorActive = shell_.depthFactorActive && enabled(CommandId::DepthFactorField);
    facts.dotsPerInchActive = shell_.dotsPerInchActive && enabled(CommandId::DotsPerInchField);
    return facts;
}

bool PanelKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    const auto control = panel_.controlId(qobject_cast<QWidget*>(watched));
    if (!control) return false;
    switch (event->type()) {
    case QEvent::KeyPress: return keyPressed(*control, static_cast<const QKeyEvent&>(*event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    // Press, double click and release get the same test, so a refusal covers the whole click and
    // not just its start.
    case QEvent::MouseButtonRelease: return RefusesClick(*control, facts());
    case QEvent::FocusIn: focusEntered(*control, static_cast<const QFocusEvent&>(*event)); return false;
    default: return false;
    }
}

bool PanelKeyboard::keyPressed(CommandId control, const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    const bool plainOrShift = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && plainOrShift) {
        // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift held; both mean backward.
        const bool backward = key.key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
        const FocusStep step = TabStep(control, backward ? TabDirection::Backward : TabDirection::Forward, facts());
        if (step.kind == FocusStep::Kind::Move) moveFocus(step.to);
        else if (step.kind == FocusStep::Kind::Beep) platform_.Beep();
        // Consumed even when the focus does not move, since Qt would otherwise follow its own
        // focus chain.
        return true;
    }
    // Only style buttons take the arrows, and they consume them even when there is no target,
    // because Qt's buttons move the focus on arrows themselves. In a number field the arrows pass
    // through and move the text cursor.
    if (const auto arrow = ArrowOf(key.key()); arrow && IsStyleButton(control)) {
        if (const auto to = ArrowStep(control, *arrow, facts())) moveFocus(*to);
        return true;
    }
    // Applies in number fields too: a mnemonic letter is consumed there instead of typed, even
    // when the current style gives it no command.
    if (const auto letter = LetterOf(key); letter && IsMnemonicLetter(*letter)) {
        if (IsMenuBarLetter(*letter, modifiers)) return false;
        if (const auto command = MnemonicCommand(*letter, settings_.outputStyle)) sendCommand_(*command);
        return true;
    }
    return false;
}

void PanelKeyboard::moveFocus(CommandId to)
{
    // Set here as well as in focusEntered, because setFocus brings no FocusIn event when the
    // control already has the focus or the window is inactive.
    shell_.rememberedFocus = to;
    panel_.control(to)->setFocus(Qt::TabFocusReason);
    panel_.showHint(HintOf(to));
}

// A focus move by keyboard or mouse shows the control's hint. The focus
// coming back with the window's activation or a closed menu is no move:
// the window's activation shows the hint it keeps.
void PanelKeyboard::focusEntered(CommandId control, const QFocusEvent& focus)
{
    if (focus.reason() == Qt::ActiveWindowFocusReason || focus.reason() == Qt::PopupFocusReason) return;
    shell_.rememberedFocus = control;
    panel_.showHint(HintOf(control));
}

}  // namespace miragedots::shell
