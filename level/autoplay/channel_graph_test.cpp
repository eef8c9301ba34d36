#include "level/autoplay/channel_graph.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace fm::autoplay {
namespace {

using ::testing::ElementsAre;

// A start corridor to a junction, a dead end up from it and one on to the right; and a long
// detour from the start round to the right dead end.
//
//        2
//        |
//   0 -- 1 -- 3
//   |         |
//   +---------+
ChannelGraph SmallMaze() {
  std::vector<ChannelNode> nodes{
      {"start", {0, 0}, 20}, {"junction", {100, 0}, 15}, {"dead_end", {100, 80}, 15}, {"dead_end", {200, 0}, 15}};
  std::vector<ChannelEdge> edges{
      {0, 1, 30, {{0, 0}, {50, 0}, {100, 0}}},
      {1, 2, 30, {{100, 0}, {100, 80}}},
      {1, 3, 30, {{100, 0}, {200, 0}}},
      {0, 3, 30, {{0, 0}, {0, -100}, {200, -100}, {200, 0}}},
  };
  return ChannelGraph(std::move(nodes), std::move(edges));
}

TEST(ChannelGraph, LocatesAPointOnTheNearestCentreLine) {
  const ChannelGraph graph = SmallMaze();
  const GraphPosition p = graph.Locate({60, 5});
  EXPECT_EQ(p.edge, 0);
  EXPECT_FLOAT_EQ(p.along, 60);
  EXPECT_EQ(p.point, Vector2(60, 0));
  EXPECT_FLOAT_EQ(p.offset, 5);
  EXPECT_EQ(graph.Locate({104, 50}).edge, 1);
  EXPECT_EQ(graph.Locate({150, -96}).edge, 3);
}

struct RouteCase {
  Vector2 from;
  Vector2 to;
  float distance;
  std::vector<Vector2> route;
};

class ChannelGraphRoutes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(ChannelGraphRoutes, RoutesTakeTheShortestWayAlongTheCentreLines) {
  const RouteCase c = GetParam();
  const ChannelGraph graph = SmallMaze();
  const GraphPosition from = graph.Locate(c.from);
  const GraphPosition to = graph.Locate(c.to);
  std::vector<float> distances;
  graph.NodeDistances(from, distances);
  EXPECT_FLOAT_EQ(graph.Distance(from, distances, to), c.distance);
  std::vector<Vector2> route;
  graph.Route(from, to, route);
  EXPECT_EQ(route, c.route);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChannelGraphRoutes,
    ::testing::Values(
        // Up the side branch through the junction.
        RouteCase{{50, 3}, {100, 40}, 90, {{50, 0}, {100, 0}, {100, 40}}},
        // Along one corridor, backwards.
        RouteCase{{80, 0}, {20, 0}, 60, {{80, 0}, {50, 0}, {20, 0}}},
        // To the right dead end: through the junction (200), not round the detour (400).
        RouteCase{{10, 0}, {190, 0}, 180, {{10, 0}, {50, 0}, {100, 0}, {190, 0}}},
        // From far along the detour the detour is shorter.
        RouteCase{{150, -100}, {190, 0}, 160, {{150, -100}, {200, -100}, {200, 0}, {190, 0}}}));

TEST(ChannelGraph, CentreLinesAreExtendedToTheirNodes) {
  // The corridor's line starts at the edge of the start chamber, 30 units from its centre.
  const ChannelGraph graph({{"start", {0, 0}, 30}, {"dead_end", {100, 0}, 15}}, {{0, 1, 30, {{30, 0}, {100, 0}}}});
  EXPECT_THAT(graph.edges()[0].line, ElementsAre(Vector2(0, 0), Vector2(30, 0), Vector2(100, 0)));
  EXPECT_FLOAT_EQ(graph.EdgeLength(0), 100);
  EXPECT_EQ(graph.PointAt(0, 65), Vector2(65, 0));
}

TEST(ChannelGraph, PlacesInSeparateMazesHaveNoRoute) {
  const ChannelGraph graph({{"start", {0, 0}, 15}, {"dead_end", {100, 0}, 15}, {"start", {0, 50}, 15},
                            {"dead_end", {100, 50}, 15}},
                           {{0, 1, 30, {}}, {2, 3, 30, {}}});
  const GraphPosition from = graph.Locate({10, 0});
  const GraphPosition to = graph.Locate({10, 50});
  std::vector<float> distances;
  graph.NodeDistances(from, distances);
  EXPECT_TRUE(std::isinf(graph.Distance(from, distances, to)));
  std::vector<Vector2> route{{1, 1}};
  graph.Route(from, to, route);
  EXPECT_TRUE(route.empty());
}

}  // namespace
}  // namespace fm::autoplay
