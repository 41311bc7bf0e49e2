/*
 * Answers graph and geometry questions about a LevelFile: whether its edges can be drawn in one
 * stroke, how hard that is, and whether the figure is fair and legible to play. The graph side
 * packs incident edges into an Adjacency that the piece search, the Euler route, the random
 * strokes and the route check walk. The geometric side sorts bounding boxes into a BoxGrid, so
 * exact distances and meetings are computed only for parts whose boxes overlap. The checks return
 * messages, and CheckLevel joins those that need nothing beyond the level itself. Corner indices
 * and point lists are used unchecked, so paths must name existing corners and hold points.
 */
#include "board/LevelGraph.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "engine/Random.hpp"

namespace game {

using engine::Expected;
using engine::Vector2;

namespace LevelGraph {

namespace {

// Incident edges per corner, packed: the edges of corner v are edges[offsets[v] .. offsets[v + 1]).
struct Adjacency {
  // One entry more than there are corners, so the last corner's range has an end too; a corner
  // without edges has an empty range.
  std::vector<int> offsets;
  // Holds twice as many entries as the level has edges, since an edge is listed under both its
  // ends. An edge that returns to its own corner is listed there twice and adds 2 to its degree.
  std::vector<int> edges;

  // A counting sort: count the edge ends one slot to the right, sum them into start offsets, then
  // place the edges. With three corners and edges (0,1) and (1,2), the counts {0,1,2,1} become
  // offsets {0,1,3,4} and the packed list is 0 | 0,1 | 1.
  explicit Adjacency(const LevelFile& level) : offsets(level.corners.size() + 1, 0) {
    for (const auto& p : level.paths) {
      ++offsets[p.corners[0] + 1];
      ++offsets[p.corners[1] + 1];
    }
    std::partial_sum(offsets.begin(), offsets.end(), offsets.begin());
    edges.resize(offsets.back());
    // The next free slot per corner. It is a copy because the offsets themselves must keep marking
    // the range starts. Since edges are placed by rising index, a corner's list is ascending.
    std::vector<int> fill(offsets.begin(), offsets.end() - 1);
    for (int e = 0; e < static_cast<int>(level.paths.size()); ++e) {
      edges[fill[level.paths[e].corners[0]]++] = e;
      edges[fill[level.paths[e].corners[1]]++] = e;
    }
  }
  int Degree(int v) const { return offsets[v + 1] - offsets[v]; }
};

// `corner` must be one of the edge's two ends. For an edge that starts and ends at the same corner
// the result is that corner again.
int Other(const LevelPath& p, int corner) { return p.corners[0] == corner ? p.corners[1] : p.corners[0]; }

std::string Join(const std::vector<int>& values) {
  std::string s;
  for (std::size_t i = 0; i < values.size(); ++i) s += (i ? ", " : "") + std::to_string(values[i]);
  return s;
}

// Signed area of the parallelogram: |a| |b| times the sine of the angle from a to b, hence zero
// for parallel vectors.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Projects p onto the line and clamps the foot to the segment. For p (5, 4) and the segment (0, 0)
// to (2, 0), t is 10 / 4, clamped to 1, so the distance is taken to (2, 0) and is 5. A zero-length
// segment uses t = 0, the distance to a.
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float len2 = ab.sqrMagnitude();
  float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return Vector2::Distance(p, a + ab * t);
}

float DistanceToPolyline(Vector2 p, const std::vector<Vector2>& points) {
  // Starting from the first point makes a one-point polyline work; an empty one is not allowed.
  float best = Vector2::Distance(p, points.front());
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    best = std::min(best, DistanceToSegment(p, points[i], points[i + 1]));
  return best;
}

// Where segments ab and cd meet: none, one point, or an overlap of positive length.
struct Meeting {
  enum Kind { None, Point, Overlap } kind = None;
  // For an overlap, the end of the shared stretch that lies nearer to a. Meaningless when the kind
  // is None.
  Vector2 at;
};

// Solves a + r * t = c + s * u; the segments meet where both t and u lie within 0 to 1. For (0,
// 0)-(2, 0) and (1, -1)-(1, 1), denom is 4, t and u are both 0.5, and the point is (1, 0).
Meeting Meet(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const float eps = 1e-6f;
  Vector2 r = b - a, s = d - c, ca = c - a;
  float denom = Cross(r, s);
  float scale = std::max(r.sqrMagnitude(), s.sqrMagnitude());
  // The cross product grows with the square of the figure's size, so it is compared with a squared
  // length and not with a fixed number. A zero-length segment gives 0 here and goes on to the
  // parallel case.
  if (std::fabs(denom) > eps * scale) {
    float t = Cross(ca, s) / denom;
    float u = Cross(ca, r) / denom;
    if (t < -eps || t > 1 + eps || u < -eps || u > 1 + eps) return {};
    return {Meeting::Point, a + r * t};
  }
  // Cross(ca, r) divided by the length of r is the distance of c from the line through a and b, so
  // only lines within 1e-4 of each other go on as collinear. A zero-length ab has no direction to
  // measure along and yields None.
  float rl2 = r.sqrMagnitude();
  if (rl2 == 0 || std::fabs(Cross(ca, r)) > 1e-4f * std::sqrt(rl2)) return {};  // parallel, apart
  // Positions of c and d along ab, as fractions of its length, clipped to ab on the next line. For
  // ab (0, 0)-(4, 0) and cd (3, 0)-(6, 0) they are 0.75 and 1.5, clipped to 0.75 and 1: an overlap
  // of length 1 starting at (3, 0).
  float t0 = Vector2::Dot(c - a, r) / rl2, t1 = Vector2::Dot(d - a, r) / rl2;
  float lo = std::max(0.0f, std::min(t0, t1)), hi = std::min(1.0f, std::max(t0, t1));
  if (hi < lo - eps) return {};
  // A shared stretch of at most 1e-4 counts as touching in a point. The distinction matters to
  // callers: edges may touch at a shared corner but may not run along each other.
  if ((hi - lo) * std::sqrt(rl2) > 1e-4f) return {Meeting::Overlap, a + r * lo};
  return {Meeting::Point, a + r * lo};
}

struct Box {
  Vector2 lo, hi;
  // The comparisons include equality, so boxes that merely touch overlap. Horizontal and vertical
  // segments have boxes of zero height or width and would otherwise be missed.
  bool Overlaps(const Box& o) const { return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y; }
};

Box BoundsOf(Vector2 a, Vector2 b) {
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// Turns the overlap test into a distance filter: two boxes each grown by half a distance, or one
// grown by all of it, overlap whenever their contents come within that distance. Pairs further
// apart may pass as well, so callers still measure.
Box Grown(Box b, float by) { return {{b.lo.x - by, b.lo.y - by}, {b.hi.x + by, b.hi.y + by}}; }

// A uniform grid of at most about as many cells as boxes, each cell listing the boxes that reach
// into it in ascending order.
struct BoxGrid {
  // Bounds of all the boxes; its low corner is the grid's origin.
  Box all;
  float cell = 1;
  int columns = 0, rows = 0;
  std::vector<std::vector<int>> cells;

  // Lists each box in every cell between those of its low and high corners. Without boxes the grid
  // keeps no cells, and columns and rows stay 0.
  explicit BoxGrid(const std::vector<Box>& boxes) {
    const int n = static_cast<int>(boxes.size());
    if (n == 0) return;
    all = boxes[0];
    for (const Box& b : boxes)
      all = {{std::min(all.lo.x, b.lo.x), std::min(all.lo.y, b.lo.y)},
             {std::max(all.hi.x, b.hi.x), std::max(all.hi.y, b.hi.y)}};
    // The number of cells aimed at along each axis. For 100 boxes spread over 20 by 10, side is 10
    // and the cell at least 2 wide; with no larger median that gives 11 columns and 6 rows.
    const float side = std::sqrt(static_cast<float>(n));
    // No smaller than the median box, or boxes long against the figure (a star's arms) would each
    // fill a great many cells.
    std::vector<float> sizes;
    sizes.reserve(boxes.size());
    for (const Box& b : boxes) sizes.push_back(std::max(b.hi.x - b.lo.x, b.hi.y - b.lo.y));
    // Only the middle element is needed, so a partial ordering replaces a full sort.
    std::nth_element(sizes.begin(), sizes.begin() + n / 2, sizes.end());
    // The 1e-3 floor keeps the divisions in Column and Row defined when all boxes shrink to the
    // same point.
    cell = std::max({1e-3f, (all.hi.x - all.lo.x) / side, (all.hi.y - all.lo.y) / side, sizes[n / 2]});
    // One more than the index of the far edge, because a coordinate exactly on the high bound
    // still needs a cell of its own.
    columns = Column(all.hi.x) + 1;
    rows = Row(all.hi.y) + 1;
    cells.resize(static_cast<std::size_t>(columns) * rows);
    for (int i = 0; i < n; ++i)
      for (int y = Row(boxes[i].lo.y); y <= Row(boxes[i].hi.y); ++y)
        for (int x = Column(boxes[i].lo.x); x <= Column(boxes[i].hi.x); ++x)
          cells[static_cast<std::size_t>(y) * columns + x].push_back(i);
  }
  // The cast truncates toward zero, which equals rounding down only because the coordinates passed
  // in are never below the grid's low corner.
  int Column(float x) const { return static_cast<int>((x - all.lo.x) / cell); }
  int Row(float y) const { return static_cast<int>((y - all.lo.y) / cell); }
  // A pair sharing several cells belongs to the one holding its overlap's low corner.
  std::size_t Home(const Box& p, const Box& q) const {
    // The overlap's low corner lies in both boxes, so both are listed in its cell, and exactly one
    // cell accepts the pair. This holds only for boxes that do overlap.
    return static_cast<std::size_t>(Row(std::max(p.lo.y, q.lo.y))) * columns +
           static_cast<std::size_t>(Column(std::max(p.lo.x, q.lo.x)));
  }
};

// Every pair of overlapping boxes, in ascending (i, j) order: near-linear unless the figure's parts
// all pile up in one place.
std::vector<std::pair<int, int>> OverlappingPairs(const std::vector<Box>& boxes) {
  std::vector<std::pair<int, int>> pairs;
  if (boxes.size() < 2) return pairs;
  BoxGrid grid(boxes);
  for (std::size_t c = 0; c < grid.cells.size(); ++c) {
    const auto& items = grid.cells[c];
    for (std::size_t a = 0; a < items.size(); ++a)
      for (std::size_t b = a + 1; b < items.size(); ++b) {
        const Box& p = boxes[items[a]];
        const Box& q = boxes[items[b]];
        // The overlap test must come first, as Home has no meaning for boxes that are apart. The
        // Home test then drops the repeats from other shared cells.
        if (p.Overlaps(q) && grid.Home(p, q) == c) pairs.emplace_back(items[a], items[b]);
      }
  }
  // The pairs were found cell by cell; sorting makes their order depend on box indices and not on
  // the grid's layout.
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// Visits the pairs of overlapping boxes (i < j) group pair by group pair within each cell, where
// `group` is non-decreasing in the box's index (its edge, say). `visit(i, j)` returning false ends
// the visits of that group pair in that cell: the caller has what it needs from it. So boxes piled
// up in one place (coincident points) cost about one visit per group pair, not one per pair. A pair
// sharing several cells may be visited in each of them.
template <class Visit>
void VisitOverlappingPairs(const std::vector<Box>& boxes, const std::vector<int>& group, Visit&& visit) {
  if (boxes.size() < 2) return;
  BoxGrid grid(boxes);
  std::vector<std::pair<std::size_t, std::size_t>> runs;  // [begin, end) of one group in a cell
  for (std::size_t c = 0; c < grid.cells.size(); ++c) {
    const auto& items = grid.cells[c];
    // A cell's items are ascending and groups do not decrease with the index, so equal groups
    // stand side by side. Items of groups 4, 4, 7 give the runs [0, 2) and [2, 3).
    runs.clear();
    for (std::size_t k = 0; k < items.size(); ++k)
      if (k == 0 || group[items[k]] != group[items[k - 1]])
        runs.emplace_back(k, k + 1);
      else
        runs.back().second = k + 1;
    // Starting t at r includes the pairs within one group, which is how an edge crossing itself is
    // found.
    for (std::size_t r = 0; r < runs.size(); ++r)
      for (std::size_t t = r; t < runs.size(); ++t) {
        // Reset for each pair of runs, so a false from `visit` stops both inner loops for this
        // pair only.
        bool going = true;
        // Within a single run b starts after a, so no box is paired with itself; across runs the
        // later run holds the larger indices. Either way `visit` receives i < j.
        for (std::size_t a = runs[r].first; going && a < runs[r].second; ++a)
          for (std::size_t b = r == t ? a + 1 : runs[t].first; going && b < runs[t].second; ++b) {
            const Box& p = boxes[items[a]];
            const Box& q = boxes[items[b]];
            if (p.Overlaps(q)) going = visit(items[a], items[b]);
          }
      }
  }
}

// A square around the circle of that radius. Its corners reach further than the circle, so an
// overlap only makes a candidate and the true distance must still be tested.
Box PointBox(Vector2 p, float radius) { return Grown(BoundsOf(p, p), radius); }

// Direction in which an edge leaves `corner` along its first segment.
Vector2 LeavingDirection(const LevelPath& p, int corner) {
  // Needs at least two points. At the edge's far end the direction runs backwards, from the last
  // point to the one before it.
  const auto& pts = p.points;
  if (p.corners[0] == corner) return (pts[1] - pts[0]).normalized();
  return (pts[pts.size() - 2] - pts.back()).normalized();
}

bool Near(Vector2 a, Vector2 b, float tolerance) { return Vector2::Distance(a, b) <= tolerance; }

}  // namespace

// Prints up to three decimals and strips what carries no information: 2.5 becomes "2.500" and then
// "2.5", and 120 stops at the decimal point, giving "120". A tiny negative such as -0.0001 is cut
// down to "-0", which the last test turns into "0".
std::string FormatNumber(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(value));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string FormatPoint(Vector2 p) { return "(" + FormatNumber(p.x) + ", " + FormatNumber(p.y) + ")"; }

// Gives the same numbers as Adjacency::Degree without building the edge lists; an edge from a
// corner to itself counts 2.
std::vector<int> Degrees(const LevelFile& level) {
  std::vector<int> degree(level.corners.size(), 0);
  for (const auto& p : level.paths) {
    ++degree[p.corners[0]];
    ++degree[p.corners[1]];
  }
  return degree;
}

// Each edge adds 2 to the sum of all degrees, so the number of odd corners is always even. That is
// why callers tell apart 0, 2 and more.
std::vector<int> OddCorners(const LevelFile& level) {
  std::vector<int> odd;
  auto degree = Degrees(level);
  for (int v = 0; v < static_cast<int>(degree.size()); ++v)
    if (degree[v] % 2 == 1) odd.push_back(v);
  return odd;
}

// Depth-first search with an explicit stack from each corner not yet reached. Corners without
// edges belong to no piece. The pieces come out ordered by their smallest corner, each sorted in
// itself.
std::vector<std::vector<int>> Pieces(const LevelFile& level) {
  Adjacency adj(level);
  std::vector<int> piece(level.corners.size(), -1);
  std::vector<std::vector<int>> pieces;
  std::vector<int> stack;
  for (int s = 0; s < static_cast<int>(level.corners.size()); ++s) {
    if (piece[s] >= 0 || adj.Degree(s) == 0) continue;
    int id = static_cast<int>(pieces.size());
    pieces.emplace_back();
    piece[s] = id;
    stack.push_back(s);
    while (!stack.empty()) {
      int v = stack.back();
      stack.pop_back();
      pieces[id].push_back(v);
      for (int k = adj.offsets[v]; k < adj.offsets[v + 1]; ++k) {
        int w = Other(level.paths[adj.edges[k]], v);
        // Corners are marked when pushed, not when popped, so one reachable over several edges
        // still enters the stack once.
        if (piece[w] < 0) {
          piece[w] = id;
          stack.push_back(w);
        }
      }
    }
    std::sort(pieces[id].begin(), pieces[id].end());
  }
  return pieces;
}

// A figure without edges has no pieces and so does not count as connected, while stray corners
// without edges do not break the connection.
bool IsConnected(const LevelFile& level) { return Pieces(level).size() == 1; }

// Euler's rule: with two odd corners a single stroke must begin at one and end at the other; with
// none it can begin at any corner that has an edge. A line through corners 0-1-2 gives {0, 2}, a
// triangle gives all three, and a figure that cannot be traced gives an empty list.
std::vector<int> ValidStartCorners(const LevelFile& level) {
  if (!IsConnected(level)) return {};
  auto odd = OddCorners(level);
  if (odd.size() == 2) return odd;
  if (!odd.empty()) return {};
  std::vector<int> starts;
  auto degree = Degrees(level);
  for (int v = 0; v < static_cast<int>(degree.size()); ++v)
    if (degree[v] > 0) starts.push_back(v);
  return starts;
}

// Hierholzer's algorithm with explicit stacks, in time linear in corners, edges and points. It
// fails for a figure without edges, with more than two odd corners, or in several pieces; the last
// shows only after the walk.
Expected<EulerRoute> FindEulerRoute(const LevelFile& level) {
  if (level.paths.empty()) return Expected<EulerRoute>::Error("the figure has no edges");
  const int cornerCount = static_cast<int>(level.corners.size());
  Adjacency adj(level);

  std::vector<int> odd;
  int start = -1;
  for (int v = 0; v < cornerCount; ++v) {
    if (adj.Degree(v) % 2 == 1) odd.push_back(v);
    if (start < 0 && adj.Degree(v) > 0) start = v;
  }
  if (odd.size() != 0 && odd.size() != 2)
    return Expected<EulerRoute>::Error(std::to_string(odd.size()) + " corners have an odd number of edges (corners " +
                                       Join(odd) + "); one stroke needs 0 or 2");
  // With two odd corners the walk has to begin at one of them; from an even corner the emitted
  // edges would not join into one stroke.
  if (odd.size() == 2) start = odd[0];

  const int edgeCount = static_cast<int>(level.paths.size());
  // An edge is listed under both its ends, so moving one corner's cursor is not enough to keep it
  // from being taken again from the other.
  std::vector<char> used(edgeCount, 0);
  // The first entry at each corner not yet looked at. Cursors only move forward, so a corner
  // visited many times does not rescan its list.
  std::vector<int> cursor(adj.offsets.begin(), adj.offsets.end() - 1);
  // The two stacks move together: an entry in edgeStack is the edge by which the corner beside it
  // was reached, with -1 for the start.
  std::vector<int> cornerStack{start}, edgeStack{-1};
  cornerStack.reserve(edgeCount + 1);
  edgeStack.reserve(edgeCount + 1);
  std::vector<int> corners, edges;
  corners.reserve(edgeCount + 1);
  edges.reserve(edgeCount + 1);
  // Walks until a corner has no untraced edge, then emits corners while backing up; a corner with
  // edges left starts a detour that is thereby spliced in. On a triangle with edges 0 (0,1), 1
  // (1,2) and 2 (2,0) it emits corners 0, 2, 1, 0 and edges 2, 1, 0, -1, the route in reverse.
  while (!cornerStack.empty()) {
    int v = cornerStack.back();
    int& c = cursor[v];
    const int end = adj.offsets[v + 1];
    while (c < end && used[adj.edges[c]]) ++c;
    if (c == end) {
      corners.push_back(v);
      edges.push_back(edgeStack.back());
      cornerStack.pop_back();
      edgeStack.pop_back();
    } else {
      int e = adj.edges[c++];
      used[e] = 1;
      cornerStack.push_back(Other(level.paths[e], v));
      edgeStack.push_back(e);
    }
  }
  // There is one emitted entry per edge plus the -1 of the start. Fewer means that some edges
  // could not be reached, although the degrees allowed a stroke.
  if (static_cast<int>(edges.size()) - 1 != edgeCount) {
    auto pieces = Pieces(level);
    return Expected<EulerRoute>::Error("the figure falls apart into " + std::to_string(pieces.size()) + " pieces");
  }

  EulerRoute route;
  route.corners.assign(corners.rbegin(), corners.rend());
  // Starting one past rbegin drops the -1, so edges[k] leads from corners[k] to corners[k + 1].
  route.edges.assign(edges.rbegin() + 1, edges.rend());
  route.reversed.reserve(route.edges.size());
  // Consecutive edges share their corner point, so each adds one point less than it has. Three
  // straight edges make 1 + 3 = 4 points.
  std::size_t pointCount = 1;
  for (int e : route.edges) pointCount += level.paths[e].points.size() - 1;
  route.points.reserve(pointCount);
  for (std::size_t k = 0; k < route.edges.size(); ++k) {
    const LevelPath& p = level.paths[route.edges[k]];
    // Edges are stored in one direction but may be traced in the other; the corner the route
    // stands on decides.
    bool reversed = p.corners[0] != route.corners[k];
    route.reversed.push_back(reversed);
    // From the second edge on, the first point is already there as the last point of the edge
    // before.
    std::size_t skip = k == 0 ? 0 : 1;
    if (reversed)
      route.points.insert(route.points.end(), p.points.rbegin() + skip, p.points.rend());
    else
      route.points.insert(route.points.end(), p.points.begin() + skip, p.points.end());
  }
  return route;
}

// Random strokes from random corners, each choosing among the untraced edges at its corner until it
// is stuck or done; returns how many edges each stroke traced.
static std::vector<int> RandomStrokeLengths(const LevelFile& level, const Adjacency& adj, int strokes,
                                            std::uint32_t seed) {
  const int edgeCount = static_cast<int>(level.paths.size());
  // Corners without edges would give strokes of length 0 and distort the shares. At least one edge
  // must exist, or there is no corner to draw from; both callers return early in that case.
  std::vector<int> starts;
  for (int v = 0; v < static_cast<int>(level.corners.size()); ++v)
    if (adj.Degree(v) > 0) starts.push_back(v);
  std::mt19937 rng(seed);
  std::vector<char> traced(edgeCount);
  std::vector<int> open, lengths;
  for (int s = 0; s < strokes; ++s) {
    std::fill(traced.begin(), traced.end(), 0);
    // The bounds passed are 0 and the list's size, so this relies on UniformInt leaving out its
    // upper bound.
    int v = starts[engine::UniformInt(rng, 0, static_cast<int>(starts.size()))];
    int done = 0;
    while (done < edgeCount) {
      open.clear();
      for (int k = adj.offsets[v]; k < adj.offsets[v + 1]; ++k)
        if (!traced[adj.edges[k]]) open.push_back(adj.edges[k]);
      if (open.empty()) break;
      int e = open[engine::UniformInt(rng, 0, static_cast<int>(open.size()))];
      traced[e] = 1;
      ++done;
      v = Other(level.paths[e], v);
    }
    lengths.push_back(done);
  }
  return lengths;
}

// The share of random strokes that get stuck before tracing every edge, from 0 to 1: 50 stuck out
// of 200 give 0.25. A simple closed loop gives 0, since no choice on it can go wrong. Without
// edges or strokes the result is 0 too.
float Difficulty(const LevelFile& level, int strokes, std::uint32_t seed) {
  const int edgeCount = static_cast<int>(level.paths.size());
  if (edgeCount == 0 || strokes <= 0) return 0;
  int stuck = 0;
  for (int done : RandomStrokeLengths(level, Adjacency(level), strokes, seed))
    if (done < edgeCount) ++stuck;
  return static_cast<float>(stuck) / static_cast<float>(strokes);
}

// Tests for a vertical axis only, halfway between the leftmost and rightmost corners. Corners are
// paired with their mirror images first, then each edge must find one that joins the paired
// corners and passes near its mirrored middle.
bool IsMirrorSymmetric(const LevelFile& level, float tolerance) {
  if (level.corners.empty()) return false;
  float low = level.corners[0].position.x, high = low;
  for (const auto& c : level.corners) low = std::min(low, c.position.x), high = std::max(high, c.position.x);
  const float axis = (low + high) / 2;
  auto mirror = [&](Vector2 p) { return Vector2{2 * axis - p.x, p.y}; };
  // image[i] is the first corner within the tolerance of corner i's mirrored position; a corner on
  // the axis is its own image.
  std::vector<int> image(level.corners.size(), -1);
  for (std::size_t i = 0; i < level.corners.size(); ++i) {
    for (std::size_t j = 0; j < level.corners.size() && image[i] < 0; ++j)
      if (Near(mirror(level.corners[i].position), level.corners[j].position, tolerance)) image[i] = int(j);
    if (image[i] < 0) return false;
  }
  for (const LevelPath& p : level.paths) {
    if (p.points.empty()) return false;
    // The middle point tells apart edges that join the same two corners, such as two arcs. For a
    // two-point edge it is index 1, an end, so there the corners alone decide.
    Vector2 middle = mirror(p.points[p.points.size() / 2]);
    bool found = false;
    for (const LevelPath& q : level.paths) {
      bool sameEnds = (q.corners[0] == image[p.corners[0]] && q.corners[1] == image[p.corners[1]]) ||
                      (q.corners[0] == image[p.corners[1]] && q.corners[1] == image[p.corners[0]]);
      if (!sameEnds || q.points.empty()) continue;
      // The distance is taken to the segments and not to the points, so the two curves may have
      // their points at different places along the way.
      float nearest = std::numeric_limits<float>::max();
      for (std::size_t k = 0; k + 1 < q.points.size(); ++k)
        nearest = std::min(nearest, DistanceToSegment(middle, q.points[k], q.points[k + 1]));
      if (q.points.size() == 1) nearest = Vector2::Distance(middle, q.points[0]);
      found = found || nearest < tolerance * 3;
    }
    if (!found) return false;
  }
  return true;
}

// Adds up edges, corners with three or more edges, 2 when only two corners can start the stroke,
// and up to 4 for late failures. A house with both diagonals has 8 edges, 4 such corners and 2 odd
// ones, hence 14; if 25 of 100 strokes fail late, 15.
float PlayerGrade(const LevelFile& level, int strokes, std::uint32_t seed) {
  const int edgeCount = static_cast<int>(level.paths.size());
  if (edgeCount == 0 || strokes <= 0) return 0;
  Adjacency adj(level);
  int choices = 0;
  for (int v = 0; v < static_cast<int>(level.corners.size()); ++v)
    if (adj.Degree(v) >= 3) ++choices;
  const bool twoStarts = OddCorners(level).size() == 2;
  int late = 0;  // stuck only after half the figure: a wrong choice that shows late
  // Doubling `done` avoids the rounding of half an odd number: of 7 edges, 4 traced count as late
  // (8 >= 7), 3 do not (6 < 7).
  for (int done : RandomStrokeLengths(level, adj, strokes, seed))
    if (done < edgeCount && 2 * done >= edgeCount) ++late;
  float lateShare = static_cast<float>(late) / static_cast<float>(strokes);
  return static_cast<float>(edgeCount + choices) + (twoStarts ? 2.0f : 0.0f) + 4 * lateShare;
}

// Compares both ends of every edge with the corners they name, since the graph code trusts the
// indices while the geometry uses the points. Each edge needs at least one point.
std::vector<std::string> CheckEndpoints(const LevelFile& level) {
  std::vector<std::string> problems;
  for (std::size_t e = 0; e < level.paths.size(); ++e) {
    const LevelPath& p = level.paths[e];
    const char* names[2] = {"first", "last"};
    Vector2 ends[2] = {p.points.front(), p.points.back()};
    for (int k = 0; k < 2; ++k) {
      Vector2 corner = level.corners[p.corners[k]].position;
      if (!Near(ends[k], corner, kEndpointTolerance))
        problems.push_back("edge " + std::to_string(e) + ": " + names[k] + " point " + FormatPoint(ends[k]) +
                           " is not on corner " + std::to_string(p.corners[k]) + " " + FormatPoint(corner));
    }
  }
  return problems;
}

// Tests the same conditions as FindEulerRoute but collects every failure instead of stopping at
// the first. Stray corners are reported separately because Pieces leaves them out.
std::vector<std::string> CheckTraceable(const LevelFile& level) {
  std::vector<std::string> problems;
  if (level.paths.empty()) return {"figure: has no edges"};
  auto degree = Degrees(level);
  for (std::size_t v = 0; v < degree.size(); ++v)
    if (degree[v] == 0) problems.push_back("corner " + std::to_string(v) + ": belongs to no edge");
  auto pieces = Pieces(level);
  if (pieces.size() > 1) {
    std::string list;
    for (std::size_t i = 0; i < pieces.size(); ++i) list += (i ? " and {" : "{") + Join(pieces[i]) + "}";
    problems.push_back("figure: falls apart into " + std::to_string(pieces.size()) + " pieces: corners " + list);
  }
  auto odd = OddCorners(level);
  if (odd.size() > 2)
    problems.push_back("figure: " + std::to_string(odd.size()) + " corners have an odd number of edges (corners " +
                       Join(odd) + "); one stroke needs 0 or 2");
  return problems;
}

// Gathers its messages in a fixed order: corners too close, coinciding points, corners near
// foreign edges, narrow angles, crossings, then points outside the play area. One grid pass finds
// the candidates for both clearance and crossings; the exact tests on those near edges follow
// after it.
std::vector<std::string> CheckFairness(const LevelFile& level) {
  std::vector<std::string> problems;
  const auto& corners = level.corners;
  const auto& paths = level.paths;
  const int cornerCount = static_cast<int>(corners.size());
  const int edgeCount = static_cast<int>(paths.size());

  // Boxes reaching half the minimum distance overlap for every pair that is too close, and for
  // some diagonal neighbours that are not, which the distance below sorts out.
  std::vector<Box> cornerBoxes;
  for (const auto& c : corners) cornerBoxes.push_back(PointBox(c.position, kMinCornerDistance / 2));
  for (auto [a, b] : OverlappingPairs(cornerBoxes)) {
    float d = Vector2::Distance(corners[a].position, corners[b].position);
    if (d < kMinCornerDistance)
      problems.push_back("corner " + std::to_string(b) + ": only " + FormatNumber(d) + " from corner " +
                         std::to_string(a) + " (at least " + FormatNumber(kMinCornerDistance) + " needed)");
  }

  for (int e = 0; e < edgeCount; ++e) {
    const auto& pts = paths[e].points;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
      if (Vector2::Distance(pts[i], pts[i + 1]) < 1e-4f)
        problems.push_back("edge " + std::to_string(e) + ": points " + std::to_string(i) + " and " +
                           std::to_string(i + 1) + " coincide");
  }

  // One grid holds the segments and, after them, the corners grown by the clearance: a corner's pairs
  // with segments are the candidates for the clearance check, the segments' pairs for crossings.
  struct Segment {
    // The segment's position within its edge; segments whose index differs by at most 1 share a
    // point by construction.
    int edge, index;
    Vector2 a, b;
    Box box;
  };
  std::vector<Segment> segments;
  for (int e = 0; e < edgeCount; ++e) {
    const auto& pts = paths[e].points;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
      segments.push_back({e, static_cast<int>(i), pts[i], pts[i + 1], BoundsOf(pts[i], pts[i + 1])});
  }
  // Splits the box indices: below it they are segments, from it on corner v stands at segmentCount
  // + v.
  const int segmentCount = static_cast<int>(segments.size());
  std::vector<Box> boxes;
  std::vector<int> groups;  // a segment's edge; past the edges, one group per corner
  for (const auto& seg : segments) {
    boxes.push_back(seg.box);
    groups.push_back(seg.edge);
  }
  for (int v = 0; v < cornerCount; ++v) {
    // The corner's box takes the whole clearance because the segments' boxes are not grown.
    boxes.push_back(PointBox(corners[v].position, kMinCornerEdgeClearance));
    groups.push_back(edgeCount + v);
  }

  // Crossings: segments of different edges may meet only at a corner both edges share; segments of one
  // edge only where they follow each other. One report per pair of edges, the first in index order.
  struct Crossing {
    // Indices into `segments`, kept as the sort key for the messages.
    int i, j;
    std::string what;
  };
  std::vector<Crossing> crossings;
  // Segments are stored edge by edge and i < j, so the smaller edge comes first and a pair has
  // just one key. The set is needed because the same two edges can meet again in another cell.
  std::set<std::pair<int, int>> reported;
  std::vector<std::pair<int, int>> nearEdges;  // (corner, edge)
  const float cornerSlack = 0.05f;
  VisitOverlappingPairs(boxes, groups, [&](int i, int j) {
    // Corners come after all segments, so testing j is enough: whenever a corner is involved, j is
    // one.
    if (j >= segmentCount) {
      // A corner near a segment: one pair tells all of that corner and edge; two corners: checked above.
      if (i < segmentCount) nearEdges.emplace_back(j - segmentCount, segments[i].edge);
      return false;
    }
    const Segment& s = segments[i];
    const Segment& t = segments[j];
    if (reported.count({s.edge, t.edge})) return false;
    // Returning true keeps the visits going, since later segments of the same edge may still cross
    // this one.
    if (s.edge == t.edge && std::abs(s.index - t.index) <= 1) return true;
    Meeting m = Meet(s.a, s.b, t.a, t.b);
    if (m.kind == Meeting::None) return true;
    // With crossings allowed, straight edges may cross; they may still not run along each other, and
    // curved edges never cross.
    const bool curved = paths[s.edge].points.size() > 2 || paths[t.edge].points.size() > 2;
    if (s.edge != t.edge && level.crossings && m.kind != Meeting::Overlap && !curved) return true;
    // Only a single point can be excused by a shared corner. An overlap is reported even there, as
    // the two edges would be drawn on top of each other.
    if (m.kind == Meeting::Point && s.edge != t.edge) {
      bool atSharedCorner = false;
      for (int k = 0; k < 2; ++k)
        for (int l = 0; l < 2; ++l) {
          int c = paths[s.edge].corners[k];
          // Sharing a corner is not enough: the meeting must lie at it, or two edges from one
          // corner could cross again further out.
          if (c == paths[t.edge].corners[l] && Near(m.at, corners[c].position, cornerSlack)) atSharedCorner = true;
        }
      if (atSharedCorner) return true;
    }
    reported.emplace(s.edge, t.edge);
    std::string what;
    if (s.edge == t.edge)
      what = "crosses itself at " + FormatPoint(m.at);
    else if (m.kind == Meeting::Overlap)
      what = "runs along edge " + std::to_string(t.edge) + " from " + FormatPoint(m.at);
    else
      what = "crosses edge " + std::to_string(t.edge) + " at " + FormatPoint(m.at) +
             (level.crossings ? " (curved edges may not cross)" : " (set \"crossings\": true to allow crossing edges)");
    crossings.push_back({i, j, "edge " + std::to_string(s.edge) + ": " + what});
    return false;
  });

  // The same corner and edge may have been noted in several cells; without this they would be
  // reported repeatedly.
  std::sort(nearEdges.begin(), nearEdges.end());
  nearEdges.erase(std::unique(nearEdges.begin(), nearEdges.end()), nearEdges.end());
  for (auto [v, e] : nearEdges) {
    if (paths[e].corners[0] == v || paths[e].corners[1] == v) continue;
    // The visits stopped at the first segment of the edge near this corner, not necessarily the
    // nearest, so the whole edge is measured here.
    float d = DistanceToPolyline(corners[v].position, paths[e].points);
    if (d < kMinCornerEdgeClearance)
      problems.push_back("corner " + std::to_string(v) + ": only " + FormatNumber(d) + " from edge " +
                         std::to_string(e) + ", which it does not belong to (at least " +
                         FormatNumber(kMinCornerEdgeClearance) + " needed)");
  }

  Adjacency adj(level);
  for (int v = 0; v < cornerCount; ++v)
    for (int i = adj.offsets[v]; i < adj.offsets[v + 1]; ++i)
      for (int j = i + 1; j < adj.offsets[v + 1]; ++j) {
        Vector2 a = LeavingDirection(paths[adj.edges[i]], v), b = LeavingDirection(paths[adj.edges[j]], v);
        if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) continue;  // reported as coinciding points
        // Rounding can push the product of two unit vectors just past 1, where acos gives NaN; the
        // comparison below would then be false and edges leaving in the same direction would go
        // unreported.
        float cosine = std::clamp(Vector2::Dot(a, b), -1.0f, 1.0f);
        float degrees = std::acos(cosine) * engine::math::Rad2Deg;
        if (degrees < kMinEdgeAngleDegrees)
          problems.push_back("corner " + std::to_string(v) + ": edges " + std::to_string(adj.edges[i]) + " and " +
                             std::to_string(adj.edges[j]) + " leave only " + FormatNumber(degrees) +
                             " degrees apart (at least " + FormatNumber(kMinEdgeAngleDegrees) + " needed)");
      }

  // The visits follow the grid's cells, so sorting by segment indices gives the messages an order
  // that follows the edges.
  std::sort(crossings.begin(), crossings.end(),
            [](const Crossing& x, const Crossing& y) { return std::tie(x.i, x.j) < std::tie(y.i, y.j); });
  for (auto& crossing : crossings) problems.push_back(std::move(crossing.what));

  // The area constants hold for cameraSize 10 and grow in proportion: at 15 both half sizes are
  // multiplied by 1.5.
  float scale = level.cameraSize / 10.0f;
  float halfWidth = kAreaHalfWidth * scale, halfHeight = kAreaHalfHeight * scale;
  for (int e = 0; e < edgeCount; ++e)
    for (Vector2 p : paths[e].points)
      if (std::fabs(p.x) > halfWidth + 1e-4f || std::fabs(p.y) > halfHeight + 1e-4f) {
        problems.push_back("edge " + std::to_string(e) + ": point " + FormatPoint(p) +
                           " lies outside the play area x in [" + FormatNumber(-halfWidth) + ", " +
                           FormatNumber(halfWidth) + "], y in [" + FormatNumber(-halfHeight) + ", " +
                           FormatNumber(halfHeight) + "] for cameraSize " + FormatNumber(level.cameraSize));
        // One point outside is enough to report the edge; the rest of its points are skipped.
        break;
      }
  return problems;
}

// Follows the route corner by corner: at each one it looks for an untraced edge whose points,
// forwards or backwards, match the next route points one by one. A route with the right shape but
// other points therefore fails. It takes the first match and does not go back on it. `why` may be
// null and is written only on failure.
bool RouteTracesFigure(const LevelFile& level, const std::vector<Vector2>& route, std::string* why) {
  auto fail = [&](std::string message) {
    if (why) *why = std::move(message);
    return false;
  };
  const float tolerance = 2e-3f;
  if (route.empty()) return fail("the route is empty");
  int v = -1;
  for (int c = 0; c < static_cast<int>(level.corners.size()) && v < 0; ++c)
    if (Near(route.front(), level.corners[c].position, tolerance)) v = c;
  if (v < 0) return fail("the route does not start on a corner");

  Adjacency adj(level);
  std::vector<char> traced(level.paths.size(), 0);
  // route[at] is the point that lies on corner v; both advance together.
  std::size_t at = 0, done = 0;
  while (at + 1 < route.size()) {
    int taken = -1;
    for (int k = adj.offsets[v]; k < adj.offsets[v + 1] && taken < 0; ++k) {
      int e = adj.edges[k];
      if (traced[e]) continue;
      const auto& pts = level.paths[e].points;
      // An edge with more points than the route has left cannot match, and comparing it would read
      // past the end.
      if (at + pts.size() > route.size()) continue;
      bool forward = level.paths[e].corners[0] == v;
      bool matches = true;
      for (std::size_t i = 0; i < pts.size() && matches; ++i)
        matches = Near(route[at + i], forward ? pts[i] : pts[pts.size() - 1 - i], tolerance);
      if (matches) taken = e;
    }
    if (taken < 0)
      return fail("at route point " + std::to_string(at) + " " + FormatPoint(route[at]) +
                  " no untraced edge of corner " + std::to_string(v) + " continues the route");
    traced[taken] = 1;
    ++done;
    // The last point of this edge is also the first of the next, so it is not stepped over. Edges
    // of 2 and 5 points move `at` from 0 to 1 to 5.
    at += level.paths[taken].points.size() - 1;
    v = Other(level.paths[taken], v);
  }
  if (done < level.paths.size())
    return fail("the route ends after tracing " + std::to_string(done) + " of " + std::to_string(level.paths.size()) +
                " edges");
  return true;
}

// Finds the sharpest bend between neighbouring segments, ignoring repeated points. For (0, 0), (1,
// 0), (1, 1) it gives 90 degrees at point 1. Fewer than three points leave the default Turn.
Turn LargestTurn(const std::vector<Vector2>& points) {
  Turn worst;
  std::size_t before = 0;  // the start of the last segment of non-zero length
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    Vector2 in = points[i] - points[before], out = points[i + 1] - points[i];
    // The next point repeats this one. `before` stays where it is, so the bend is measured once
    // the line moves on: with (1, 0) doubled in (0, 0), (1, 0), (1, 0), (1, 1) the 90 degrees are
    // found at point 2.
    if (out.sqrMagnitude() < 1e-12f) continue;
    // Happens while the line's first points coincide: there is no incoming direction yet, so the
    // start moves up.
    if (in.sqrMagnitude() < 1e-12f) {
      before = i;
      continue;
    }
    // atan2 of the sine and cosine parts needs no unit vectors and stays accurate for small bends.
    float degrees = std::fabs(std::atan2(Cross(in, out), Vector2::Dot(in, out))) * 57.29578f;
    if (degrees > worst.degrees) worst = {degrees, static_cast<int>(i)};
    before = i;
  }
  return worst;
}

// Looks at bends inside an edge only, so a two-point edge cannot fail; the angles between edges at
// a corner belong to CheckFairness.
std::vector<std::string> CheckCurves(const LevelFile& level) {
  std::vector<std::string> problems;
  for (std::size_t e = 0; e < level.paths.size(); ++e) {
    const auto& points = level.paths[e].points;
    Turn t = LargestTurn(points);
    if (t.degrees > kMaxCurveTurn)
      problems.push_back("edge " + std::to_string(e) + ": turns " + FormatNumber(t.degrees) + " degrees at point " +
                         std::to_string(t.point) + " " + FormatPoint(points[t.point]) + " (a curve turns at most " +
                         FormatNumber(kMaxCurveTurn) + " degrees between neighbouring segments; " +
                         "oneline-levels smooth adds points)");
  }
  return problems;
}

// Checks the route the hint would really play, chosen by the same rule as in LevelHint, so a fault
// in the other list goes unmentioned. A level without a hint passes.
std::vector<std::string> CheckHint(const LevelFile& level) {
  if (!level.hint) return {};
  const LevelHint& hint = *level.hint;
  std::vector<std::string> problems;
  const auto& route = hint.Route(level.useSpline);
  const char* key = hint.PlaysSpline(level.useSpline) ? "spline" : "points";
  if (route.empty()) {
    problems.push_back(std::string("hint: plays its \"") + key + "\" route" +
                       (level.useSpline ? " (the level uses splines)" : "") + ", which is empty");
  } else {
    std::string why;
    if (!RouteTracesFigure(level, route, &why)) problems.push_back("hint: does not trace the figure: " + why);
  }
  if (hint.speed <= 0) problems.push_back("hint: speed " + FormatNumber(hint.speed) + " never draws the route");
  return problems;
}

// Looks for edges drawn so close that they are hard to tell apart, with the limit tied to the
// drawn line width. It reports each pair of edges once, with its nearest approach, in order of
// edge index.
std::vector<std::string> CheckLegibility(const LevelFile& level) {
  std::vector<std::string> problems;
  const auto& paths = level.paths;
  const float gap = kMinEdgeGapInLineWidths * level.levelLineWidth;
  // Without a positive line width there is no gap to demand.
  if (gap <= 0) return problems;
  struct Segment {
    int edge;
    Vector2 a, b;
  };
  std::vector<Segment> segments;
  std::vector<Box> boxes;
  std::vector<int> groups;  // the segment's edge
  for (int e = 0; e < static_cast<int>(paths.size()); ++e) {
    const auto& pts = paths[e].points;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      segments.push_back({e, pts[i], pts[i + 1]});
      // Both boxes grow by half the gap, so two segments closer than the gap are sure to overlap
      // here.
      boxes.push_back(Grown(BoundsOf(pts[i], pts[i + 1]), gap / 2));
      groups.push_back(e);
    }
  }
  // Edges with a common corner come arbitrarily close there, so the gap cannot be asked of them;
  // their angle is judged in CheckFairness.
  auto shareCorner = [&](int e, int f) {
    for (int k = 0; k < 2; ++k)
      for (int l = 0; l < 2; ++l)
        if (paths[e].corners[k] == paths[f].corners[l]) return true;
    return false;
  };
  std::map<std::pair<int, int>, float> closest;  // per pair of edges, the nearest approach below the gap
  // Pairs within one edge, or of edges sharing a corner, tell nothing; a meeting is the nearest approach.
  VisitOverlappingPairs(boxes, groups, [&](int i, int j) {
    const Segment& s = segments[i];
    const Segment& t = segments[j];
    if (s.edge == t.edge || shareCorner(s.edge, t.edge)) return false;
    Meeting m = Meet(s.a, s.b, t.a, t.b);
    const bool straight = paths[s.edge].points.size() == 2 && paths[t.edge].points.size() == 2;
    if (m.kind == Meeting::Point && straight && level.crossings) return true;  // an allowed crossing
    // Two segments that do not meet are nearest at an end of one of them, so the four distances
    // from an end to the other segment cover every case.
    float d = m.kind != Meeting::None ? 0.0f
                                      : std::min({DistanceToSegment(s.a, t.a, t.b), DistanceToSegment(s.b, t.a, t.b),
                                                  DistanceToSegment(t.a, s.a, s.b), DistanceToSegment(t.b, s.a, s.b)});
    if (d >= gap) return true;
    auto key = std::minmax(s.edge, t.edge);
    // emplace leaves an existing entry alone, so a pair seen before has to be lowered by hand.
    auto [at, fresh] = closest.emplace(key, d);
    if (!fresh) at->second = std::min(at->second, d);
    // Nothing is nearer than 0, so a meeting ends the visits of these two edges in this cell;
    // otherwise a later segment may still come closer.
    return d > 0;
  });
  for (auto [pair, d] : closest)
    problems.push_back("edge " + std::to_string(pair.first) + ": comes within " + FormatNumber(d) + " of edge " +
                       std::to_string(pair.second) + ", which shares no corner with it (at least " + FormatNumber(gap) +
                       ", two level line widths, needed)");
  return problems;
}

// The larger of the shares of width and height that the edges' points span: 6 by 4 on a board 10
// by 16 gives max(0.6, 0.25) = 0.6. It passes 1 when the figure is larger than the board, and is 0
// without points or for a board without extent.
float BoardFill(const LevelFile& level, const BoardArea& board) {
  bool any = false;
  Vector2 lo, hi;
  for (const auto& p : level.paths)
    for (Vector2 q : p.points) {
      lo = any ? Vector2{std::min(lo.x, q.x), std::min(lo.y, q.y)} : q;
      hi = any ? Vector2{std::max(hi.x, q.x), std::max(hi.y, q.y)} : q;
      any = true;
    }
  const float width = board.WorldWidth(level.cameraSize), height = board.WorldHeight(level.cameraSize);
  if (!any || width <= 0 || height <= 0) return 0;
  return std::max((hi.x - lo.x) / width, (hi.y - lo.y) / height);
}

// Stands apart from CheckLevel because the answer depends on the board's area as well as on the
// level.
std::vector<std::string> CheckBoardFill(const LevelFile& level, const BoardArea& board) {
  float fill = BoardFill(level, board);
  if (fill >= kMinBoardFill) return {};
  return {"figure: fills only " + FormatNumber(100 * fill) + "% of the free board at cameraSize " +
          FormatNumber(level.cameraSize) + " (" + FormatNumber(board.WorldWidth(level.cameraSize)) + " wide, " +
          FormatNumber(board.WorldHeight(level.cameraSize)) + " high; at least " + FormatNumber(100 * kMinBoardFill) +
          "% of its width or height needed)"};
}

// Each check runs whatever the earlier ones found, so one call lists all problems, those of the
// endpoints first. Edges need valid corner indices and at least two points before this is called.
std::vector<std::string> CheckLevel(const LevelFile& level) {
  std::vector<std::string> problems = CheckEndpoints(level);
  // The checks share one signature, which lets them stand in a list; their order here is the order
  // of the messages.
  for (auto* check : {CheckTraceable, CheckFairness, CheckLegibility, CheckHint, CheckCurves}) {
    auto more = check(level);
    problems.insert(problems.end(), more.begin(), more.end());
  }
  return problems;
}

}  // namespace LevelGraph

}  // namespace game
