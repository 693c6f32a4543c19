#include "scene/TextCoverage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/MessageTexts.h"

namespace miragedots::scene {
namespace {

struct LibraryRelease {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceRelease {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryRelease>;
using Face = std::unique_ptr<FT_FaceRec_, FaceRelease>;

// The outline in font units, as it is laid out and then scaled: hinting
// would bend it to the pixels of one size.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// An extent in font units; empty until something is added.
struct Extent {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    bool empty() const { return low > high; }
    void Add(double from, double to) { low = std::min(low, from), high = std::max(high, to); }
    void Add(const Extent& other) { if (!other.empty()) Add(other.low, other.high); }
    double middle() const { return (low + high) / 2; }
    double size() const { return high - low; }
};

// One glyph placed on its line, in font units: its origin's x before the
// line is centred, and its outline's extent.
struct PlacedGlyph {
    FT_UInt index;
    int line;
    double originX;
};

struct Layout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<double> lineShift;  // moves each line's ink to centre on x = 0
    double lineAdvance = 0;         // baseline to baseline
    Extent inkX;                    // of the whole text, lines centred
    Extent inkY;                    // y upwards, line 0's baseline at 0
};

double BaselineOf(const Layout& layout, int line) { return -line * layout.lineAdvance; }

Status FontFailure(const char* text, const FontFile& font)
{
    return Status::Fail(FailureKind::Unsupported, messages::kSourceFileError, std::string(text) + ": " + font.path);
}

// The outline of the glyph in the face's slot, or null for a glyph that
// cannot be loaded or has no outline (FreeType's fault or a bitmap glyph):
// such a glyph is drawn as nothing.
FT_Outline* LoadOutline(FT_Face face, FT_UInt index)
{
    if (FT_Load_Glyph(face, index, kLoadFlags) != 0) return nullptr;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
    return &face->glyph->outline;
}

Layout LayOut(FT_Face face, const std::vector<TextLine>& lines)
{
    Layout layout;
    layout.lineAdvance = face->height > 0 ? face->height : face->ascender - face->descender;
    if (layout.lineAdvance <= 0) layout.lineAdvance = face->units_per_EM;
    for (size_t line = 0; line < lines.size(); ++line) {
        Extent lineInk;
        Extent lineInkY;
        double pen = 0;
        FT_UInt previous = 0;
        for (const char32_t c : lines[line]) {
            const FT_UInt index = FT_Get_Char_Index(face, c);
            if (previous != 0 && FT_HAS_KERNING(face)) {
                FT_Vector kerning{};
                if (FT_Get_Kerning(face, previous, index, FT_KERNING_UNSCALED, &kerning) == 0) pen += kerning.x;
            }
            previous = index;
            FT_Outline* outline = LoadOutline(face, index);
            if (outline == nullptr) continue;
            const double advance = face->glyph->metrics.horiAdvance;
            FT_BBox box{};
            if (outline->n_points > 0 && FT_Outline_Get_BBox(outline, &box) == 0 && box.xMax > box.xMin &&
                box.yMax > box.yMin) {
                layout.glyphs.push_back({index, int(line), pen});
                lineInk.Add(pen + box.xMin, pen + box.xMax);
                lineInkY.Add(box.yMin, box.yMax);
            }
            pen += advance;
        }
        layout.lineShift.push_back(lineInk.empty() ? 0 : -lineInk.middle());
        if (!lineInk.empty()) {
            layout.inkX.Add(lineInk.low - lineInk.middle(), lineInk.high - lineInk.middle());
            const double baseline = BaselineOf(layout, int(line));
            layout.inkY.Add(baseline + lineInkY.low, baseline + lineInkY.high);
        }
    }
    return layout;
}

// From font units to the raster's 26.6 pixels, y upwards from the bottom
// edge of the picture.
struct Placement {
    double scale;
    double offsetX;
    double offsetY;
};

Placement Fit(const Layout& layout, int width, int height)
{
    const double margin = kTextMarginShare * std::min(width, height);
    const double scale = std::min((width - 2 * margin) / std::max(layout.inkX.size(), 1.0),
                                  (height - 2 * margin) / std::max(layout.inkY.size(), 1.0));
    return {scale, width / 2.0 - layout.inkX.middle() * scale, height / 2.0 - layout.inkY.middle() * scale};
}

// Adds the span's coverage to the pixels under it; glyphs that overlap or
// touch add up to at most full cover.
void AddSpans(int y, int count, const FT_Span* spans, void* user)
{
    CoverageMask& mask = *static_cast<CoverageMask*>(user);
    if (y < 0 || y >= mask.height) return;
    uint8_t* row = mask.coverage.data() + size_t(mask.height - 1 - y) * size_t(mask.width);
    for (int k = 0; k < count; ++k) {
        const int from = std::max(0, int(spans[k].x));
        const int to = std::min(mask.width, int(spans[k].x) + int(spans[k].len));
        for (int x = from; x < to; ++x) row[x] = uint8_t(std::min(255, row[x] + spans[k].coverage));
    }
}

void DrawGlyph(FT_Library library, FT_Outline& outline, double originX, double baseline, const Placement& place,
               CoverageMask& mask)
{
    for (int k = 0; k < outline.n_points; ++k) {
        FT_Vector& point = outline.points[k];
        point.x = FT_Pos(std::lround((place.offsetX + (originX + double(point.x)) * place.scale) * 64));
        point.y = FT_Pos(std::lround((place.offsetY + (baseline + double(point.y)) * place.scale) * 64));
    }
    FT_Raster_Params params{};
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = AddSpans;
    params.user = &mask;
    params.clip_box = FT_BBox{0, 0, mask.width, mask.height};
    FT_Outline_Render(library, &outline, &params);
}

// FreeType and the font's face, for as long as the text is laid out and
// drawn.
struct OpenFont {
    Library library;
    Face face;
};

Status Open(const FontFile& font, OpenFont& open)
{
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        return Status::Fail(FailureKind::OutOfMemory, messages::kSourceFileError, messages::kNoMemoryForText);
    open.library.reset(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(open.library.get(), font.path.c_str(), font.faceIndex, &rawFace) != 0)
        return FontFailure(messages::kCannotReadFont, font);
    open.face.reset(rawFace);
    if (!FT_IS_SCALABLE(open.face)) return FontFailure(messages::kFontNotScalable, font);
    return Status::Ok();
}

Status NothingToDraw() { return Status::Fail(FailureKind::Refused, messages::kSourceFileError, messages::kTextHasNoLetters); }

}  // namespace

Status CheckTextCoverage(const std::vector<TextLine>& lines, const FontFile& font)
{
    OpenFont open;
    if (Status opened = Open(font, open); !opened) return opened;
    return LayOut(open.face.get(), lines).glyphs.empty() ? NothingToDraw() : Status::Ok();
}

Status DrawTextCoverage(const std::vector<TextLine>& lines, const FontFile& font, int width, int height,
                        CoverageMask& mask)
{
    OpenFont open;
    if (Status opened = Open(font, open); !opened) return opened;
    const Layout layout = LayOut(open.face.get(), lines);
    if (layout.glyphs.empty()) return NothingToDraw();

    mask.width = width;
    mask.height = height;
    mask.coverage.assign(size_t(width) * size_t(height), 0);
    const Placement place = Fit(layout, width, height);
    for (const PlacedGlyph& glyph : layout.glyphs) {
        FT_Outline* outline = LoadOutline(open.face.get(), glyph.index);
        if (outline == nullptr) continue;
        DrawGlyph(open.library.get(), *outline, glyph.originX + layout.lineShift[size_t(glyph.line)],
                  BaselineOf(layout, glyph.line), place, mask);
    }
    if (std::all_of(mask.coverage.begin(), mask.coverage.end(), [](uint8_t c) { return c == 0; }))
        return Status::Fail(FailureKind::Refused, messages::kSourceFileError, messages::kTextTooSmall);
    return Status::Ok();
}

}  // namespace miragedots::scene
