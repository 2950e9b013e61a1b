#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "CMN/ButtonDecorator.h"
#include "app/GalleryPages.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace app {

// What a change of scene into the gallery may ask for: the page to open on arrival.
struct GalleryParams {
  int page = -1;
};

// The gallery of the modules no screen of the story opens: a list with a button per page; a page
// fills the screen under a Home button that leads back to the list. The back key closes the page,
// and on the list ends the app, when back-key handling is on.
class GalleryScene : public platform::Scene {
 public:
  static constexpr const char* kName = "GalleryScene";
  static void registerScene(platform::SceneManager& scenes);

  void create(const platform::SceneEvent& event) override;
  void show(const platform::SceneEvent& event) override;
  void destroy(const platform::SceneEvent& event) override;

  int pageCount() const { return static_cast<int>(pages_.size()); }
  const GalleryPage& page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
  // The open page's index, none on the list.
  std::optional<int> openPageIndex() const { return openPage_; }
  void openPage(int index);
  void closePage();

  // The buttons a person presses: one per page on the list, and Home on a page.
  const std::vector<std::shared_ptr<CMN::ButtonDecorator>>& pageButtons() const { return pageButtons_; }
  const std::shared_ptr<CMN::ButtonDecorator>& homeButton() const { return homeButton_; }

 private:
  void makeList();
  std::shared_ptr<CMN::ButtonDecorator> makeButton(const std::string& text, double x, double y, double width,
                                                   std::function<void()> onRelease);

  std::vector<GalleryPage> pages_;
  std::shared_ptr<platform::Group> list_;
  std::vector<std::shared_ptr<CMN::ButtonDecorator>> pageButtons_;
  std::shared_ptr<platform::Group> pageGroup_;
  std::shared_ptr<CMN::ButtonDecorator> homeButton_;
  std::optional<int> openPage_;
};

}  // namespace app
