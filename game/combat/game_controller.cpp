#include "game/combat/game_controller.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/runtime.hpp"
#include "engine/wired.hpp"
#include "game/combat/battle_report.hpp"
#include "game/economy/collect_resources.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"

namespace vantorel::game {
namespace {

struct move_names {
  const char* player_word;
  const char* enemy_word;
  const char* chance_field;
};

constexpr std::array<move_names, 6> moves = {{
    {"assault", "assault", "ai_assault_chance"},
    {"hold", "holding against", "ai_hold_chance"},
    {"flank", "flank", "ai_flank_chance"},
    {"gassing", "gas", "ai_gas_chance"},
    {"bombing", "bomb", "ai_airstrike_chance"},
    {"shelling", "shell", "ai_bombard_chance"},
}};

struct stock_change {
  const char* member;
  int per_step;  // change per point of outcome when winning
  int per_loss;  // change per point of outcome when losing
};

// A win of n gives n times the first figure, a loss of n takes n times the second.
constexpr std::array<stock_change, 4> stock = {{
    {"pawns", 40, 20},
    {"food", 20, 10},
    {"coal", 200, 100},
    {"gears", 2, 1},
}};

// Three decimals, halves to even (the generator's default rounding mode).
double round_to_thousandths(double value) { return std::nearbyint(value * 1000.0) / 1000.0; }

// The shortest text that reads back as the value: "0.429", "0", "1".
std::string decimal_text(double value) {
  std::array<char, 32> buffer{};
  const auto done = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), done.ptr);
}

}  // namespace

void game_controller::assault_button() {
  player_move_string = moves[0].player_word;
  enemy_move_ai(0);
}
void game_controller::hold_button() {
  player_move_string = moves[1].player_word;
  enemy_move_ai(1);
}
void game_controller::flank_button() {
  player_move_string = moves[2].player_word;
  enemy_move_ai(2);
}
void game_controller::gas_button() {
  player_move_string = moves[3].player_word;
  enemy_move_ai(3);
}
void game_controller::airstrike_button() {
  player_move_string = moves[4].player_word;
  enemy_move_ai(4);
}
void game_controller::bombard_button() {
  player_move_string = moves[5].player_word;
  enemy_move_ai(5);
}

game_controller::payoff_grid game_controller::tempered_payoffs(const payoff_grid& table,
                                                               double aggressiveness) {
  const double exponent = std::pow(2.0, aggressiveness);
  payoff_grid tempered{};
  for (std::size_t p = 0; p < 6; ++p)
    for (std::size_t e = 0; e < 6; ++e) tempered[p][e] = std::pow(table[p][e], exponent);
  return tempered;
}

game_controller::enemy_kind game_controller::enemy_for(double r1, double r2) {
  static constexpr std::array<double, 4> temper_limits = {0.05, 0.3, 0.7, 0.95};
  static constexpr std::array<const char*, 5> tempers = {"Cowardly", "Cautious", "Prepared", "Risky",
                                                         "Unhinged"};
  static constexpr std::array<double, 6> style_limits = {0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
  static constexpr std::array<const char*, 7> styles = {"Strategic", "Aggressive", "Defensive", "Cunning",
                                                        "Brutal",    "Detached",   "Punctual"};
  int t = 0;
  while (t < 4 && !(r1 < temper_limits[static_cast<std::size_t>(t)])) ++t;
  int s = 0;
  while (s < 6 && !(r2 < style_limits[static_cast<std::size_t>(s)])) ++s;

  enemy_kind kind;
  kind.temper = tempers[static_cast<std::size_t>(t)];
  kind.aggressiveness = (t - 2) * 0.5;
  kind.style = styles[static_cast<std::size_t>(s)];
  kind.bias = s == 0 ? 0 : s - 1;
  kind.biasAmount = s == 0 ? 1.0 : 2.0;
  return kind;
}

game_controller::strategy game_controller::LP_spicy(const payoff_grid& table, int bias,
                                                    double biasAmount, double aggressiveness) const {
  const payoff_grid tempered = tempered_payoffs(table, aggressiveness);
  matrix rows(6, std::vector<double>(6));
  for (std::size_t p = 0; p < 6; ++p) std::copy(tempered[p].begin(), tempered[p].end(), rows[p].begin());
  const std::vector<double> solved = LPinator(rows);

  strategy s{};
  std::copy(solved.begin(), solved.end(), s.begin());
  // The favourite's weight is multiplied, then everything is scaled back to a sum of 1.
  const std::size_t favourite = static_cast<std::size_t>(bias);
  const double a = s.at(favourite);
  s[favourite] = a * biasAmount;
  const double total = (biasAmount - 1.0) * a + 1.0;
  for (double& chance : s) chance = chance / total;
  return s;
}

void game_controller::enemy_move_ai(int player_move) {
  engine::runtime& runtime = rt();
  engine::debug_log& log = runtime.log();

  // Every screen and label is checked before anything is drawn, logged or stored: a battle that
  // stopped half-way would leave the battle screen open for another one already paid out.
  engine::scene_object& shown_result = engine::wired(result_screen, "game_controller: result_screen");
  engine::scene_object& hidden_battle = engine::wired(battle_screen, "game_controller: battle_screen");
  engine::text_label& report_label = engine::wired(battle_string_GUI, "game_controller: battle_string_GUI");
  engine::text_label& result_label = engine::wired(battle_result_GUI, "game_controller: battle_result_GUI");
  const std::array<engine::text_label*, 4> labels = {
      &engine::wired(pawn_ui, "game_controller: pawn_ui"), &engine::wired(food_ui, "game_controller: food_ui"),
      &engine::wired(coal_ui, "game_controller: coal_ui"), &engine::wired(gears_ui, "game_controller: gears_ui")};

  const double r1 = static_cast<double>(runtime.random().value());
  const double r2 = static_cast<double>(runtime.random().value());
  const enemy_kind enemy = enemy_for(r1, r2);
  log.log(enemy.description());

  const strategy s = LP_spicy(payoffs, enemy.bias, enemy.biasAmount, enemy.aggressiveness);
  const double r3 = static_cast<double>(runtime.random().value());

  double* const fields[6] = {&ai_assault_chance, &ai_hold_chance,      &ai_flank_chance,
                             &ai_gas_chance,     &ai_airstrike_chance, &ai_bombard_chance};
  for (std::size_t i = 0; i < 6; ++i) {
    *fields[i] = round_to_thousandths(s[i]);
    log.log(std::string(moves[i].chance_field) + ": " + decimal_text(*fields[i]));
  }

  // Bombard takes whatever the first five rounded chances leave, rounding shortfall included.
  int e = 5;
  double running = 0.0;
  for (int i = 0; i < 5; ++i) {
    running = running + *fields[i];
    if (r3 < running) {
      e = i;
      break;
    }
  }
  log.log(std::string("The enemy picked: ") + moves[static_cast<std::size_t>(e)].enemy_word);
  log.log("The player picked: " + std::to_string(player_move));

  const int outcome = battle_array.at(static_cast<std::size_t>(player_move)).at(static_cast<std::size_t>(e));

  save_document document = load_save_file(runtime);
  read_string(document, "user_name");
  const std::string empire = read_string(document, "empire_name");
  read_string(document, "capital_name");

  document["battles"] = read_int(document, "battles") + 1;

  // The date first, then the time, each from its own reading of the clock.
  const engine::local_date_time date_read = runtime.clock().now();
  const engine::local_date_time time_read = runtime.clock().now();
  const std::string report =
      battle_report::text(outcome, date_read, time_read, empire, enemy.description(),
                          moves[static_cast<std::size_t>(e)].enemy_word, player_move_string);
  const std::string& result = battle_report::result_name(outcome);

  // The new stock is worked out in the document first; the screens, labels and counters change
  // only once it is stored, so a save that fails leaves the player's stock as it was.
  std::array<std::int32_t, 4> new_stock{};
  if (outcome != 0) {
    for (std::size_t k = 0; k < 4; ++k) {
      const std::int64_t change =
          outcome > 0 ? std::int64_t{outcome} * stock[k].per_step : std::int64_t{outcome} * stock[k].per_loss;
      // Floored at 0; capped where a 32-bit stock would overflow.
      new_stock[k] = static_cast<std::int32_t>(std::clamp<std::int64_t>(
          read_int(document, stock[k].member) + change, 0, std::numeric_limits<std::int32_t>::max()));
      document[stock[k].member] = new_stock[k];
    }
  }

  store_save_file(runtime, document);

  shown_result.set_active(true);
  if (outcome != 0) {
    for (std::size_t k = 0; k < 4; ++k) labels[k]->text = ": " + std::to_string(new_stock[k]);
    collect_resources::pawns_stored = new_stock[0];
    collect_resources::food_stored = new_stock[1];
    collect_resources::coal_stored = new_stock[2];
    collect_resources::gears_stored = new_stock[3];
  }

  log.log(report);
  log.log(result);
  report_label.text = report;
  result_label.text = result;
  hidden_battle.set_active(false);
}

}  // namespace vantorel::game
