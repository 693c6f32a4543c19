#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "testkit/DepthMapCanvas.h"
#include "tests/support/RevealFixtures.h"

// Our own stereograms as users make them and save them: a depth map run
// through the program with a fresh program's settings (a 16-colour BMP
// source, index i depth level i; a BMP destination), read back from the
// file the run wrote; and a sweep of boxes before the far plane, wide and
// narrow, near and far, in JPEG copies, revealed without settings.

namespace miragedots::testing {

// The stereogram the run makes of `depth`, as its file holds it. Empty
// (width 0) where the run did not complete. With `greySource` the depth
// comes as a PGM file instead, index i grey 17 i (the mapping the command
// line takes for it: level 17 i of 255, the nearest at half the far
// plane's separation), and the dots in random colours.
RgbPicture StereogramOfRun(const examples::DepthMapCanvas& depth, bool greySource = false);

// A box of `level` (1 to 15), `width` x 120 pixels, centred in a
// 400 x 200 far plane, its stereogram saved as JPEG at `quality`.
struct BoxCopy {
    int width = 0;
    int level = 0;
    int quality = 0;
    bool greySource = false;  // as StereogramOfRun's

};
std::string NameOf(const BoxCopy& box);
inline void PrintTo(const BoxCopy& box, std::ostream* out) { *out << NameOf(box); }
// The sweep: widths 80 to 320, levels 3 to 15, qualities 75, 85, 95.
std::vector<BoxCopy> BoxSweep(bool greySource = false);

// How a box's copy came back: the share of the box's inside (its middle
// half across, 80 of its 120 rows) revealed near (level 192 or more) and
// of the far plane above it (20 rows, past the first pattern width)
// revealed far (64 or less), in percent.
struct BoxOutcome {
    double nearInside = 0;
    double farOutside = 0;
    int farthest = 0;  // the separations the reveal's stretch ran between
    int nearest = 0;
    bool Whole() const { return nearInside >= 97 && farOutside >= 97; }
};
BoxOutcome RevealBoxCopy(const BoxCopy& box);

}  // namespace miragedots::testing
