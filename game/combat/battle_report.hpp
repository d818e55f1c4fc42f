// The dated battle report shown on the result screen, and the name of each outcome, from a
// Perfect Victory (3) down to a Total Defeat (-3).
#pragma once

#include <string>

#include "engine/local_clock.hpp"

namespace vantorel::game {

class battle_report {
public:
  // "Today, MM/dd/yyyy, at HH:mm, " then the empire, the opening, the enemy, the verb, the enemy's
  // move, the link, the player's move and the ending of the outcome. The date and the time are
  // taken from two separate clock readings. Throws std::out_of_range for an outcome beyond ±3.
  static std::string text(int outcome, const engine::local_date_time& date_read,
                          const engine::local_date_time& time_read, const std::string& empire,
                          const std::string& enemy, const std::string& enemy_word,
                          const std::string& player_word);

  static const std::string& result_name(int outcome);

  // "03/03/2024" and "14:05", local wall-clock time.
  static std::string month_day_year(const engine::local_date_time& when);
  static std::string hours_minutes(const engine::local_date_time& when);
};

}  // namespace vantorel::game
