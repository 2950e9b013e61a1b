#pragma once
#include <any>
#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/display/Group.h"

namespace platform {

struct SceneEvent {
  std::string phase;  // "will" or "did" for show and hide; empty for create and destroy
  std::any params;    // the record handed to gotoScene; scenes any_cast it to their own type
};

// A scene builds its objects into its view in create, cleans them in destroy; the scene manager
// calls show and hide with "will" before and "did" after the change.
class Scene : public Lifetime {
 public:
  Scene() : view_(newGroup()) {}
  ~Scene() override = default;
  virtual void create(const SceneEvent&) {}
  virtual void show(const SceneEvent&) {}
  virtual void hide(const SceneEvent&) {}
  virtual void destroy(const SceneEvent&) {}

  const std::shared_ptr<Group>& view() const { return view_; }
  const std::string& sceneName() const { return name_; }

 protected:
  void endSceneLifetime() { endLifetime(); }

 private:
  friend class SceneManager;
  std::shared_ptr<Group> view_;
  std::string name_;
};

}  // namespace platform
