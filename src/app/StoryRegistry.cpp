/*
 * Reads the shelf's books from a data module, one record at a time. readStoryBook() throws on a
 * bad record and leaves the handling to its caller, which lets the story packs use it for their
 * own records too; loadStoryRegistry() catches per book and logs.
 */
#include "app/StoryRegistry.h"

#include <nlohmann/json.hpp>

#include "CMN/KPUtil/Log.h"
#include "platform/core/Runtime.h"
#include "platform/system/ModuleRegistry.h"

namespace app {
namespace {

using Json = nlohmann::json;

}  // namespace

StoryBook readStoryBook(const Json& j) {
  // at() throws on a missing key and get() on a wrong type, so no half-filled book is returned.
  // The opacity is fixed at 1 and not read from the record.
  const Json& color = j.at("color");
  return {
      .name = j.at("name").get<std::string>(),
      .image = j.at("image").get<std::string>(),
      .data = j.at("data").get<std::string>(),
      .color = {color.at("r").get<double>(), color.at("g").get<double>(), color.at("b").get<double>(), 1}};
}

std::vector<StoryBook> loadStoryRegistry(const std::string& moduleName) {
  namespace KPUtil = CMN::KPUtil;
  const auto module = platform::Runtime::current().modules().require(moduleName);
  if (!module) {
    KPUtil::logError("loadStoryRegistry() no story registry " + moduleName);
    return {};
  }
  // Anything but an object gives the end iterator and fails the next test.
  const auto books = module->is_object() ? module->find("books") : module->end();
  if (books == module->end() || !books->is_array()) {
    KPUtil::logError("loadStoryRegistry() " + moduleName + " has no list of books");
    return {};
  }
  std::vector<StoryBook> shelf;
  for (size_t i = 0; i < books->size(); ++i) {
    try {
      // A book left out closes the gap: the books after it move up and keep their order.
      shelf.push_back(readStoryBook((*books)[i]));
    } catch (const Json::exception& e) {
      KPUtil::logError("loadStoryRegistry() book " + std::to_string(i + 1) + " of " + moduleName +
                       " left out: " + e.what());
    }
  }
  return shelf;
}

}  // namespace app
