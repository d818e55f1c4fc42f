// NMEA sentences for the logs that gpsfake replays in tests.
#pragma once

#include <cstdio>
#include <string>

namespace vantorel::test {

// "$<body>*<checksum>\r\n".
inline std::string nmea_sentence(const std::string& body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

}  // namespace vantorel::test
