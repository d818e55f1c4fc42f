// Installs the built program to a temporary prefix with `cmake --install` and runs it from there:
// its version, its desktop entry and icon, and the assets it finds beside itself without --assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/program_version.hpp"
#include "tests/app/program_run.hpp"
#include "tests/platform/child_process.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::app {
namespace {

namespace fs = std::filesystem;

class installed_program : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dir = new test::scratch_dir("install");
    prefix = new fs::path(*dir / "prefix");
    test::child_process install({"cmake", "--install", VANTOREL_BINARY_DIR, "--prefix", prefix->string()},
                                (*dir / "install.log").string());
    install_status = install.wait();
  }
  static void TearDownTestSuite() {
    delete prefix;
    delete dir;
  }
  void SetUp() override { ASSERT_EQ(install_status, 0) << test::read_text(*dir / "install.log"); }

  // Runs the installed program with `args`; its exit status, its output in `output`.
  static int run(const std::vector<std::string>& args, std::string& output) {
    std::vector<std::string> argv = {"env", "SDL_AUDIODRIVER=dummy", (*prefix / "bin" / "vantorel").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    const fs::path log = *dir / "run.log";
    test::child_process program(argv, log.string());
    const int status = program.wait();
    output = test::read_text(log);
    return status;
  }

  static inline test::scratch_dir* dir = nullptr;
  static inline fs::path* prefix = nullptr;
  static inline int install_status = -1;
};

TEST_F(installed_program, prints_its_version) {
  std::string output;
  EXPECT_EQ(run({"--version"}, output), 0);
  EXPECT_EQ(output, std::string("vantorel ") + engine::program_version + "\n");
}

TEST_F(installed_program, a_desktop_finds_its_entry_and_icon) {
  const fs::path entry = *prefix / "share" / "applications" / "vantorel.desktop";
  ASSERT_TRUE(fs::exists(entry));
  const std::string text = test::read_text(entry);
  EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u) << text;
  for (const char* line : {"\nType=Application\n", "\nName=Vantorel\n", "\nExec=vantorel\n", "\nIcon=vantorel\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // Exec and Icon name what was installed: the program on the prefix's PATH, the icon in the theme.
  EXPECT_TRUE(fs::exists(*prefix / "bin" / "vantorel"));
  const std::string icon = test::read_text(*prefix / "share" / "icons" / "hicolor" / "scalable" / "apps" / "vantorel.svg");
  EXPECT_NE(icon.find("<svg"), std::string::npos);
}

TEST_F(installed_program, plays_on_the_map_installed_beside_it_without_being_told_where) {
  // A different map in the installed place shows that the program reads from there and not from
  // the source tree it was built in.
  const fs::path installed_map = *prefix / "share" / "vantorel" / "maps" / "monaco-2016-extract.osm.pbf";
  ASSERT_TRUE(fs::exists(installed_map));
  fs::copy_file(test::data_file("chertsey-api-reply.osm"), installed_map, fs::copy_options::overwrite_existing);

  std::string output;
  const fs::path data = *dir / "data";
  test::save_returning_player(data);  // past the account form
  ASSERT_EQ(run({"--headless", "--frames", "60", "--data-dir", data.string()}, output), 0) << output;
  std::vector<std::string> stored;
  for (const auto& file : fs::directory_iterator(data))
    if (file.path().extension() == ".txt") stored.push_back(file.path().filename().string());
  ASSERT_EQ(stored.size(), 1u) << output;
  EXPECT_EQ(stored[0].rfind("key.51.", 0), 0u) << stored[0];  // Chertsey's box, not Monaco's
  EXPECT_EQ(output.find("Unreadable"), std::string::npos) << output;
}

TEST_F(installed_program, an_assets_folder_given_on_the_command_line_still_wins) {
  const fs::path own = *dir / "own-assets";
  fs::create_directories(own / "maps");
  fs::create_directories(own / "sounds");
  fs::copy_file(test::data_file("istanbul-uskudar-api-reply.osm"), own / "maps" / "monaco-2016-extract.osm.pbf");
  std::string output;
  const fs::path data = *dir / "own-data";
  test::save_returning_player(data);
  ASSERT_EQ(run({"--headless", "--frames", "60", "--data-dir", data.string(), "--assets", own.string()}, output), 0)
      << output;
  bool istanbul = false;
  for (const auto& file : fs::directory_iterator(data)) istanbul = istanbul || file.path().filename().string().rfind("key.41.", 0) == 0;
  EXPECT_TRUE(istanbul) << output;
}

}  // namespace
}  // namespace vantorel::app
