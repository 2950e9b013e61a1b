/*
 * Checks how the shelf's registry file is read: which books are kept, in which order, and how many
 * errors are logged. Each parameterised case writes one text, or no file, into a temporary
 * resource root and loads it. A separate test looks at the fields of the books that were read.
 */
#include "app/StoryRegistry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "CMN/GlobalConfig.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/core/Log.h"
#include "platform/system/FileSystem.h"

namespace {

// errors is the exact number of loadStoryRegistry() error lines, so a fault reported twice fails
// as well.
struct RegistryCase {
  const char* what;
  const char* text;  // the registry file; none: no file at all
  std::vector<std::string> books;
  size_t errors;
};

class StoryRegistryTest : public ::testing::TestWithParam<RegistryCase> {};

TEST_P(StoryRegistryTest, ReadsTheBooksInShelfOrderAndLeavesOutWhatIsBroken) {
  const RegistryCase& c = GetParam();
  platform::DeviceRuntime rt;
  platform::LogCapture log;
  CMN::globals().kIsLoggingError = true;
  // The process id keeps test processes that run side by side out of each other's folder.
  const std::string root = ::testing::TempDir() + "/story_registry_" + std::to_string(::getpid());
  std::filesystem::create_directories(root);
  // Cases run in one process share the folder. Without this the case with no file would read the
  // text of the case before it.
  std::filesystem::remove(root + "/story_registry.json");
  if (c.text) platform::files::writeText(root + "/story_registry.json", c.text);
  rt.files().setRoot(platform::Directory::resource, root);

  std::vector<std::string> names;
  for (const auto& book : app::loadStoryRegistry()) names.push_back(book.name);
  EXPECT_EQ(names, c.books);
  size_t errors = 0;
  // starts_with gives a bool, which adds 1 for a matching line and 0 for any other.
  for (const auto& line : log.lines()) errors += line.starts_with("ERROR: loadStoryRegistry() ");
  EXPECT_EQ(errors, c.errors) << ::testing::PrintToString(log.lines());
  // The globals outlive the test, so the switch set above is put back here.
  CMN::globals() = {};
}

constexpr const char* kTwoBooks =
    R"({"books": [{"name": "A", "image": "a.png", "data": "story_a_data", "color": {"r": 0.1, "g": 0.2, "b": 0.3}},
                  {"name": "B", "image": "b.png", "data": "story_b_data", "color": {"r": 1, "g": 1, "b": 1}}]})";
// A has no colour and the third book's name is a number. Each costs one error line, and B between
// them is still read.
constexpr const char* kOneBroken =
    R"({"books": [{"name": "A", "image": "a.png", "data": "story_a_data"},
                  {"name": "B", "image": "b.png", "data": "story_b_data", "color": {"r": 1, "g": 1, "b": 1}},
                  {"name": 7, "image": "c.png", "data": "story_c_data", "color": {"r": 1, "g": 1, "b": 1}}]})";

// A fault in one book costs that book and one line. A fault in the file as a whole gives no books
// and a single line.
INSTANTIATE_TEST_SUITE_P(
    Registries, StoryRegistryTest,
    ::testing::Values(RegistryCase{"two books", kTwoBooks, {"A", "B"}, 0},
                      RegistryCase{"a book without colour and one with a numeric name", kOneBroken, {"B"}, 2},
                      RegistryCase{"no registry file", nullptr, {}, 1},
                      RegistryCase{"not JSON", "{\"books\": [", {}, 1},
                      RegistryCase{"no list of books", R"({"books": {"name": "A"}})", {}, 1},
                      RegistryCase{"a list instead of a record", "[1, 2]", {}, 1}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names, so "two books"
      // becomes "two_books". The cast is needed because isalnum is undefined for negative char
      // values.
      std::string name;
      for (char ch : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST(StoryRegistry, KeepsTheColourOfEachBook) {
  platform::DeviceRuntime rt;
  const std::string root = ::testing::TempDir() + "/story_registry_colour_" + std::to_string(::getpid());
  std::filesystem::create_directories(root);
  platform::files::writeText(root + "/story_registry.json", kTwoBooks);
  rt.files().setRoot(platform::Directory::resource, root);
  const auto books = app::loadStoryRegistry();
  ASSERT_EQ(books.size(), 2u);
  // The file gives only r, g and b; the fourth value, 1, is filled in by the reader.
  EXPECT_EQ(books[0].color, (platform::Color{0.1, 0.2, 0.3, 1}));
  EXPECT_EQ(books[0].image, "a.png");
  EXPECT_EQ(books[1].data, "story_b_data");
}

}  // namespace
