/*
 * Builds the panel's fonts from one shared face, so that the label, dialog and hint fonts differ
 * only in pixel size and weight.
 */
#include "shell/PanelFonts.h"

#include <QStringList>

namespace miragedots::shell {
namespace {

QFont PanelFace()
{
    QFont font;
    font.setFamilies(QStringList{"DejaVu Sans", "Liberation Sans", "Arial", "Helvetica"});
    // Steers Qt's font matching to a sans-serif when none of the listed families is installed.
    font.setStyleHint(QFont::SansSerif);
    font.setKerning(false);
    return font;
}

}  // namespace

QFont MakeLabelFont()
{
    QFont font = PanelFace();
    font.setPixelSize(11);  // DejaVu Sans: a 13-pixel line, the 14 pixels of the panel's design
    font.setWeight(QFont::Bold);
    return font;
}

QFont MakeDialogFont()
{
    QFont font = MakeLabelFont();
    font.setWeight(QFont::Normal);
    return font;
}

QFont MakeHintFont()
{
    QFont font = PanelFace();
    font.setPixelSize(9);
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace miragedots::shell
