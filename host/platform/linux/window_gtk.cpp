// Linux window: GTK 3 with a WebKitGTK web view. The front end is served from
// the embedded table under the secure scheme solvane://, and the page's
// host commands arrive through the message handler "hote".
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <thread>

#include "app_identity.hpp"
#include "assets/asset_table.hpp"
#include "platform/window.hpp"
#include "solvane/team_server/asset_source.hpp"

namespace solvane::host::platform {
namespace {

// State shared by every callback through its user_data pointer; it lives on run_main_window's
// stack, and that stays valid because gtk_main blocks there until the window is destroyed.
struct WindowState {
  const CommandTable* commands = nullptr;
  WebKitWebView* view = nullptr;
  GtkWidget* window = nullptr;
  // Set only for a capture run; on_load_changed is connected only then, so on_snapshot may
  // dereference it.
  std::optional<std::filesystem::path> capture_to;
  unsigned capture_delay_ms = 0;
  // Filled by on_snapshot and returned by run_main_window; it stays empty after an ordinary close.
  std::optional<std::string> failure;
};

// A command's answer waiting to go back to the page on the main thread.
struct PendingReply {
  // A reference taken in on_host_message and dropped in deliver_reply, so the page's promise can
  // still be settled after the signal handler has returned.
  WebKitScriptMessageReply* reply;
  // Referenced as well, because the result value has to be created in the page's JavaScript
  // context later on the main loop.
  JSCContext* context;
  CommandResult result;
};

// Runs once on the main loop and owns the PendingReply, which unique_ptr frees at return; an ok
// result with no value reaches the page as null.
gboolean deliver_reply(gpointer data) {
  std::unique_ptr<PendingReply> pending(static_cast<PendingReply*>(data));
  if (pending->result.ok) {
    JSCValue* value = pending->result.value
                          ? jsc_value_new_string(pending->context, pending->result.value->c_str())
                          : jsc_value_new_null(pending->context);
    webkit_script_message_reply_return_value(pending->reply, value);
    g_object_unref(value);
  } else {
    webkit_script_message_reply_return_error_message(pending->reply, pending->result.error.c_str());
  }
  webkit_script_message_reply_unref(pending->reply);
  g_object_unref(pending->context);
  return G_SOURCE_REMOVE;
}

// Expects a message shaped like {"commande": "x", "arguments": {...}}; a missing or non-object
// "arguments" becomes {}, and anything without a string "commande" is answered with an error.
// Returning TRUE tells WebKit the reply will come later.
gboolean on_host_message(WebKitUserContentManager* /*manager*/, JSCValue* message,
                         WebKitScriptMessageReply* reply, gpointer user_data) {
  auto* state = static_cast<WindowState*>(user_data);
  // A null text is parsed as "null", which is not an object, so the name stays empty.
  char* json_text = jsc_value_to_json(message, 0);
  std::string name;
  Json args = Json::object();
  try {
    const Json request = Json::parse(json_text ? json_text : "null");
    if (request.is_object() && request.contains("commande") && request["commande"].is_string()) {
      name = request["commande"].get<std::string>();
      if (request.contains("arguments") && request["arguments"].is_object()) {
        args = request["arguments"];
      }
    }
  } catch (const std::exception&) {
    // A parse failure counts as an unreadable command rather than escaping the signal handler.
    name.clear();
  }
  g_free(json_text);

  // The reply and the context are both referenced here, since every path, including the unreadable
  // one, settles the reply later through deliver_reply.
  auto* pending = new PendingReply{webkit_script_message_reply_ref(reply),
                                   JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))),
                                   {}};
  if (name.empty()) {
    pending->result = CommandResult::failure("Commande de l'application illisible.");
    g_idle_add(deliver_reply, pending);
    return TRUE;
  }
  // Commands may block (files, sockets): they run off the window's thread and
  // their answer is handed back through the main loop.
  const CommandTable* commands = state->commands;
  // The lambda copies the table pointer and takes the name and arguments by move, so it touches
  // nothing of the handler's frame; the result goes back to the main thread through g_idle_add.
  std::thread([commands, pending, name = std::move(name), args = std::move(args)] {
    pending->result = commands->run(name, args);
    g_idle_add(deliver_reply, pending);
  }).detach();
  return TRUE;
}

// Maps the path of a scheme request to an embedded asset; "/" or an empty path means the start
// page, and an unknown path finishes the request with G_IO_ERROR_NOT_FOUND.
void serve_asset(WebKitURISchemeRequest* request, gpointer /*user_data*/) {
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  std::string path = raw_path ? raw_path : "/";
  if (path == "/" || path.empty()) path = "/" + std::string(kStartPage);
  std::optional<std::string> body = read_asset(path);
  if (!body) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s introuvable", path.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  const gsize size = body->size();
  // The body is copied with g_memdup2, because the std::string is freed when this function
  // returns; g_bytes_new_take then owns that copy.
  GBytes* bytes = g_bytes_new_take(g_memdup2(body->data(), size), size);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  const std::string type(team_server::content_type_for(path));
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  // Only the start page carries the Content-Security-Policy header. Content-Type is appended to
  // the same header set so the page gets both.
  if (path == "/" + std::string(kStartPage)) {
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Security-Policy",
                                std::string(kContentSecurityPolicy).c_str());
    soup_message_headers_append(headers, "Content-Type", type.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);
  }
  webkit_uri_scheme_request_finish_with_response(request, response);
  // Only this function's own references are dropped here; the request was finished with the
  // response before that.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// The program has one window: requests to open another are refused.
GtkWidget* refuse_new_window(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// Hands the automation session the one existing view instead of a new one, so WebDriver drives the
// real window.
WebKitWebView* view_for_automation(WebKitAutomationSession*, gpointer user_data) {
  return static_cast<WindowState*>(user_data)->view;
}

// Announces the product name and a version to the automation session, then routes its view
// requests to view_for_automation.
void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                           gpointer user_data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(kProductName).c_str());
  webkit_application_info_set_version(info, 2, 1, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(view_for_automation), user_data);
}

// Whether the capture works or not, the window is destroyed, and its "destroy" handler quits
// gtk_main; any failure is left in state->failure for run_main_window to return.
void on_snapshot(GObject* source, GAsyncResult* result, gpointer user_data) {
  auto* state = static_cast<WindowState*>(user_data);
  GError* error = nullptr;
  cairo_surface_t* surface =
      webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (surface == nullptr) {
    state->failure = std::string("capture impossible : ") + (error ? error->message : "?");
    g_clear_error(&error);
  } else {
    if (cairo_surface_write_to_png(surface, state->capture_to->c_str()) != CAIRO_STATUS_SUCCESS) {
      state->failure = "écriture de la capture impossible";
    }
    cairo_surface_destroy(surface);
  }
  gtk_widget_destroy(state->window);
}

// Returns G_SOURCE_REMOVE so the timeout fires once per scheduled capture.
gboolean take_capture(gpointer user_data) {
  auto* state = static_cast<WindowState*>(user_data);
  webkit_web_view_get_snapshot(state->view, WEBKIT_SNAPSHOT_REGION_VISIBLE,
                               WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr, on_snapshot, state);
  return G_SOURCE_REMOVE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer user_data) {
  auto* state = static_cast<WindowState*>(user_data);
  // Each finished load schedules a capture after capture_delay_ms, which is 2500 ms by default in
  // WindowOptions, so the page has time to paint.
  if (event == WEBKIT_LOAD_FINISHED) g_timeout_add(state->capture_delay_ms, take_capture, state);
}

}  // namespace

std::optional<std::string> run_main_window(const CommandTable& commands,
                                           const WindowOptions& options) {
  // With no display, the error is returned before any WebKit object is made.
  if (!gtk_init_check(nullptr, nullptr)) return "aucun écran n'est disponible";

  WindowState state{.commands = &commands,
                    .capture_to = options.capture_to,
                    .capture_delay_ms = options.capture_delay_ms};

  // Web storage and cache are kept in two subfolders of web_data_folder, "donnees" and "cache".
  const std::string data = (options.web_data_folder / "donnees").string();
  const std::string cache = (options.web_data_folder / "cache").string();
  WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data_manager);
  // The context holds its own reference to the data manager, so ours is dropped at once.
  g_object_unref(data_manager);

  // A secure scheme gives the page a secure context (WebCrypto) and storage
  // that survives restarts.
  const std::string scheme(kScheme);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // The scheme is registered as secure and CORS-enabled before any page loads from it.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve_asset, nullptr, nullptr);

  if (options.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &state);
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The "::hote" detail on the signal limits the callback to messages from this one handler.
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "hote", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::hote", G_CALLBACK(on_host_message),
                   &state);

  state.view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                   "is-controlled-by-automation", options.automation, nullptr));
  // The view now holds the content manager and the context, so the creation references are
  // released.
  g_object_unref(content);
  g_object_unref(context);
  g_signal_connect(state.view, "create", G_CALLBACK(refuse_new_window), nullptr);
  if (state.capture_to)
    g_signal_connect(state.view, "load-changed", G_CALLBACK(on_load_changed), &state);

  state.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(state.window, std::string(kWindowLabel).c_str());
  gtk_window_set_title(GTK_WINDOW(state.window), std::string(kWindowTitle).c_str());
  gtk_window_set_default_size(GTK_WINDOW(state.window), kInitialWidth, kInitialHeight);
  gtk_window_set_resizable(GTK_WINDOW(state.window), TRUE);
  GdkGeometry limits{};
  limits.min_width = kMinimumWidth;
  limits.min_height = kMinimumHeight;
  gtk_window_set_geometry_hints(GTK_WINDOW(state.window), nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_container_add(GTK_CONTAINER(state.window), GTK_WIDGET(state.view));
  // Closing the window, or on_snapshot destroying it, ends gtk_main and so ends this function.
  g_signal_connect(state.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  webkit_web_view_load_uri(state.view, std::string(kStartUrl).c_str());
  gtk_widget_show_all(state.window);
  // Blocks until the window is destroyed; every callback receives &state, which is valid only
  // while this call runs.
  gtk_main();
  return state.failure;
}

}  // namespace solvane::host::platform
