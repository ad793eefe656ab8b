// The desktop start-up's anchor: a GTK window with a WebKitGTK web view set up
// as the application's (own website data folders, a secure custom scheme),
// loading one static page from memory; on load it paints the page into a
// picture and quits, as the application does when asked for a capture.
//   webkit_window <data folder> <capture.png>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <string>

namespace {

// The page answered for every request on the custom scheme; its length is taken with strlen each
// time, so the terminating NUL of the array is never sent.
const char kPage[] =
    "<!doctype html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Ancre</title></head>"
    "<body><h1>Tableau de bord</h1><p>Page statique de référence.</p></body></html>";

// Shared with the callbacks through their user-data pointer; it lives on main's stack, which stays
// alive while gtk_main runs.
struct State {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  std::string capture;
};

// Answers every URI of the scheme, whatever its path, with the same page as text/html, read from a
// memory stream over the static array; the local stream reference is released once the request has
// been finished with it.
void serve(WebKitURISchemeRequest* request, gpointer) {
  GInputStream* stream = g_memory_input_stream_new_from_data(kPage, std::strlen(kPage), nullptr);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(std::strlen(kPage)), "text/html");
  g_object_unref(stream);
}

// Runs when the snapshot is ready: a failed snapshot writes no picture, but the window is
// destroyed in both cases, so the program always ends through the destroy handler.
void on_snapshot(GObject* source, GAsyncResult* result, gpointer data) {
  auto* state = static_cast<State*>(data);
  if (cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr)) {
    cairo_surface_write_to_png(surface, state->capture.c_str());
    cairo_surface_destroy(surface);
  }
  gtk_widget_destroy(state->window);
}

// load-changed fires at several stages of one load; only the finished stage starts the capture,
// which covers the visible region only.
void on_load(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  webkit_web_view_get_snapshot(view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                               on_snapshot, data);
}

}  // namespace

// Returns 1 with fewer than two arguments or when GTK cannot start; the data and cache folders are
// two subfolders of the first argument.
int main(int argc, char** argv) {
  if (argc < 3 || !gtk_init_check(&argc, &argv)) return 1;
  State state{.capture = argv[2]};
  const std::string data = std::string(argv[1]) + "/donnees";
  const std::string cache = std::string(argv[1]) + "/cache";
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // The scheme is declared secure and CORS-enabled before the first load, so the page is treated
  // as a secure origin.
  webkit_security_manager_register_uri_scheme_as_secure(security, "ancre");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "ancre");
  webkit_web_context_register_uri_scheme(context, "ancre", serve, nullptr, nullptr);

  // Built on this context rather than the default one, so the view stores its data in the folders
  // above.
  state.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
  g_object_unref(context);
  // Passing &state is sound because gtk_main does not return before the window is destroyed.
  g_signal_connect(state.view, "load-changed", G_CALLBACK(on_load), &state);
  state.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // The default size sets the area the visible-region snapshot covers.
  gtk_window_set_default_size(GTK_WINDOW(state.window), 1280, 800);
  gtk_container_add(GTK_CONTAINER(state.window), GTK_WIDGET(state.view));
  // Closing the window, by hand or from on_snapshot, ends gtk_main and main returns 0 even when no
  // picture was written.
  g_signal_connect(state.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(state.view, "ancre://app/index.html");
  gtk_widget_show_all(state.window);
  gtk_main();
  return 0;
}
