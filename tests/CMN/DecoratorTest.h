#pragma once
#include <string>
#include <vector>

#include "CMN/KitTest.h"
#include "platform/audio/WavFixture.h"
#include "platform/display/ImageFixtures.h"
#include "platform/input/TouchEvent.h"
#include "platform/system/FileSystem.h"
#include "support/ResourceFolder.h"
#include "support/TestRuntime.h"

namespace cmn::testing {

// A kit test whose resource folder holds the pictures and sounds that decorators load.
class DecoratorTest : public KitTest {
 protected:
  void writePng(const std::string& name, int w = 4, int h = 4) const {
    support::writeFileBelow(resources, name, platform::testing::pngBytes(w, h));
  }
  // A silent sound of `ms`, whatever the name's ending.
  void writeSound(const std::string& name, int ms) const {
    support::writeFileBelow(resources, name, platform::testing::wavBytes(ms));
  }

  // Down at the first point, through the others `stepMs` apart, lifted `stepMs` after the last move
  // at the last point.
  void touchPath(const std::vector<platform::Point>& path, double stepMs, int id = 0) {
    rt.touch(platform::TouchPhase::began, path.front().x, path.front().y, id);
    for (std::size_t i = 1; i + 1 < path.size(); ++i) {
      rt.advance(stepMs);
      rt.touch(platform::TouchPhase::moved, path[i].x, path[i].y, id);
    }
    rt.advance(stepMs);
    rt.touch(platform::TouchPhase::ended, path.back().x, path.back().y, id);
  }
};

}  // namespace cmn::testing
