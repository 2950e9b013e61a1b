#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A small value naming an alert; cancelling twice, or after it was answered, does nothing.
struct AlertHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const AlertHandle&) const = default;
};

struct AlertEvent {
  std::string action;  // "clicked" or "cancelled"
  int index = 0;       // the button clicked, from 1; 0 when cancelled
};

struct NativeAlert {
  AlertHandle handle;
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
};

struct MailOptions {
  std::string to;
  std::string subject;
  std::string body;
  bool isHtml = false;
};

enum class StorePopup { rateApp, appStore };

// Which app's page to open: its Apple app number on iOS, its package name on Android.
struct StorePopupOptions {
  std::string appId;
  std::string nookAppEAN;  // empty when none
  std::vector<std::string> supportedAndroidStores;
};

}  // namespace platform
