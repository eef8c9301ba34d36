#include "engine/physics2d/nearest_edge_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace fm {

namespace {

// How far from each edge, in edge-grid cells, the cells near it learn of it: cells farther from
// every edge only know that much clearance and get no list.
constexpr double kReachInCells = 1.0;
// Upper bound on the fine cells along either axis (the subdivision shrinks for huge grids).
constexpr int kMaxCellsPerAxis = 1024;
// The safety margin: a share of a fine cell plus a share of the coordinates' size, far above
// the rounding of the float queries (a few units in the last place of the coordinates).
constexpr double kMarginOfCell = 1e-3;
constexpr double kMarginOfCoordinates = 1e-5;

struct Point {
    double x;
    double y;
};

// An edge prepared for many distance queries.
struct PreparedEdge {
    double ax, ay, abx, aby, inverseLengthSq;

    explicit PreparedEdge(const Segment2D& e)
        : ax(e.a.x), ay(e.a.y), abx(double{e.b.x} - e.a.x), aby(double{e.b.y} - e.a.y), inverseLengthSq(0.0) {
        // An edge too short to divide by is as good as its start.
        const double lengthSq = abx * abx + aby * aby;
        if (lengthSq > std::numeric_limits<double>::min()) inverseLengthSq = 1.0 / lengthSq;
    }

    double DistanceSquared(double x, double y) const {
        const double apx = x - ax;
        const double apy = y - ay;
        const double t = std::min(std::max((apx * abx + apy * aby) * inverseLengthSq, 0.0), 1.0);
        const double dx = apx - abx * t;
        const double dy = apy - aby * t;
        return dx * dx + dy * dy;
    }
};

struct Box {
    Point min;
    Point max;
};

bool Meets(const Box& box, const Segment2D& e) {
    // Clipping of the segment by the box's slabs.
    double t0 = 0.0;
    double t1 = 1.0;
    const double start[2] = {e.a.x, e.a.y};
    const double delta[2] = {double{e.b.x} - e.a.x, double{e.b.y} - e.a.y};
    const double lo[2] = {box.min.x, box.min.y};
    const double hi[2] = {box.max.x, box.max.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (delta[axis] == 0.0) {
            if (start[axis] < lo[axis] || start[axis] > hi[axis]) return false;
            continue;
        }
        double enter = (lo[axis] - start[axis]) / delta[axis];
        double leave = (hi[axis] - start[axis]) / delta[axis];
        if (enter > leave) std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
    }
    return t0 <= t1;
}

double BoxPointDistanceSquared(const Box& box, double x, double y) {
    const double dx = std::max({box.min.x - x, 0.0, x - box.max.x});
    const double dy = std::max({box.min.y - y, 0.0, y - box.max.y});
    return dx * dx + dy * dy;
}

// Distance between a box and a segment: zero when they meet, else attained at a corner of the
// box or an end of the segment (both are convex).
double MinDistanceSquared(const Box& box, const Segment2D& e, const PreparedEdge& prepared) {
    if (Meets(box, e)) return 0.0;
    double best = std::min(BoxPointDistanceSquared(box, e.a.x, e.a.y), BoxPointDistanceSquared(box, e.b.x, e.b.y));
    for (const Point corner : {box.min, Point{box.max.x, box.min.y}, box.max, Point{box.min.x, box.max.y}}) {
        best = std::min(best, prepared.DistanceSquared(corner.x, corner.y));
    }
    return best;
}

// Largest distance from the box to the segment: the distance to a segment is convex, so it
// peaks at a corner.
double MaxDistanceSquared(const Box& box, const PreparedEdge& prepared) {
    double worst = 0.0;
    for (const Point corner : {box.min, Point{box.max.x, box.min.y}, box.max, Point{box.min.x, box.max.y}}) {
        worst = std::max(worst, prepared.DistanceSquared(corner.x, corner.y));
    }
    return worst;
}

// The largest float not above the double (clearances must never be rounded up).
float FloatBelow(double value) {
    float f = static_cast<float>(value);
    if (static_cast<double>(f) > value) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}

}  // namespace

void NearestEdgeGrid::Build(const EdgeGrid& grid) {
    _cells.clear();
    _candidates.clear();
    _columns = _rows = 0;
    // Geometry that is not all finite numbers gets no fine grid; its queries scan the edge grid.
    const Bounds2D& bounds = grid.bounds();
    const bool finite = std::isfinite(bounds.min.x) && std::isfinite(bounds.min.y) && std::isfinite(bounds.max.x) &&
                        std::isfinite(bounds.max.y) && std::isfinite(grid.cellSize());
    if (grid.empty() || !finite) return;

    const std::span<const Segment2D> edges = grid.edges();
    const float coarse = grid.cellSize();
    int subdivision = kSubdivision;
    while (subdivision > 1 && std::max(grid.columns(), grid.rows()) * subdivision > kMaxCellsPerAxis) subdivision /= 2;
    const float size = coarse / static_cast<float>(subdivision);
    _origin = grid.origin();
    _inverseCellSize = 1.0f / size;
    _columns = grid.columns() * subdivision;
    _rows = grid.rows() * subdivision;
    const std::size_t cellCount = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
    _cells.assign(cellCount, Cell{});

    const double magnitude = std::max({std::abs(bounds.min.x), std::abs(bounds.min.y), std::abs(bounds.max.x),
                                       std::abs(bounds.max.y), 1.0f});
    const double margin = kMarginOfCell * size + kMarginOfCoordinates * magnitude;
    // Each cell's box is grown by the margin, to hold every point a query rounds into it.
    const double half = 0.5 * size + margin;
    const double halfDiagonal = half * std::sqrt(2.0) * (1.0 + 1e-9);
    const double reach = kReachInCells * double{coarse};

    std::vector<double> centerX(static_cast<std::size_t>(_columns));
    std::vector<double> centerY(static_cast<std::size_t>(_rows));
    for (int c = 0; c < _columns; ++c) centerX[static_cast<std::size_t>(c)] = _origin.x + size * (c + 0.5);
    for (int r = 0; r < _rows; ++r) centerY[static_cast<std::size_t>(r)] = _origin.y + size * (r + 0.5);
    const auto boxOf = [&](int column, int row) {
        const double x = centerX[static_cast<std::size_t>(column)];
        const double y = centerY[static_cast<std::size_t>(row)];
        return Box{{x - half, y - half}, {x + half, y + half}};
    };
    // The cells whose centre may lie within `reach` of the edge.
    struct Range {
        int c0, c1, r0, r1;
    };
    const auto cellsNear = [&](const Segment2D& e) {
        const auto first = [&](double v, float origin) {
            return std::max(static_cast<int>(std::floor((v - origin) / size - 0.5)), 0);
        };
        const auto last = [&](double v, float origin, int count) {
            return std::min(static_cast<int>(std::ceil((v - origin) / size)), count - 1);
        };
        return Range{first(std::min(e.a.x, e.b.x) - reach, _origin.x), last(std::max(e.a.x, e.b.x) + reach, _origin.x, _columns),
                     first(std::min(e.a.y, e.b.y) - reach, _origin.y), last(std::max(e.a.y, e.b.y) + reach, _origin.y, _rows)};
    };
    // One pass over the cells near each edge: every cell's nearest distance, and the edges
    // that may still turn out candidates (candidates lie within nearest + 2 half-diagonals + 2
    // margins of the centre, and nearest only falls), with their squared distances.
    struct Near {
        std::uint32_t cell;
        std::uint32_t edge;
        double distanceSq;
    };
    std::vector<Near> near;
    const double spread = 2.0 * halfDiagonal + 2.0 * margin;
    const double reachSq = reach * reach;
    std::vector<double> nearestSq(cellCount, std::numeric_limits<double>::infinity());
    for (std::uint32_t i = 0; i < edges.size(); ++i) {
        const PreparedEdge prepared(edges[i]);
        const auto [c0, c1, r0, r1] = cellsNear(edges[i]);
        for (int r = r0; r <= r1; ++r) {
            const double apy = centerY[static_cast<std::size_t>(r)] - prepared.ay;
            for (int c = c0; c <= c1; ++c) {
                const auto cell = static_cast<std::size_t>(r * _columns + c);
                const double distanceSq = prepared.DistanceSquared(centerX[static_cast<std::size_t>(c)], apy + prepared.ay);
                nearestSq[cell] = std::min(nearestSq[cell], distanceSq);
                if (distanceSq < reachSq) near.push_back({static_cast<std::uint32_t>(cell), i, distanceSq});
            }
        }
    }
    // Sorted into the cells by counting, in edge order.
    std::vector<std::uint32_t> start(cellCount + 1, 0);
    for (const Near& n : near) ++start[n.cell + 1];
    for (std::size_t c = 0; c < cellCount; ++c) start[c + 1] += start[c];
    std::vector<Near> byCell(near.size());
    {
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        for (const Near& n : near) byCell[next[n.cell]++] = n;
    }

    for (int row = 0; row < _rows; ++row) {
        for (int column = 0; column < _columns; ++column) {
            const auto index = static_cast<std::size_t>(row * _columns + column);
            Cell& cell = _cells[index];
            const double nearest = std::sqrt(nearestSq[index]);  // exact below reach, else at least reach
            const double clearance = std::min(nearest, reach) - halfDiagonal - margin;
            cell.clearance = clearance > 0.0 ? FloatBelow(clearance) : 0.0f;
            if (cell.clearance > 0.0f) {
                // No edge touches two neighbouring clear cells, so nothing lies between them:
                // they share their status. Only the first cell of each run is tested.
                if (column > 0 && _cells[index - 1].clearance > 0.0f) {
                    cell.inside = _cells[index - 1].inside;
                } else if (row > 0 && _cells[index - static_cast<std::size_t>(_columns)].clearance > 0.0f) {
                    cell.inside = _cells[index - static_cast<std::size_t>(_columns)].inside;
                } else {
                    cell.inside = grid.Contains({static_cast<float>(centerX[static_cast<std::size_t>(column)]),
                                                 static_cast<float>(centerY[static_cast<std::size_t>(row)])});
                }
            }
            // Cells whose every candidate lies within reach get a list.
            if (!(nearest + spread < reach)) continue;
            const std::span<const Near> around(byCell.data() + start[index], byCell.data() + start[index + 1]);
            const Box box = boxOf(column, row);
            // The smallest farthest distance; only edges near the centre can give it, for the
            // farthest distance is at least the distance to the centre.
            const double nearLimit = nearest + halfDiagonal;
            const double spreadLimit = nearest + spread;
            double farthestSq = std::numeric_limits<double>::infinity();
            for (const Near& n : around) {
                if (n.distanceSq > nearLimit * nearLimit) continue;
                farthestSq = std::min(farthestSq, MaxDistanceSquared(box, PreparedEdge(edges[n.edge])));
            }
            // Candidates: edges within it (+ margin) of the box. The distance to the box lies
            // between the distance to the centre less the half-diagonal and that distance.
            const double limit = std::sqrt(farthestSq) + 2.0 * margin;
            const double far = std::min(limit + halfDiagonal, spreadLimit);
            const auto first = static_cast<std::uint32_t>(_candidates.size());
            for (const Near& n : around) {
                if (n.distanceSq > far * far) continue;
                const Segment2D& e = edges[n.edge];
                if (n.distanceSq <= limit * limit || MinDistanceSquared(box, e, PreparedEdge(e)) <= limit * limit) {
                    _candidates.push_back({PrepareSegment(e.a.x, e.a.y, e.b.x, e.b.y), n.edge});
                }
            }
            const std::size_t count = _candidates.size() - first;
            if (count == 0 || count > 0xFFFF) {
                _candidates.resize(first);
                continue;
            }
            cell.first = first;
            cell.count = static_cast<std::uint16_t>(count);
            cell.listed = true;
        }
    }
}

}  // namespace fm
