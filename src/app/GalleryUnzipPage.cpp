/*
 * Unpacks the shipped archive into the caches folder and lists the result. unzip() sets a waiting
 * text and starts the helper, whose callback, unzipped(), replaces that text with a listing read
 * back from the disk. This happens once when the page is built and again at each press of the
 * button. clean() withdraws the callback before anything else.
 */
#include "app/GalleryUnzipPage.h"

#include "CMN/ButtonDecorator.h"
#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Unzip.h"
#include "platform/core/Runtime.h"
#include "platform/system/FileSystem.h"

namespace app {
namespace {

// unzipFile() is not given this name, so it has to match the folder that the unpacking creates in
// the caches.
constexpr const char* kFolder = "GalleryPack";

std::string unpackedFolder() {
  return platform::files::join(platform::Runtime::current().files().root(platform::Directory::caches),
                               kFolder);
}

// Each file under the folder, by its path in it, with its first line.
std::string listing(const std::string& folder, const std::string& prefix = "") {
  std::string text;
  for (const auto& name : platform::files::list(folder)) {
    const std::string path = platform::files::join(folder, name);
    if (platform::files::isFolder(path)) {
      // The prefix grows with each level: the file b.txt in the subfolder a is listed as "a/b.txt:
      // " and its first line.
      text += listing(path, prefix + name + "/");
      continue;
    }
    const auto content = platform::files::readText(path).value_or("");
    // Without a line break find() gives npos and substr() takes the whole content; a file that
    // can't be read is listed with nothing after its name.
    text += prefix + name + ": " + content.substr(0, content.find('\n')) + "\n";
  }
  return text;
}

}  // namespace

std::shared_ptr<platform::Group> GalleryUnzipPage::build() {
  auto page = platform::make<GalleryUnzipPage>();
  page->decorate();
  return page;
}

void GalleryUnzipPage::decorate() {
  const double w = CMN::globals().W.value_or(480);
  status_ = platform::newText(
      {.text = "", .font = "Nunito-Regular", .fontSize = 13, .width = 400, .align = "left"});
  status_->anchorX = 0;
  status_->anchorY = 0;
  status_->x = w / 2 - 200;
  status_->y = 60;
  insert(status_);
  auto again = platform::make<CMN::ButtonDecorator>();
  again->decorate("CMN/cmn_images/CMN_Btn_ParentCheckBg.png", 200, 30,
                  {.onRelease = platform::guard(this,
                                                [this] {
                                                  // The old folder goes first, so the next listing
                                                  // shows only what this run unpacked.
                                                  platform::files::remove(unpackedFolder());
                                                  unzip();
                                                }),
                   .enableTouch = true,
                   .pressAnimationType = "pressDown",
                   .text = "Remove and unzip again",
                   .font = "Nunito-Regular",
                   .fontSize = 12,
                   .autoSizeText = true});
  again->x = w / 2;
  again->y = 280;
  insert(again);
  button_ = again;
  unzip();
}

void GalleryUnzipPage::unzip() {
  status_->setText(std::string("Unzipping ") + kArchive + " into the caches folder...");
  CMN::KPUtil::unzipFile(kArchive, platform::Directory::resource,
                         platform::guard(this, [this] { unzipped(); }));
}

void GalleryUnzipPage::unzipped() {
  status_->setText(std::string("Unzipped ") + kArchive + " into Caches/" + kFolder + ":\n" +
                   listing(unpackedFolder()));
}

void GalleryUnzipPage::clean() {
  // Comes first so that an unzip ending late doesn't report to a page that is being closed.
  CMN::KPUtil::cancelUnzipCallback();
  if (button_) button_->clean();
  platform::Group::clean();
}

}  // namespace app
