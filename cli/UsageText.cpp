// The text of --help: every option and operand, with the run's rules.
#include "cli/CliOptions.h"

namespace miragedots::cli {

// Returns a pointer to a string literal, which lives as long as the program and must not be freed.
// The text is meant to be written as it stands, as main does with fputs: it holds percent signs,
// as in out%04d.png, which printf would take for conversions. Its limits and defaults are typed by
// hand, not drawn from the constants that enforce them, so a change to the size ranges, the 360
// degrees of a view or the exit statuses has to be made here as well.
const char* UsageText()
{
    return R"(Usage: miragedots-cli [OPTIONS] SOURCE DESTINATION
       miragedots-cli [OPTIONS] SOURCE... FRAMES
       miragedots-cli [OPTIONS] --text WORDS DESTINATION

Turns a depth map (SOURCE) into a single-image random-dot stereogram
(DESTINATION), as the MIRAGEDOTS window's Generate button does right after
the program starts. SOURCE is a 16-colour BMP, a Targa, a PNG, a PGM or
PPM, a PFM, a JPEG or a WebP file, recognised by its content, or a 3-D
model (below). DESTINATION is a PNG file when its name ends in ".png", a
lossless WebP picture (the PNG's pixels) for ".webp", a Targa file for an
extension of exactly ".tga" in any letter case ("x.TGA"), otherwise BMP
("x.tgax", "x.tga.bmp"). Any source makes a PNG or WebP; a BMP source also
makes BMP, a Targa source Targa, and a PNG, PGM/PPM, PFM, JPEG, WebP or
model source Targa files.

Options:
  --style S            bw, random, custom or dual (default bw)
  --pattern-width N    repeat distance of the dots, 10..3000 (default 60)
  --density N          percentage of dots, 1..99 (default 50)
  --depth-factor N     1..100 (default 50)
  --dpi N              target resolution, 10..4000 (default 80)
  --converging         for cross-eyed viewing (default: diverging)
  --filter             smooth the depth of Targa, PNG, PGM/PPM and PFM sources
  --mapping M          levels, quality or depth (default: levels for a BMP
                       source; for a Targa, PNG, PGM/PPM or PFM source depth
                       when converging, quality otherwise)
  --guide-dots         add two guide dots on the first lines of the file: the
                       bottom of a BMP picture (its rows run upwards), the top
                       of a PNG, PGM/PPM, PFM or top-down Targa picture
  --oversample N       1, 2, 3, 4, 6 or 8 (default 1): make each line N times
                       as wide and blend it back, for depth steps finer than
                       a pixel; gives 8-bit grey (bw) or 24-bit colour
  --hidden-surface     link each dot symmetrically about the point it shows
                       and leave out points one eye cannot see (Thimbleby,
                       Inglis and Witten, 1994): clean edges beside near
                       objects; --mapping does not apply, the depth is
                       level / largest level and the depth factor sets the
                       depth of field (depth factor / 150)
  --stats              after the run, write its echo score to standard
                       output: the pixels tied to a partner across a depth
                       step that hides their point from one eye (not
                       counted for oversampled runs and frame sequences)
  --channel C          colour component of a colour Targa, PNG, PPM or PFM
                       source that carries the depth: red, green or blue
                       (default red); grey sources use their grey value
  --near N             bright or dark: which end of a PNG, PGM/PPM or PFM
                       source's values is near (default bright)
  --depth-range R      values of a PNG, PGM/PPM or PFM source that span the
                       depth: full (0 to the format's largest value, the
                       default for integer sources), auto (the file's own
                       smallest to largest finite value, the default for
                       PFM) or MIN:MAX (clipped beyond them); NaN and
                       infinite values are the far plane
  --color-file PATH    colour definition file (required by --style custom)
  --background PATH    background image (required by --style dual)
  --favour NAME        random colours favour this base colour (Black, LtRed,
                       LtGreen, LtYellow, LtBlue, LtMagenta, LtCyan, White,
                       Grey, Red, Green, Yellow, Blue, Magenta, Cyan, LtGrey)
  --seed N             start value of the random dots, 0..65535 (default 875)
  --quiet              no progress bar
  --help               show this help and exit
  --version            show the version and exit

Moving stereograms (frame sequences):
  Several SOURCEs, or one holding a frame number (depth%04d.png: %d or %0Nd,
  %% for a percent sign), make one stereogram a frame. FRAMES is a name
  holding a frame number (out%04d.png: frame n goes to out000n.png, any
  destination kind the sources allow; listed sources are frames 0, 1, ...)
  or a name ending in ".gif": one animated GIF, looping forever, or in
  ".webp": one animated lossless WebP, looping forever, in full colour (the
  numbered PNG frames' pixels). Frame k (counted from 0) takes its dots from
  seed + k, and frames are made on every core. --depth-range auto spans
  every frame's values alike.
  --first N            number of a pattern SOURCE's first frame (default 0);
                       frames follow while their files exist
  --same-dots          every frame from the same seed: unchanged areas keep
                       their dots
  --shimmer N          N frames (1..1000000) of the one SOURCE, frame k's
                       dots from seed + k: the depth stays, the dots change
  --frames A-B         make only frames A to B (counted from 0 whatever
                       --first says; A- to the end) into numbered files, each
                       the file the whole run makes: many machines can share
                       a long sequence. With --depth-range auto every frame's
                       source is read first, as for the whole run; a range
                       given as MIN:MAX needs no such pass
  --fps N              frames a second of a GIF or WebP, 1..50 (default 10):
                       a WebP frame k starts at 1000 k / N ms, rounded

Joining numbered frames made apart:
  miragedots-cli --join [--first N] [--fps N] FRAMES DESTINATION
                       puts numbered PNG frames (out%04d.png, from --first on
                       while they exist) into one animated WebP or GIF
                       (DESTINATION ends in .webp or .gif): a WebP is the
                       file a whole run makes, byte for byte; a GIF shows the
                       same pictures, its palettes the colours they use

3-D models:
  A SOURCE that is an STL (binary or ASCII), OBJ, PLY or glTF 2.0 model
  (.gltf with its buffers embedded or beside it, .glb), recognised by its
  content and name, is rendered into depth: looked at from +Z towards -Z
  with +Y up, its bounding box fitted into the picture within a margin of
  5 % of the shorter side. Its depth is read as a PFM source's: by default
  the nearest surface is the nearest level and the farthest surface seen
  the far end; where no surface lies is the far plane. --depth-range
  MIN:MAX is in pixels of the picture from the back of the model's fitted
  box (full: from its back to its front); --near does not apply.
  --size WxH           picture size of a model or a text, 1..8191 by
                       1..32767 (default 1024x768)
  --view Y,P[,R]       turn the model first: yaw about its vertical axis,
                       pitch (positive tips its top towards you), roll, in
                       degrees (default 0,0; a Z-up CAD model: 0,-90)
  --perspective FOV    a perspective camera of FOV degrees (1..150) across
                       the shorter side (default: orthographic)
  --turntable N        N frames of the model turning once about the
                       picture's vertical axis, into FRAMES (a GIF or
                       numbered files), frame k from seed + k
  --depth-out FILE.png also write the depth map the run used, any source:
                       a 16-bit grey PNG, near bright

Text:
  miragedots-cli [OPTIONS] --text WORDS DESTINATION
                       draws the words (a newline or \n breaks the line, \\
                       is a backslash) as a raised plateau on the far plane,
                       as large as fits the picture (--size) within a margin
                       of 5 % of its shorter side, centred; no SOURCE. Its
                       depth is read as a PFM source's: 0 the far plane, 1
                       the letters' top (--depth-range MIN:MAX in those
                       units); --near and --channel do not apply
  --text WORDS         the words, in UTF-8
  --font NAME          a fontconfig name ("DejaVu Serif:italic", "monospace")
                       or a font file's path (default "DejaVu Sans:bold"); a
                       family not installed is refused, naming the nearest
  --bevel PX           round the letters' edges into a ramp PX pixels wide,
                       0..1000 (default 0: upright sides)

Revealing the depth hidden in a stereogram:
  miragedots-cli --reveal STEREOGRAM DEPTHMAP [--verify SOURCE] [OPTIONS]
                       writes the depth of a BMP, Targa, PNG, PGM/PPM or
                       JPEG stereogram (ours or another program's) as a grey
                       picture, near bright: PNG when DEPTHMAP ends in ".png",
                       PGM otherwise. --reveal and the options may come in
                       any order; the two other names are STEREOGRAM and
                       DEPTHMAP. Given the options the stereogram was
                       made with (--pattern-width, --dpi, --depth-factor,
                       --mapping, --converging), the levels are those of its
                       depth map, which it holds up to levels that share a
                       separation; otherwise the depth is stretched from the
                       farthest to the nearest found. A picture with no
                       repeating pattern (noise, a flat colour) gives a flat
                       map, and the summary line says so.
  --verify SOURCE      compare with the depth map the stereogram was made
                       from (same options); exit status 1 below 99 % of the
                       pixels away from the sides and depth edges, or when
                       no pixel lies that far from them
  --threshold N        pixels match when no colour differs by more than N
                       (0..255, default 0): for blended dots (scaled,
                       anti-aliased or JPEG copies), about 80 recovers their
                       shapes, not their exact levels; noise gives a flat map

Messages are written to standard error as "CAPTION: TEXT"; a file that
would not open, or holds no picture this program reads, is named on the
line after with the reason ("  PATH: REASON").
Exit status: 0 the stereogram was made, 1 the run was refused or failed,
2 the command line was not understood.
)";
}

}  // namespace miragedots::cli
