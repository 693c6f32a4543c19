/*
 * Measures a font into the base units by which dialog places and extents are scaled to pixels.
 */
#include "shell/DialogGeometry.h"

#include <QFontMetrics>

#include "shell/PanelFonts.h"

namespace miragedots::shell {

DialogBaseUnits BaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // An advance of 312 gives 312 / 26 = 12, then (12 + 1) / 2 = 6.
    return DialogBaseUnits{(letters / 26 + 1) / 2, metrics.height()};
}

DialogBaseUnits DialogFontBaseUnits()
{
    // Measured on first use, not at start-up, because font metrics need a QGuiApplication.
    static const DialogBaseUnits units = BaseUnitsOf(MakeDialogFont());
    return units;
}

}  // namespace miragedots::shell
