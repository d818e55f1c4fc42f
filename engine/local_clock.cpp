/*
 * Turns a stored UTC instant plus offset into calendar dates, and serves either the system time or
 * a fixed one. Once fixed, the time keeps its offset, even when advanced across a daylight-saving
 * change.
 */
#include "engine/local_clock.hpp"

#include <cmath>
#include <ctime>

namespace vantorel::engine {

std::chrono::year_month_day local_date_time::local_date() const {
  // Floor, not truncation, so an instant before 1970 still falls on its own day.
  return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(local()));
}

std::chrono::minutes system_utc_offset(std::chrono::sys_seconds at) {
  const std::time_t t = static_cast<std::time_t>(at.time_since_epoch().count());
  std::tm parts{};
  localtime_r(&t, &parts);
  return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(parts.tm_gmtoff));
}

local_date_time local_clock::now() const {
  if (fixed_) return *fixed_;
  const auto utc = std::chrono::time_point_cast<ticks>(std::chrono::system_clock::now());
  return {utc, system_utc_offset(std::chrono::floor<std::chrono::seconds>(utc))};
}

void local_clock::set_local(int year, unsigned month, unsigned day, int hour, int minute, double second,
                            std::chrono::minutes utc_offset) {
  using namespace std::chrono;
  const sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
  const auto wall = time_point_cast<ticks>(date) + hours{hour} + minutes{minute} +
                    ticks{static_cast<std::int64_t>(std::llround(second * 1e7))};
  // Local minus offset gives UTC: 12:00 at +120 minutes is stored as 10:00.
  fixed_ = local_date_time{wall - utc_offset, utc_offset};
}

void local_clock::advance(ticks by) {
  // An unfixed clock is first frozen at the present moment.
  if (!fixed_) fixed_ = now();
  fixed_->utc += by;
}

}  // namespace vantorel::engine
