#include "game/save/save_file_cache.hpp"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::game {
namespace {

void write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(save_file_cache, every_load_sees_the_file_as_it_is_now) {
  test::scratch_dir dir("save_file_cache");
  const std::string path = (dir / "user_data.json").string();
  write(path, R"({"user_level":1,"pawns":5})");
  const auto first = save_file_cache::load(path);
  EXPECT_EQ(read_int(*first, "user_level"), 1);

  // Unchanged text: the same parse, no new one.
  const std::size_t parses = save_file_cache::parse_count();
  EXPECT_EQ(save_file_cache::load(path), first);
  // A step that changes members loads through the same parse and gets a copy of its own.
  save_document copy = load_save_file(path);
  EXPECT_EQ(save_file_cache::parse_count(), parses);
  copy["pawns"] = 7;
  EXPECT_EQ(read_int(*save_file_cache::load(path), "pawns"), 5);

  // Same size, written at once and in place, so neither size nor a coarse time stamp tells.
  write(path, R"({"user_level":2,"pawns":5})");
  EXPECT_EQ(read_int(*save_file_cache::load(path), "user_level"), 2);
  EXPECT_EQ(read_int(*first, "user_level"), 1);  // an earlier load keeps what it saw
  // A write through the save file's own operations, and one that only grows the file.
  save_document doc = load_save_file(path);
  doc["pawns"] = 6;
  store_save_file(path, doc);
  EXPECT_EQ(read_int(*save_file_cache::load(path), "pawns"), 6);
  write(path, R"({"user_level":2,"pawns":5} )");
  EXPECT_EQ(read_int(*save_file_cache::load(path), "pawns"), 5);

  // Another file with the same text is still read from its own path.
  const std::string other = (dir / "other.json").string();
  write(other, R"({"user_level":3})");
  EXPECT_EQ(read_int(*save_file_cache::load(other), "user_level"), 3);
}

TEST(save_file_cache, a_document_taken_to_change_never_shows_in_another_load) {
  test::scratch_dir dir("save_file_cache");
  const std::string path = (dir / "user_data.json").string();
  write(path, R"({"user_level":1,"pawns":5,"building_obj":[{"storage":0}]})");
  struct row {
    const char* name;
    bool held_by_a_reader;  // a reader still holds its load while the step changes members
    bool stored;            // the step ends with a store, or stops before it
  };
  const row rows[] = {
      {"a step nobody watches, stopped before its store", false, false},
      {"a step nobody watches, stored", false, true},
      {"a step while a reader holds its load, stopped", true, false},
      {"a step while a reader holds its load, stored", true, true},
  };
  int pawns = 5;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::shared_ptr<const save_document> reader;
    if (r.held_by_a_reader) reader = save_file_cache::load(path);
    save_document step = load_save_file(path);
    EXPECT_EQ(read_int(step, "pawns"), pawns);
    step["pawns"] = 99;
    read_element(step, "building_obj", 0)["storage"] = 7;
    if (reader) {
      EXPECT_EQ(read_int(*reader, "pawns"), pawns);
      EXPECT_EQ(read_int(read_element(*reader, "building_obj", 0), "storage"), 0);
    }
    // A load before the store sees the file, not the step's changes.
    EXPECT_EQ(read_int(*save_file_cache::load(path), "pawns"), pawns);
    if (r.stored) {
      step["pawns"] = ++pawns;
      read_element(step, "building_obj", 0)["storage"] = 0;
      store_save_file(path, std::move(step));
    }
    const auto after = save_file_cache::load(path);
    EXPECT_EQ(read_int(*after, "pawns"), pawns);
    EXPECT_EQ(read_int(read_element(*after, "building_obj", 0), "storage"), 0);
    EXPECT_TRUE(*after == save_document::parse(test::read_text(path)));
  }
}

TEST(save_file_cache, failures_throw_and_the_next_good_file_is_read) {
  test::scratch_dir dir("save_file_cache");
  const std::string path = (dir / "user_data.json").string();
  EXPECT_ANY_THROW(save_file_cache::load(path));
  write(path, R"({"user_level":4})");
  EXPECT_EQ(read_int(*save_file_cache::load(path), "user_level"), 4);
  write(path, R"({"user_level":)");
  EXPECT_ANY_THROW(save_file_cache::load(path));
  std::filesystem::remove(path);
  EXPECT_ANY_THROW(save_file_cache::load(path));
  write(path, R"({"user_level":4})");
  EXPECT_EQ(read_int(*save_file_cache::load(path), "user_level"), 4);
  // A large file, read past its first block.
  std::string big = R"({"pad":")" + std::string(200000, 'x') + R"(","user_level":9})";
  write(path, big);
  EXPECT_EQ(read_int(*save_file_cache::load(path), "user_level"), 9);
}

// Equal in type as well as value, member order and the sign of a zero.
bool same(const save_document& a, const save_document& b) {
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    auto x = a.items().begin();
    auto y = b.items().begin();
    for (; x != a.items().end(); ++x, ++y)
      if (x.key() != y.key() || !same(x.value(), y.value())) return false;
    return true;
  }
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same(a[i], b[i])) return false;
    return true;
  }
  if (a.is_number_float()) return std::signbit(a.get<double>()) == std::signbit(b.get<double>()) && a == b;
  return a == b;
}

TEST(save_file_cache, a_store_keeps_what_parsing_the_written_text_gives) {
  test::scratch_dir dir("save_file_cache");
  const std::string path = (dir / "user_data.json").string();
  struct row {
    const char* name;
    save_document document;
  };
  const row rows[] = {
      {"an account", save_document::parse(R"({"user_name":"Zoë \"Z\"\n","user_level":3,"hacker":false,"x":null,)"
                                          R"("building_obj":[{"latitude":48.0,"storage":0,"date":"2024-03-05T14:07:09+01:00"}],)"
                                          R"("achievement_obj":[]})")},
      {"integers set in code", save_document{{"pawns", 202}, {"food", -3}, {"coal", 0},
                                             {"big", std::uint64_t{18446744073709551615u}},
                                             {"low", std::int64_t{-9223372036854775807 - 1}}}},
      {"floats", save_document{{"a", 48.1375f}, {"b", -0.0}, {"c", 1e-5}, {"d", 1.5e16}, {"e", 3.0}}},
      {"nesting", save_document{{"o", save_document::object()}, {"a", {1, {2, {save_document::object()}}}}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    store_save_file(path, r.document);
    const std::size_t parses = save_file_cache::parse_count();
    const auto kept = save_file_cache::load(path);
    EXPECT_EQ(save_file_cache::parse_count(), parses);  // the written text was not parsed again
    EXPECT_TRUE(same(*kept, save_document::parse(test::read_text(path))));
  }

  // Binary data is written as an object, so the next load parses the file instead.
  store_save_file(path, save_document{{"blob", save_document::binary({1, 2})}});
  const std::size_t parses = save_file_cache::parse_count();
  EXPECT_TRUE(save_file_cache::load(path)->at("blob").is_object());
  EXPECT_EQ(save_file_cache::parse_count(), parses + 1);

  // A failed store leaves the file and what a load gives as they were.
  store_save_file(path, save_document{{"pawns", 1}});
  EXPECT_ANY_THROW(store_save_file(path, save_document{{"pawns", std::nan("")}}));
  EXPECT_EQ(read_int(*save_file_cache::load(path), "pawns"), 1);
}

}  // namespace
}  // namespace vantorel::game
