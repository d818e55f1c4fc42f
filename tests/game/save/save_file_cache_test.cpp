#include "game/save/save_file_cache.hpp"

#include <filesystem>
#include <fstream>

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

}  // namespace
}  // namespace vantorel::game
