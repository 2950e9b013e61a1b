#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

// Pictures loaded once per renderer. Masks are kept apart: their brightness becomes their alpha.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // nullptr when the file cannot be read, or its header claims more pixels than the renderer's
  // largest texture or kMostPictureSide (it is then not decoded at all); the failure is logged once.
  SDL_Texture* picture(const std::string& path);
  SDL_Texture* mask(const std::string& path);
  void clear();
  // Frees the pictures and masks whose paths are not in `used`. A file that failed to load stays
  // known as failed, so that it is neither read nor logged again. Returns how many were freed.
  int keepOnly(const std::set<std::string>& used);
  // Called before a file is read, where the cache may be changed: a chance to make room first.
  void setBeforeLoad(std::function<void()> beforeLoad) { beforeLoad_ = std::move(beforeLoad); }
  // Whether the path is loaded, or known as failed.
  bool holds(const std::string& path) const { return pictures_.contains(path) || masks_.contains(path); }

 private:
  SDL_Texture* cached(std::map<std::string, SDL_Texture*>& held, const std::string& path, bool asMask);
  SDL_Texture* load(const std::string& path, bool asMask);
  SDL_Renderer* renderer_;
  int mostSide_;
  std::function<void()> beforeLoad_;
  std::map<std::string, SDL_Texture*> pictures_;
  std::map<std::string, SDL_Texture*> masks_;
};

}  // namespace platform::sdl
