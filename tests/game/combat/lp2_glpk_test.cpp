// revisedSimplex against GLPK's exact (rational) simplex on seeded random problems built to be
// optimal, infeasible or unbounded.
#include "game/combat/lp2.hpp"

#include <glpk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vantorel::game {
namespace {

enum class status { optimal, infeasible, unbounded };

std::string name(status s) {
  switch (s) {
    case status::optimal: return "optimal";
    case status::infeasible: return "infeasible";
    case status::unbounded: return "unbounded";
  }
  return "?";
}

struct problem {
  bool maximize = false;
  int n = 0;
  int m = 0;
  LP2::matrix a;  // row 0 costs, column 0 right-hand sides
};

struct answer {
  status result = status::optimal;
  double value = 0.0;
};

answer solve_with_glpk(const problem& p) {
  std::unique_ptr<glp_prob, void (*)(glp_prob*)> lp(glp_create_prob(), glp_delete_prob);
  glp_set_obj_dir(lp.get(), p.maximize ? GLP_MAX : GLP_MIN);
  glp_add_rows(lp.get(), p.m);
  glp_add_cols(lp.get(), p.n);
  for (int i = 1; i <= p.m; ++i) glp_set_row_bnds(lp.get(), i, GLP_FX, p.a[i][0], p.a[i][0]);
  for (int j = 1; j <= p.n; ++j) {
    glp_set_col_bnds(lp.get(), j, GLP_LO, 0.0, 0.0);
    glp_set_obj_coef(lp.get(), j, p.a[0][j]);
  }
  std::vector<int> ia{0}, ja{0};
  std::vector<double> ar{0.0};
  for (int i = 1; i <= p.m; ++i)
    for (int j = 1; j <= p.n; ++j) {
      ia.push_back(i);
      ja.push_back(j);
      ar.push_back(p.a[i][j]);
    }
  glp_load_matrix(lp.get(), static_cast<int>(ia.size()) - 1, ia.data(), ja.data(), ar.data());
  glp_smcp parm;
  glp_init_smcp(&parm);
  parm.msg_lev = GLP_MSG_OFF;
  if (glp_exact(lp.get(), &parm) != 0) throw std::runtime_error("GLPK could not run");
  switch (glp_get_status(lp.get())) {
    case GLP_OPT: return {status::optimal, glp_get_obj_val(lp.get())};
    case GLP_NOFEAS: return {status::infeasible, 0.0};
    case GLP_UNBND: return {status::unbounded, 0.0};
    default: throw std::runtime_error("GLPK gave no verdict");
  }
}

answer solve_with_lp2(problem p) {
  std::vector<int> basicvar(p.m + 3, 0);
  LP2::revisedSimplex(p.maximize, p.n, p.m, p.a, 1e-9, basicvar);
  if (basicvar[p.m + 1] != 0) return {status::infeasible, 0.0};
  if (basicvar[p.m + 2] != 0) return {status::unbounded, 0.0};
  return {status::optimal, p.a[0][0]};
}

class generator {
public:
  explicit generator(unsigned seed) : gen_(seed) {}

  int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
  // Multiples of 1/64, so that the sums built below are exact and GLPK's exact arithmetic sees
  // the same problem as the construction meant.
  double uniform(double lo, double hi) {
    return integer(static_cast<int>(lo * 64.0), static_cast<int>(hi * 64.0)) / 64.0;
  }

  // A point x0 > 0 that A x0 = b passes through (rows with b < 0 are negated): strictly inside,
  // so the problem stays feasible whatever the rounding.
  void feasible_rhs(problem& p) {
    std::vector<double> x0(p.n + 1, 0.0);
    for (int j = 1; j <= p.n; ++j) x0[j] = uniform(0.25, 2.0);
    for (int i = 1; i <= p.m; ++i) {
      double b = 0.0;
      for (int j = 1; j <= p.n; ++j) b += p.a[i][j] * x0[j];
      if (b < 0)
        for (int j = 1; j <= p.n; ++j) p.a[i][j] = -p.a[i][j];
      p.a[i][0] = std::abs(b);
    }
  }

  // Up to 10 constraints over up to 15 variables, at least `spare` more variables than constraints.
  problem shape(int spare = 0) {
    problem p;
    p.maximize = integer(0, 1) == 1;
    p.m = integer(1, 10);
    p.n = integer(p.m + spare, 15);
    p.a.assign(p.m + 1, std::vector<double>(p.n + 1, 0.0));
    for (int i = 1; i <= p.m; ++i)
      for (int j = 1; j <= p.n; ++j) p.a[i][j] = uniform(-1.0, 1.0);
    return p;
  }

  // Costs c = A'y + s with s >= 0 keep the minimum bounded (negated for a maximum).
  problem optimal() {
    problem p = shape();
    feasible_rhs(p);
    std::vector<double> y(p.m + 1);
    for (int i = 1; i <= p.m; ++i) y[i] = uniform(-1.0, 1.0);
    for (int j = 1; j <= p.n; ++j) {
      double c = uniform(0.0, 1.0);
      for (int i = 1; i <= p.m; ++i) c += p.a[i][j] * y[i];
      p.a[0][j] = p.maximize ? -c : c;
    }
    return p;
  }

  // A direction d >= 0 with A d = 0 along which the objective improves without end.
  problem unbounded() {
    problem p = shape(1);
    std::vector<double> d(p.n + 1, 0.0);
    for (int j = 1; j <= p.n; ++j) d[j] = integer(0, 2) == 0 ? 0.0 : integer(1, 8) / 8.0;
    const int k = integer(1, p.n);
    d[k] = 1.0;
    for (int i = 1; i <= p.m; ++i) {
      double rest = 0.0;
      for (int j = 1; j <= p.n; ++j)
        if (j != k) rest += p.a[i][j] * d[j];
      p.a[i][k] = -rest / d[k];
    }
    feasible_rhs(p);
    double along = 0.0;
    for (int j = 1; j <= p.n; ++j) {
      p.a[0][j] = uniform(-1.0, 1.0);
      if (j != k) along += p.a[0][j] * d[j];
    }
    // c·d = -1 for a minimum, +1 for a maximum.
    const double target = p.maximize ? 1.0 : -1.0;
    p.a[0][k] = (target - along) / d[k];
    return p;
  }

  // y'A = g >= 0 but y'b < 0 (Farkas): the last row contradicts the others.
  problem infeasible() {
    problem p = shape();
    std::vector<double> y(p.m + 1);
    for (int i = 1; i < p.m; ++i) y[i] = uniform(-1.0, 1.0);
    double yb = 0.0;
    for (int i = 1; i < p.m; ++i) {
      p.a[i][0] = uniform(0.0, 2.0);
      yb += y[i] * p.a[i][0];
    }
    for (int j = 1; j <= p.n; ++j) {
      double ya = 0.0;
      for (int i = 1; i < p.m; ++i) ya += y[i] * p.a[i][j];
      p.a[p.m][j] = ya - uniform(0.125, 1.0);  // y_m = -1
    }
    p.a[p.m][0] = std::abs(yb) + yb + uniform(0.125, 1.0);
    for (int j = 1; j <= p.n; ++j) p.a[0][j] = uniform(-1.0, 1.0);
    return p;
  }

  // Small whole numbers, many zero right-hand sides: degenerate vertices, ties in both rules, and
  // artificial variables left in the basis at zero after phase one. The verdict is GLPK's.
  problem degenerate() {
    problem p;
    p.maximize = integer(0, 1) == 1;
    p.m = integer(1, 4);
    p.n = integer(p.m, 6);
    p.a.assign(p.m + 1, std::vector<double>(p.n + 1, 0.0));
    for (int j = 1; j <= p.n; ++j) p.a[0][j] = integer(-2, 2);
    for (int i = 1; i <= p.m; ++i) {
      p.a[i][0] = integer(0, 2);
      for (int j = 1; j <= p.n; ++j) p.a[i][j] = integer(-2, 2);
    }
    return p;
  }

private:
  std::mt19937 gen_;
};

TEST(revised_simplex_against_glpk, agrees_on_status_and_optimum) {
  generator g(20240303u);
  int seen[3] = {0, 0, 0};
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    const int kind = round % 4;
    const problem p = kind == 0 ? g.optimal()
                      : kind == 1 ? g.infeasible()
                      : kind == 2 ? g.unbounded()
                                  : g.degenerate();
    const answer expected = solve_with_glpk(p);
    const answer got = solve_with_lp2(p);
    ++seen[static_cast<int>(expected.result)];
    EXPECT_EQ(name(got.result), name(expected.result)) << "m " << p.m << " n " << p.n;
    if (expected.result == status::optimal) {
      EXPECT_NEAR(got.value, expected.value, 1e-9 * std::max(1.0, std::abs(expected.value)));
    }
  }
  // Every verdict is exercised, at least as often as it was built.
  EXPECT_GE(seen[0], 100);
  EXPECT_GE(seen[1], 100);
  EXPECT_GE(seen[2], 100);
}

}  // namespace
}  // namespace vantorel::game
