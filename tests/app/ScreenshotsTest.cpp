/*
 * Checks when screenshots are taken and how they are numbered, using two empty scenes and a
 * renderer that only records paths. Simulated time runs through a plain scene change and a fade,
 * then one picture is requested by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Screenshots.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/FileSystem.h"

namespace {

// Keeps the names of the pictures it is asked for instead of drawing them.
struct NamingRenderer : platform::Renderer {
  void drawFrame(platform::Stage&) override {}
  bool saveScreenshot(platform::Stage&, const std::string& path) override {
    saved.push_back(path);
    return true;
  }
  std::vector<std::string> saved;
};

TEST(Screenshots, OneIsTakenOnceEachSceneChangeHasFinishedAndOnRequestNumberedInTurn) {
  platform::DeviceRuntime rt;
  auto& scenes = rt.scenes();
  for (const std::string name : {"Shelf", "Story"})
    scenes.registerScene(name, [] { return std::make_unique<platform::Scene>(); });
  NamingRenderer renderer;
  const std::string folder = platform::files::join(rt.dataFolder(), "shots");
  const auto in = [&](const std::string& name) { return platform::files::join(folder, name); };
  // Created before the first scene change so that it sees it.
  app::Screenshots shots(rt, renderer, folder);
  scenes.gotoScene("Shelf");
  rt.advance(100);
  scenes.gotoScene("Story", {.effect = "fade", .time = 400});
  // Halfway through the 400 ms fade; the next 400 ms carry the clock to 600, past its end.
  rt.advance(200);
  EXPECT_EQ(renderer.saved, std::vector<std::string>{in("001-Shelf.png")}) << "none halfway through a fade";
  rt.advance(400);
  shots.take("end");
  EXPECT_EQ(renderer.saved,
            (std::vector<std::string>{in("001-Shelf.png"), in("002-Story.png"), in("003-end.png")}));
  // The renderer writes nothing, so the folder must come from the screenshot code.
  EXPECT_TRUE(platform::files::isFolder(folder));
}

}  // namespace
