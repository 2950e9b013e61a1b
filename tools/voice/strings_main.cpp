// Checks a string table against the list of keys and writes it into the resource tree: every key
// translated, no unknown key, every placeholder of the English text kept.
//   morglet_strings KEYS_JSON TABLE_JSON OUT_JSON
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "lib/tool_error.h"

using namespace morglet::voice;
using nlohmann::ordered_json;

namespace {

// Parser errors are caught and thrown again with the path in front, since main reads two files and
// the message must tell which one is malformed.
ordered_json load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw ToolError("cannot read " + path);
  try {
    return ordered_json::parse(in);
  } catch (const ordered_json::exception& e) {
    throw ToolError(path + ": " + e.what());
  }
}

// Returns the matches in text order with repeats kept. Matches do not overlap, so "_a_b_" yields
// only "_a_".
std::vector<std::string> placeholders(const std::string& text) {
  static const std::regex placeholder("_[A-Za-z]+_");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
       ++it)
    found.push_back(it->str());
  return found;
}

// Gathers all the problems instead of stopping at the first, so one run shows the translator the
// whole list. An empty result means the table may be written.
std::vector<std::string> problems(const ordered_json& keys, const ordered_json& table) {
  std::vector<std::string> out;
  if (!table.is_object()) return {"a string table is a JSON object of key to text"};
  for (const auto& [key, english] : keys.items()) {
    // The contains test must come first: operator[] on a const JSON object does not insert a
    // missing key, and calling it for one is undefined.
    if (!table.contains(key) || !table[key].is_string() || table[key].get<std::string>().empty()) {
      out.push_back("missing \"" + key + "\"");
      continue;
    }
    const std::string text = table[key].get<std::string>();
    // One occurrence in the translation is enough, even where the English text repeats the
    // placeholder.
    for (const auto& p : placeholders(english.get<std::string>()))
      if (text.find(p) == std::string::npos) out.push_back("\"" + key + "\" lost the placeholder " + p);
  }
  for (const auto& [key, text] : table.items())
    if (!keys.contains(key)) out.push_back("unknown key \"" + key + "\"");
  return out;
}

}  // namespace

// Exits with 2 for wrong usage and 1 for problems or a failure.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: morglet_strings KEYS_JSON TABLE_JSON OUT_JSON\n");
    return 2;
  }
  try {
    const ordered_json keys = load(argv[1]).at("keys");
    const ordered_json table = load(argv[2]);
    const auto found = problems(keys, table);
    for (const auto& p : found) std::fprintf(stderr, "morglet_strings: %s: %s\n", argv[2], p.c_str());
    // Leaves before the output is opened, so a rejected table does not overwrite an earlier
    // result.
    if (!found.empty()) return 1;
    const std::filesystem::path out(argv[3]);
    // A bare file name has an empty parent path, and then there is no directory to create.
    if (!out.parent_path().empty()) std::filesystem::create_directories(out.parent_path());
    std::ofstream file(out);
    file << table.dump(2) << '\n';
    if (!file) throw ToolError("cannot write " + out.string());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "morglet_strings: %s\n", e.what());
    return 1;
  }
  return 0;
}
