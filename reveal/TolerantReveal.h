#pragma once

#include "engine/Status.h"
#include "reveal/RepeatProfile.h"
#include "reveal/RevealDepth.h"
#include "reveal/SampledRows.h"

namespace miragedots {

// The reveal of a picture whose dots do not repeat exactly, without
// settings: the repeat found in a sample of its lines sets the separations
// searched (down to a little over half of it, so that no separation's
// double lies in the range, and a little beyond it), each pixel takes the
// separation whose window differs least (to a fraction of a pixel), placed
// halfway between the pixel and its partner, strips seen by one eye filled
// from their far side, a median along the line; the separations are
// stretched to levels between the 1st and 99th percentiles of a sample's.
// The stretch's sample is matched on `samples` (SampleTolerantLines'),
// let go of after; the picture is read once more, a band of rows at a time.
Status RevealTolerantly(PictureRows& picture, SampledRows& samples, const RevealRequest& request,
                        const RepeatProfile::Finding& repeat, LevelRows& levels, RevealSummary& summary);

// Reads, in one pass over the picture, the rows that SampleRepeatsExactly,
// ProfilePicture and RevealTolerantly's stretch look at: the bands of a few
// dozen lines and of about a hundred groups of three, whatever the height.
Status SampleTolerantLines(PictureRows& picture, SampledRows& samples);

// Whether the picture's dots repeat exactly, as our own pictures' do: 85 %
// of the pixels of a sample of its lines equal the partner their
// tolerant match (over the range `repeat` suggests) pairs them with, and
// four in five of those paired at another separation than `repeat`. On
// `threads` threads (as RevealRequest::threads).
Status SampleRepeatsExactly(const SampledRows& samples, int repeat, int threads, bool& exact);

// The picture's repeat, measured on a sample of its lines, on `threads`
// threads (as RevealRequest::threads).
Status ProfilePicture(const SampledRows& samples, int threads, RepeatProfile::Finding& repeat);

}  // namespace miragedots
