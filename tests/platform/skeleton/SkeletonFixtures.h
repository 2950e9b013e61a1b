/*
 * Gives the skeleton tests one small skeleton as JSON text, a reader for it, and a picture hook
 * that records what a skeleton asks for. A test passes text such as kArm through read(), builds a
 * Skeleton on the result and, where pictures matter, gives it the hook from Pictures. The hook
 * fills its lists while the skeleton updates, and childNames() then shows what reached the group
 * and in which order.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonJson.h"

namespace skeleton_fixtures {

// An arm on a root: "upper" points up with x scale 2, "lower" turns back to level with y scale 0.5,
// so lower ends up unrotated at (10, 100) with world scale 1 x 1.
inline const char* const kArm = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [
    {"name": "root"},
    {"name": "upper", "parent": "root", "x": 10, "y": 20, "rotation": 90, "length": 40, "scaleX": 2},
    {"name": "lower", "parent": "upper", "x": 40, "rotation": -90, "scaleY": 0.5, "length": 30}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "lower", "attachment": "fist", "color": "ff000080"},
    {"name": "hat", "bone": "root", "attachment": "hat"},
    {"name": "hit", "bone": "lower", "attachment": "box"}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "body": {"body": {"path": "parts/body", "width": 100, "height": 50}},
      "hand": {"fist": {"x": 5, "rotation": 90, "width": 20, "height": 10},
               "open": {"name": "hand/open", "width": 22, "height": 12}},
      "hat": {"hat": {"y": 30, "width": 40, "height": 20}},
      "hit": {"box": {"type": "boundingbox", "vertexCount": 4, "vertices": [-10, -10, 10, -10, 10, 10, -10, 10]}}
    }},
    {"name": "party", "attachments": {"hat": {"hat": {"name": "partyhat", "y": 30, "width": 40, "height": 40}}}}
  ],
  "events": {"blink": {"string": "eyes"}},
  "animations": {
    "play": {"bones": {"upper": {"rotate": [{"time": 0}, {"time": 1, "angle": 90}],
                                 "translate": [{"time": 0, "x": 8, "y": -4}]}}},
    "idle": {"bones": {"lower": {"scale": [{"time": 0}, {"time": 0.5, "x": 2, "y": 3}]}},
             "events": [{"time": 0.25, "name": "blink", "int": 7}]},
    "hands": {"slots": {"hand": {"attachment": [{"time": 0, "name": "fist"}, {"time": 0.5, "name": "open"},
                                                {"time": 1, "name": null}],
                                 "color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "00000000"}]}}},
    "shuffle": {"drawOrder": [{"time": 0, "offsets": [{"slot": "hat", "offset": -2}]}, {"time": 1}]}
  }
})";

// Lengths and positions in the text are multiplied by scale. A parse error is recorded as a test
// failure with its text, but the test goes on and gets whatever data the result holds. The check
// is an EXPECT because gtest's ASSERT macros need a function that returns void.
inline std::shared_ptr<const platform::skeleton::SkeletonData> read(const std::string& text,
                                                                    double scale = 1) {
  auto result = platform::skeleton::SkeletonJson(scale).readSkeletonData(text);
  EXPECT_TRUE(result) << result.error;
  return result.data;
}

// A picture hook that hands out 10 x 10 rects and remembers what it was asked for.
struct Pictures {
  // Filled before the refusal check, so a refused name counts as asked too.
  std::vector<std::string> asked;
  std::vector<std::string> refused;  // names answered with none
  // Holds the answered pictures alone, so a refusal shifts the indexes here against those in
  // asked.
  std::vector<std::shared_ptr<platform::Rect>> made;

  // The returned hook keeps a pointer to this object, so the Pictures must stay in place and
  // outlive every skeleton that can still call the hook.
  platform::skeleton::Skeleton::PictureHook hook() {
    return [this](const std::string& name,
                  const platform::skeleton::RegionAttachment&) -> std::shared_ptr<platform::DisplayObject> {
      asked.push_back(name);
      for (const auto& r : refused) {
        if (r == name) return nullptr;
      }
      auto rect = platform::newRect(0, 0, 10, 10);
      // The name is what childNames() later reads back from the group.
      rect->name = name;
      made.push_back(rect);
      return rect;
    };
  }
};

// Names of a group's children, back to front.
inline std::vector<std::string> childNames(const platform::Group& group) {
  std::vector<std::string> names;
  for (const auto& c : group.children()) names.push_back(c->name);
  return names;
}

}  // namespace skeleton_fixtures
