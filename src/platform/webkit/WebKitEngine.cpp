// The browser engine of the window backend: WebKitGTK pages in undecorated GTK windows. Built as a
// module of its own and loaded only when a page is first shown, so that nothing else links GTK.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "platform/sdl/WebEngine.h"

namespace platform::sdl {
namespace {

class WebKitPageWindow : public WebPageWindow {
 public:
  explicit WebKitPageWindow(WebPageHost host) : host_(std::move(host)) {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), TRUE);
    gtk_window_set_skip_pager_hint(GTK_WINDOW(window_), TRUE);
    gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_UTILITY);
    view_ = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window_), view_);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(onKeyPress), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
    gtk_widget_realize(window_);
    stayAboveParent();
  }
  ~WebKitPageWindow() override { gtk_widget_destroy(window_); }

  void load(const std::string& address) override {
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), address.c_str());
  }

  void place(int x, int y, int width, int height) override {
    gtk_window_move(GTK_WINDOW(window_), x, y);
    gtk_window_resize(GTK_WINDOW(window_), width, height);
    if (shown_) return;
    shown_ = true;
    gtk_widget_show_all(window_);
    // The page takes the keyboard while it is open, as a device's web view does.
    gtk_window_present(GTK_WINDOW(window_));
  }

 private:
  void stayAboveParent() {
    GdkDisplay* display = gtk_widget_get_display(window_);
    if (!host_.parentWindow || !GDK_IS_X11_DISPLAY(display)) return;
    GdkWindow* parent = gdk_x11_window_foreign_new_for_display(display, host_.parentWindow);
    if (!parent) return;
    gdk_window_set_transient_for(gtk_widget_get_window(window_), parent);
    g_object_unref(parent);
  }

  static gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto& page = *static_cast<WebKitPageWindow*>(self);
    if (event->keyval != GDK_KEY_Escape || !page.host_.onKey) return FALSE;
    page.host_.onKey("back");
    return TRUE;
  }

  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto& page = *static_cast<WebKitPageWindow*>(self);
    if (event == WEBKIT_LOAD_FINISHED && page.host_.onLoaded) page.host_.onLoaded();
  }

  WebPageHost host_;
  GtkWidget* window_ = nullptr;
  GtkWidget* view_ = nullptr;
  bool shown_ = false;
};

class WebKitEngine : public WebEngine {
 public:
  std::unique_ptr<WebPageWindow> open(WebPageHost host) override {
    return std::make_unique<WebKitPageWindow>(std::move(host));
  }
  void pump() override {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  }
};

}  // namespace
}  // namespace platform::sdl

extern "C" __attribute__((visibility("default"))) platform::sdl::WebEngine* morglet_open_web_engine(
    std::string& error) {
  // The page windows are placed over the app's X11 window, also under XWayland.
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(nullptr, nullptr)) {
    error = "GTK cannot open the display";
    return nullptr;
  }
  return new platform::sdl::WebKitEngine();
}
