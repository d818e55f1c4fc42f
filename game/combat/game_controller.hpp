// The battle screen's script: the six move buttons, the enemy's tempered and styled strategy
// from the payoff table, the outcome, the resource changes and the dated battle report.
#pragma once

#include <array>
#include <string>

#include "engine/scene_object.hpp"
#include "engine/ui.hpp"
#include "game/combat/lp2.hpp"

namespace vantorel::game {

class game_controller : public LP2 {
public:
  // Rows: the player's move; columns: the enemy's. Moves: 0 assault, 1 hold, 2 flank, 3 gas,
  // 4 airstrike, 5 bombard.
  using payoff_grid = std::array<std::array<double, 6>, 6>;
  using outcome_grid = std::array<std::array<int, 6>, 6>;
  using strategy = std::array<double, 6>;

  // The enemy's payoff; constant-sum, payoffs[p][e] + payoffs[e][p] = 1.
  static constexpr payoff_grid payoff_table = {{
      {0.5, 0.6, 0.4, 0.4, 0.6, 0.5},
      {0.4, 0.5, 0.6, 0.8, 0.3, 0.6},
      {0.6, 0.4, 0.5, 0.4, 0.7, 0.3},
      {0.6, 0.2, 0.6, 0.5, 0.7, 0.4},
      {0.4, 0.7, 0.3, 0.3, 0.5, 0.8},
      {0.5, 0.4, 0.7, 0.6, 0.2, 0.5},
  }};
  // The outcome for the player, -3 (Total Defeat) to 3 (Perfect Victory); antisymmetric.
  static constexpr outcome_grid outcome_table = {{
      {0, -1, 1, 1, -1, 0},
      {1, 0, -1, -3, 2, -1},
      {-1, 1, 0, 1, -2, 2},
      {-1, 3, -1, 0, -2, 1},
      {1, -2, 2, 2, 0, -3},
      {0, 1, -2, -1, 3, 0},
  }};

  engine::scene_object* battle_screen = nullptr;
  engine::scene_object* result_screen = nullptr;
  engine::text_label* battle_string_GUI = nullptr;
  engine::text_label* battle_result_GUI = nullptr;
  engine::text_label* pawn_ui = nullptr;
  engine::text_label* food_ui = nullptr;
  engine::text_label* coal_ui = nullptr;
  engine::text_label* gears_ui = nullptr;
  payoff_grid payoffs = payoff_table;
  outcome_grid battle_array = outcome_table;

  void assault_button();
  void hold_button();
  void flank_button();
  void gas_button();
  void airstrike_button();
  void bombard_button();

  // Every entry raised to 2^aggressiveness: below 1 moves the entries towards 1, above 1 towards 0.
  static payoff_grid tempered_payoffs(const payoff_grid& table, double aggressiveness);
  // The enemy's temper from the first draw ("Cowardly" .. "Unhinged", aggressiveness -1 .. 1) and
  // its style from the second ("Strategic", no favourite, or the move it favours twofold).
  struct enemy_kind {
    std::string temper;
    double aggressiveness = 0.0;
    std::string style;
    int bias = 0;
    double biasAmount = 1.0;
    std::string description() const { return temper + " & " + style; }
  };
  static enemy_kind enemy_for(double r1, double r2);

private:
  void enemy_move_ai(int player_move);
  strategy LP_spicy(const payoff_grid& table, int bias, double biasAmount, double aggressiveness) const;

  double ai_assault_chance = 0.0;
  double ai_flank_chance = 0.0;
  double ai_hold_chance = 0.0;
  double ai_gas_chance = 0.0;
  double ai_bombard_chance = 0.0;
  double ai_airstrike_chance = 0.0;
  std::string player_move_string;
};

}  // namespace vantorel::game
