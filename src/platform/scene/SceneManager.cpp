/*
 * Switches between named scenes, with one change under way at a time. gotoScene finds or creates
 * the target, records the change and sends the "will" events; runEffect then fades the views, and
 * finishChange makes the target current and sends the "did" events, either at once or when the
 * last fade completes. Scenes must be registered first, and a scene left behind stays loaded but
 * hidden until it is removed.
 */
#include "platform/scene/SceneManager.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace platform {

SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime), layer_(newGroup()) {
  layer_->name = "scenes";
  runtime_.stage().insert(0, layer_);
}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(const std::string& name, Factory factory) {
  // Registering a name again replaces its factory; a scene already loaded under that name stays as
  // it is.
  factories_[name] = std::move(factory);
}

Scene* SceneManager::scene(const std::string& name) const {
  auto it = loaded_.find(name);
  return it == loaded_.end() ? nullptr : it->second.get();
}

std::shared_ptr<Scene> SceneManager::instantiate(const std::string& name, const std::any& params) {
  // Throws for an unregistered name, so gotoScene checks the name before it gets here.
  auto made = factories_.at(name)();
  std::shared_ptr<Scene> scene(std::move(made));
  scene->name_ = name;
  // Entered before create runs, so the scene can already be found by name from inside its own
  // create handler.
  loaded_[name] = scene;
  runtime_.runGuarded([&] { scene->create({"", params}); }, "scene create");
  return scene;
}

void SceneManager::gotoScene(const std::string& name, SceneOptions options) {
  if (change_ && change_->to == name) return;
  if (!change_ && name == current_ && isLoaded(name)) return;
  // Checked before a running change is cut short, so a wrong name leaves that change alone.
  if (!factories_.count(name)) {
    logLine("scene '" + name + "' does not exist");
    return;
  }
  // A change in progress is completed, not undone. Going back to A while A fades to B first sends
  // the "did" events for A to B, then starts a change from B to A.
  if (change_) finishChange();

  auto outgoing = current_.empty() ? nullptr : loaded_[current_];
  // The current scene may have been removed during the change that led to it. The lookup above
  // then adds a null entry, which would make isLoaded report a scene that is not there.
  if (!outgoing) loaded_.erase(current_);
  // A scene still loaded is shown again without a second create, so new params reach it only
  // through show.
  auto incoming = isLoaded(name) ? loaded_[name] : instantiate(name, options.params);
  change_ = std::make_unique<Change>(Change{name, incoming, outgoing, options.params, {}});

  layer_->insert(incoming->view_);
  incoming->view_->isVisible = true;
  // With an effect the view starts transparent for the fade to raise; finishChange sets it to 1 in
  // every case.
  incoming->view_->alpha = options.effect.empty() ? 1 : 0;
  runtime_.runGuarded([&] { incoming->show({"will", options.params}); }, "scene show");
  if (outgoing) runtime_.runGuarded([&] { outgoing->hide({"will", {}}); }, "scene hide");
  runEffect(options);
}

void SceneManager::runEffect(const SceneOptions& options) {
  // A "will" handler that calls gotoScene itself may already have finished the change.
  if (!change_) return;
  auto in = change_->incoming->view_;
  auto out = change_->outgoing ? change_->outgoing->view_ : nullptr;
  if (options.effect.empty() || options.time <= 0) {
    finishChange();
    return;
  }
  // A "fade" of 500 ms spends 250 on the old scene and 250 on the new; a "crossFade" runs both
  // over the full 500.
  const double half = options.time / 2;
  auto done = [this] { finishChange(); };
  TransitionParams fadeIn{.alpha = 1.0,
                          .time = options.effect == "crossFade" ? options.time : half,
                          .onComplete = done,
                          .isSceneEffect = true};
  // Without an old scene there is nothing to fade out, so a "fade" only brings the new one in,
  // over half the time.
  if (options.effect == "crossFade" || !out) {
    if (out)
      runtime_.transitions().to(out, {.alpha = 0.0, .time = options.time, .isSceneEffect = true},
                                runtime_.now());
    // Only the incoming fade's handle is kept; finishChange cancels the outgoing one through its
    // view.
    change_->effect = runtime_.transitions().to(in, fadeIn, runtime_.now());
    return;
  }
  // "fade": the old scene goes out first, then the new one comes in.
  change_->effect = runtime_.transitions().to(out,
                                              {.alpha = 0.0,
                                               .time = half,
                                               .onComplete =
                                                   [this, in, fadeIn] {
                                                     // The handle is replaced so that finishChange can
                                                     // cancel the fade now running.
                                                     if (change_)
                                                       change_->effect = runtime_.transitions().to(
                                                           in, fadeIn, runtime_.now());
                                                   },
                                               .isSceneEffect = true},
                                              runtime_.now());
}

void SceneManager::finishChange() {
  // Taken out before any handler runs, so a gotoScene from a "did" handler starts a fresh change,
  // and a second call finds nothing to finish.
  auto change = std::move(change_);
  if (!change) return;
  // Needed when the change is cut short, or the fade would go on altering the view and call back
  // later.
  runtime_.transitions().cancel(change->effect);
  current_ = change->to;
  change->incoming->view_->alpha = 1;
  if (auto out = change->outgoing) {
    runtime_.transitions().cancel(out->view_.get());
    out->view_->isVisible = false;
    out->view_->alpha = 1;
    runtime_.runGuarded([&] { out->hide({"did", {}}); }, "scene hide");
  }
  runtime_.runGuarded([&] { change->incoming->show({"did", change->params}); }, "scene show");
}

void SceneManager::removeScene(const std::string& name) {
  auto it = loaded_.find(name);
  if (it == loaded_.end()) return;
  // Keeps the scene alive through its destroy handler once the map has let go of it.
  auto scene = it->second;
  loaded_.erase(it);
  // During a change the name is left alone, since finishChange overwrites it with the target's.
  if (current_ == name && !change_) current_.clear();
  runtime_.runGuarded([&] { scene->destroy({"", {}}); }, "scene destroy");
  scene->view_->removeSelf();
  scene->endLifetime();
  // The scene may be removing itself from inside one of its own handlers: free it on a later turn.
  runtime_.post([scene] {});
}

void SceneManager::removeHidden() {
  // Names are gathered first because removeScene erases from the map being walked.
  std::vector<std::string> hidden;
  for (const auto& [name, scene] : loaded_) {
    if (name != current_) hidden.push_back(name);
  }
  for (const auto& name : hidden) removeScene(name);
}

namespace composer {
void gotoScene(const std::string& name, SceneOptions options) {
  Runtime::current().scenes().gotoScene(name, std::move(options));
}
void removeScene(const std::string& name) {
  Runtime::current().scenes().removeScene(name);
}
}  // namespace composer

}  // namespace platform
