// The parsed save file: a JSON object whose members keep the order they were read or added in.
#pragma once

#include <nlohmann/json.hpp>

namespace vantorel::game {

using save_document = nlohmann::ordered_json;

}  // namespace vantorel::game
