// What the WebView2 window does with its web view's events: host commands
// arriving as web messages, the embedded files asked for under the
// application's origin, navigations and new windows. Kept apart from the
// window so that a test double of the few WebView2 interfaces drives it.
#pragma once

#include <windows.h>
// windows.h first: WebView2.h needs its types.
#include <WebView2.h>

#include <functional>
#include <string>
#include <string_view>

#include "commands/dispatcher.hpp"

namespace solvane::host::platform::webview2 {

// The one origin the front end is served from: a reserved host name whose
// requests never leave the process (WebResourceRequested answers them).
inline constexpr std::wstring_view kAppOrigin = L"https://app.localhost";
inline constexpr std::wstring_view kStartUri = L"https://app.localhost/index.html";
inline constexpr std::wstring_view kResourceFilter = L"https://app.localhost/*";

// A page message that is not {"id", "commande", "arguments"}.
inline constexpr std::string_view kUnreadableMessage = "Commande de l'application illisible.";

class Bridge {
 public:
  using Task = std::function<void()>;
  struct Seams {
    // Runs a task on the window's thread (the web view is only used there).
    std::function<void(Task)> to_window_thread;
    // Runs a task off the window's thread: commands may block.
    std::function<void(Task)> on_worker;
    // Hands an answer (JSON text) to the page; called on the window's thread.
    std::function<void(const std::wstring&)> post_json;
    // Opens an address outside the application in the user's browser.
    std::function<void(const std::string&)> open_outside;
  };

  Bridge(const CommandTable& commands, Seams seams);

  // {"id": n, "commande": name, "arguments": {...}} -> later, on the window's
  // thread, {"id": n, "ok": true, "resultat": text|null} or
  // {"id": n, "ok": false, "erreur": text}.
  HRESULT on_web_message(ICoreWebView2WebMessageReceivedEventArgs* args);

  // The file of the table at the request's path, with its content type (and
  // the security policy for the start page), or 404.
  HRESULT on_resource_requested(ICoreWebView2Environment* environment,
                                ICoreWebView2WebResourceRequestedEventArgs* args);

  // Anything outside the application's origin is cancelled; web addresses
  // go to the user's browser instead.
  HRESULT on_navigation_starting(ICoreWebView2NavigationStartingEventArgs* args);

  // The program has one window.
  static HRESULT on_new_window(ICoreWebView2NewWindowRequestedEventArgs* args);

 private:
  const CommandTable& commands_;
  Seams seams_;
};

// The path of an address under the application's origin ("/" for the start
// page, query and fragment removed), or nothing for any other address.
std::optional<std::string> app_path(std::wstring_view uri);

}  // namespace solvane::host::platform::webview2
