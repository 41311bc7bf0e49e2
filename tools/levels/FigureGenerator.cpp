/*
 * Creates random levels that can be drawn in one stroke. Generate retries TryOnce, which grows a
 * connected figure on a jittered lattice, adds edges, corrects the number of odd corners, scales
 * the result to the play area and may bend edges through Curve; figures that fail a check are
 * dropped. All random choices draw from rng_, and a failed attempt leaves it advanced, so the next
 * one differs. Adding, removing or reordering a draw therefore changes the figures that a given
 * seed produces.
 */
#include "FigureGenerator.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "board/CurveSmoothing.hpp"
#include "board/LevelGraph.hpp"
#include "engine/Color.hpp"
#include "engine/Random.hpp"

using namespace game;

using engine::Vector2;

namespace {

// Bounds the search, so that a difficulty that rarely yields a valid figure ends in an error
// instead of an endless loop.
constexpr int kAttempts = 400;
constexpr float kSquareSpacing = 1.9f;
constexpr float kTriangleSpacing = 2.0f;
// Room kept free around the figure before curving, so arcs stay inside the play area.
constexpr float kFillHalfWidth = 3.9f;
constexpr float kFillHalfHeight = 5.3f;
// Stops a figure of few sites from being blown up to fill the whole area.
constexpr float kMaxScale = 2.4f;

// Three decimals keep the coordinates short. A small negative such as -0.0002 rounds to negative
// zero, which compares equal to 0 and is replaced by plain 0.
float Round3(float v) {
  float r = std::round(v * 1000.0f) / 1000.0f;
  return r == 0 ? 0.0f : r;
}
Vector2 Round3(Vector2 p) { return {Round3(p.x), Round3(p.y)}; }

// The colour is dereferenced without a check, so hex must be a string that FromHex can parse.
engine::Gradient Solid(const char* hex) { return engine::Gradient(*engine::Color::FromHex(hex)); }

// Quadratic Bezier from a to b whose middle stands `sagitta` to the left of the chord.
std::vector<Vector2> Arc(Vector2 a, Vector2 b, float sagitta, int count) {
  // A negative sagitta bends to the right instead. The count must be at least 2, because the step
  // divides by count - 1.
  Vector2 chord = b - a;
  Vector2 normal = Vector2{-chord.y, chord.x}.normalized();
  // The curve reaches only half way to its control point, hence the factor 2. From (0, 0) to (4,
  // 0) with sagitta 1 the control is (2, 2) and the middle of the curve (2, 1).
  Vector2 control = (a + b) * 0.5f + normal * (2 * sagitta);
  std::vector<Vector2> points;
  for (int i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(count - 1);
    float u = 1 - t;
    Vector2 p = a * (u * u) + control * (2 * u * t) + b * (t * t);
    // The ends are copied unrounded, so they stay equal to the corner positions they came from.
    points.push_back(i == 0 ? a : i == count - 1 ? b : Round3(p));
  }
  return points;
}

// Reflects across the line x = 0 and keeps the order of the points. Zero is handled apart to avoid
// negative zero.
std::vector<Vector2> Mirrored(const std::vector<Vector2>& points) {
  std::vector<Vector2> m;
  for (auto p : points) m.push_back({p.x == 0 ? 0.0f : -p.x, p.y});
  return m;
}

}  // namespace

// What a successful lattice pick hands to the curving step: for each level edge its mirror edge
// (or -1), and whether the figure is mirror-symmetric.
struct FigureGenerator::Plan {
  // An edge that is its own mirror holds its own index.
  std::vector<int> mirrorPath;
  bool symmetric = false;
};

// The state depends on seed and index alone, so a figure can be made again without generating the
// ones before it.
FigureGenerator::FigureGenerator(std::uint32_t seed, std::uint32_t index) {
  std::seed_seq seq{seed, index, 0x5EEDu};
  rng_.seed(seq);
}

float FigureGenerator::Uniform() { return engine::UniformUnit(rng_); }
float FigureGenerator::Uniform(float low, float high) { return low + (high - low) * Uniform(); }
// Results serve as indices into n elements, so n must be at least 1.
int FigureGenerator::Index(int n) { return engine::UniformInt(rng_, 0, n); }
bool FigureGenerator::Chance(float p) { return Uniform() < p; }

// Builds the sites and candidate edges from which a figure is picked, plus the mirror partner of
// each. The square form has 5 columns by 7 rows, 35 sites; the triangular form alternates rows of
// 5 and 4, 32 sites.
FigureGenerator::Lattice FigureGenerator::MakeLattice(bool triangular) {
  Lattice lattice;
  std::vector<std::array<int, 2>> cell;  // (column, row) of each site, columns in half steps for triangles
  const int rows = 7;
  if (triangular) {
    // The factor is half the square root of 3, the height of an equilateral triangle of side 1.
    const float dy = kTriangleSpacing * 0.8660254f;
    for (int r = 0; r < rows; ++r)
      for (int c = (r % 2 == 0 ? -4 : -3); c <= 4; c += 2) {
        lattice.sites.push_back({c * kTriangleSpacing * 0.5f, (r - rows / 2) * dy});
        cell.push_back({c, r});
      }
  } else {
    for (int r = 0; r < rows; ++r)
      for (int c = -2; c <= 2; ++c) {
        lattice.sites.push_back({c * kSquareSpacing, (r - rows / 2) * kSquareSpacing});
        cell.push_back({c, r});
      }
  }
  const int n = static_cast<int>(lattice.sites.size());
  // Returns -1 outside the lattice. addEdge ignores such ends, so the loops below can ask for
  // neighbours without testing for the border.
  auto siteAt = [&](int c, int r) {
    for (int i = 0; i < n; ++i)
      if (cell[i][0] == c && cell[i][1] == r) return i;
    return -1;
  };
  lattice.mirrorSite.resize(n);
  // Every row is laid out evenly around column 0, so each site has a partner; a site in column 0
  // is its own.
  for (int i = 0; i < n; ++i) lattice.mirrorSite[i] = siteAt(-cell[i][0], cell[i][1]);

  // Jitter, mirrored so that a symmetric pick stays symmetric.
  const float jitter = triangular ? 0.12f : 0.15f;
  for (int i = 0; i < n; ++i) {
    int m = lattice.mirrorSite[i];
    // Only the left half and the axis draw a jitter; the right half receives the mirrored value
    // from its partner.
    if (cell[i][0] > 0) continue;
    // Axis sites get no sideways shift, or they would leave the axis. The braces fix the order of
    // the draws, x before y, which plain function arguments would not.
    Vector2 j{cell[i][0] == 0 ? 0.0f : Uniform(-jitter, jitter), Uniform(-jitter, jitter)};
    lattice.sites[i] = Round3(lattice.sites[i] + j);
    if (m != i) lattice.sites[m] = Round3(lattice.sites[m] + Vector2{-j.x, j.y});
  }

  auto addEdge = [&](int a, int b) {
    // The smaller index goes first, so that equal edges compare equal in the mirror search below.
    if (a >= 0 && b >= 0) lattice.edges.push_back({std::min(a, b), std::max(a, b)});
  };
  if (triangular) {
    for (int i = 0; i < n; ++i) {
      // Only neighbours to the right and above are asked for, so each edge is added once, from its
      // left or lower end.
      auto [c, r] = cell[i];
      addEdge(i, siteAt(c + 2, r));
      addEdge(i, siteAt(c + 1, r + 1));
      addEdge(i, siteAt(c - 1, r + 1));
    }
  } else {
    for (int i = 0; i < n; ++i) {
      auto [c, r] = cell[i];
      addEdge(i, siteAt(c + 1, r));
      addEdge(i, siteAt(c, r + 1));
    }
    // One diagonal per cell, mirrored; cells are named by their lower-left site.
    for (int r = 0; r + 1 < rows; ++r)
      for (int c = -2; c < 0; ++c) {
        // A cell may also stay without a diagonal. Two in one cell would cross where there is no
        // corner.
        if (!Chance(0.6f)) continue;
        bool rising = Chance(0.5f);
        if (rising) {
          addEdge(siteAt(c, r), siteAt(c + 1, r + 1));
          // For c = -2 the edge rises from column -2 to -1, and its partner from column 2 to 1.
          addEdge(siteAt(-c, r), siteAt(-c - 1, r + 1));
        } else {
          addEdge(siteAt(c + 1, r), siteAt(c, r + 1));
          addEdge(siteAt(-c - 1, r), siteAt(-c, r + 1));
        }
      }
  }
  const int e = static_cast<int>(lattice.edges.size());
  lattice.mirrorEdge.assign(e, -1);
  for (int i = 0; i < e; ++i) {
    // Mirroring can swap which end has the smaller index, so the pair is sorted again before the
    // search. Both lattices are built symmetric, so every edge finds a partner; an edge along the
    // axis finds itself.
    int a = lattice.mirrorSite[lattice.edges[i][0]], b = lattice.mirrorSite[lattice.edges[i][1]];
    std::array<int, 2> m{std::min(a, b), std::max(a, b)};
    for (int k = 0; k < e; ++k)
      if (lattice.edges[k] == m) lattice.mirrorEdge[i] = k;
  }
  return lattice;
}

// Makes one attempt at difficulty d, from 0 to 1, and returns false if the figure is unusable. The
// level may then be half filled, so the caller starts each attempt with a new one.
bool FigureGenerator::TryOnce(float d, LevelFile& level) {
  const bool triangular = Chance(0.25f + 0.4f * d);
  const bool symmetric = Chance(0.55f);
  Lattice lattice = MakeLattice(triangular);
  const int siteCount = static_cast<int>(lattice.sites.size());
  const int candidateCount = static_cast<int>(lattice.edges.size());

  // Difficulty 0 gives 4 or 5 corners, since 3 is clamped up, and difficulty 1 gives 12 to 14.
  const int targetCorners = std::clamp(static_cast<int>(std::lround(4 + 9 * d)) + Index(3) - 1, 4, 14);
  // Edges per corner range from 1.15 to 1.3 at difficulty 0 and from 1.5 to 1.9 at difficulty 1:
  // 12 corners at the top end get 18 to 23 edges.
  const int targetEdges = static_cast<int>(std::lround(targetCorners * Uniform(1.15f + 0.35f * d, 1.3f + 0.6f * d)));
  // One stroke over every edge needs zero or two odd corners. With two, the player has to start at
  // one of them, which is why harder figures get two more often.
  const int targetOdd = Chance(0.25f + 0.7f * d) ? 2 : 0;

  std::vector<char> inFigure(siteCount, 0), inEdges(candidateCount, 0);
  // In a symmetric figure one call can add two sites, so the final count may pass the target by
  // one.
  auto addSite = [&](int s) {
    inFigure[s] = 1;
    if (symmetric) inFigure[lattice.mirrorSite[s]] = 1;
  };
  auto setEdge = [&](int e, char on) {
    inEdges[e] = on;
    if (symmetric && lattice.mirrorEdge[e] >= 0) inEdges[lattice.mirrorEdge[e]] = on;
  };

  // Start near the middle; a symmetric figure starts on the axis.
  std::vector<int> order(siteCount);
  for (int i = 0; i < siteCount; ++i) order[i] = i;
  // The sort is stable so that sites at equal distance keep their index order and the choice does
  // not depend on the sorting algorithm.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return lattice.sites[a].sqrMagnitude() < lattice.sites[b].sqrMagnitude(); });
  std::vector<int> starts;
  // A symmetric start must be its own mirror; any other would place two separate sites with no
  // edge between them.
  for (int s : order)
    if ((!symmetric || lattice.mirrorSite[s] == s) && starts.size() < 3) starts.push_back(s);
  addSite(starts[Index(static_cast<int>(starts.size()))]);

  auto countSites = [&] { return static_cast<int>(std::count(inFigure.begin(), inFigure.end(), 1)); };
  auto countEdges = [&] { return static_cast<int>(std::count(inEdges.begin(), inEdges.end(), 1)); };
  while (countSites() < targetCorners) {
    std::vector<int> frontier;
    // Exactly one end lies in the figure, so taking such an edge adds a site and keeps the figure
    // connected.
    for (int e = 0; e < candidateCount; ++e)
      if (inFigure[lattice.edges[e][0]] != inFigure[lattice.edges[e][1]]) frontier.push_back(e);
    if (frontier.empty()) return false;
    // Of two frontier edges, grow toward the one whose new site keeps the figure nearer the
    // middle of a portrait screen.
    auto reach = [&](int edge) {
      // The new site is the end outside the figure. Its reach is the larger of its two offsets,
      // each as a share of the room in that direction.
      int site = inFigure[lattice.edges[edge][0]] ? lattice.edges[edge][1] : lattice.edges[edge][0];
      Vector2 p = lattice.sites[site];
      return std::max(std::fabs(p.x) / kFillHalfWidth, std::fabs(p.y) / kFillHalfHeight);
    };
    int e = frontier[Index(static_cast<int>(frontier.size()))];
    int other = frontier[Index(static_cast<int>(frontier.size()))];
    if (reach(other) < reach(e)) e = other;
    addSite(inFigure[lattice.edges[e][0]] ? lattice.edges[e][1] : lattice.edges[e][0]);
    setEdge(e, 1);
  }
  std::vector<int> spare;
  for (int e = 0; e < candidateCount; ++e)
    if (!inEdges[e] && inFigure[lattice.edges[e][0]] && inFigure[lattice.edges[e][1]]) spare.push_back(e);
  while (countEdges() < targetEdges && !spare.empty()) {
    int k = Index(static_cast<int>(spare.size()));
    setEdge(spare[k], 1);
    // The chosen edge leaves the list even if its mirror had already switched it on, so the loop
    // ends. A mirrored pair can pass the target by one.
    spare.erase(spare.begin() + k);
  }

  // Pair off odd corners by toggling the edges of a lattice path between them (inside the figure).
  auto degreeOf = [&](int s) {
    int deg = 0;
    for (int e = 0; e < candidateCount; ++e)
      if (inEdges[e] && (lattice.edges[e][0] == s || lattice.edges[e][1] == s)) ++deg;
    return deg;
  };
  // The result has an even number of entries, because each edge adds to the degree of two sites.
  auto oddSites = [&] {
    std::vector<int> odd;
    for (int s = 0; s < siteCount; ++s)
      if (inFigure[s] && degreeOf(s) % 2 == 1) odd.push_back(s);
    return odd;
  };
  // Breadth-first search for a shortest path over all lattice edges inside the figure, switched on
  // or not. In via, -2 means unvisited, -1 the start, and anything else the edge by which the site
  // was reached. Equal ends give an empty path.
  auto pathEdges = [&](int from, int to) {
    std::vector<int> via(siteCount, -2);
    std::deque<int> queue{from};
    via[from] = -1;
    while (!queue.empty() && via[to] == -2) {
      int v = queue.front();
      queue.pop_front();
      for (int e = 0; e < candidateCount; ++e) {
        auto [a, b] = lattice.edges[e];
        int w = a == v ? b : b == v ? a : -1;
        if (w < 0 || !inFigure[w] || via[w] != -2) continue;
        via[w] = e;
        queue.push_back(w);
      }
    }
    std::vector<int> path;
    // Walks back from the target to the start. The edges come out in reverse, which does not
    // matter for toggling.
    for (int v = to; via[v] >= 0;) {
      int e = via[v];
      path.push_back(e);
      v = lattice.edges[e][0] == v ? lattice.edges[e][1] : lattice.edges[e][0];
    }
    return path;
  };
  // Flips each edge on or off. An inner site of the path has two edges flipped and keeps its
  // parity; only the two end sites change between odd and even.
  auto toggle = [&](const std::vector<int>& path) {
    for (int e : path) inEdges[e] = !inEdges[e];
  };
  // The rounds are limited because random picks may fail to settle. A figure left with the wrong
  // number of odd corners, or cut into separate parts by the toggling, has no route and is dropped
  // in Generate.
  for (int guard = 0; guard < 24; ++guard) {
    auto odd = oddSites();
    if (static_cast<int>(odd.size()) == targetOdd) break;
    if (odd.size() == 2 && targetOdd == 0) {
      toggle(pathEdges(odd[0], odd[1]));
      continue;
    }
    // Two odd corners are wanted and there are none, so joining two different sites makes both
    // odd. Drawing the same site twice just costs a round.
    if (odd.empty()) {
      std::vector<int> sites;
      for (int s = 0; s < siteCount; ++s)
        if (inFigure[s]) sites.push_back(s);
      int a = sites[Index(static_cast<int>(sites.size()))], b = sites[Index(static_cast<int>(sites.size()))];
      if (a != b) toggle(pathEdges(a, b));
      continue;
    }
    // At least four odd corners remain here. Joining one with its nearest odd neighbour makes both
    // even and changes as few edges as possible.
    int a = odd[Index(static_cast<int>(odd.size()))];
    int b = -1;
    std::size_t best = std::numeric_limits<std::size_t>::max();
    for (int o : odd) {
      if (o == a) continue;
      std::size_t length = pathEdges(a, o).size();
      if (length < best) best = length, b = o;
    }
    auto path = pathEdges(a, b);
    auto isOdd = [&](int s) { return std::find(odd.begin(), odd.end(), s) != odd.end(); };
    int ma = lattice.mirrorSite[a], mb = lattice.mirrorSite[b];
    if (symmetric && ma != a && mb != b && ma != b && isOdd(ma) && isOdd(mb) &&
        odd.size() > static_cast<std::size_t>(4 - targetOdd)) {
      // Toggle the mirror path as well so the figure stays symmetric.
      std::vector<int> mirror;
      for (int e : path) mirror.push_back(lattice.mirrorEdge[e]);
      toggle(path);
      toggle(mirror);
    } else {
      // Only one path changes, so a symmetric figure can lose its symmetry; the mirrorPath check
      // further down detects that before curving.
      toggle(path);
    }
  }

  // Pairing may have cut the figure down; keep only figures near the size asked for.
  if (countEdges() < targetEdges * 3 / 4) return false;

  // Build the level from the sites that kept an edge.
  std::vector<int> cornerOf(siteCount, -1), siteOf;
  // A site whose edges were all toggled off gets no corner, so corner numbers differ from site
  // numbers and cornerOf translates.
  for (int s = 0; s < siteCount; ++s)
    if (inFigure[s] && degreeOf(s) > 0) {
      cornerOf[s] = static_cast<int>(siteOf.size());
      siteOf.push_back(s);
    }
  if (siteOf.size() < 3) return false;
  Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (int s : siteOf) {
    lo = {std::min(lo.x, lattice.sites[s].x), std::min(lo.y, lattice.sites[s].y)};
    hi = {std::max(hi.x, lattice.sites[s].x), std::max(hi.y, lattice.sites[s].y)};
  }
  Vector2 centre = (lo + hi) * 0.5f;
  // The axis of the lattice is x = 0. If toggling made the figure lopsided, the middle of its box
  // would shift the axis away from there.
  if (symmetric) centre.x = 0;
  // The minimum of 0.5 keeps a very flat figure from dividing by almost nothing.
  float halfWidth = std::max({hi.x - centre.x, centre.x - lo.x, 0.5f});
  float halfHeight = std::max({hi.y - centre.y, centre.y - lo.y, 0.5f});
  // One factor for both directions keeps the proportions. Half sizes of 1.9 and 3.8 allow 2.05 and
  // 1.39, so 1.39 is used.
  float scale = std::min({kFillHalfWidth / halfWidth, kFillHalfHeight / halfHeight, kMaxScale});

  level.corners.clear();
  level.paths.clear();
  for (int s : siteOf) level.corners.push_back({Round3((lattice.sites[s] - centre) * scale), 0.5f, false});
  // Only the edges switched on become level edges, so this maps lattice edge numbers to level edge
  // numbers, with -1 for those left out.
  std::vector<int> pathOfCandidate(candidateCount, -1);
  for (int e = 0; e < candidateCount; ++e) {
    if (!inEdges[e]) continue;
    int a = cornerOf[lattice.edges[e][0]], b = cornerOf[lattice.edges[e][1]];
    // Varies the stored direction of the edge. The swap comes before the points are filled in, so
    // the first point still lies on the first corner.
    if (Chance(0.5f)) std::swap(a, b);
    pathOfCandidate[e] = static_cast<int>(level.paths.size());
    level.paths.push_back({{a, b}, {level.corners[a].position, level.corners[b].position}});
  }
  if (level.paths.size() < 4) return false;

  Plan plan;
  plan.symmetric = symmetric;
  plan.mirrorPath.assign(level.paths.size(), -1);
  for (int e = 0; e < candidateCount; ++e)
    if (pathOfCandidate[e] >= 0 && lattice.mirrorEdge[e] >= 0 && pathOfCandidate[lattice.mirrorEdge[e]] >= 0)
      plan.mirrorPath[pathOfCandidate[e]] = pathOfCandidate[lattice.mirrorEdge[e]];
  // Only a figure whose every edge has its mirror counts as symmetric for curving.
  for (int m : plan.mirrorPath) plan.symmetric = plan.symmetric && m >= 0;

  // Finds the smallest distance between two corners, joined by an edge or not. Corners 2.0 apart
  // give a jump distance of 0.55, corners 3.0 apart give 0.8.
  float nearest = std::numeric_limits<float>::max();
  for (std::size_t a = 0; a < level.corners.size(); ++a)
    for (std::size_t b = a + 1; b < level.corners.size(); ++b)
      nearest = std::min(nearest, Vector2::Distance(level.corners[a].position, level.corners[b].position));
  level.edgeJumpDistance = nearest < 2.4f ? 0.55f : 0.8f;

  level.useSpline = Chance(0.2f + 0.35f * d);
  if (level.useSpline) Curve(level, plan, d);
  CurveSmoothing::SmoothLevel(level);
  // Checked after curving and smoothing, as both can change the points.
  if (!LevelGraph::CheckLevel(level).empty()) return false;
  // Curve undoes bends that fail the fairness check, so a spline level can end up with straight
  // edges only; such a level is rejected.
  if (level.useSpline &&
      std::none_of(level.paths.begin(), level.paths.end(), [](const LevelPath& p) { return p.points.size() > 2; }))
    return false;
  return true;
}

// Bends edges and then adds lenses, testing fairness after each change and undoing the change if
// it fails. The level must be fair on entry for any change to be kept. New edges are only
// appended, so the indices in plan.mirrorPath stay valid.
void FigureGenerator::Curve(LevelFile& level, const Plan& plan, float d) {
  auto fair = [&] { return LevelGraph::CheckFairness(level).empty(); };
  const int edgeCount = static_cast<int>(level.paths.size());
  std::vector<char> done(edgeCount, 0);

  // Mirror image of edge e's points, oriented from edge m's first corner.
  auto mirrorInto = [&](int e, int m) {
    auto points = Mirrored(level.paths[e].points);
    // Edges e and m may be stored in opposite directions, so the mirrored points are reversed if
    // they do not begin at m's first corner. The ends are then set to the exact corner positions.
    if (!(Vector2::Distance(points.front(), level.corners[level.paths[m].corners[0]].position) < 1e-3f))
      std::reverse(points.begin(), points.end());
    points.front() = level.corners[level.paths[m].corners[0]].position;
    points.back() = level.corners[level.paths[m].corners[1]].position;
    return points;
  };

  for (int e = 0; e < edgeCount; ++e) {
    // An edge already bent as the mirror of an earlier one is skipped, or its partner would no
    // longer match it.
    if (done[e] || !Chance(0.45f + 0.3f * d)) continue;
    int m = plan.symmetric ? plan.mirrorPath[e] : -1;
    LevelPath& path = level.paths[e];
    Vector2 a = level.corners[path.corners[0]].position, b = level.corners[path.corners[1]].position;
    if (m == e && std::fabs(a.x - b.x) < 1e-3f) continue;  // on the axis: any bulge breaks the symmetry
    float length = Vector2::Distance(a, b);
    // The bulge is 14 to 30 percent of the length, 0.56 to 1.2 for an edge of 4, and the sign
    // chooses the side.
    float sagitta = length * Uniform(0.14f, 0.3f) * (Chance(0.5f) ? 1.0f : -1.0f);
    int count = 6 + Index(7);
    // Both edges are saved before either is changed, because a failed check has to restore the
    // pair together.
    auto keep = path.points;
    auto keepMirror = m >= 0 ? level.paths[m].points : std::vector<Vector2>{};
    path.points = Arc(a, b, sagitta, count);
    if (m >= 0 && m != e) level.paths[m].points = mirrorInto(e, m);
    if (!fair()) {
      level.paths[e].points = keep;
      if (m >= 0 && m != e) level.paths[m].points = keepMirror;
      continue;
    }
    done[e] = 1;
    if (m >= 0) done[m] = 1;
  }

  // Lenses: two arcs over a straight edge keep every corner's parity and add choices at both ends.
  int lenses = 0, wanted = 1 + Index(1 + static_cast<int>(d * 2.5f));
  // edgeCount was taken before any lens was added, so the new arcs are not visited themselves.
  for (int e = 0; e < edgeCount && lenses < wanted; ++e) {
    if (level.paths[e].points.size() != 2 || !Chance(0.2f + 0.3f * d)) continue;
    int m = plan.symmetric ? plan.mirrorPath[e] : -1;
    // The mirror edge must be straight too, or the pair of lenses would not match.
    if (m >= 0 && m != e && level.paths[m].points.size() != 2) continue;
    auto saved = level.paths;
    // The corner numbers are copied, because the push_back calls below can move the contents of
    // level.paths.
    auto [ca, cb] = level.paths[e].corners;
    Vector2 a = level.corners[ca].position, b = level.corners[cb].position;
    float length = Vector2::Distance(a, b);
    float sagitta = length * Uniform(0.28f, 0.38f);
    int count = 6 + Index(7);
    level.paths.push_back({{ca, cb}, Arc(a, b, sagitta, count)});
    // With the ends exchanged, left of the chord is the other side. Above an edge from (0, 0) to
    // (4, 0) the first arc bows up and this one bows down.
    level.paths.push_back({{cb, ca}, Arc(b, a, sagitta, count)});
    if (m >= 0 && m != e) {
      auto [ma, mb] = level.paths[m].corners;
      Vector2 pa = level.corners[ma].position, pb = level.corners[mb].position;
      // Using the same sagitta and point count gives the mirror lens the same shape. No points
      // need reflecting, since a lens looks the same from both sides of its edge.
      level.paths.push_back({{ma, mb}, Arc(pa, pb, sagitta, count)});
      level.paths.push_back({{mb, ma}, Arc(pb, pa, sagitta, count)});
    }
    if (!fair()) {
      level.paths = saved;
      continue;
    }
    // A lens and its mirror count as one.
    ++lenses;
  }
}

// Clamps the difficulty and returns the first figure that passes every check and has a full route,
// with that route stored as its hint. After kAttempts failures it returns an error.
engine::Expected<LevelFile> FigureGenerator::Generate(float difficulty, const std::string& name) {
  difficulty = std::clamp(difficulty, 0.0f, 1.0f);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    LevelFile level;
    level.name = name;
    level.levelLineGradient = Solid("#D9D9D9");
    level.drawLineGradient = Solid("#4FA3FF");
    level.completeLineGradient = Solid("#3DD68C");
    level.failLineGradient = Solid("#FF4B4B");
    level.cameraSizeComp = 9.5f;
    if (!TryOnce(difficulty, level)) continue;
    auto route = LevelGraph::FindEulerRoute(level);
    if (!route) continue;
    LevelHint hint;
    hint.speed = 3.5f;
    hint.waitTime = 1;
    (level.useSpline ? hint.spline : hint.points) = route->points;
    level.hint = hint;
    // Checks the level again now that it holds a hint, which the check inside TryOnce could not
    // cover.
    if (!LevelGraph::CheckLevel(level).empty()) continue;
    return level;
  }
  return engine::Expected<LevelFile>::Error("no figure of difficulty " + LevelGraph::FormatNumber(difficulty) +
                                            " passed every check in " + std::to_string(kAttempts) + " attempts");
}
