/*
 * Lays out a fixed dialog from places in dialog units and lets it end in two ways, each with its
 * own result. Labels and the button are child widgets, while the icon and the panel's frame are
 * painted by the box itself. Esc is blocked by an empty reject(), so the OK button and the title
 * bar each call done() directly.
 */
#include "shell/AboutBox.h"

#include <array>

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "shell/DialogGeometry.h"
#include "shell/DialogSetup.h"
#include "shell/PanelDrawing.h"
#include "shell/StyleIcons.h"

namespace miragedots::shell {
namespace {

// The template "AboutDialogBox", in dialog units.
constexpr DialogExtent kClientSize{148, 114};
constexpr DialogPlace kIconPlace{19, 9, 16, 16};
constexpr DialogPlace kVersionPlace{49, 15, 89, 8};
constexpr DialogPlace kPanelPlace{6, 38, 136, 50};
constexpr DialogPlace kOkPlace{54, 94, 40, 14};

// The framed panel's lines, 8 units apart from (11, 43), as wide as the
// panel leaves room for.
constexpr std::array<const char*, 3> kPanelLines{"Random-dot stereograms", "from depth maps.", "MIT License."};
constexpr int kLineX = 11;
constexpr int kFirstLineY = 43;
constexpr int kLineHeight = 8;
// The panel's right edge, 6 + 136 = 142, less the line's start at 11 and a gap of 2: 129 units.
constexpr int kLineWidth = 136 + 6 - 11 - 2;

}  // namespace

// Keeps a reference to currentIcon, not a copy, so the variable must outlive the box.
AboutBox::AboutBox(const int& currentIcon, QWidget* parent) : QDialog(parent), currentIcon_(currentIcon)
{
    SetUpFixedDialog(*this, QStringLiteral("About MIRAGEDOTS"), kClientSize.pixels());
    // Our face runs wider than the template's; the version line may run on
    // to the right margin.
    QLabel* version = AddLabel(*this, QStringLiteral("MIRAGEDOTS Version 2.1"), kVersionPlace);
    // In pixels, unlike the places above: the label ends 4 pixels short of the right edge.
    version->resize(kClientSize.pixels().width() - version->x() - 4, version->height());
    for (int i = 0; i < static_cast<int>(kPanelLines.size()); ++i)
        AddLabel(*this, QString::fromLatin1(kPanelLines[i]),
                 DialogPlace{kLineX, kFirstLineY + i * kLineHeight, kLineWidth, kLineHeight});
    ok_ = AddPushButton(*this, QStringLiteral("OK"), kOkPlace);
    ok_->setDefault(true);
    ok_->setFocus(Qt::OtherFocusReason);
    connect(ok_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

void AboutBox::reject() {}

// QDialog's own handler would go through reject(), which does nothing here, so the box is ended
// explicitly. The separate result lets a caller tell this from OK.
void AboutBox::closeEvent(QCloseEvent* event)
{
    done(kClosedResult);
    event->accept();
}

void AboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnPrimaryScreen(*this);
}

void AboutBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PanelColors colors = PanelColors::From(palette());
    painter.drawPixmap(kIconPlace.pixels().topLeft(), StyleIconPixmap(currentIcon_));
    DrawSunkenFrame(painter, colors, SunkenFrameAround(kPanelPlace.panelRect()));
}

}  // namespace miragedots::shell
