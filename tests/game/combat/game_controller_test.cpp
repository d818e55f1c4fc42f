/*
 * Plays whole battles through the controller's six buttons and checks what each press leaves in
 * the log, the save file, the stock labels, the static stock counters and the two screens. Tests
 * of the fixture queue three random draws, for the enemy's temper, style and move, press a button,
 * and then read the results back. Other tests call the payoff tables, the simplex solver, the
 * enemy classifier and the report text directly, without a scene. The failure tests rely on one
 * order: wiring is checked first, then the enemy is drawn, then the save is written, and after
 * that counters, labels and screens change.
 */
#include "game/combat/game_controller.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "engine/runtime.hpp"
#include "game/combat/battle_report.hpp"
#include "game/economy/collect_resources.hpp"
#include "game/save/account.hpp"
#include "game/save/file_replacement.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::game {
namespace {

using namespace std::chrono_literals;

// Serves both as an absolute stock and as a signed change to one, so negative fields are normal in
// the outcome rows. It is filled by brace lists, so the field order pawns, food, coal, gears
// matters everywhere it is used.
struct stock_values {
  int pawns, food, coal, gears;
};

// A battle screen with its labels and a save file of a player of the empire Northmark.
class battle : public ::testing::Test {
protected:
  // The data folder has to be set before the save is written, because the save path is derived
  // from the runtime.
  void SetUp() override {
    rt.set_data_dir(dir.path());
    write_save({202, 546, 1984, 19});
    // The factory runs when the scene is loaded, and it is what sets controller. Nothing may use
    // controller before load_scene_now below.
    rt.register_scene("game_world", 2, [this](engine::scene& s, engine::runtime&) {
      auto& battle_screen = s.create_object("battle_screen");
      auto& result_screen = s.create_object("result_screen");
      // Starts hidden so that a finished battle shows up as a swap: battle screen off, result
      // screen on.
      result_screen.set_active(false);
      auto label = [&s](const char* name, engine::scene_object* parent) {
        return &s.create_object(name, parent).add_component<engine::text_label>();
      };
      auto& script = s.create_object("game_controller").add_component<game_controller>();
      script.battle_screen = &battle_screen;
      script.result_screen = &result_screen;
      script.battle_string_GUI = label("battle_string", &result_screen);
      script.battle_result_GUI = label("battle_result", &result_screen);
      script.pawn_ui = label("pawns", nullptr);
      script.food_ui = label("food", nullptr);
      script.coal_ui = label("coal", nullptr);
      script.gears_ui = label("gears", nullptr);
      // A marker text that no stock update can produce, since updated labels read like ": 322".
      // Tests use it to prove that a label was not touched.
      for (auto* l : {script.pawn_ui, script.food_ui, script.coal_ui, script.gears_ui}) l->text = "unchanged";
      controller = &script;
    });
    rt.load_scene_now("game_world");
    rt.clock().set_local(2024, 3, 3, 14, 5, 0.0, 60min);
    // The counters are static and outlive a test, so they are reset here. Stocks are floored at
    // zero, which makes -1 a value that no payout can leave behind.
    collect_resources::pawns_stored = -1;
    collect_resources::food_stored = -1;
    collect_resources::coal_stored = -1;
    collect_resources::gears_stored = -1;
  }

  // Also called in the middle of tests to put the stock back to known numbers between table rows.
  void write_save(stock_values s) {
    account a;
    a.user_name = "ada";
    a.empire_name = "Northmark";
    a.capital_name = "Highgate";
    a.user_level = 5;
    a.pawns = s.pawns;
    a.food = s.food;
    a.coal = s.coal;
    a.gears = s.gears;
    a.last_battle = "20240302";
    create_save_file(save_file_path(rt), a);
  }

  // The log lines written from the enemy's description on.
  std::vector<std::string> fight(void (game_controller::*button)(), float r1, float r2, float r3) {
    // Clearing first makes the first returned line the enemy's description and keeps earlier
    // battles out of later log checks.
    rt.log().clear();
    // The order is the order of use: r1 picks the temper, r2 the style, r3 the move drawn from the
    // resulting chances.
    rt.random().queue_values({r1, r2, r3});
    (controller->*button)();
    return rt.log().texts();
  }

  std::vector<std::string> chance_lines() {
    std::vector<std::string> lines = rt.log().texts();
    // Keeps the lines that begin with "ai_": rfind with position 0 can match only at the start. It
    // reads the current log, so it describes the battles since the last clear.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.rfind("ai_", 0) != 0; }),
                lines.end());
    return lines;
  }

  // Loads the file again rather than asking the controller, so a payout that never reached the
  // disk is noticed.
  stock_values stored_stock() const {
    const save_document d = load_save_file(rt);
    return {read_int(d, "pawns"), read_int(d, "food"), read_int(d, "coal"), read_int(d, "gears")};
  }

  std::vector<std::string> stock_labels() const {
    return {controller->pawn_ui->text, controller->food_ui->text, controller->coal_ui->text,
            controller->gears_ui->text};
  }

  // Declared before the runtime so that it is destroyed after it; the folder outlasts the runtime
  // that points into it.
  test::scratch_dir dir{"combat"};
  engine::runtime rt;
  game_controller* controller = nullptr;
};

// Takes the numbers as text because the log lines are compared word for word: trailing zeros are
// dropped, so 0.6 is "0.6" and zero is "0".
std::vector<std::string> chances(const char* a, const char* h, const char* f, const char* g,
                                 const char* air, const char* b) {
  return {std::string("ai_assault_chance: ") + a,    std::string("ai_hold_chance: ") + h,
          std::string("ai_flank_chance: ") + f,      std::string("ai_gas_chance: ") + g,
          std::string("ai_airstrike_chance: ") + air, std::string("ai_bombard_chance: ") + b};
}

// All 36 ordered pairs are visited, including a move against itself. There the two rules force a
// payoff of 0.5 and an outcome of 0, which is why equal moves end in a stalemate.
TEST(payoff_tables, are_constant_sum_and_antisymmetric) {
  for (std::size_t p = 0; p < 6; ++p)
    for (std::size_t e = 0; e < 6; ++e) {
      SCOPED_TRACE(::testing::Message() << p << "," << e);
      EXPECT_NEAR(game_controller::payoff_table[p][e] + game_controller::payoff_table[e][p], 1.0, 1e-15);
      EXPECT_EQ(game_controller::outcome_table[p][e], -game_controller::outcome_table[e][p]);
    }
}

// Pins the exact mix the solver returns for the plain table. The rounded chances 0.429, 0.102 and
// 0.469 in the battle tests come from these fractions, so a change here moves those as well.
TEST(enemy_strategy, solves_the_untempered_table_to_the_solvers_own_optimum) {
  LP2::matrix rows;
  for (const auto& row : game_controller::payoff_table) rows.emplace_back(row.begin(), row.end());
  const std::vector<double> s = LP2{}.LPinator(rows);
  // A probability for each of the six moves: 21/49 + 5/49 + 23/49 = 1.
  const std::vector<double> expected = {3.0 / 7, 0, 0, 0, 5.0 / 49, 23.0 / 49};
  ASSERT_EQ(s.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(s[i], expected[i], 1e-12) << i;

  // Solves the same table again at the lower level, because LPinator returns the mix but not the
  // objective or the status entries checked below.
  LP2::matrix a = LP2::strategy_tableau(rows);
  // Sized as the number of constraints plus three, 7 + 3. With 7 constraints, entry 8 is nonzero
  // for an infeasible problem and entry 9 for an unbounded one, so both must stay 0.
  std::vector<int> basicvar(10, 0);
  LP2::revisedSimplex(true, 13, 7, a, 0.000001, basicvar);
  EXPECT_NEAR(a[0][0], 23.0 / 49, 1e-12);
  EXPECT_EQ(basicvar[8], 0);
  EXPECT_EQ(basicvar[9], 0);
}

// Covers the five aggressiveness values that the tempers can have. The pivot counts are exact, so
// a change to the pivoting rule is noticed here even if the optimum it reaches stays the same.
TEST(enemy_strategy, every_temper_table_solves_within_ten_pivots) {
  struct row {
    double aggressiveness;
    int pivots;
  };
  for (const row r : {row{-1.0, 8}, row{-0.5, 8}, row{0.0, 8}, row{0.5, 8}, row{1.0, 10}}) {
    SCOPED_TRACE(r.aggressiveness);
    LP2::matrix rows;
    for (const auto& t : game_controller::tempered_payoffs(game_controller::payoff_table, r.aggressiveness))
      rows.emplace_back(t.begin(), t.end());
    LP2::matrix a = LP2::strategy_tableau(rows);
    std::vector<int> basicvar(10, 0);
    simplex_stats stats;
    LP2::revisedSimplex(true, 13, 7, a, 0.000001, basicvar, &stats);
    // Leaving phase one means a feasible start was found; without it the other figures would not
    // describe a solved table.
    EXPECT_TRUE(stats.left_phase_one);
    EXPECT_EQ(stats.phase_one_pivots, 7);
    EXPECT_EQ(stats.pivots, r.pivots);
    EXPECT_EQ(basicvar[8], 0);
    EXPECT_EQ(basicvar[9], 0);
  }
}

// A draw equal to a threshold belongs to the next band: 0.05 is already Cautious and 0.7 already
// Risky. The bias is the index of the favoured move and biasAmount the factor on its chance;
// Strategic has factor 1.0, which changes nothing.
TEST(enemy_strategy, tempers_and_styles_follow_strictly_below_thresholds) {
  struct row {
    double r1, r2;
    const char* description;
    double aggressiveness;
    int bias;
    double biasAmount;
  };
  // The casts keep the single-precision error on purpose. It decides the band, because the
  // thresholds are compared in double precision.
  const row rows[] = {
      {0.0, 0.0, "Cowardly & Strategic", -1.0, 0, 1.0},
      {0.05, 0.4, "Cautious & Aggressive", -0.5, 0, 2.0},
      {static_cast<double>(0.3f), 0.5, "Prepared & Defensive", 0.0, 1, 2.0},  // 0.3f is above 0.3
      {0.3 - 1e-12, 0.6, "Cautious & Cunning", -0.5, 2, 2.0},
      {0.7, 0.7, "Risky & Brutal", 0.5, 3, 2.0},
      {0.95, static_cast<double>(0.9f), "Unhinged & Detached", 1.0, 4, 2.0},  // 0.9f is below 0.9
      {1.0, 0.9, "Unhinged & Punctual", 1.0, 5, 2.0},
      {0.6999, 1.0, "Prepared & Punctual", 0.0, 5, 2.0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.description);
    const auto kind = game_controller::enemy_for(r.r1, r.r2);
    EXPECT_EQ(kind.description(), r.description);
    EXPECT_EQ(kind.aggressiveness, r.aggressiveness);
    EXPECT_EQ(kind.bias, r.bias);
    EXPECT_EQ(kind.biasAmount, r.biasAmount);
  }
}

// A style multiplies one chance and the six are then scaled back to a sum of 1. For Aggressive,
// 3/7 doubles to 6/7 and the total becomes 10/7, so assault is 0.6, airstrike 0.071 and bombard
// 0.329.
TEST_F(battle, enemy_chances_are_tempered_styled_and_rounded) {
  struct row {
    float r1, r2;
    const char* description;
    std::vector<std::string> chance;
  };
  // Shared by four of the styles below. Strategic multiplies by one, while Defensive, Cunning and
  // Brutal double hold, flank and gas, which are zero here and stay zero.
  const std::vector<std::string> prepared = chances("0.429", "0", "0", "0", "0.102", "0.469");
  const row rows[] = {
      {0.5f, 0.1f, "Prepared & Strategic", prepared},
      {0.5f, 0.45f, "Prepared & Aggressive", chances("0.6", "0", "0", "0", "0.071", "0.329")},
      {0.5f, 0.55f, "Prepared & Defensive", prepared},
      {0.5f, 0.65f, "Prepared & Cunning", prepared},
      {0.5f, 0.75f, "Prepared & Brutal", prepared},
      {0.97f, 0.1f, "Unhinged & Strategic", chances("0", "0.122", "0.34", "0", "0.275", "0.263")},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.description);
    // The third draw does not matter for this test, since the chances are fixed by the first two.
    const auto lines = fight(&game_controller::assault_button, r.r1, r.r2, 0.999f);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), r.description);
    EXPECT_EQ(chance_lines(), r.chance);
  }
}

TEST_F(battle, a_failed_solve_leaves_every_chance_at_zero_and_the_enemy_shelling) {
  // A table the solver cannot price (every entry NaN) is reported infeasible.
  for (auto& row : controller->payoffs) row.fill(std::numeric_limits<double>::quiet_NaN());
  // The lowest possible draw would pick assault if its chance were above zero. With all chances at
  // zero, 0 is not below 0 at any step, so the walk falls through to bombard.
  fight(&game_controller::assault_button, 0.5f, 0.1f, 0.0f);
  EXPECT_EQ(chance_lines(), chances("0", "0", "0", "0", "0", "0"));
  EXPECT_TRUE(rt.log().contains("The enemy picked: shell"));
}

TEST_F(battle, third_draw_walks_the_rounded_chances_and_leaves_the_rest_to_bombard) {
  // Prepared & Strategic: 0.429 assault, then 0.102 airstrike, up to 0.531; bombard beyond. The
  // draw is widened from single precision: 0.429f lies just below 0.429.
  struct row {
    float r3;
    const char* enemy_line;
  };
  // The upper edge behaves the other way round from 0.429f: 0.531f widens to slightly more than
  // 0.531, so it is past the airstrike band and the enemy shells.
  for (const row r : {row{0.0f, "The enemy picked: assault"}, row{0.428f, "The enemy picked: assault"},
                      row{0.429f, "The enemy picked: assault"},
                      row{0.43f, "The enemy picked: bomb"}, row{0.53f, "The enemy picked: bomb"},
                      row{0.531f, "The enemy picked: shell"}, row{1.0f, "The enemy picked: shell"}}) {
    SCOPED_TRACE(r.r3);
    fight(&game_controller::flank_button, 0.5f, 0.1f, r.r3);
    EXPECT_TRUE(rt.log().contains(r.enemy_line));
  }
}

// Assault against assault is outcome 0. The file is still written, because the battle counter goes
// up, but stock, labels and static counters are left alone.
TEST_F(battle, a_stalemate_only_counts_the_battle) {
  const std::string before = test::read_text(save_file_path(rt));
  const auto lines = fight(&game_controller::assault_button, 0.5f, 0.1f, 0.0f);

  // The complete log of one battle in order. The report sits at index 9, and it must equal the
  // text shown on the result screen.
  const std::vector<std::string> expected = {
      "Prepared & Strategic",
      "ai_assault_chance: 0.429",
      "ai_hold_chance: 0",
      "ai_flank_chance: 0",
      "ai_gas_chance: 0",
      "ai_airstrike_chance: 0.102",
      "ai_bombard_chance: 0.469",
      "The enemy picked: assault",
      "The player picked: 0",
      "Today, 03/03/2024, at 14:05, Northmark fought against a respectable municipality to a standstill. "
      "Their leader Prepared & Strategic decided to assault us. Our assault, resulted in deadlock.",
      "Stalemate",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(controller->battle_result_GUI->text, "Stalemate");
  EXPECT_EQ(controller->battle_string_GUI->text, expected[9]);
  EXPECT_FALSE(controller->battle_screen->active_self());
  EXPECT_TRUE(controller->result_screen->active_self());

  // Labels are refreshed as part of a payout, and a stalemate has none, so the marker texts
  // remain.
  EXPECT_EQ(stock_labels(), std::vector<std::string>(4, "unchanged"));
  EXPECT_EQ(collect_resources::pawns_stored, -1);
  save_document after = load_save_file(rt);
  EXPECT_EQ(read_int(after, "battles"), 1);
  // Undoing the one expected difference lets the whole document be compared, which catches a
  // change to any other member.
  after["battles"] = 0;
  EXPECT_EQ(after, save_document::parse(before));
}

TEST_F(battle, a_victory_adds_to_the_file_the_labels_and_the_counters) {
  // Shelling (5) against an airstrike (4) is a Perfect Victory.
  const auto lines = fight(&game_controller::bombard_button, 0.5f, 0.1f, 0.5f);
  ASSERT_GE(lines.size(), 2u);
  // The report is the line before last and the outcome name the last one; other tests index the
  // log the same way.
  EXPECT_EQ(lines[lines.size() - 2],
            "Today, 03/03/2024, at 14:05, Northmarkobliterated a rival city. Their pathetic leader "
            "Prepared & Strategicdecided to bomb us. In a stroke of genius, our shelling crushed our rival.");
  EXPECT_EQ(lines.back(), "Perfect Victory");
  const stock_values s = stored_stock();
  // Outcome 3 pays three times the gain of a Well-Earned Victory: 3 * 40 pawns, 3 * 20 food, 3 *
  // 200 coal and 3 * 2 gears.
  EXPECT_EQ(s.pawns, 202 + 120);
  EXPECT_EQ(s.food, 546 + 60);
  EXPECT_EQ(s.coal, 1984 + 600);
  EXPECT_EQ(s.gears, 19 + 6);
  EXPECT_EQ(stock_labels(), (std::vector<std::string>{": 322", ": 606", ": 2584", ": 25"}));
  EXPECT_EQ(collect_resources::pawns_stored, 322);
  EXPECT_EQ(collect_resources::food_stored, 606);
  EXPECT_EQ(collect_resources::coal_stored, 2584);
  EXPECT_EQ(collect_resources::gears_stored, 25);
  EXPECT_EQ(read_int(load_save_file(rt), "battles"), 1);
}

TEST_F(battle, each_outcome_moves_the_stock_by_its_own_amounts) {
  // The Prepared & Strategic enemy assaults below 0.429, bombs below 0.531 and shells above.
  struct row {
    void (game_controller::*button)();
    float r3;
    const char* result;
    stock_values change;
  };
  // Gains grow by 40, 20, 200, 2 per outcome step and losses by half of that, 20, 10, 100, 1. The
  // draws 0.0, 0.5 and 0.9 make the enemy assault, bomb and shell.
  const row rows[] = {
      {&game_controller::bombard_button, 0.5f, "Perfect Victory", {120, 60, 600, 6}},
      {&game_controller::hold_button, 0.5f, "Utter Rout", {80, 40, 400, 4}},
      {&game_controller::hold_button, 0.0f, "Well-Earned Victory", {40, 20, 200, 2}},
      {&game_controller::flank_button, 0.0f, "Pyrrhic Victory", {-20, -10, -100, -1}},
      {&game_controller::flank_button, 0.5f, "Humiliating Defeat", {-40, -20, -200, -2}},
      {&game_controller::airstrike_button, 0.9f, "Total Defeat", {-60, -30, -300, -3}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.result);
    // Starts every row from the same stock, as otherwise the changes of earlier rows would add up.
    write_save({202, 546, 1984, 19});
    const auto lines = fight(r.button, 0.5f, 0.1f, r.r3);
    EXPECT_EQ(lines.back(), r.result);
    const stock_values s = stored_stock();
    EXPECT_EQ(s.pawns, 202 + r.change.pawns);
    EXPECT_EQ(s.food, 546 + r.change.food);
    EXPECT_EQ(s.coal, 1984 + r.change.coal);
    EXPECT_EQ(s.gears, 19 + r.change.gears);
    EXPECT_EQ(collect_resources::coal_stored, 1984 + r.change.coal);
  }
}

TEST_F(battle, total_defeat_floors_every_stock_at_zero) {
  // Each stock is smaller than its loss, for example 50 pawns against 60, so every member needs
  // the floor. A plain subtraction would store -10 pawns.
  write_save({50, 10, 250, 2});
  // Bombing (4) against shelling (5) is a Total Defeat: -60, -30, -300, -3.
  const auto lines = fight(&game_controller::airstrike_button, 0.5f, 0.1f, 0.9f);
  EXPECT_EQ(lines.back(), "Total Defeat");
  EXPECT_EQ(lines[lines.size() - 2],
            "Today, 03/03/2024, at 14:05, Northmark suffered a catastrophic defeat against a rival metropolis. "
            "Their leader Prepared & Strategic decided to shell us. Our bombing, was foolhardy,resulting in our rout.");
  const stock_values s = stored_stock();
  EXPECT_EQ(s.pawns, 0);
  EXPECT_EQ(s.food, 0);
  EXPECT_EQ(s.coal, 0);
  EXPECT_EQ(s.gears, 0);
  EXPECT_EQ(stock_labels(), std::vector<std::string>(4, ": 0"));
  EXPECT_EQ(collect_resources::pawns_stored, 0);
  EXPECT_EQ(collect_resources::gears_stored, 0);
}

// The enemy assaults throughout, so the rows differ in the player's move alone. The word
// "attempted" belongs to the Pyrrhic Victory sentence and not to the move, hence its place in two
// rows.
TEST_F(battle, every_battle_counts_once_and_uses_the_player_word) {
  struct row {
    void (game_controller::*button)();
    const char* player_word;
    const char* number;
  };
  const row rows[] = {
      {&game_controller::assault_button, " Our assault,", "0"},
      {&game_controller::hold_button, " Our hold,", "1"},
      {&game_controller::flank_button, " Our attempted flank,", "2"},   // Pyrrhic Victory
      {&game_controller::gas_button, " Our attempted gassing,", "3"},   // Pyrrhic Victory
      {&game_controller::airstrike_button, " Our bombing,", "4"},
      {&game_controller::bombard_button, " Our shelling,", "5"},
  };
  // The save is not reset between rows, so the stored count has to climb by exactly one per press,
  // whatever the outcome.
  int battles = 0;
  for (const row& r : rows) {
    SCOPED_TRACE(r.number);
    const auto lines = fight(r.button, 0.5f, 0.1f, 0.0f);  // the enemy assaults
    EXPECT_TRUE(rt.log().contains(std::string("The player picked: ") + r.number));
    EXPECT_NE(lines[lines.size() - 2].find(r.player_word), std::string::npos) << lines[lines.size() - 2];
    EXPECT_EQ(read_int(load_save_file(rt), "battles"), ++battles);
  }
}

// The save is read after both picks are logged, so those lines exist even though the battle cannot
// finish.
TEST_F(battle, an_unreadable_save_file_ends_the_battle_after_the_draw) {
  std::filesystem::remove(save_file_path(rt));
  const bool ok = rt.guarded("game_controller", "flank_button", [this] {
    rt.random().queue_values({0.5f, 0.1f, 0.0f});
    controller->flank_button();
  });
  EXPECT_FALSE(ok);
  EXPECT_TRUE(rt.log().contains("The enemy picked: assault"));
  EXPECT_TRUE(rt.log().contains("The player picked: 2"));
  EXPECT_FALSE(rt.log().contains("Pyrrhic Victory"));
  // The screens did not swap, so the player is still on the battle screen after the error.
  EXPECT_TRUE(controller->battle_screen->active_self());
  EXPECT_FALSE(controller->result_screen->active_self());
  EXPECT_FALSE(std::filesystem::exists(save_file_path(rt)));
}

TEST_F(battle, a_stock_member_that_cannot_be_read_pays_nothing_for_a_win_or_a_loss) {
  // The last member read is the damaged one, so the three before it must not be paid either.
  struct row {
    const char* name;
    void (*damage)(save_document&);
    void (game_controller::*button)();
    float r3;
  };
  const row rows[] = {
      {"gears as text, a win", [](save_document& d) { d["gears"] = "lots"; }, &game_controller::bombard_button, 0.5f},
      {"gears missing, a win", [](save_document& d) { d.erase("gears"); }, &game_controller::bombard_button, 0.5f},
      {"coal as text, a loss", [](save_document& d) { d["coal"] = "lots"; }, &game_controller::flank_button, 0.5f},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    save_document damaged = load_save_file(rt);
    r.damage(damaged);
    store_save_file(rt, damaged);
    // Taken after the damage is stored, so the comparison shows that the failed battle wrote
    // nothing at all, not even a higher battle count.
    const std::string before = test::read_text(save_file_path(rt));
    EXPECT_FALSE(rt.guarded("game_controller", "a move", [&] { fight(r.button, 0.5f, 0.1f, r.r3); }));
    EXPECT_EQ(test::read_text(save_file_path(rt)), before);
    EXPECT_EQ(collect_resources::pawns_stored, -1);
    EXPECT_EQ(collect_resources::food_stored, -1);
    EXPECT_EQ(stock_labels(), std::vector<std::string>(4, "unchanged"));
    EXPECT_TRUE(controller->battle_screen->active_self());
    EXPECT_FALSE(controller->result_screen->active_self());
    // Repairs the file for the next row, which loads it and damages a different member.
    write_save({202, 546, 1984, 19});
  }
}

TEST_F(battle, an_unwired_screen_or_label_stops_the_battle_before_anything_changes) {
  // Before, an unwired report label let every press pay out another win with the screen still open.
  struct row {
    const char* field;
    void (*unwire)(game_controller&);
  };
  // Lists all eight pointers that the fixture wires up. A new required pointer on the controller
  // needs a row here and a place in the saved tuple below.
  const row rows[] = {
      {"battle_screen", [](game_controller& c) { c.battle_screen = nullptr; }},
      {"result_screen", [](game_controller& c) { c.result_screen = nullptr; }},
      {"battle_string_GUI", [](game_controller& c) { c.battle_string_GUI = nullptr; }},
      {"battle_result_GUI", [](game_controller& c) { c.battle_result_GUI = nullptr; }},
      {"pawn_ui", [](game_controller& c) { c.pawn_ui = nullptr; }},
      {"food_ui", [](game_controller& c) { c.food_ui = nullptr; }},
      {"coal_ui", [](game_controller& c) { c.coal_ui = nullptr; }},
      {"gears_ui", [](game_controller& c) { c.gears_ui = nullptr; }},
  };
  const std::string before = test::read_text(save_file_path(rt));
  for (const row& r : rows) {
    SCOPED_TRACE(r.field);
    game_controller& c = *controller;
    // Copies the pointers, so the objects themselves stay in the scene and can be wired back after
    // the presses.
    const auto wiring = std::make_tuple(c.battle_screen, c.result_screen, c.battle_string_GUI, c.battle_result_GUI,
                                        c.pawn_ui, c.food_ui, c.coal_ui, c.gears_ui);
    r.unwire(c);
    rt.log().clear();
    // No draws are queued, since the battle has to stop before an enemy is picked. Pressing three
    // times shows that repeated presses do not pay out either.
    for (int press = 0; press < 3; ++press)
      EXPECT_FALSE(rt.guarded("game_controller", "bombard_button", [&c] { c.bombard_button(); }));
    EXPECT_TRUE(rt.log().mentions(std::string("game_controller: ") + r.field + " is not wired"));
    EXPECT_TRUE(chance_lines().empty());
    EXPECT_FALSE(rt.log().mentions("The enemy picked: "));
    EXPECT_EQ(test::read_text(save_file_path(rt)), before);
    EXPECT_EQ(collect_resources::pawns_stored, -1);
    EXPECT_EQ(collect_resources::gears_stored, -1);
    // Must come before the checks below, which read through these same pointers and would
    // dereference null.
    std::tie(c.battle_screen, c.result_screen, c.battle_string_GUI, c.battle_result_GUI, c.pawn_ui, c.food_ui,
             c.coal_ui, c.gears_ui) = wiring;
    EXPECT_EQ(stock_labels(), std::vector<std::string>(4, "unchanged"));
    EXPECT_TRUE(controller->battle_screen->active_self());
    EXPECT_FALSE(controller->result_screen->active_self());
    EXPECT_EQ(controller->battle_result_GUI->text, "");
  }
}

TEST_F(battle, a_save_that_fails_leaves_the_stock_the_labels_and_the_screens_as_they_were) {
  // The save is written before counters, labels and screens change, so a failed write leaves them
  // all in agreement with the old file. Updating any of them earlier would show stock that was
  // never stored.
  const std::string before = test::read_text(save_file_path(rt));
  // A folder where the new text would be written makes the write fail; the old file stays.
  std::filesystem::create_directory(replacement_path(save_file_path(rt)));
  rt.random().queue_values({0.5f, 0.1f, 0.5f});  // a Perfect Victory for shelling
  EXPECT_FALSE(rt.guarded("game_controller", "bombard_button", [this] { controller->bombard_button(); }));

  EXPECT_EQ(test::read_text(save_file_path(rt)), before);
  EXPECT_EQ(collect_resources::pawns_stored, -1);
  EXPECT_EQ(collect_resources::food_stored, -1);
  EXPECT_EQ(collect_resources::coal_stored, -1);
  EXPECT_EQ(collect_resources::gears_stored, -1);
  EXPECT_EQ(stock_labels(), std::vector<std::string>(4, "unchanged"));
  EXPECT_TRUE(controller->battle_screen->active_self());
  EXPECT_FALSE(controller->result_screen->active_self());
  EXPECT_FALSE(rt.log().contains("Perfect Victory"));

  // Once the file can be written again, the same press fights and pays once.
  std::filesystem::remove(replacement_path(save_file_path(rt)));
  // The failed press used up the first three draws, so the retry needs its own.
  rt.random().queue_values({0.5f, 0.1f, 0.5f});
  controller->bombard_button();
  EXPECT_EQ(stored_stock().pawns, 202 + 120);
  EXPECT_EQ(collect_resources::pawns_stored, 202 + 120);
  // A count of 1 rather than 2 confirms that the failed attempt left no trace in the file.
  EXPECT_EQ(read_int(load_save_file(rt), "battles"), 1);
}

// The date is taken from the first reading and the time of day from the second. With 3 March 14:05
// and 4 March 9:07 the text says 03/03/2024 at 09:07, so the two must not be swapped.
TEST(battle_report, reads_word_for_word_with_date_and_time_from_separate_readings) {
  engine::local_clock clock;
  clock.set_local(2024, 3, 3, 14, 5, 0.0, 60min);
  const auto date_read = clock.now();
  clock.set_local(2024, 3, 4, 9, 7, 30.0, 60min);
  const auto time_read = clock.now();
  EXPECT_EQ(battle_report::text(0, date_read, date_read, "Northmark", "Prepared & Strategic", "assault", "flank"),
            "Today, 03/03/2024, at 14:05, Northmark fought against a respectable municipality to a standstill. "
            "Their leader Prepared & Strategic decided to assault us. Our flank, resulted in deadlock.");
  EXPECT_EQ(battle_report::text(2, date_read, time_read, "Northmark", "Risky & Brutal", "gas", "hold"),
            "Today, 03/03/2024, at 09:07, Northmark annihilated a notable suburb. Their leader Risky & Brutal "
            "decided to gas us. Our hold, completely broke the enemy.");
  // One-letter arguments show where each one lands in the sentence: empire, enemy leader, enemy's
  // move, player's move.
  EXPECT_EQ(battle_report::text(1, date_read, time_read, "N", "E", "e", "p"),
            "Today, 03/03/2024, at 09:07, N crushed a minor townlet in the field of battle. Their leader E "
            "desperately decided to e us. Our p, countered effectively, finishing the enemy.");
  EXPECT_EQ(battle_report::text(-2, date_read, time_read, "N", "E", "e", "p"),
            "Today, 03/03/2024, at 09:07, N yielded to a raiding city after a bitter defeat. Their leader E "
            "decided to e us. Our p, proved ineffectual, losing us the battle.");
  EXPECT_EQ(battle_report::text(-1, date_read, time_read, "N", "E", "e", "p"),
            "Today, 03/03/2024, at 09:07, N suffered inexcusable damage when eradicating a local village. "
            "Their leader E decided to e us. Our attempted p, failed.");
}

// Outcomes run from -3 to 3 and map to the names by adding 3, so -3 is the first, 0 is Stalemate
// and 3 is the last. Values just outside either end must throw instead of reading past the list.
TEST(battle_report, names_every_outcome) {
  const char* names[] = {"Total Defeat",        "Humiliating Defeat", "Pyrrhic Victory", "Stalemate",
                         "Well-Earned Victory", "Utter Rout",         "Perfect Victory"};
  for (int outcome = -3; outcome <= 3; ++outcome)
    EXPECT_EQ(battle_report::result_name(outcome), names[outcome + 3]);
  EXPECT_THROW(battle_report::result_name(4), std::out_of_range);
  EXPECT_THROW(battle_report::result_name(-4), std::out_of_range);
}

}  // namespace
}  // namespace vantorel::game
