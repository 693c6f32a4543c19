#include "RenderModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

#include "scene/DepthRasterizer.h"

namespace miragedots::scene {
namespace {

// Drawing on threads: each takes at least this many triangles, at most
// this many threads draw, and only pictures up to this size are split (each
// thread holds a buffer of the picture's size).
constexpr size_t kTrianglesWorthAThread = 50000;
constexpr size_t kMostDrawingThreads = 4;
constexpr size_t kMostPixelsSplit = size_t{16} << 20;

struct Point {
    double x = 0;
    double y = 0;
    double z = 0;
};

struct Box {
    Point low{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
              std::numeric_limits<double>::infinity()};
    Point high{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
               -std::numeric_limits<double>::infinity()};

    void Add(const Point& p)
    {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    bool empty() const { return !(low.x <= high.x); }
    Point centre() const { return {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2}; }
};

// Rows of a 3 x 3 rotation.
struct Rotation {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    Point Apply(const Point& p) const
    {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
    }
    Rotation Then(const Rotation& next) const
    {
        Rotation r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = next.m[i][0] * m[0][j] + next.m[i][1] * m[1][j] + next.m[i][2] * m[2][j];
        return r;
    }
};

// The cosine and sine of an angle in degrees; exact at the quarter turns,
// so that the common views (0, 90, -90, 180) depend on no library's
// rounding.
void CosSin(double degrees, double& c, double& s)
{
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0) turn += 360.0;
    if (turn == 0) { c = 1; s = 0; return; }
    if (turn == 90) { c = 0; s = 1; return; }
    if (turn == 180) { c = -1; s = 0; return; }
    if (turn == 270) { c = 0; s = -1; return; }
    const double radians = turn * (std::numbers::pi / 180.0);
    c = std::cos(radians);
    s = std::sin(radians);
}

Rotation AboutY(double degrees)
{
    double c, s;
    CosSin(degrees, c, s);
    Rotation r;
    r.m[0][0] = c; r.m[0][2] = s;
    r.m[2][0] = -s; r.m[2][2] = c;
    return r;
}

Rotation AboutX(double degrees)
{
    double c, s;
    CosSin(degrees, c, s);
    Rotation r;
    r.m[1][1] = c; r.m[1][2] = -s;
    r.m[2][1] = s; r.m[2][2] = c;
    return r;
}

Rotation AboutZ(double degrees)
{
    double c, s;
    CosSin(degrees, c, s);
    Rotation r;
    r.m[0][0] = c; r.m[0][1] = -s;
    r.m[1][0] = s; r.m[1][1] = c;
    return r;
}

Point ToPoint(const Vec3& v) { return {v.x, v.y, v.z}; }

// To the nearest whole number, halves away from zero, without a library
// call: the fitted picture's coordinates lie far inside 64 bits.
int64_t Round(double value)
{
    return value >= 0 ? static_cast<int64_t>(value + 0.5) : -static_cast<int64_t>(-value + 0.5);
}

// The model's points where the camera sees them, before fitting: the view
// turns them, and a turntable frame turns them on about `pivot`.
struct Placement {
    Rotation view;
    Rotation turn;
    Point pivot;
    bool turning = false;

    Point Of(const Vec3& v) const
    {
        const Point p = view.Apply(ToPoint(v));
        if (!turning) return p;
        const Point q = turn.Apply({p.x - pivot.x, p.y - pivot.y, p.z - pivot.z});
        return {q.x + pivot.x, q.y + pivot.y, q.z + pivot.z};
    }
};

Box BoxOf(const Mesh& mesh, const Placement& placement)
{
    Box box;
    for (const auto& triangle : mesh.triangles)
        for (const uint32_t index : triangle) box.Add(placement.Of(mesh.vertices[index]));
    return box;
}

// The box that holds the model at every turn about the vertical axis
// through `pivot`: a square about it, as wide and deep as the farthest
// point's distance from the axis.
Box TurntableBoxOf(const Mesh& mesh, const Rotation& view, const Box& viewBox, const Point& pivot)
{
    double radius = 0;
    for (const auto& triangle : mesh.triangles) {
        for (const uint32_t index : triangle) {
            const Point p = view.Apply(ToPoint(mesh.vertices[index]));
            radius = std::max(radius, std::hypot(p.x - pivot.x, p.z - pivot.z));
        }
    }
    Box box;
    box.Add({pivot.x - radius, viewBox.low.y, pivot.z - radius});
    box.Add({pivot.x + radius, viewBox.high.y, pivot.z + radius});
    return box;
}

// From turned model points to the picture. Orthographic: the picture
// plane's u, v are x and y. Perspective: the camera stands on the axis
// through the box's middle, far enough for the box's enclosing sphere to
// fill the field of view, and u, v are x and y over the distance along
// the line of sight. The box's outline in u, v is then scaled and centred
// into the picture within the margin.
class Camera {
public:
    Camera(const Box& box, const RenderRequest& request) : centre_(box.centre()), width_(request.width), height_(request.height)
    {
        perspective_ = request.view.fieldOfView > 0;
        const double depth = box.high.z - box.low.z;
        if (perspective_) {
            const double radius = std::hypot(box.high.x - box.low.x, box.high.y - box.low.y, depth) / 2;
            double c, s;
            CosSin(std::clamp(request.view.fieldOfView, kMinFieldOfView, kMaxFieldOfView) / 2, c, s);
            distance_ = radius > 0 ? radius / s : 1.0;
        }
        Box outline;
        for (int corner = 0; corner < 8; ++corner) {
            const Point p{(corner & 1) ? box.high.x : box.low.x, (corner & 2) ? box.high.y : box.low.y,
                          (corner & 4) ? box.high.z : box.low.z};
            double u, v;
            Project(p, u, v);
            outline.Add({u, v, 0});
        }
        const double margin = 0.05 * std::min(width_, height_);
        const double roomX = std::max(0.0, width_ - 2 * margin);
        const double roomY = std::max(0.0, height_ - 2 * margin);
        const double extentU = outline.high.x - outline.low.x;
        const double extentV = outline.high.y - outline.low.y;
        scale_ = 1;
        if (extentU > 0 && extentV > 0) scale_ = std::min(roomX / extentU, roomY / extentV);
        else if (extentU > 0) scale_ = roomX / extentU;
        else if (extentV > 0) scale_ = roomY / extentV;
        middleU_ = (outline.low.x + outline.high.x) / 2;
        middleV_ = (outline.low.y + outline.high.y) / 2;
        // Depth in pixels: the orthographic scale, or the perspective one
        // at the box's middle.
        depthScale_ = perspective_ ? scale_ / distance_ : scale_;
        back_ = box.low.z;
        fullHigh_ = static_cast<float>(depthScale_ * depth);
    }

    ScreenVertex Screen(const Point& p) const
    {
        double u, v;
        Project(p, u, v);
        const double x = width_ / 2.0 + scale_ * (u - middleU_);
        const double y = height_ / 2.0 - scale_ * (v - middleV_);
        ScreenVertex vertex;
        vertex.x = Round(x * static_cast<double>(kSubpixelSteps));
        vertex.y = Round(y * static_cast<double>(kSubpixelSteps));
        // What varies linearly across the picture: z itself, or under
        // perspective the inverse of the distance.
        vertex.nearness = perspective_ ? 1.0 / DistanceOf(p) : depthScale_ * (p.z - back_);
        return vertex;
    }

    // The depth in pixels from the nearness kept in the buffer.
    float DepthOf(float nearness) const
    {
        if (!perspective_) return nearness;
        const double backDistance = distance_ + (centre_.z - back_);
        return static_cast<float>(depthScale_ * (backDistance - 1.0 / static_cast<double>(nearness)));
    }

    float fullHigh() const { return fullHigh_; }

private:
    double DistanceOf(const Point& p) const { return distance_ - (p.z - centre_.z); }
    void Project(const Point& p, double& u, double& v) const
    {
        u = p.x - centre_.x;
        v = p.y - centre_.y;
        if (perspective_) {
            const double along = DistanceOf(p);
            u /= along;
            v /= along;
        }
    }

    Point centre_;
    int width_;
    int height_;
    bool perspective_ = false;
    double distance_ = 1;
    double scale_ = 1;
    double middleU_ = 0;
    double middleV_ = 0;
    double depthScale_ = 1;
    double back_ = 0;
    float fullHigh_ = 1;
};

// The usable part of a model, where it stands and how the camera sees it.
struct Setup {
    Mesh filtered;  // a copy only when some triangle has to go
    const Mesh* usable = nullptr;
    Placement placement;
    std::optional<Camera> camera;
};

void Prepare(const Mesh& mesh, const RenderRequest& request, Setup& setup)
{
    // Every vertex finite and every index within them: one pass over each.
    const bool allFinite = std::all_of(mesh.vertices.begin(), mesh.vertices.end(), [](const Vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    });
    const size_t vertexCount = mesh.vertices.size();
    const bool allUsable = allFinite && std::all_of(mesh.triangles.begin(), mesh.triangles.end(), [&](const auto& t) {
        return t[0] < vertexCount && t[1] < vertexCount && t[2] < vertexCount;
    });
    if (!allUsable) {
        setup.filtered = mesh;
        DropUnusableTriangles(setup.filtered);
    }
    setup.usable = allUsable ? &mesh : &setup.filtered;
    if (setup.usable->triangles.empty() || request.width <= 0 || request.height <= 0) return;

    const ModelView& view = request.view;
    Placement& placement = setup.placement;
    placement.view = AboutY(view.yaw).Then(AboutX(view.pitch)).Then(AboutZ(view.roll));
    Box box = BoxOf(*setup.usable, placement);
    if (request.turntable) {
        placement.pivot = box.centre();
        placement.turn = AboutY(request.turn);
        placement.turning = true;
        box = TurntableBoxOf(*setup.usable, placement.view, box, placement.pivot);
    }
    setup.camera.emplace(box, request);
}

}  // namespace

float FittedDepthSpan(const Mesh& mesh, const RenderRequest& request)
{
    Setup setup;
    Prepare(mesh, request, setup);
    return setup.camera ? setup.camera->fullHigh() : 0.0f;
}

DepthPicture RenderModel(const Mesh& mesh, const RenderRequest& request)
{
    DepthPicture picture;
    Setup setup;
    Prepare(mesh, request, setup);
    if (!setup.camera) {
        picture.Resize(request.width, request.height);
        return picture;
    }
    const Mesh& usable = *setup.usable;
    const Placement& placement = setup.placement;
    const Camera& camera = *setup.camera;

    // A large model's triangles are drawn in parts on threads of their
    // own, each into a buffer of its own, and the buffers joined.
    const size_t count = usable.triangles.size();
    const size_t pixels = static_cast<size_t>(request.width) * static_cast<size_t>(request.height);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t parts = count < kTrianglesWorthAThread || pixels > kMostPixelsSplit
                             ? 1
                             : std::min<size_t>({cores, kMostDrawingThreads, count / kTrianglesWorthAThread});
    const auto drawPart = [&](NearnessBuffer& into, size_t part) {
        for (size_t i = count * part / parts; i < count * (part + 1) / parts; ++i) {
            const auto& triangle = usable.triangles[i];
            into.Draw(camera.Screen(placement.Of(usable.vertices[triangle[0]])),
                      camera.Screen(placement.Of(usable.vertices[triangle[1]])),
                      camera.Screen(placement.Of(usable.vertices[triangle[2]])));
        }
    };
    NearnessBuffer buffer(request.width, request.height);
    std::vector<NearnessBuffer> others;
    others.reserve(parts - 1);
    for (size_t part = 1; part < parts; ++part) others.emplace_back(request.width, request.height);
    {
        std::vector<std::jthread> helpers;
        for (size_t part = 1; part < parts; ++part)
            helpers.emplace_back([&, part] { drawPart(others[part - 1], part); });
        drawPart(buffer, 0);
    }
    for (const NearnessBuffer& other : others) buffer.KeepNearest(other);
    others.clear();
    // Each nearness becomes its depth in place: the picture is the buffer,
    // and the rendering never holds two floats a pixel.
    picture.width = request.width;
    picture.height = request.height;
    picture.depth = buffer.TakeValues();
    for (float& value : picture.depth)
        value = value == NearnessBuffer::kEmpty ? DepthPicture::kNoSurface : camera.DepthOf(value);
    picture.fullLow = 0;
    picture.fullHigh = camera.fullHigh();
    return picture;
}

}  // namespace miragedots::scene
