// Story data modules come with the resource tree; a story added later would come the same way.
// Whatever a module holds, loading it gives a story or nothing, and the names the play scene works
// out from a loaded story keep their form.
#include <algorithm>
#include <cctype>

#include "FuzzRuntime.h"
#include "FuzzSupport.h"
#include "app/StoryData.h"

namespace {

bool hasSpaceOrCapital(const std::string& name) {
  return std::any_of(name.begin(), name.end(),
                     [](unsigned char c) { return std::isspace(c) || std::isupper(c); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLogs();
  const fuzz::InputRuntime input;
  input.writeResource("story.json", fuzz::asText(data, size));
  app::StoryData story = app::loadStoryData("story");
  for (app::SceneRecord& scene : story) {
    // As the word choice does: each blank takes its first offered word.
    for (app::TextSegment& segment : scene.textData) {
      if (segment.isBlank && !segment.blankChoiceData.empty()) segment.text = segment.blankChoiceData[0].text;
    }
    fuzz::check(!hasSpaceOrCapital(app::clipNameOf(scene)), "a clip name has no space and no capital");
    if (const auto background = app::backgroundFileOf(scene)) {
      fuzz::check(background->starts_with("bg_") && background->ends_with(".jpg"),
                  "a background is bg_*.jpg");
      fuzz::check(!hasSpaceOrCapital(*background), "a background name has no space and no capital");
    }
  }
  return 0;
}
