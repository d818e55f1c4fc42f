// The check every script makes of a reference its scene should have wired.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vantorel::engine {

// The object `field` points at; throws "<what> is not wired" when the scene left it empty.
template <class T> T& wired(T* field, std::string_view what) {
  if (field == nullptr) throw std::logic_error(std::string(what) + " is not wired");
  return *field;
}

}  // namespace vantorel::engine
