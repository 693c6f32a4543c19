/*
 * Builds the panel's child controls from a layout table and paints the rest of the panel by hand
 * around them. Clicks and focus changes in the controls leave as signals carrying a CommandId, and
 * callers find a control again by that id. What is painted comes from ShellState and
 * GenerationSettings, both held by reference and read afresh on each paint; the panel itself
 * writes only the status-line part of ShellState. Code that changes other shown state must store
 * it first and then call the matching redraw method, because repaint() paints before it returns.
 */
#include "shell/MainPanel.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>
#include <QPainter>

#include "shell/NumberField.h"
#include "shell/PanelButton.h"
#include "shell/PathText.h"
#include "shell/PanelDrawing.h"
#include "shell/PanelFonts.h"
#include "shell/StyleButton.h"
#include "shell/StyleIcons.h"

namespace miragedots::shell {
namespace {

// A PanelRect's right and bottom lie just outside the area, so a left of 6 and a right of 16 give
// a width of 10. QRect's own right() would report 15, which is why the width and height are passed
// instead.
QRect FillArea(const PanelRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
PanelRect Inner(const PanelRect& r) { return PanelRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}; }

bool StyleUsesColorFile(OutputStyle style) { return style == OutputStyle::CustomColorRds; }
bool StyleUsesBackground(OutputStyle style) { return style == OutputStyle::DualImageStereogram; }

}  // namespace

// Both references are kept, so the two structures must outlive the panel. The label font is ready
// before createControls() hands it to the widgets.
MainPanel::MainPanel(ShellState& shell, const GenerationSettings& settings, QWidget* parent)
    : QWidget(parent), shell_(shell), settings_(settings), labelFont_(MakeLabelFont()), hintFont_(MakeHintFont())
{
    setFixedWidth(kPanelWidth);
    createControls();
}

void MainPanel::createControls()
{
    // controls_[i] belongs to kPanelControls[i]; the lookups below rely on the two arrays staying
    // in step.
    for (size_t i = 0; i < kPanelControls.size(); ++i) {
        const ControlPlacement& placement = kPanelControls[i];
        const CommandId id = placement.id;
        QWidget* widget = nullptr;
        switch (placement.kind) {
        case ControlKind::PushButton: {
            auto* button = new PanelButton(QString::fromLatin1(placement.text), this);
            // The id is captured by value because the lambda outlives this pass of the loop.
            connect(button, &PanelButton::clicked, this, [this, id] { emit commandIssued(id); });
            widget = button;
            break;
        }
        case ControlKind::StyleButton: {
            auto* button = new StyleButton(QString::fromLatin1(placement.text), this);
            button->setChecked(id == CommandId::BlackWhiteButton);
            connect(button, &StyleButton::clicked, this, [this, id] { emit commandIssued(id); });
            widget = button;
            break;
        }
        case ControlKind::NumberField: {
            auto* field = new NumberField(id, this);
            field->setText(QString::fromLatin1(placement.text));
            QPalette palette = field->palette();
            // The field's background takes the button colour, so that it blends with the panel
            // instead of standing out as a white box.
            palette.setColor(QPalette::Base, palette.color(QPalette::Button));
            field->setPalette(palette);
            connect(field, &NumberField::focusEntered, this, &MainPanel::fieldFocusEntered);
            connect(field, &NumberField::focusLeft, this, &MainPanel::fieldFocusLeft);
            widget = field;
            break;
        }
        }
        widget->setFont(labelFont_);
        widget->setGeometry(placement.x, placement.y, placement.width, placement.height);
        widget->setEnabled(placement.createdEnabled);
        controls_[i] = widget;
    }
}

// Ids that exist only as menu items have no widget here and give null, so callers with an
// arbitrary id must test the result.
QWidget* MainPanel::control(CommandId id) const
{
    for (size_t i = 0; i < kPanelControls.size(); ++i)
        if (kPanelControls[i].id == id) return controls_[i];
    return nullptr;
}

// The cast passes a null from control() through, so null means either no such control or one of
// another kind.
QAbstractButton* MainPanel::button(CommandId id) const { return qobject_cast<QAbstractButton*>(control(id)); }

NumberField* MainPanel::field(CommandId id) const { return qobject_cast<NumberField*>(control(id)); }

std::optional<CommandId> MainPanel::controlId(const QWidget* widget) const
{
    // The null test matters while the panel is being built: slots of controls_ not yet filled are
    // null and would otherwise match a null widget.
    for (size_t i = 0; i < kPanelControls.size(); ++i)
        if (widget != nullptr && controls_[i] == widget) return kPanelControls[i].id;
    return std::nullopt;
}

// Must stay equal to the rectangle paintEvent() fills before drawing the hint or bar. If it were
// smaller, part of an old hint would remain on the screen.
QRect MainPanel::statusLineRect() const
{
    return FillArea(PanelRect{6, height() - 21, width() - 6, height() - 3});
}

// The hint is stored apart from the line's mode, so it survives a progress bar or a cleared line
// and can be shown again later.
void MainPanel::showHint(Hint hint)
{
    shell_.currentHint = hint;
    shell_.statusLine = StatusLine::Hint;
    repaint(statusLineRect());
}

void MainPanel::ClearStatusLine()
{
    shell_.statusLine = StatusLine::Cleared;
    lastBarRepaint_ = {};  // a run's first bar shows at once
    repaint(statusLineRect());
}

void MainPanel::ShowProgress(int lineIndex, int lineCount)
{
    const int width = ProgressWidth(lineIndex, lineCount);
    if (width == 0) return;
    // Many lines of a tall picture give the same bar width; those calls end here without painting.
    if (shell_.statusLine == StatusLine::Progress && shell_.progressWidth == width) return;
    shell_.statusLine = StatusLine::Progress;
    // Stored even when the repaint below is skipped, so a paint for another reason shows the
    // newest width. With an interval of 25 ms there are at most about 40 partial bars a second.
    shell_.progressWidth = width;
    // A repaint during a run goes to the display at once and costs the run
    // more than the line it follows; a few dozen a second show the bar
    // moving as well as one a line. The full bar is always shown.
    const auto now = std::chrono::steady_clock::now();
    if (width < kProgressSpan && now - lastBarRepaint_ < kBarRepaintInterval) return;
    lastBarRepaint_ = now;
    repaint(statusLineRect());
}

// The enum's value is the index into kNameBoxes, so the order of the two must agree.
void MainPanel::redrawFileNameBox(NameBox box) { repaint(FillArea(kNameBoxes[static_cast<int>(box)])); }

void MainPanel::redrawParameterLabels()
{
    const PanelRect labels{kParameterLabels[0].x, kParameterLabels[0].y, kFieldFrames[0].left,
                           kFieldFrames[3].top};
    repaint(FillArea(labels));
}

void MainPanel::redrawStyleIcon() { repaint(kIconX, kIconY, kIconSize, kIconSize); }

// The path whose name a box shows; null while the box shows none.
const std::string* MainPanel::shownPath(NameBox box) const
{
    // The background and colour-file paths stay in the settings while another style is current;
    // they are just not shown, and return with their style.
    switch (box) {
    case NameBox::Source: return &settings_.sourcePath;
    case NameBox::Destination: return &settings_.destinationPath;
    case NameBox::Background:
        return StyleUsesBackground(settings_.outputStyle) ? &settings_.backgroundPath : nullptr;
    case NameBox::ColorFile: return StyleUsesColorFile(settings_.outputStyle) ? &settings_.colorFilePath : nullptr;
    }
    return nullptr;
}

QString MainPanel::toolTipAt(const QPoint& point) const
{
    for (int i = 0; i < static_cast<int>(kNameBoxes.size()); ++i) {
        if (!FillArea(kNameBoxes[i]).contains(point)) continue;
        const std::string* path = shownPath(static_cast<NameBox>(i));
        return path != nullptr ? PathText(*path) : QString();
    }
    return {};
}

bool MainPanel::event(QEvent* event)
{
    // Tooltips are answered here because the name boxes are painted, not widgets that could carry
    // their own.
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = toolTipAt(help->pos());
    // Moving from a name box to a spot without a tip must take down the tip still showing.
    if (tip.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), tip, this);
    return true;
}

QString MainPanel::shownName(NameBox box) const
{
    const std::string* name = nullptr;
    switch (box) {
    case NameBox::Source: name = &shell_.sourceName; break;
    case NameBox::Destination: name = &shell_.destinationName; break;
    case NameBox::Background:
        if (!StyleUsesBackground(settings_.outputStyle)) return {};
        name = &shell_.backgroundName;
        break;
    case NameBox::ColorFile:
        if (!StyleUsesColorFile(settings_.outputStyle)) return {};
        name = &shell_.colorFileName;
        break;
    }
    // Long names are cut short inside the box rather than drawn over its frame.
    const PanelRect& rect = kNameBoxes[static_cast<int>(box)];
    // The text starts 5 pixels inside the left edge, as in paintEvent(), and stops 2 short of the
    // right. A box from 100 to 300 leaves 300 - 2 - 105 = 193 pixels.
    const int room = rect.right - 2 - (rect.left + 5);
    return QFontMetrics(labelFont_).elidedText(PathText(*name), Qt::ElideRight, room);
}

// The background fill comes first and covers everything, so each later step draws over it. After a
// partial repaint Qt clips the drawing to the requested area, so the code need not work out which
// part changed.
void MainPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PanelColors colors = PanelColors::From(palette());
    const int right = width();
    const int bottom = height();
    painter.fillRect(rect(), colors.face);

    // The raised panel.
    DrawPolyline(painter, colors.highlight, {{6, 376}, {6, 6}, {362, 6}});
    DrawPolyline(painter, colors.shadow, {{362, 6}, {362, 376}, {6, 376}});

    // The file-name boxes and the number fields' frames.
    for (int i = 0; i < static_cast<int>(kNameBoxes.size()); ++i) {
        const PanelRect& box = kNameBoxes[i];
        DrawSunkenFrame(painter, colors, box);
        FillPanelRect(painter, Inner(box), colors.face);
        DrawOpaqueText(painter, {box.left + 5, box.top + 5}, shownName(static_cast<NameBox>(i)), labelFont_,
                       Qt::black, colors.face);
    }
    for (const PanelRect& frame : kFieldFrames) DrawSunkenFrame(painter, colors, frame);

    // The "Output Style" group; its title interrupts the top edge.
    DrawGroupFrame(painter, colors, kStyleGroupFrame, QStringLiteral("Output Style"), labelFont_);

    // The hint line's frame under a double separating line.
    DrawPolyline(painter, colors.frame, {{0, bottom - 26}, {right, bottom - 26}});
    DrawPolyline(painter, colors.highlight, {{0, bottom - 25}, {right, bottom - 25}});
    DrawPolyline(painter, colors.shadow, {{5, bottom - 22}, {right - 6, bottom - 22}});
    DrawPolyline(painter, colors.shadow, {{5, bottom - 21}, {5, bottom - 2}});
    DrawPolyline(painter, colors.highlight, {{right - 6, bottom - 22}, {right - 6, bottom - 3}});
    DrawPolyline(painter, colors.highlight, {{6, bottom - 3}, {right - 5, bottom - 3}});

    // The hint, or a run's progress bar.
    FillPanelRect(painter, PanelRect{6, bottom - 21, right - 6, bottom - 3}, colors.face);
    // In the Cleared state neither branch runs and the line stays blank.
    if (shell_.statusLine == StatusLine::Hint) {
        DrawOpaqueText(painter, {10, bottom - 20}, QString::fromLatin1(HintText(shell_.currentHint)), hintFont_,
                       Qt::black, colors.face);
    } else if (shell_.statusLine == StatusLine::Progress) {
        // For a width of 100 barRight is 107: the frame-coloured block runs from 6 to 107 and the
        // fill from 7 to 106, leaving a one-pixel border.
        const int barRight = shell_.progressWidth + 7;
        FillPanelRect(painter, PanelRect{6, bottom - 21, barRight, bottom - 3}, colors.frame);
        FillPanelRect(painter, PanelRect{7, bottom - 20, barRight - 1, bottom - 4}, colors.shadow);
    }

    // The current style's icon in its frame.
    const PanelRect& f = kIconFrame;
    const int t = kIconFrameThickness;
    // The top and bottom strips take the full width and the side strips fit between them, so no
    // corner is painted twice.
    FillPanelRect(painter, PanelRect{f.left, f.top, f.right, f.top + t}, colors.shadow);
    FillPanelRect(painter, PanelRect{f.left, f.bottom - t, f.right, f.bottom}, colors.shadow);
    FillPanelRect(painter, PanelRect{f.left, f.top + t, f.left + t, f.bottom - t}, colors.shadow);
    FillPanelRect(painter, PanelRect{f.right - t, f.top + t, f.right, f.bottom - t}, colors.shadow);
    painter.drawPixmap(kIconX, kIconY, StyleIconPixmap(shell_.currentIcon));

    // The parameter labels, greyed while their parameter does not apply.
    const std::array<bool, 4> active{shell_.patternWidthActive, shell_.pixelDensityActive, shell_.depthFactorActive,
                                     shell_.dotsPerInchActive};
    // Flags and labels are paired by position alone; reordering kParameterLabels without the array
    // above would grey the wrong label.
    for (size_t i = 0; i < kParameterLabels.size(); ++i) {
        const LabelSpec& label = kParameterLabels[i];
        DrawOpaqueText(painter, {label.x, label.y}, QString::fromLatin1(label.text), labelFont_,
                       active[i] ? colors.text : colors.shadow, colors.face);
    }
}

}  // namespace miragedots::shell
