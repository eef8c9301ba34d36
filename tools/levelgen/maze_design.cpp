// Turns candidate graphs into a maze: a growing tree (long corridors or bushy branches),
// extra links for loops, then corridors between anchor nodes with their widths and, in
// the organic style, smoothed centre lines.
#include <algorithm>
#include <cmath>

#include "tools/levelgen/candidate_graph.h"

namespace levelgen {
namespace {

// Lists each link under both of its end nodes, so a walk can find it from either side. The ids
// index g.links, so the graph's links must keep their order while this is in use.
struct Adjacency {
  std::vector<std::vector<int>> links;  // link ids at each node

  explicit Adjacency(const CandidateGraph& g) : links(g.nodes.size()) {
    for (int l = 0; l < static_cast<int>(g.links.size()); ++l) {
      links[g.links[l].a].push_back(l);
      links[g.links[l].b].push_back(l);
    }
  }
};

// Expects node to be one of the link's two ends; for other values it returns link.a.
int OtherEnd(const CandidateGraph::Link& link, int node) { return link.a == node ? link.b : link.a; }

// True when both ends lie in the same chamber. The first test matters because nodes outside
// chambers share room -1 and would otherwise compare as equal.
bool Internal(const CandidateGraph& g, const CandidateGraph::Link& link) {
  return g.nodeRoom[link.a] >= 0 && g.nodeRoom[link.a] == g.nodeRoom[link.b];
}

// Grid walk for the first levels: a single channel with the planned number of bends, as
// long as possible, plus short dead-end branches.
std::vector<uint8_t> ChooseWalk(const CandidateGraph& g, const LevelPlan& plan, Rng& rng,
                                int* start) {
  // Opposite directions sit two apart, so (d + 2) % 4 is the way back: 1 steps a row up in index
  // and 3 a row down.
  static constexpr int kDc[4] = {1, 0, -1, 0};
  static constexpr int kDr[4] = {0, 1, 0, -1};
  const int cols = g.cols, rows = g.rows;
  // Returns -1 when no candidate joins the two nodes. The calls below index chosen with the result
  // unchecked, so neighbouring grid cells, numbered r * cols + c, need a link between them.
  auto linkBetween = [&](int a, int b) {
    for (int l = 0; l < static_cast<int>(g.links.size()); ++l)
      if ((g.links[l].a == a && g.links[l].b == b) || (g.links[l].a == b && g.links[l].b == a)) return l;
    return -1;
  };
  std::vector<int> best;
  // Makes 400 random self-avoiding walks and keeps the longest one with exactly the planned bends.
  // If none matches, best stays empty and no link is chosen.
  for (int attempt = 0; attempt < 400; ++attempt) {
    int c = rng.Int(0, cols - 1), r = rng.Int(0, rows - 1), dir = rng.Int(0, 3), bends = 0;
    std::vector<uint8_t> seen(static_cast<size_t>(cols * rows), 0);
    std::vector<int> walk{r * cols + c};
    seen[walk.back()] = 1;
    while (true) {
      std::vector<int> options;
      for (int d = 0; d < 4; ++d) {
        const int nc = c + kDc[d], nr = r + kDr[d];
        if (nc < 0 || nr < 0 || nc >= cols || nr >= rows || seen[nr * cols + nc]) continue;
        // Once the planned bends are used up, the walk may go straight on until it hits a wall or
        // itself.
        if (d != dir && bends >= plan.bends) continue;
        if ((d + 2) % 4 == dir) continue;
        options.push_back(d);
      }
      if (options.empty()) break;
      const bool straight = std::find(options.begin(), options.end(), dir) != options.end();
      int d = dir;
      // Goes straight on when it can, but turns with a chance of 0.3 if a turn is open as well. A
      // blocked way ahead forces a turn.
      if (!straight || (options.size() > 1 && rng.Chance(0.3))) {
        std::vector<int> turns;
        for (int o : options)
          if (o != dir) turns.push_back(o);
        if (!turns.empty()) d = turns[rng.Int(0, static_cast<int>(turns.size()) - 1)];
      }
      // The first move picks the heading, so a change of direction there costs no bend.
      if (d != dir && walk.size() > 1) ++bends;
      dir = d;
      c += kDc[d];
      r += kDr[d];
      walk.push_back(r * cols + c);
      seen[walk.back()] = 1;
    }
    // Count the bends actually made (the first move sets the direction).
    int made = 0;
    // Equal index steps mean the same heading. With 4 columns, the cells 0, 1, 5 give steps of 1
    // and 4, which is one bend.
    for (size_t k = 2; k < walk.size(); ++k) {
      const int d1 = walk[k - 1] - walk[k - 2], d2 = walk[k] - walk[k - 1];
      if (d1 != d2) ++made;
    }
    if (made == plan.bends && walk.size() > best.size()) best = walk;
  }
  std::vector<uint8_t> chosen(g.links.size(), 0);
  std::vector<uint8_t> onWalk(g.nodes.size(), 0);
  for (size_t k = 0; k + 1 < best.size(); ++k) chosen[linkBetween(best[k], best[k + 1])] = 1;
  for (int n : best) onWalk[n] = 1;
  // Branches leave from inner cells, and a walk of fewer than three cells has none: the random
  // range 1 to size - 2 below would be empty.
  if (best.size() < 3) {
    *start = best.empty() ? 0 : best.front();
    return chosen;
  }
  for (int b = 0; b < plan.branches; ++b) {
    // Tries up to 50 random cells and directions for a free neighbour, then gives this branch up.
    // A branch is one link long, and marking its cell stops a later branch from joining it and
    // closing a loop.
    for (int attempt = 0; attempt < 50; ++attempt) {
      const int from = best[rng.Int(1, static_cast<int>(best.size()) - 2)];
      const int fc = from % cols, fr = from / cols, d = rng.Int(0, 3);
      const int nc = fc + kDc[d], nr = fr + kDr[d];
      if (nc < 0 || nr < 0 || nc >= cols || nr >= rows || onWalk[nr * cols + nc]) continue;
      chosen[linkBetween(from, nr * cols + nc)] = 1;
      onWalk[nr * cols + nc] = 1;
      break;
    }
  }
  *start = best.front();
  return chosen;
}

// Growing tree over the candidates from the start node; chambers join as a whole.
std::vector<uint8_t> GrowTree(const CandidateGraph& g, const Adjacency& adj, const LevelPlan& plan,
                              Rng& rng, int start, std::vector<uint8_t>& visited) {
  std::vector<uint8_t> chosen(g.links.size(), 0);
  std::vector<int> active;
  size_t visitedCount = 0;
  // Marks the node and all others of its chamber, and makes them active, so the tree can leave a
  // chamber through any of its nodes. Links inside a chamber are not chosen for this.
  auto visit = [&](int node) {
    const int room = g.nodeRoom[node];
    for (int n = 0; n < static_cast<int>(g.nodes.size()); ++n) {
      if ((n == node || (room >= 0 && g.nodeRoom[n] == room)) && !visited[n]) {
        visited[n] = 1;
        ++visitedCount;
        active.push_back(n);
      }
    }
  };
  auto roomsPending = [&]() {
    for (int n = 0; n < static_cast<int>(g.nodes.size()); ++n)
      if (g.nodeRoom[n] >= 0 && !visited[n]) return true;
    return false;
  };
  visit(start);
  // Rounds up: a fill of 0.8 over 36 nodes gives 28.8, so 29 nodes. Growth runs past this target
  // while a chamber node is still unvisited, and stops early when no active node is left.
  const size_t target = static_cast<size_t>(std::ceil(plan.fill * g.nodes.size()));
  while (!active.empty() && (visitedCount < target || roomsPending())) {
    // Taking the newest node carries on the current corridor, while a random one starts a side
    // branch somewhere along the tree.
    const size_t at = rng.Chance(plan.newestBias) ? active.size() - 1
                                                  : static_cast<size_t>(rng.Int(0, static_cast<int>(active.size()) - 1));
    const int node = active[at];
    std::vector<int> open;
    for (int l : adj.links[node])
      if (!Internal(g, g.links[l]) && !visited[OtherEnd(g.links[l], node)]) open.push_back(l);
    // Visited nodes stay visited, so a node without an open link will not get one later and can
    // leave the active list for good.
    if (open.empty()) {
      active.erase(active.begin() + static_cast<long>(at));
      continue;
    }
    const int l = open[rng.Int(0, static_cast<int>(open.size()) - 1)];
    chosen[l] = 1;
    visit(OtherEnd(g.links[l], node));
  }
  // Loops: links between visited nodes of different chambers.
  std::vector<int> extra;
  for (int l = 0; l < static_cast<int>(g.links.size()); ++l)
    if (!chosen[l] && !Internal(g, g.links[l]) && visited[g.links[l].a] && visited[g.links[l].b])
      extra.push_back(l);
  rng.Shuffle(extra);
  // The share is counted on visited nodes and capped by the links available: 0.1 of 40 visited
  // nodes asks for 4 extra links.
  const size_t loops = std::min(extra.size(), static_cast<size_t>(std::lround(plan.loopShare * visitedCount)));
  for (size_t k = 0; k < loops; ++k) chosen[extra[k]] = 1;
  return chosen;
}

// Cuts each inner corner by replacing it with points a quarter of the way along its two segments.
// The end points stay put, so corridors still meet at their anchors. A pass turns n points into
// 2(n - 1), so 3 become 4, then 6, then 10; a line of two points is returned unchanged.
Path Chaikin(const Path& line, int passes) {
  Path cur = line;
  for (int p = 0; p < passes && cur.size() > 2; ++p) {
    Path next{cur.front()};
    for (size_t k = 0; k + 1 < cur.size(); ++k) {
      const Vec2 a = cur[k], b = cur[k + 1];
      if (k > 0) next.push_back(Lerp(a, b, 0.25));
      if (k + 2 < cur.size()) next.push_back(Lerp(a, b, 0.75));
    }
    next.push_back(cur.back());
    cur = std::move(next);
  }
  return cur;
}

}  // namespace

// Chooses links first, then joins runs of them into corridors. The random draws come in a fixed
// order, so adding, removing or moving one changes the later choices for the same generator state.
MazeLayout DesignMaze(const LevelPlan& plan, Rng& rng) {
  CandidateGraph g = plan.style == MazeStyle::Polar ? BuildPolarCandidates(plan, rng)
                                                     : BuildGridCandidates(plan, rng);
  const Adjacency adj(g);
  std::vector<uint8_t> visited(g.nodes.size(), 0);
  std::vector<uint8_t> chosen;
  int start = g.startNode;
  if (plan.style == MazeStyle::Path) {
    chosen = ChooseWalk(g, plan, rng, &start);
  } else {
    if (plan.style != MazeStyle::Polar) {
      // This draw is made even when a start chamber replaces it just below. In that case the
      // chamber's first node becomes the start.
      start = rng.Int(0, static_cast<int>(g.nodes.size()) - 1);
      for (int n = 0; n < static_cast<int>(g.nodes.size()); ++n) {
        if (g.nodeRoom[n] >= 0 && g.rooms[g.nodeRoom[n]].start) {
          start = n;
          break;
        }
      }
    }
    chosen = GrowTree(g, adj, plan, rng, start, visited);
  }

  MazeLayout m;
  m.size = g.size;
  m.roundSlab = g.roundSlab;
  m.nodes = g.nodes;
  m.nodeRoom = g.nodeRoom;
  m.rooms = g.rooms;
  m.startNode = start;

  std::vector<int> degree(g.nodes.size(), 0);
  for (int l = 0; l < static_cast<int>(g.links.size()); ++l) {
    if (!chosen[l]) continue;
    ++degree[g.links[l].a];
    ++degree[g.links[l].b];
  }
  // Nodes with exactly two chosen links are passed through, unless they belong to a chamber or are
  // the start. Nodes without chosen links are left out.
  std::vector<uint8_t> anchor(g.nodes.size(), 0);
  for (int n = 0; n < static_cast<int>(g.nodes.size()); ++n)
    anchor[n] = degree[n] > 0 && (degree[n] != 2 || g.nodeRoom[n] >= 0 || n == start);
  // A chamber counts once even when none of its links were chosen (the start chamber).
  for (int n = 0; n < static_cast<int>(g.nodes.size()); ++n)
    if (g.nodeRoom[n] >= 0 && degree[n] == 0 && n == start) anchor[n] = 1;

  std::vector<uint8_t> used(g.links.size(), 0);
  // Drawn once for the whole level from the lower half of the plan's range: 30 to 40 gives a base
  // between 30 and 35.
  const double baseWidth = rng.Range(plan.widthMin, (plan.widthMin + plan.widthMax) / 2);
  // Walks from an anchor along chosen links to the next anchor and stores the run as one corridor.
  // Marking links as used keeps the same corridor from being added again from its other end.
  auto follow = [&](int from, int l) {
    MazeCorridor c;
    c.from = from;
    Path line;
    int cur = from;
    while (true) {
      used[l] = 1;
      Path piece = g.links[l].line;
      // A link's line runs from a to b, so it is turned round when entered from b. Pieces after
      // the first drop their first point, which repeats the joint.
      if (g.links[l].a != cur) std::reverse(piece.begin(), piece.end());
      line.insert(line.end(), piece.begin() + (line.empty() ? 0 : 1), piece.end());
      cur = OtherEnd(g.links[l], cur);
      if (anchor[cur]) break;
      // A node that is not an anchor has two chosen links and one was just used, so at most one is
      // left to follow.
      int nextLink = -1;
      for (int k : adj.links[cur])
        if (chosen[k] && !used[k]) nextLink = k;
      if (nextLink < 0) break;
      l = nextLink;
    }
    c.to = cur;
    c.line = std::move(line);
    const bool narrow = rng.Chance(plan.narrowShare);
    // Both ends use the base width, so corridors of different widths meet at the same size. Narrow
    // is decided first; of the others, a quarter get the widest setting.
    c.endWidth = baseWidth;
    c.width = narrow ? kNarrowWidth : rng.Chance(0.25) ? plan.widthMax : baseWidth;
    // Smoothing the joined line, not the single links, also rounds the bends at passed-through
    // nodes.
    if (plan.style == MazeStyle::Organic) c.line = Chaikin(c.line, 3);
    m.corridors.push_back(std::move(c));
  };
  // The second pass picks up the ring anchored after the first one; its corridor starts and ends
  // at the same node.
  for (int pass = 0; pass < 2; ++pass) {
    for (int n = 0; n < static_cast<int>(g.nodes.size()); ++n) {
      if (!anchor[n]) continue;
      for (int l : adj.links[n])
        if (chosen[l] && !used[l]) follow(n, l);
    }
    // Rings of degree-2 nodes without any anchor: anchor one node and go again.
    for (int l = 0; l < static_cast<int>(g.links.size()) && pass == 0; ++l) {
      if (chosen[l] && !used[l]) {
        anchor[g.links[l].a] = 1;
        break;
      }
    }
  }
  for (int n = 0; n < static_cast<int>(g.nodes.size()); ++n)
    if (anchor[n]) m.anchors.push_back(n);
  return m;
}

}  // namespace levelgen
