// The enemy's linear-program solver: a two-phase revised simplex over a dense tableau, and the
// step that turns a payoff table into the mixed strategy that maximises the guaranteed payoff.
#pragma once

#include <vector>

#include "engine/component.hpp"

namespace vantorel::game {

// What one solver run did, for tests and benchmarks.
struct simplex_stats {
  int pivots = 0;             // every pivot, both phases
  int phase_one_pivots = 0;   // pivots made before phase one ended
  bool left_phase_one = false;
  bool hit_pivot_limit = false;
};

class LP2 : public engine::component {
public:
  using matrix = std::vector<std::vector<double>>;

  // A run that needs this many pivots is given up and reported infeasible: the game's tables need
  // at most ten, and without anti-cycling a degenerate input could otherwise loop for ever.
  static constexpr int max_pivots = 1000;

  // Minimises (or, with `maximize`, maximises) a[0][1..n]·x subject to a[i][1..n]·x = a[i][0] for
  // i = 1..m and x >= 0; every a[i][0] must be >= 0. On return a[0][0] holds the optimum,
  // a[i][0] the value of the variable basic in row i, basicvar[1..m] the basic variables
  // (n + i for the artificial variable of row i), basicvar[m + 1] 1 when infeasible and
  // basicvar[m + 2] 1 when unbounded. `a` needs m + 1 rows of n + 1 entries, `basicvar` m + 3.
  static void revisedSimplex(bool maximize, int n, int m, matrix& a, double epsilon,
                             std::vector<int>& basicvar, simplex_stats* stats = nullptr);

  // The chance of each own move (the columns of `payoffs`; rows are the opponent's moves) that
  // maximises the payoff guaranteed against every opposing move. All zeros when the solver fails.
  std::vector<double> LPinator(const matrix& payoffs) const;

  // The tableau LPinator hands to the solver: R + 2 rows of C + R + 2 entries.
  static matrix strategy_tableau(const matrix& payoffs);
};

}  // namespace vantorel::game
