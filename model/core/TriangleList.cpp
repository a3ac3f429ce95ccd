#include "model/core/TriangleList.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "model/core/MeshModel.h"

namespace {

struct Vec {
    double x, y, z;
    Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec operator+(const Vec& o) const { return {x + o.x, y + o.y, z + o.z}; }
    double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
};

Vec Cross(const Vec& a, const Vec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const Vec& a, const Vec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Whether a corner between edges `in` and `out` turns back against the normal n, whose
// squared length is nn, by more than the sine `flat`.
bool TurnsBack(const Vec& in, const Vec& out, const Vec& n, double nn, double flat)
{
    const double turn = Dot(Cross(in, out), n);
    return turn < 0 && turn * turn > flat * flat * Dot(in, in) * Dot(out, out) * nn;
}

// A polygon's corner turning back by less than this sine counts as straight: corners in a
// line whose coordinates were rounded to floats stay convex, and keep the driver's cut. It
// must stay small, as a concave arc of many corners turns back a little at each.
constexpr double kFlat = 1e-5;
// A quad has one reflex corner at most, and the driver's cut of a quad that is concave there
// draws only the triangle folded over it beyond the quad: below some 2 degrees (a sliver
// thinner than a 30th of the quad; real models hold quads bent a degree past flat) the cut is
// kept, and so is the picture.
constexpr double kQuadFlat = 0.035;

// Flags of a corner being clipped.
constexpr uint8_t kRemoved = 1, kReflex = 2, kEarKnown = 4, kEar = 8;

// Only triangles and empty polygons: the position indices are the triangle list as they stand.
bool OnlyTriangles(const MeshModel& mesh)
{
    for (const CommandEntry& entry : CommandEntries(mesh.commands)) {
        if (entry.kind == CommandKind::Polygon && entry.corners != 0 && entry.corners != 3)
            return false;
    }
    return true;
}

size_t TriangleCount(const MeshModel& mesh)
{
    size_t triangles = 0;
    for (const CommandEntry& entry : CommandEntries(mesh.commands))
        triangles += PolygonTriangleCount(entry.corners);
    return triangles;
}

}  // namespace

void PolygonCutter::CutSlowly(const MeshModel& mesh, size_t first, size_t k)
{
    const int32_t* index = mesh.positionIndices.data() + first;
    const size_t vertices = mesh.VertexCount();
    for (size_t c = 0; c < k; ++c) {
        if (index[c] < 0 || size_t(index[c]) >= vertices)
            return;
    }
    const float* positions = mesh.positions.data();
    // Relative to corner 0, so that a model far from the origin keeps its precision.
    const float* origin = positions + 3 * size_t(index[0]);
    const auto at = [&](size_t c) -> Vec {
        const float* p = positions + 3 * size_t(index[c]);
        return {double(p[0]) - origin[0], double(p[1]) - origin[1], double(p[2]) - origin[2]};
    };
    const auto hasArea = [](double nn) { return nn > 0 && nn <= std::numeric_limits<double>::max(); };
    if (k == 4) {
        // Whether corner 0 or 2 is reflex enough to take the other cut, in doubles.
        const Vec p1 = at(1), p2 = at(2), p3 = at(3), in2 = p2 - p1, out2 = p3 - p2;
        const Vec n = Cross(p1, p3) + Cross(in2, out2);
        const double nn = Dot(n, n);
        if (hasArea(nn) &&
            (TurnsBack(Vec{0, 0, 0} - p3, p1, n, nn, kQuadFlat) || TurnsBack(in2, out2, n, nn, kQuadFlat))) {
            m_fanned = false;
            m_triangles.assign({{0, 1, 2}, {2, 3, 0}});
        }
        return;
    }
    // The Newell normal: the polygon's area and its side, however bent or crossed it is.
    Vec n{0, 0, 0};
    Vec previous = at(k - 1);
    for (size_t c = 0; c < k; ++c) {
        const Vec here = at(c);
        n = n + Cross(previous, here);
        previous = here;
    }
    const double nn = Dot(n, n);
    if (!hasArea(nn))
        return;  // no area, or coordinates that are not finite: nothing better than the fan
    // One pass: convex when no corner turns back. A repeated corner has no turn of its own:
    // the turn is taken between the edges of some length on either side of it.
    Vec corner = at(0), in{0, 0, 0}, firstOut{0, 0, 0};
    bool convex = true;
    for (size_t c = 0; c < k && convex; ++c) {
        const Vec after = at(c + 1 == k ? 0 : c + 1), out = after - corner;
        corner = after;
        if (Dot(out, out) == 0)
            continue;
        if (Dot(firstOut, firstOut) == 0)
            firstOut = out;
        else
            convex = !TurnsBack(in, out, n, nn, kFlat);
        in = out;
    }
    convex = convex && !TurnsBack(in, firstOut, n, nn, kFlat);
    if (convex || k > kMostCornersClipped)
        return;

    // Ear clipping in the plane across the normal's largest axis, its other two axes ordered
    // so that the polygon runs counter-clockwise there.
    const double sides[3] = {n.x, n.y, n.z};
    int drop = 0;
    for (int axis = 1; axis < 3; ++axis) {
        if (std::fabs(sides[axis]) > std::fabs(sides[drop]))
            drop = axis;
    }
    int u = (drop + 1) % 3, v = (drop + 2) % 3;
    if (sides[drop] < 0)
        std::swap(u, v);
    m_x.resize(k);
    m_y.resize(k);
    for (size_t c = 0; c < k; ++c) {
        const Vec p = at(c);
        m_x[c] = p[u];
        m_y[c] = p[v];
    }
    ClipEars(k);
    m_fanned = false;
}

double PolygonCutter::Turn(uint32_t a, uint32_t b, uint32_t c) const
{
    return (m_x[b] - m_x[a]) * (m_y[c] - m_y[b]) - (m_y[b] - m_y[a]) * (m_x[c] - m_x[b]);
}

// An ear: a convex corner whose triangle holds no other corner that could stick into it,
// one in the same place as the new edge's ends apart (a polygon that goes round a hole through
// a slit meets itself there).
bool PolygonCutter::IsEar(uint32_t b)
{
    if (m_flags[b] & kEarKnown)
        return m_flags[b] & kEar;
    const uint32_t a = m_previous[b], c = m_next[b];
    bool ear = Turn(a, b, c) > 0;
    if (ear) {
        const double ax = m_x[a], ay = m_y[a], bx = m_x[b], by = m_y[b], cx = m_x[c], cy = m_y[c];
        const double left = std::min({ax, bx, cx}), right = std::max({ax, bx, cx});
        const double bottom = std::min({ay, by, cy}), top = std::max({ay, by, cy});
        for (uint32_t p : m_reflex) {
            if (p == a || p == b || p == c || (m_flags[p] & (kRemoved | kReflex)) != kReflex)
                continue;
            const double px = m_x[p], py = m_y[p];
            if (px < left || px > right || py < bottom || py > top)
                continue;
            if ((px == ax && py == ay) || (px == cx && py == cy))
                continue;
            if ((bx - ax) * (py - ay) - (by - ay) * (px - ax) >= 0 &&
                (cx - bx) * (py - by) - (cy - by) * (px - bx) >= 0 &&
                (ax - cx) * (py - cy) - (ay - cy) * (px - cx) >= 0) {
                ear = false;
                break;
            }
        }
    }
    m_flags[b] |= kEarKnown | (ear ? kEar : 0);
    return ear;
}

// Where no corner is an ear (the polygon crosses itself, or rounding hides its ears), the
// corner turning least either way is cut off: a corner in a line, a repeated one or a spike
// costs a triangle of little or no area.
uint32_t PolygonCutter::FlattestCorner(uint32_t from, size_t remaining) const
{
    uint32_t best = from;
    double bestSine = 2;
    uint32_t b = from;
    for (size_t i = 0; i < remaining; ++i, b = m_next[b]) {
        const uint32_t a = m_previous[b], c = m_next[b];
        const double inX = m_x[b] - m_x[a], inY = m_y[b] - m_y[a];
        const double outX = m_x[c] - m_x[b], outY = m_y[c] - m_y[b];
        const double lengths = (inX * inX + inY * inY) * (outX * outX + outY * outY);
        const double turn = Turn(a, b, c);
        const double sine = lengths > 0 ? turn * turn / lengths : 0;
        if (sine < bestSine) {
            best = b;
            bestSine = sine;
        }
    }
    return best;
}

void PolygonCutter::Clip(uint32_t b)
{
    const uint32_t a = m_previous[b], c = m_next[b];
    m_triangles.push_back({a, b, c});
    m_next[a] = c;
    m_previous[c] = a;
    m_flags[b] |= kRemoved;
    // Only the two neighbours change: their turns, and whether they are ears. A corner that
    // turns reflex here (only where the polygon crosses itself) joins the list again.
    for (uint32_t x : {a, c}) {
        const bool reflex = Turn(m_previous[x], x, m_next[x]) <= 0;
        if (reflex && !(m_flags[x] & kReflex))
            m_reflex.push_back(x);
        m_flags[x] = uint8_t((m_flags[x] & ~(kEarKnown | kEar | kReflex)) | (reflex ? kReflex : 0));
    }
}

void PolygonCutter::ClipEars(size_t k)
{
    m_triangles.clear();
    m_previous.resize(k);
    m_next.resize(k);
    m_flags.assign(k, 0);
    m_reflex.clear();
    for (uint32_t c = 0; c < k; ++c) {
        m_previous[c] = c == 0 ? uint32_t(k - 1) : c - 1;
        m_next[c] = c + 1 == k ? 0 : c + 1;
    }
    for (uint32_t c = 0; c < k; ++c) {
        if (Turn(m_previous[c], c, m_next[c]) <= 0) {
            m_flags[c] |= kReflex;
            m_reflex.push_back(c);
        }
    }
    // Each corner is looked at at most once a round between two cuts; a round without an ear
    // cuts the flattest corner instead, so every round ends in a cut.
    size_t remaining = k, misses = 0, stale = 0;
    uint32_t b = 0;
    while (remaining > 3) {
        if (misses < remaining && !IsEar(b)) {
            b = m_next[b];
            ++misses;
            continue;
        }
        if (misses >= remaining)
            b = FlattestCorner(b, remaining);
        const uint32_t after = m_next[b];
        Clip(b);
        --remaining;
        misses = 0;
        b = after;
        // Corners cut off or turned convex are swept from the list after as many cuts as half
        // its length, so the sweeps cost no more than the cuts' own tests.
        if (++stale > m_reflex.size() / 2 + 16) {
            m_reflex.erase(
                std::remove_if(m_reflex.begin(), m_reflex.end(),
                               [this](uint32_t p) { return (m_flags[p] & (kRemoved | kReflex)) != kReflex; }),
                m_reflex.end());
            stale = 0;
        }
    }
    m_triangles.push_back({m_previous[b], b, m_next[b]});
}

TriangleList BuildTriangleList(const MeshModel& mesh)
{
    TriangleList list;
    list.positionIndicesServe = OnlyTriangles(mesh);
    // Written through a pointer: a check of the capacity for each entry costs as much as a
    // quad's test of its cut.
    if (!list.positionIndicesServe)
        list.indices.resize(3 * TriangleCount(mesh));
    int32_t* out = list.indices.data();
    list.runs.emplace_back();
    PolygonCutter cutter;
    for (const CommandEntry& entry : CommandEntries(mesh.commands)) {
        if (entry.kind == CommandKind::MaterialSwitch) {
            const TriangleRun& last = list.runs.back();
            list.runs.push_back({entry.material, last.first + last.count, 0});
            continue;
        }
        const size_t triangles = PolygonTriangleCount(entry.corners);
        list.runs.back().count += 3 * triangles;
        if (list.positionIndicesServe)
            continue;
        cutter.Cut(mesh, entry.first, entry.corners);
        const int32_t* corners = &mesh.positionIndices[entry.first];
        for (size_t t = 0; t < triangles; ++t) {
            for (uint32_t corner : cutter.Triangle(t))
                *out++ = corners[corner];
        }
    }
    return list;
}
