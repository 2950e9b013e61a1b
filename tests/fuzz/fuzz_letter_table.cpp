// The letter table is a generated resource. Whatever it holds, the built-in letters keep their rows,
// and a letter the table does not hold has none.
#include <nlohmann/json.hpp>

#include "FuzzRuntime.h"
#include "FuzzSupport.h"
#include "platform/json/Json.h"
#include "zadozudavu/LetterTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLogs();
  const fuzz::InputRuntime input;
  const std::string_view text = fuzz::asText(data, size);
  input.writeResource("zadozudavu/letter_table.json", text);
  for (const auto& [letter, row] : zadozudavu::builtInLetterRows()) {
    fuzz::check(zadozudavu::findLetterRow(letter) == row, "a built-in letter keeps its row");
  }
  const auto table = platform::json::decode(text);
  if (!table || !table->is_object()) {
    fuzz::check(!zadozudavu::findLetterRow("z"), "without a table only the built-in letters have rows");
    return 0;
  }
  for (const auto& [letter, value] : table->items()) (void)zadozudavu::findLetterRow(letter);
  if (!table->contains("\x01"))
    fuzz::check(!zadozudavu::findLetterRow("\x01"), "a letter not listed has no row");
  return 0;
}
