#pragma once
#include <memory>
#include <string>

#include "CMN/DecoratorTest.h"
#include "CMN/GlobalConfig.h"
#include "CMN/SpriteLoader.h"

namespace cmn::testing {

// A sheet "critters" of three frames a, b and c in the old packer format, in its base and its
// "-hd" variant, and a registry that knows it and rejects "bogus".
class SpriteSheetTest : public DecoratorTest {
 protected:
  SpriteSheetTest() {
    writeSheet("critters", 1);
    writeSheet("critters-hd", 2);
    auto registry = std::make_shared<CMN::SpriteDataRegistry>();
    registry->kSpriteFrameNames["critters"] = {"a", "b", "c"};
    registry->isValidSpriteID = [](const std::string& id) { return id != "bogus"; };
    CMN::SpriteLoader::setSpriteDataRegistry(registry);
  }
  void writeSheet(const std::string& module, int scale) const {
    std::string frames;
    for (int i = 0; i < 3; ++i) {
      const int s = 8 * scale;
      frames += std::string(i ? "," : "") + R"({"name":")" + std::string(1, char('a' + i)) +
                R"(","textureRect":{"x":)" + std::to_string(i * s) + R"(,"y":0,"width":)" +
                std::to_string(s) + R"(,"height":)" + std::to_string(s) +
                R"(},"spriteColorRect":{"x":1,"y":2},)" + R"("spriteSourceSize":{"width":)" +
                std::to_string(s + 2) + R"(,"height":)" + std::to_string(s + 4) + "}}";
    }
    writeResource(module + ".json", R"({"frames":[)" + frames + "]}");
    writePng(module + ".png", 24 * scale, 8 * scale);
  }
  // A screen of two device pixels per content unit, so the target suffix is "@2x".
  void useRetinaAndroid() {
    rt.setScreenSize(960, 640);
    CMN::globals().kIsOnAndroid = true;
  }
};

}  // namespace cmn::testing
