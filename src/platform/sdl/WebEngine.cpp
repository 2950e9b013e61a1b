#include "platform/sdl/WebEngine.h"

#include <dlfcn.h>

#ifndef MORGLET_WEBKIT_MODULE
#error "MORGLET_WEBKIT_MODULE names the browser engine's module of the build"
#endif

namespace platform::sdl {

std::unique_ptr<WebEngine> loadWebEngine(std::string& error) {
  // Never closed: the engine's libraries keep threads and handlers for the life of the process.
  void* module = dlopen(MORGLET_WEBKIT_MODULE, RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    error = why ? why : "cannot load " MORGLET_WEBKIT_MODULE;
    return nullptr;
  }
  auto open = reinterpret_cast<OpenWebEngine>(dlsym(module, kOpenWebEngineSymbol));
  if (!open) {
    error = std::string("no ") + kOpenWebEngineSymbol + " in " MORGLET_WEBKIT_MODULE;
    return nullptr;
  }
  return std::unique_ptr<WebEngine>(open(error));
}

}  // namespace platform::sdl
