// Reading the elements inside <osm> a slice at a time: for texts whose markup could fool a cut
// (comments, character data, a '<' inside an attribute, nested or repeated <osm> elements, another
// encoding), every slice size sees the elements and meets the errors of one whole parse.
#include "game/map/osm_children.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/paths.hpp"

namespace {

using vantorel::game::read_osm_children;

// One line per element seen: its byte, name and attributes, then its children's names.
std::string describe(const pugi::xml_node& element, std::size_t byte) {
  std::string line = std::to_string(byte) + " " + element.name();
  for (const pugi::xml_attribute& a : element.attributes()) line += std::string(" ") + a.name() + "=" + a.value();
  for (const pugi::xml_node& c : element.children()) line += std::string(" <") + c.name() + ">" + c.value();
  return line;
}

// What one whole parse shows: the lines of the elements inside every top-level <osm>, or the error.
std::string whole_parse(std::string text) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer_inplace(text.data(), text.size());
  if (!parsed) return std::string("error: not well-formed XML (") + parsed.description() + " at byte " +
                      std::to_string(parsed.offset) + ")";
  std::string seen;
  for (const pugi::xml_node& root : document.children("osm"))
    for (const pugi::xml_node& e : root.children())
      if (e.type() == pugi::node_element) seen += describe(e, static_cast<std::size_t>(e.offset_debug())) + "\n";
  return seen;
}

// What read_osm_children shows: the lines seen since the last restart, or the error.
std::string sliced(const std::string& text, std::size_t slice_bytes) {
  std::string seen;
  try {
    read_osm_children(
        text, [&] { seen.clear(); }, [&](const pugi::xml_node& e, std::size_t byte) { seen += describe(e, byte) + "\n"; },
        slice_bytes);
  } catch (const std::runtime_error& failure) {
    return std::string("error: ") + failure.what();
  }
  return seen;
}

std::string real_reply() {
  std::ifstream in(vantorel::test::data_file("istanbul-uskudar-api-reply.osm"), std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

struct text_case {
  const char* what;
  std::string text;
};

std::vector<text_case> texts() {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n <bounds minlat=\"1\"/>\n";
  std::string many = head;
  for (int i = 0; i < 200; ++i)
    many += " <node id=\"" + std::to_string(i) + "\" lat=\"1.5\" lon=\"2.5\"><tag k=\"a&amp;b\" v=\"&#233;\"/></node>\n";
  many += "</osm>\n";
  return {
      {"a real API reply", real_reply()},
      {"many nodes", many},
      {"comments holding start tags",
       head + " <node id=\"1\"/>\n <!-- <node id=\"2\"/> <way id=\"3\"> -->\n <node id=\"4\"/>\n</osm>\n"},
      {"character data holding start tags", head + " <way id=\"5\"><![CDATA[ <node id=\"6\"/> ]]></way>\n</osm>\n"},
      {"a '<' inside an attribute", head + " <tag k=\"a<node id='7'/>\" v=\"x\"/>\n <node id=\"8\"/>\n</osm>\n"},
      {"ways with children", head + " <way id=\"9\"><nd ref=\"1\"/><nd ref=\"2\"/><tag k=\"highway\" v=\"x\"/></way>\n</osm>\n"},
      {"an <osm> inside <osm>", head + " <osm><node id=\"10\"/></osm>\n <node id=\"11\"/>\n</osm>\n"},
      {"two top-level <osm>", head + " <node id=\"12\"/>\n</osm>\n<osm><node id=\"13\"/></osm>\n"},
      {"another root before <osm>", "<other><node id=\"14\"/></other>\n" + head + " <node id=\"15\"/>\n</osm>\n"},
      {"text and junk after the end", head + " <node id=\"16\"/> some text\n</osm>\ntrailing words\n"},
      {"another encoding",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<osm>\n <node id=\"17\" user=\"M\xfcller\"/>\n <node id=\"18\"/>\n</osm>\n"},
      {"cut short", many.substr(0, many.size() - 300)},
      {"an unclosed element in the middle", head + " <node id=\"19\">\n <node id=\"20\"/>\n <node id=\"21\"/>\n</osm>\n"},
      {"a closing tag too many", head + " <node id=\"22\"/></node>\n <node id=\"23\"/>\n</osm>\n"},
      {"an unclosed comment", head + " <node id=\"24\"/>\n <!-- <node id=\"25\"/>\n</osm>\n"},
      {"no XML at all", "<html>Bad Gateway"},
  };
}

TEST(osm_children, every_slice_size_sees_what_one_whole_parse_sees) {
  for (const text_case& t : texts()) {
    SCOPED_TRACE(t.what);
    const std::string expected = whole_parse(t.text);
    for (const std::size_t slice : {std::size_t{1}, std::size_t{7}, std::size_t{40}, std::size_t{333},
                                    std::size_t{4096}, vantorel::game::osm_slice_bytes}) {
      SCOPED_TRACE(slice);
      EXPECT_EQ(sliced(t.text, slice), expected);
    }
  }
}

TEST(osm_children, the_cases_show_elements_and_errors) {
  // The table above is worth only as much as its texts: the good ones show elements, the bad ones fail.
  for (const text_case& t : texts()) {
    SCOPED_TRACE(t.what);
    const std::string whole = whole_parse(t.text);
    const bool bad = std::strstr(t.what, "cut short") || std::strstr(t.what, "unclosed") ||
                     std::strstr(t.what, "too many") || std::strstr(t.what, "no XML");
    EXPECT_EQ(whole.rfind("error: ", 0) == 0, bad) << whole;
    if (!bad) {
      EXPECT_NE(whole.find(" id="), std::string::npos) << whole;
    }
  }
}

}  // namespace
