#pragma once

// The tests' own reading of a font: the outlines and metrics of glyphs in
// font units, straight from FreeType, and the exact area a polygon covers
// of each pixel. What the text is expected to look like is built from
// these, apart from the code that lays it out and draws it.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace miragedots::testing {

struct Point {
    double x;
    double y;
};
using Contour = std::vector<Point>;

struct GlyphOutline {
    std::vector<Contour> contours;  // font units, y upwards
    double advance = 0;
    bool straight = true;  // every point on the outline, none a curve's control
};

class FontOutlines {
public:
    explicit FontOutlines(const std::string& path)
    {
        if (FT_Init_FreeType(&library_) == 0) FT_New_Face(library_, path.c_str(), 0, &face_);
    }
    ~FontOutlines()
    {
        if (face_ != nullptr) FT_Done_Face(face_);
        if (library_ != nullptr) FT_Done_FreeType(library_);
    }
    FontOutlines(const FontOutlines&) = delete;
    FontOutlines& operator=(const FontOutlines&) = delete;

    bool ok() const { return face_ != nullptr; }
    FT_Face face() const { return face_; }

    GlyphOutline Glyph(char32_t c) const
    {
        GlyphOutline glyph;
        const FT_UInt index = FT_Get_Char_Index(face_, c);
        EXPECT_NE(index, 0u);
        EXPECT_EQ(FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
        const FT_Outline& outline = face_->glyph->outline;
        glyph.advance = double(face_->glyph->metrics.horiAdvance);
        int first = 0;
        for (int c = 0; c < outline.n_contours; ++c) {
            Contour contour;
            for (int k = first; k <= outline.contours[c]; ++k) {
                if ((outline.tags[k] & 1) == 0) glyph.straight = false;
                contour.push_back({double(outline.points[k].x), double(outline.points[k].y)});
            }
            glyph.contours.push_back(contour);
            first = outline.contours[c] + 1;
        }
        return glyph;
    }

    double Kerning(char32_t left, char32_t right) const
    {
        FT_Vector kerning{};
        FT_Get_Kerning(face_, FT_Get_Char_Index(face_, left), FT_Get_Char_Index(face_, right), FT_KERNING_UNSCALED,
                       &kerning);
        return double(kerning.x);
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// Sutherland-Hodgman against one side of the pixel square, kept where
// inside() holds.
template <typename Inside, typename Cross>
Contour ClipSide(const Contour& polygon, Inside inside, Cross cross)
{
    Contour kept;
    for (size_t k = 0; k < polygon.size(); ++k) {
        const Point& a = polygon[k];
        const Point& b = polygon[(k + 1) % polygon.size()];
        if (inside(a)) kept.push_back(a);
        if (inside(a) != inside(b)) kept.push_back(cross(a, b));
    }
    return kept;
}

inline double SignedArea(const Contour& polygon)
{
    double twice = 0;
    for (size_t k = 0; k < polygon.size(); ++k) {
        const Point& a = polygon[k];
        const Point& b = polygon[(k + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

// The signed area of the polygon inside [x0, x1] x [y0, y1]. Clipping a
// polygon, convex or not, by a convex window keeps its area there.
inline double AreaWithin(Contour polygon, double x0, double y0, double x1, double y1)
{
    const auto atX = [](double x) {
        return [x](const Point& a, const Point& b) { return Point{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    };
    const auto atY = [](double y) {
        return [y](const Point& a, const Point& b) { return Point{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    };
    polygon = ClipSide(polygon, [x0](const Point& p) { return p.x >= x0; }, atX(x0));
    polygon = ClipSide(polygon, [x1](const Point& p) { return p.x <= x1; }, atX(x1));
    polygon = ClipSide(polygon, [y0](const Point& p) { return p.y >= y0; }, atY(y0));
    polygon = ClipSide(polygon, [y1](const Point& p) { return p.y <= y1; }, atY(y1));
    return polygon.size() < 3 ? 0 : SignedArea(polygon);
}

// Each pixel's share covered by the contours (in pixels, y down), wound
// either way: outer contours and holes give opposite signs.
inline std::vector<double> CoverageOf(const std::vector<Contour>& contours, int width, int height)
{
    std::vector<double> share(size_t(width) * size_t(height));
    for (const Contour& contour : contours) {
        double xLow = width, xHigh = 0, yLow = height, yHigh = 0;
        for (const Point& p : contour)
            xLow = std::min(xLow, p.x), xHigh = std::max(xHigh, p.x), yLow = std::min(yLow, p.y),
            yHigh = std::max(yHigh, p.y);
        for (int y = std::max(0, int(yLow)); y < std::min(height, int(yHigh) + 1); ++y)
            for (int x = std::max(0, int(xLow)); x < std::min(width, int(xHigh) + 1); ++x)
                share[size_t(y) * size_t(width) + size_t(x)] += AreaWithin(contour, x, y, x + 1, y + 1);
    }
    for (double& s : share) s = std::abs(s);
    return share;
}

}  // namespace miragedots::testing
