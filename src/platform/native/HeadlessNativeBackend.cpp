/*
 * Stands in for a device by storing requests and feeding simulated user answers back through the
 * report functions of the base class. Alert records are never erased; closing one only clears its
 * open flag, so tests can still inspect it.
 */
#include "platform/native/HeadlessNativeBackend.h"

#include "platform/native/Native.h"

namespace platform {
namespace {
template <class T>
std::vector<std::shared_ptr<T>> live(const std::vector<std::weak_ptr<T>>& objects) {
  std::vector<std::shared_ptr<T>> out;
  for (const auto& weak : objects) {
    // Skips objects already destroyed as well as those removed but still held by someone.
    if (auto object = weak.lock(); object && !object->isRemoved()) out.push_back(object);
  }
  return out;
}
}  // namespace

void HeadlessNativeBackend::closeAlert(AlertHandle handle) {
  markClosed(handle);
}

bool HeadlessNativeBackend::clickAlert(AlertHandle handle, int index) {
  // Index 0 means a dismissal in the report, so a click must start at 1. A refused answer leaves
  // the record open.
  if (index < 1 || !reportAlertAnswer(handle, index)) return false;
  markClosed(handle);
  return true;
}

bool HeadlessNativeBackend::dismissAlert(AlertHandle handle) {
  if (!reportAlertAnswer(handle, 0)) return false;
  markClosed(handle);
  return true;
}

std::optional<NativeAlert> HeadlessNativeBackend::openAlert() const {
  // Records are appended as alerts are shown, so walking backwards finds the newest first.
  for (auto it = alerts_.rbegin(); it != alerts_.rend(); ++it) {
    if (it->open) return it->alert;
  }
  return std::nullopt;
}

void HeadlessNativeBackend::markClosed(AlertHandle handle) {
  for (auto& record : alerts_) {
    if (record.alert.handle == handle) record.open = false;
  }
}

bool HeadlessNativeBackend::showMailPopup(const MailOptions& options) {
  if (!mailAvailable_) return false;
  mails_.push_back(options);
  return true;
}

bool HeadlessNativeBackend::showStorePopup(StorePopup kind, const StorePopupOptions& options) {
  storePopups_.push_back({kind, options});
  return true;
}

std::vector<std::shared_ptr<TextField>> HeadlessNativeBackend::textFields() const {
  return live(fields_);
}

std::vector<std::shared_ptr<WebView>> HeadlessNativeBackend::webViews() const {
  return live(views_);
}

HeadlessNativeBackend* headlessNative() {
  // The cast gives null when the installed backend is of another type.
  return dynamic_cast<HeadlessNativeBackend*>(&native().backend());
}

}  // namespace platform
