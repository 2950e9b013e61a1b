/*
 * Checks the order in which a scene manager calls the create, show, hide and destroy handlers, and
 * what it does when scenes are changed or removed at awkward moments. Fixture registers scenes A
 * and B, whose handlers append to one shared journal and then call a hook through which a test can
 * act from inside a handler. A test goes to a scene, advances the runtime past the effect's time
 * and compares the journal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/DeviceRuntime.h"
#include "platform/motion/Transition.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

namespace {

using Journal = std::vector<std::string>;

// Writes every handler call as "name handler phase" and runs an optional hook on each.
class RecordingScene : public Scene {
 public:
  RecordingScene(std::string name, Journal& journal, std::function<void(const std::string&)> hook)
      : name_(std::move(name)), journal_(journal), hook_(std::move(hook)) {}
  void create(const SceneEvent& e) override { note("create", e); }
  void show(const SceneEvent& e) override { note("show", e); }
  void hide(const SceneEvent& e) override { note("hide", e); }
  void destroy(const SceneEvent& e) override { note("destroy", e); }

 private:
  void note(const std::string& what, const SceneEvent& e) {
    // The phase is added only when there is one: create gives "B create", show gives "B show
    // will".
    const std::string entry = name_ + " " + what + (e.phase.empty() ? "" : " " + e.phase);
    // Recorded before the hook runs, so what the hook sets off stands after its cause: removing A
    // in "B show will" puts "A destroy" behind that entry.
    journal_.push_back(entry);
    if (hook_) hook_(entry);
  }
  std::string name_;
  Journal& journal_;
  std::function<void(const std::string&)> hook_;
};

struct Fixture {
  DeviceRuntime rt;
  Journal journal;
  std::function<void(const std::string&)> hook;
  // Counts factory calls, which tells a newly made scene from one that was kept.
  int made = 0;

  Fixture() {
    for (const std::string name : {"A", "B"}) {
      // The name is captured by value because the loop variable is gone when the factory runs;
      // `this` is captured too, so a Fixture must stay where it was built.
      rt.scenes().registerScene(name, [this, name] {
        ++made;
        return std::make_unique<RecordingScene>(name, journal, [this](const std::string& e) {
          // Looks at the fixture's hook at each call, so a test can set or clear it after the
          // scenes have been made.
          if (hook) hook(e);
        });
      });
    }
  }
};

TEST(SceneManager, ChangeRunsInItsOrderWithAndWithoutEffect) {
  for (const std::string effect : {"", "fade", "crossFade"}) {
    Fixture f;
    f.rt.scenes().gotoScene("A");
    // Drops the entries of entering A, so the comparison covers the change alone.
    f.journal.clear();
    f.rt.scenes().gotoScene("B", {.effect = effect, .time = 400});
    f.rt.advance(1000);
    EXPECT_EQ(f.journal, (Journal{"B create", "B show will", "A hide will", "A hide did", "B show did"}))
        << effect;
    EXPECT_EQ(f.rt.scenes().currentSceneName(), "B");
    EXPECT_EQ(f.rt.scenes().scene("B")->view()->alpha, 1);
    // A is hidden by the change but stays loaded, so its view can still be asked for.
    EXPECT_FALSE(f.rt.scenes().scene("A")->view()->isVisible);
  }
}

TEST(SceneManager, ParamsReachCreateAndShow) {
  DeviceRuntime rt;
  struct Params {
    int sceneNumber;
  };
  std::vector<int> seen;
  struct S : Scene {
    std::vector<int>* seen;
    void create(const SceneEvent& e) override {
      // any_cast throws unless the stored type is exactly Params, so this also checks that the
      // type survives the trip.
      seen->push_back(std::any_cast<Params>(e.params).sceneNumber);
    }
    void show(const SceneEvent& e) override { seen->push_back(std::any_cast<Params>(e.params).sceneNumber); }
  };
  rt.scenes().registerScene("S", [&] {
    auto s = std::make_unique<S>();
    s->seen = &seen;
    return s;
  });
  rt.scenes().gotoScene("S", {.params = Params{1}});
  // One value from create and one from each of show's two phases, will and did.
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 1}));
}

TEST(SceneManager, RemovingInsideItsOwnHideDidDestroysIt) {
  Fixture f;
  f.rt.scenes().gotoScene("A");
  f.hook = [&](const std::string& e) {
    if (e == "A hide did") f.rt.scenes().removeScene("A");
  };
  f.rt.scenes().gotoScene("B", {.effect = "fade", .time = 200});
  f.rt.advance(500);
  EXPECT_EQ(f.journal.back(), "B show did");
  EXPECT_NE(std::find(f.journal.begin(), f.journal.end(), "A destroy"), f.journal.end());
  EXPECT_FALSE(f.rt.scenes().isLoaded("A"));
  f.hook = nullptr;
  f.rt.scenes().gotoScene("A");
  // A, B and then A again make three; a kept A would have left the count at 2.
  EXPECT_EQ(f.made, 3);  // the next visit makes a new one
}

TEST(SceneManager, OutgoingSceneRemovedDuringIncomingShowWillStillGetsItsHideDid) {
  Fixture f;
  f.rt.scenes().gotoScene("A");
  f.journal.clear();
  f.hook = [&](const std::string& e) {
    if (e == "B show will") f.rt.scenes().removeScene("A");
  };
  f.rt.scenes().gotoScene("B", {.effect = "crossFade", .time = 200});
  f.rt.advance(500);
  // The destroy handler runs at once, inside B's show, yet A's hide handlers still follow. They
  // use the scene's own members, so the object has to outlive its removal until the change is
  // done.
  EXPECT_EQ(f.journal,
            (Journal{"B create", "B show will", "A destroy", "A hide will", "A hide did", "B show did"}));
}

TEST(SceneManager, CancellingEveryTransitionNeverCancelsTheSceneEffect) {
  Fixture f;
  f.rt.scenes().gotoScene("A");
  f.rt.scenes().gotoScene("B", {.effect = "fade", .time = 400});
  f.rt.advance(100);
  // Comes 100 into an effect of 400, so the checks below hold only if the effect still runs to its
  // end.
  transition::cancelAll();
  f.rt.advance(1000);
  EXPECT_EQ(f.journal.back(), "B show did");
  EXPECT_EQ(f.rt.scenes().scene("B")->view()->alpha, 1);
}

TEST(SceneManager, GoingToTheSceneBeingEnteredIsIgnored) {
  Fixture f;
  f.rt.scenes().gotoScene("A");
  f.rt.scenes().gotoScene("B", {.effect = "fade", .time = 400});
  f.rt.advance(50);
  f.rt.scenes().gotoScene("B", {.effect = "fade", .time = 400});
  f.rt.advance(1000);
  EXPECT_EQ(std::count(f.journal.begin(), f.journal.end(), "B show did"), 1);
  // One A and one B: the repeated request must not make a second B.
  EXPECT_EQ(f.made, 2);
}

TEST(SceneManager, RemovingASceneThatIsNotLoadedDoesNothing) {
  Fixture f;
  // A is registered but was never entered, while "nowhere" is not registered at all.
  f.rt.scenes().removeScene("A");
  f.rt.scenes().removeScene("nowhere");
  EXPECT_TRUE(f.journal.empty());
}

}  // namespace
