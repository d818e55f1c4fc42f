// Parses a literal XML snippet for the element tests; the document lives as long as the snippet.
#pragma once

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <stdexcept>
#include <string>

namespace vantorel::test {

struct xml_snippet {
  pugi::xml_document document;

  explicit xml_snippet(const std::string& text) {
    if (!document.load_string(text.c_str())) throw std::invalid_argument("bad snippet: " + text);
  }
  pugi::xml_node element() const { return document.document_element(); }
};

}  // namespace vantorel::test
