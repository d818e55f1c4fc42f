// The name the engine gives an object that a script makes without naming it.
#pragma once

#include <string_view>

namespace vantorel::engine {

inline constexpr std::string_view default_object_name = "New Game Object";

}  // namespace vantorel::engine
