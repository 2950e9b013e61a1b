#pragma once
#include "CMN/ParentCheckButtonDecorator.h"
#include "support/TestRuntime.h"

namespace app::testing {

// Meets the challenge the gate drew, as an adult would, on the button (the gate's first child; its
// message beside it may be up), and lets its action run.
inline void passParentGate(support::TestRuntime& rt, const CMN::ParentCheckButtonDecorator& gate) {
  using platform::TouchPhase;
  const auto box = gate.child(0)->contentBounds();
  const double x = (box.xMin + box.xMax) / 2, y = (box.yMin + box.yMax) / 2;
  switch (gate.kind()) {
    case CMN::ParentCheckKind::hold:
      rt.touch(TouchPhase::began, x, y);
      rt.advance(2600);
      rt.touch(TouchPhase::ended, x, y);
      break;
    case CMN::ParentCheckKind::tap:
      for (int i = 0; i < 3; ++i) {
        rt.tap(x, y);
        rt.advance(100);
      }
      break;
    default:
      rt.drag({{x, y}, {x, y + 20}, {x, y + 40}});
  }
  rt.advance(1000);
}

}  // namespace app::testing
