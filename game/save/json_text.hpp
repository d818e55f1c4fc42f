// The save file's two text forms of a document: compact (no spaces or line breaks, used once at
// creation) and indented (two spaces a level, a space after each colon, "[]" for an empty array).
// Numbers with a fraction are written in their shortest form that reads back as the same value,
// with ".0" for whole numbers, so reading a file and writing it back gives the same text.
#pragma once

#include <string>

#include "game/save/save_document.hpp"

namespace vantorel::game {

std::string compact_text(const save_document& document);
std::string indented_text(const save_document& document);

// The shortest text that reads back as `value`: fixed notation for exponents from -4 to 15,
// otherwise scientific ("1e-05", "1.5e+16"); a whole number in fixed notation ends in ".0".
std::string number_text(double value);

}  // namespace vantorel::game
