#include "game/combat/lp2.hpp"

#include <cmath>
#include <stdexcept>

namespace vantorel::game {

void LP2::revisedSimplex(bool maximize, int n, int m, matrix& a, double epsilon,
                         std::vector<int>& basicvar, simplex_stats* stats) {
  // The solver minimises; a maximum is the negated minimum of the negated costs.
  if (maximize)
    for (int j = 1; j <= n; ++j) a[0][j] = -a[0][j];

  // Rows m + 1 and m + 2 of the extended system are the objective and the sum of the artificial
  // variables; slot 0 of every working array is unused.
  std::vector<double> c(n + 1, 0.0);
  std::vector<double> d(n + 1, 0.0);
  for (int j = 1; j <= n; ++j) {
    c[j] = a[0][j];
    double column_sum = 0.0;
    for (int i = 1; i <= m; ++i) column_sum = column_sum + a[i][j];
    d[j] = -column_sum;
  }

  std::vector<double> x(m + 3, 0.0);
  double rhs_sum = 0.0;
  for (int i = 1; i <= m; ++i) {
    basicvar[i] = n + i;
    x[i] = a[i][0];
    rhs_sum = rhs_sum + a[i][0];
  }
  x[m + 1] = 0.0;
  x[m + 2] = -rhs_sum;

  matrix B(m + 3, std::vector<double>(m + 3, 0.0));
  for (int i = 1; i <= m + 2; ++i) B[i][i] = 1.0;
  std::vector<double> w(m + 3, 0.0);

  bool phase_one = true;
  int pricing_row = m + 2;
  int active_rows = m + 2;
  bool infeasible = false;
  bool unbounded = false;
  simplex_stats run;

  for (;;) {
    if (phase_one && x[m + 2] >= -epsilon) {
      phase_one = false;
      pricing_row = m + 1;
      active_rows = m + 1;
      run.left_phase_one = true;
      run.phase_one_pivots = run.pivots;
    }

    // Most negative reduced cost; among equals the lowest column, and never a cost >= 0.
    const std::vector<double>& price = B[pricing_row];
    double best = 0.0;
    int q = 0;
    for (int j = 1; j <= n; ++j) {
      double cost = price[m + 1] * c[j];
      cost = cost + price[m + 2] * d[j];
      for (int k = 1; k <= m; ++k) cost = cost + price[k] * a[k][j];
      if (cost < best) {
        best = cost;
        q = j;
      }
    }
    // q stays 0 only when no cost is negative, which a tolerance of 0 would not stop on.
    if (best > -epsilon || q == 0) {
      if (phase_one)
        infeasible = true;
      else
        a[0][0] = -x[m + 1];
      break;
    }

    for (int i = 1; i <= active_rows; ++i) {
      const std::vector<double>& row = B[i];
      double entry = row[m + 1] * c[q];
      entry = entry + row[m + 2] * d[q];
      for (int k = 1; k <= m; ++k) entry = entry + row[k] * a[k][q];
      w[i] = entry;
    }

    // The objective rows never leave; among equal ratios the lowest row wins. An artificial
    // variable still basic after phase one sits at zero and must stay there: it leaves at once
    // (ratio 0) when the entering column would move it either way, or the solution would stop
    // meeting its constraint.
    int p = 0;
    double theta = 0.0;
    for (int i = 1; i <= m; ++i) {
      const bool stuck_artificial = !phase_one && basicvar[i] > n;
      if (stuck_artificial ? std::abs(w[i]) < epsilon : w[i] < epsilon) continue;
      const double ratio = stuck_artificial ? 0.0 : x[i] / w[i];
      if (p == 0 || ratio < theta) {
        p = i;
        theta = ratio;
      }
    }
    if (p == 0) {
      unbounded = true;
      break;
    }

    if (run.pivots >= max_pivots) {
      infeasible = true;
      run.hit_pivot_limit = true;
      break;
    }

    basicvar[p] = q;
    const double scale = 1.0 / w[p];
    for (int k = 1; k <= m; ++k) B[p][k] = scale * B[p][k];
    for (int i = 1; i <= active_rows; ++i) {
      if (i == p) continue;
      x[i] = x[i] - theta * w[i];
      for (int k = 1; k <= m; ++k) B[i][k] = B[i][k] - w[i] * B[p][k];
    }
    x[p] = theta;
    ++run.pivots;
  }

  basicvar[m + 1] = infeasible ? 1 : 0;
  basicvar[m + 2] = unbounded ? 1 : 0;
  for (int i = 1; i <= m; ++i) a[i][0] = x[i];
  if (maximize) {
    for (int j = 1; j <= n; ++j) a[0][j] = -a[0][j];
    a[0][0] = -a[0][0];
  }
  if (stats) *stats = run;
}

LP2::matrix LP2::strategy_tableau(const matrix& payoffs) {
  if (payoffs.empty() || payoffs.front().empty())
    throw std::invalid_argument("LPinator needs a payoff table with at least one row and column");
  const int R = static_cast<int>(payoffs.size());
  const int C = static_cast<int>(payoffs.front().size());
  for (const auto& row : payoffs)
    if (static_cast<int>(row.size()) != C)
      throw std::invalid_argument("LPinator needs every payoff row to have the same length");

  // Columns 1..C-1 are the chances of own moves 0..C-2 (the last move takes what is left),
  // column C the guaranteed value, C+1..C+R+1 one slack per row.
  matrix a(R + 2, std::vector<double>(C + R + 2, 0.0));
  a[0][C] = 1.0;
  for (int r = 0; r < R; ++r) {
    const double last = payoffs[r][C - 1];
    a[r + 1][0] = last;
    for (int j = 1; j <= C - 1; ++j) a[r + 1][j] = last - payoffs[r][j - 1];
    a[r + 1][C] = 1.0;
    a[r + 1][C + r + 1] = 1.0;
  }
  // The value column carries a 1 here too, so the last move's chance is never below the value.
  for (int j = 0; j <= C; ++j) a[R + 1][j] = 1.0;
  a[R + 1][C + R + 1] = 1.0;
  return a;
}

std::vector<double> LP2::LPinator(const matrix& payoffs) const {
  matrix a = strategy_tableau(payoffs);
  const int R = static_cast<int>(payoffs.size());
  const int C = static_cast<int>(payoffs.front().size());
  std::vector<double> result(C, 0.0);
  std::vector<int> basicvar(R + 4, 0);

  revisedSimplex(true, C + R + 1, R + 1, a, 0.000001, basicvar);
  if (basicvar[R + 2] >= 1 || basicvar[R + 3] >= 1) return result;

  double sum = 0.0;
  for (int i = 1; i <= R + 1; ++i) {
    const int b = basicvar[i];
    if (b >= 1 && b <= C - 1) {
      result[b - 1] = a[i][0];
      sum = sum + a[i][0];
    }
  }
  result[C - 1] = 1.0 - sum;
  return result;
}

}  // namespace vantorel::game
