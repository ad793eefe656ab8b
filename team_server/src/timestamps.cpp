/*
 * Formats a millisecond count since the Unix epoch as a UTC string with every field zero-padded to
 * a fixed width, splitting the instant into a calendar day and a time of day.
 */
#include "timestamps.hpp"

#include <chrono>

namespace solvane::team_server {
namespace {

void append_padded(std::string& out, long long value, std::size_t width) {
  const std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

}  // namespace

std::string iso_timestamp(std::int64_t ms_since_epoch) {
  using namespace std::chrono;
  const sys_time<milliseconds> instant{milliseconds(ms_since_epoch)};
  // floor rounds toward the earlier day, so for a negative instant the time of day stays positive:
  // -1 ms gives 1969-12-31T23:59:59.999Z.
  const sys_days day = floor<days>(instant);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> time{instant - day};
  std::string out;
  // 24 is the exact length for a four-digit year: 0 gives 1970-01-01T00:00:00.000Z.
  out.reserve(24);
  append_padded(out, static_cast<int>(date.year()), 4);
  out += '-';
  append_padded(out, static_cast<unsigned>(date.month()), 2);
  out += '-';
  append_padded(out, static_cast<unsigned>(date.day()), 2);
  out += 'T';
  append_padded(out, time.hours().count(), 2);
  out += ':';
  append_padded(out, time.minutes().count(), 2);
  out += ':';
  append_padded(out, time.seconds().count(), 2);
  out += '.';
  append_padded(out, time.subseconds().count(), 3);
  out += 'Z';
  return out;
}

}  // namespace solvane::team_server
