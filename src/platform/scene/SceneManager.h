#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/motion/Transition.h"
#include "platform/scene/Scene.h"

namespace platform {

class Runtime;

struct SceneOptions {
  std::string effect;  // "" for none, "fade" or "crossFade"
  double time = 500;
  std::any params;
};

class SceneManager {
 public:
  using Factory = std::function<std::unique_ptr<Scene>()>;

  explicit SceneManager(Runtime& runtime);
  ~SceneManager();

  void registerScene(const std::string& name, Factory factory);

  // Makes and creates the scene when it is not loaded, then: new show "will", old hide "will",
  // the effect, old hide "did", new show "did". Going to the scene being entered does nothing.
  void gotoScene(const std::string& name, SceneOptions options = {});
  // Destroys a loaded scene; the next visit makes a new one. Nothing when it is not loaded.
  void removeScene(const std::string& name);
  // Destroys every loaded scene but the current one.
  void removeHidden();

  bool isLoaded(const std::string& name) const { return loaded_.count(name) > 0; }
  Scene* scene(const std::string& name) const;
  const std::string& currentSceneName() const { return current_; }
  bool isChanging() const { return static_cast<bool>(change_); }
  // The group under which scene views live, behind everything else on the stage.
  const std::shared_ptr<Group>& sceneLayer() const { return layer_; }

 private:
  struct Change {
    std::string to;
    std::shared_ptr<Scene> incoming;
    std::shared_ptr<Scene> outgoing;
    std::any params;
    TransitionHandle effect;
  };
  std::shared_ptr<Scene> instantiate(const std::string& name, const std::any& params);
  void runEffect(const SceneOptions& options);
  void finishChange();

  Runtime& runtime_;
  std::shared_ptr<Group> layer_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::shared_ptr<Scene>> loaded_;
  std::string current_;
  std::unique_ptr<Change> change_;
};

namespace composer {
// The current runtime's scene manager.
void gotoScene(const std::string& name, SceneOptions options = {});
void removeScene(const std::string& name);
}  // namespace composer

}  // namespace platform
