#include "game/combat/lp2.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vantorel::game {
namespace {

struct solved {
  LP2::matrix a;
  std::vector<int> basicvar;
  simplex_stats stats;
};

solved solve(bool maximize, int n, int m, LP2::matrix a, double epsilon = 1e-6) {
  solved s{std::move(a), std::vector<int>(m + 3, -7), {}};
  LP2::revisedSimplex(maximize, n, m, s.a, epsilon, s.basicvar, &s.stats);
  return s;
}

TEST(revised_simplex, minimises_without_touching_the_costs_and_maximises_by_undoing_the_sign) {
  // x1 + x2 + x3 = 4 and x1 - x2 = 1: the vertices are (2.5, 1.5, 0) and (1, 0, 3).
  const LP2::matrix a = {{0, 1, 2, 3}, {4, 1, 1, 1}, {1, 1, -1, 0}};
  const solved low = solve(false, 3, 2, a);
  EXPECT_EQ(low.basicvar[3], 0);
  EXPECT_EQ(low.basicvar[4], 0);
  EXPECT_DOUBLE_EQ(low.a[0][0], 5.5);  // 2.5 + 2 * 1.5
  EXPECT_EQ(low.a[0][1], 1.0);
  EXPECT_EQ(low.a[0][2], 2.0);
  EXPECT_EQ(low.a[0][3], 3.0);

  const solved high = solve(true, 3, 2, a);
  EXPECT_EQ(high.basicvar[3], 0);
  EXPECT_EQ(high.basicvar[4], 0);
  EXPECT_DOUBLE_EQ(high.a[0][0], 10.0);  // 1 + 3 * 3
  EXPECT_EQ(high.a[0][1], 1.0);
  EXPECT_EQ(high.a[0][2], 2.0);
  EXPECT_EQ(high.a[0][3], 3.0);
  // The basic values come back in column 0, the right-hand sides are gone.
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(high.basicvar[i] == 1 || high.basicvar[i] == 3);
    EXPECT_DOUBLE_EQ(high.a[i][0], high.basicvar[i] == 1 ? 1.0 : 3.0);
  }
  EXPECT_EQ(high.a[1][1], 1.0);  // constraint coefficients unchanged
  EXPECT_EQ(high.a[2][2], -1.0);
}

TEST(revised_simplex, reports_infeasible_and_unbounded_through_the_flags) {
  // x1 + x2 = 1 and x1 + x2 = 2 cannot both hold.
  const solved clash = solve(false, 2, 2, {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}});
  EXPECT_EQ(clash.basicvar[3], 1);
  EXPECT_EQ(clash.basicvar[4], 0);
  EXPECT_FALSE(clash.stats.left_phase_one);

  // x1 - x2 = 1 lets x1 grow without end.
  const solved open = solve(true, 2, 1, {{0, 1, 0}, {1, 1, -1}});
  EXPECT_EQ(open.basicvar[2], 0);
  EXPECT_EQ(open.basicvar[3], 1);
}

TEST(revised_simplex, ties_go_to_the_lowest_column_and_the_lowest_row) {
  // Every column prices at -1 in phase one; then columns 2 and 3 both cost -1 in phase two.
  // Highest-column ties would end on column 2 or 3.
  const solved columns = solve(false, 3, 1, {{0, -1, -1, 0}, {1, 1, 1, 1}});
  EXPECT_EQ(columns.basicvar[1], 1);
  EXPECT_DOUBLE_EQ(columns.a[0][0], -1.0);
  EXPECT_EQ(columns.stats.pivots, 1);

  // Column 1 enters with ratio 1 in both rows: row 1 leaves, row 2 keeps its artificial at 0.
  const solved rows = solve(false, 3, 2, {{0, 0, 0, 0}, {1, 1, 1, 0}, {1, 1, 0, 1}});
  EXPECT_EQ(rows.basicvar[1], 1);
  EXPECT_EQ(rows.basicvar[2], 3 + 2);
  EXPECT_EQ(rows.basicvar[3], 0);
}

TEST(revised_simplex, tolerance_keeps_tiny_costs_out_and_tiny_pivots_in_place) {
  struct row {
    double epsilon;
    int basic;
    double value;
  };
  // Column 2 prices at -5e-7 once column 1 is basic: inside a tolerance of 1e-6, outside 1e-8.
  for (const row r : {row{1e-6, 1, 0.0}, row{1e-8, 2, -5e-7}}) {
    SCOPED_TRACE(r.epsilon);
    const solved s = solve(false, 2, 1, {{0, 0, -5e-7}, {1, 1, 1}}, r.epsilon);
    EXPECT_EQ(s.basicvar[1], r.basic);
    EXPECT_DOUBLE_EQ(s.a[0][0], r.value);
  }

  // Column 1 enters with w = 1e-7 in row 1, whose ratio 0 would win were it allowed to leave.
  const solved s = solve(false, 3, 2, {{0, 0, 0, 0}, {0, 1e-7, 1, 0}, {1, 1, 0, 1}});
  EXPECT_EQ(s.basicvar[2], 1);
  EXPECT_NE(s.basicvar[1], 1);
}

TEST(revised_simplex, an_artificial_left_in_the_basis_stays_at_zero) {
  // -2 x1 - x2 = 0 forces x1 = x2 = 0, so the minimum of -2 x1 + 2 x2 is 0. Phase one ends with
  // row 1's artificial still basic; letting it grow would report -2 with the row broken.
  const solved s = solve(false, 3, 2, {{0, -2, 2, 0}, {0, -2, -1, 0}, {1, 1, 1, 2}}, 1e-9);
  EXPECT_EQ(s.basicvar[3], 0);
  EXPECT_EQ(s.basicvar[4], 0);
  EXPECT_DOUBLE_EQ(s.a[0][0], 0.0);
  std::vector<double> x(4, 0.0);
  for (int i = 1; i <= 2; ++i)
    if (s.basicvar[i] <= 3) x[s.basicvar[i]] = s.a[i][0];
  EXPECT_DOUBLE_EQ(-2 * x[1] - x[2], 0.0);
  EXPECT_DOUBLE_EQ(x[1] + x[2] + 2 * x[3], 1.0);
}

TEST(revised_simplex, gives_up_on_a_cycling_problem_as_infeasible) {
  // Beale's example: with the most negative cost and lowest-row ties the bases cycle for ever.
  LP2::matrix beale = {{0, 0, 0, 0, -0.75, 20, -0.5, 6},
                       {0, 1, 0, 0, 0.25, -8, -1, 9},
                       {0, 0, 1, 0, 0.5, -12, -0.5, 3},
                       {1, 0, 0, 1, 0, 0, 1, 0}};
  const solved s = solve(false, 7, 3, beale, 1e-9);
  EXPECT_TRUE(s.stats.hit_pivot_limit);
  EXPECT_EQ(s.stats.pivots, LP2::max_pivots);
  EXPECT_EQ(s.basicvar[4], 1);
  EXPECT_EQ(s.basicvar[5], 0);
}

TEST(lpinator, one_own_move_is_played_for_certain) {
  const LP2 solver;
  for (const LP2::matrix& payoffs : {LP2::matrix{{0.3}}, LP2::matrix{{0.3}, {0.9}, {0.0}}}) {
    SCOPED_TRACE(payoffs.size());
    EXPECT_EQ(solver.LPinator(payoffs), std::vector<double>{1.0});
  }
}

TEST(lpinator, builds_the_value_into_the_chance_bound) {
  const LP2::matrix a = LP2::strategy_tableau({{0.2, 0.7, 0.4}, {0.9, 0.1, 0.6}});
  const LP2::matrix expected = {
      {0, 0, 0, 1, 0, 0, 0},
      {0.4, 0.2, -0.3, 1, 1, 0, 0},
      {0.6, -0.3, 0.5, 1, 0, 1, 0},
      {1, 1, 1, 1, 0, 0, 1},
  };
  ASSERT_EQ(a.size(), expected.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(a[i].size(), expected[i].size());
    for (std::size_t j = 0; j < a[i].size(); ++j) EXPECT_NEAR(a[i][j], expected[i][j], 1e-15) << j;
  }
}

TEST(lpinator, matching_pennies_splits_evenly) {
  const std::vector<double> s = LP2{}.LPinator({{1, 0}, {0, 1}});
  ASSERT_EQ(s.size(), 2u);
  EXPECT_DOUBLE_EQ(s[0], 0.5);
  EXPECT_DOUBLE_EQ(s[1], 0.5);
}

TEST(lpinator, refuses_an_empty_or_ragged_table) {
  const LP2 solver;
  EXPECT_THROW(solver.LPinator({}), std::invalid_argument);
  EXPECT_THROW(solver.LPinator({{}}), std::invalid_argument);
  EXPECT_THROW(solver.LPinator({{0.1, 0.2}, {0.3}}), std::invalid_argument);
}

}  // namespace
}  // namespace vantorel::game
