// The local date and time. Reads the system clock and the local UTC offset, unless a test has set it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>

namespace vantorel::engine {

// 100-nanosecond ticks, the finest step a stored date-time keeps.
using ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

struct local_date_time {
  std::chrono::sys_time<ticks> utc{};           // the instant
  std::chrono::minutes utc_offset{0};           // local time = utc + utc_offset

  // The wall-clock time in the local zone, as a time point (its "epoch" is local midnight 1970-01-01).
  std::chrono::local_time<ticks> local() const {
    return std::chrono::local_time<ticks>(utc.time_since_epoch() + utc_offset);
  }
  // Calendar parts of the local wall-clock time.
  std::chrono::year_month_day local_date() const;

  friend bool operator==(const local_date_time& a, const local_date_time& b) { return a.utc == b.utc; }
  friend auto operator<=>(const local_date_time& a, const local_date_time& b) { return a.utc <=> b.utc; }
};

// The local UTC offset of the machine at an instant, from localtime_r.
std::chrono::minutes system_utc_offset(std::chrono::sys_seconds at);

class local_clock {
public:
  local_date_time now() const;

  // Fixes the clock at `when`; it then moves only by advance().
  void set(const local_date_time& when) { fixed_ = when; }
  // Fixes the clock at a local wall-clock time in a zone with the given offset.
  void set_local(int year, unsigned month, unsigned day, int hour, int minute, double second,
                 std::chrono::minutes utc_offset);
  void advance(ticks by);
  // Back to the system clock.
  void release() { fixed_.reset(); }
  bool is_fixed() const { return fixed_.has_value(); }

private:
  std::optional<local_date_time> fixed_;
};

}  // namespace vantorel::engine
