/*
 * Turns a battle outcome from -3 to 3 into its name and a dated report sentence. Both the name and
 * the sentence come from one row of a fixed table, reached through the same range check, so an
 * outcome is either known to both or refused by both. The sentence is plain concatenation of that
 * row's fragments with the caller's names, moves and clock readings.
 */
#include "game/combat/battle_report.hpp"

#include <array>
#include <chrono>
#include <stdexcept>

#include <fmt/format.h>

namespace vantorel::game {
namespace {

// The fragments carry their own blanks and punctuation, because text() puts nothing between them
// and the names.
struct outcome_words {
  std::string name;
  std::string opening;
  std::string verb;
  std::string link;
  std::string ending;
};

// Index outcome + 3. The openings and verbs of a Perfect Victory carry no leading blank.
const std::array<outcome_words, 7>& words() {
  // Built on the first call and kept until the program ends, which is why references to its rows
  // and names can be handed out. A row's position is its meaning: the fourth, index 3, is outcome
  // 0.
  static const std::array<outcome_words, 7> table = {{
      {"Total Defeat",
       " suffered a catastrophic defeat against a rival metropolis. Their leader ", " decided to ",
       " us. Our ", ", was foolhardy,resulting in our rout."},
      {"Humiliating Defeat", " yielded to a raiding city after a bitter defeat. Their leader ",
       " decided to ", " us. Our ", ", proved ineffectual, losing us the battle."},
      {"Pyrrhic Victory",
       " suffered inexcusable damage when eradicating a local village. Their leader ",
       " decided to ", " us. Our attempted ", ", failed."},
      {"Stalemate",
       " fought against a respectable municipality to a standstill. Their leader ",
       " decided to ", " us. Our ", ", resulted in deadlock."},
      {"Well-Earned Victory",
       " crushed a minor townlet in the field of battle. Their leader ",
       " desperately decided to ", " us. Our ", ", countered effectively, finishing the enemy."},
      {"Utter Rout", " annihilated a notable suburb. Their leader ", " decided to ", " us. Our ",
       ", completely broke the enemy."},
      {"Perfect Victory", "obliterated a rival city. Their pathetic leader ", "decided to ",
       " us. In a stroke of genius, our ", " crushed our rival."},
  }};
  return table;
}

const outcome_words& words_for(int outcome) {
  // This must come before the cast below: -4 + 3 is -1, which as a std::size_t would be a huge
  // index.
  if (outcome < -3 || outcome > 3)
    throw std::out_of_range(fmt::format("no battle outcome {}", outcome));
  return words()[static_cast<std::size_t>(outcome + 3)];
}

}  // namespace

std::string battle_report::text(int outcome, const engine::local_date_time& date_read,
                                const engine::local_date_time& time_read, const std::string& empire,
                                const std::string& enemy, const std::string& enemy_word,
                                const std::string& player_word) {
  const outcome_words& w = words_for(outcome);
  // With outcome 0, enemy "Risky & Brutal", enemy word "gas" and player word "hold", the end reads
  // "Their leader Risky & Brutal decided to gas us. Our hold, resulted in deadlock."
  return "Today, " + month_day_year(date_read) + ", at " + hours_minutes(time_read) + ", " + empire +
         w.opening + enemy + w.verb + enemy_word + w.link + player_word + w.ending;
}

const std::string& battle_report::result_name(int outcome) { return words_for(outcome).name; }

std::string battle_report::month_day_year(const engine::local_date_time& when) {
  const std::chrono::year_month_day date = when.local_date();
  return fmt::format("{:02d}/{:02d}/{:04d}", static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
}

std::string battle_report::hours_minutes(const engine::local_date_time& when) {
  const auto local = when.local();
  // Taking away the start of the local day leaves the time since midnight. The floor rounds
  // towards the past, so this stays non-negative even before 1970. Seconds are dropped, not
  // rounded: 14:05:59 gives "14:05".
  const std::chrono::hh_mm_ss clock_face(local - std::chrono::floor<std::chrono::days>(local));
  return fmt::format("{:02d}:{:02d}", clock_face.hours().count(), clock_face.minutes().count());
}

}  // namespace vantorel::game
