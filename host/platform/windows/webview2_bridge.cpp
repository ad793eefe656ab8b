/*
 * Serves the embedded front end to WebView2 and answers the page's host messages through the
 * Bridge's event handlers, which the web view calls on the window's thread. Resource requests go
 * through app_path to an embedded asset, with the content security policy added to the start page.
 * Navigations that leave the app origin are cancelled, and http(s) ones are handed to
 * open_outside. Each web message becomes a command that runs through seams_.on_worker, and its
 * JSON reply is posted back by seams_.to_window_thread and post_json.
 */
#include "platform/windows/webview2_bridge.hpp"

#include <shlwapi.h>

#include <memory>

#include "app_identity.hpp"
#include "assets/asset_table.hpp"
#include "solvane/team_server/asset_source.hpp"
#include "solvane/team_server/windows_text.hpp"

namespace solvane::host::platform::webview2 {
namespace {

using team_server::windows::utf8_from_wide;
using team_server::windows::wide_from_utf8;

// A text the web view allocated, freed with CoTaskMemFree.
std::wstring take_text(LPWSTR raw) {
  // The text is freed even when it is null or when the caller's call failed, which is why callers
  // take it before checking the HRESULT.
  const std::unique_ptr<wchar_t, decltype(&::CoTaskMemFree)> owned(raw, ::CoTaskMemFree);
  return raw != nullptr ? std::wstring(raw) : std::wstring();
}

// A COM pointer released at the end of the scope.
template <typename T>
struct Released {
  T* p = nullptr;
  Released() = default;
  Released(const Released&) = delete;
  Released& operator=(const Released&) = delete;
  ~Released() {
    if (p != nullptr) p->Release();
  }
  // The address of the pointer, for COM out-parameters; it is not copyable, so each pointer is
  // released exactly once.
  T** out() { return &p; }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// Produces {"id":7,"ok":true,"resultat":"..."}, or {"id":7,"ok":false,"erreur":"..."} on failure;
// the id is echoed exactly as received.
std::wstring reply_json(const Json& id, const CommandResult& result) {
  Json answer = {{"id", id}, {"ok", result.ok}};
  if (result.ok) {
    answer["resultat"] = result.value ? Json(*result.value) : Json(nullptr);
  } else {
    answer["erreur"] = result.error;
  }
  // The replace handler replaces invalid UTF-8 in a result instead of throwing while the text is
  // dumped.
  return wide_from_utf8(answer.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Builds a response and attaches it to the request; content is null for the 404 answer.
HRESULT respond(ICoreWebView2Environment* environment,
                ICoreWebView2WebResourceRequestedEventArgs* args, IStream* content, int status,
                const wchar_t* reason, const std::wstring& headers) {
  Released<ICoreWebView2WebResourceResponse> response;
  const HRESULT made = environment->CreateWebResourceResponse(content, status, reason,
                                                              headers.c_str(), response.out());
  if (FAILED(made)) return made;
  return args->put_Response(response.p);
}

}  // namespace

// For an origin O, "O/a.js?v=1" gives "/a.js" and "O" gives "/", while "O?x" and "O.example/" give
// nothing, because the origin must be followed by nothing or by "/".
std::optional<std::string> app_path(std::wstring_view uri) {
  if (!uri.starts_with(kAppOrigin)) return std::nullopt;
  uri.remove_prefix(kAppOrigin.size());
  // "https://app.localhost.example/" or "https://app.localhost:8080/" is not ours.
  if (!uri.empty() && uri.front() != L'/') return std::nullopt;
  const std::size_t end = uri.find_first_of(L"?#");
  if (end != std::wstring_view::npos) uri = uri.substr(0, end);
  if (uri.empty()) return "/";
  return utf8_from_wide(uri);
}

// Only a reference to the command table is kept, so the table must outlive the Bridge and its
// running commands.
Bridge::Bridge(const CommandTable& commands, Seams seams)
    : commands_(commands), seams_(std::move(seams)) {}

HRESULT Bridge::on_web_message(ICoreWebView2WebMessageReceivedEventArgs* args) {
  LPWSTR raw = nullptr;
  const HRESULT got = args->get_WebMessageAsJson(&raw);
  const std::wstring text = take_text(raw);
  if (FAILED(got)) return got;

  Json id = nullptr;
  std::string name;
  Json arguments = Json::object();
  try {
    const Json message = Json::parse(utf8_from_wide(text));
    if (message.is_object()) {
      // Any JSON id is accepted and sent back unchanged; a missing id is answered as null.
      if (message.contains("id")) id = message["id"];
      if (message.contains("commande") && message["commande"].is_string())
        name = message["commande"].get<std::string>();
      if (message.contains("arguments") && message["arguments"].is_object())
        arguments = message["arguments"];
    }
  } catch (const std::exception&) {
    name.clear();
  }
  if (name.empty()) {
    seams_.post_json(reply_json(id, CommandResult::failure(std::string(kUnreadableMessage))));
    return S_OK;
  }
  // The command runs on a worker; its answer goes back through the window's
  // thread, the only one that may touch the web view.
  seams_.on_worker(
      [this, id = std::move(id), name = std::move(name), arguments = std::move(arguments)] {
        // The reply is held in a shared_ptr, so the closure given to to_window_thread copies only
        // a pointer. The closure uses this, so the Bridge must outlive every pending command.
        auto reply = std::make_shared<std::wstring>(reply_json(id, commands_.run(name, arguments)));
        seams_.to_window_thread([this, reply] { seams_.post_json(*reply); });
      });
  return S_OK;
}

HRESULT Bridge::on_resource_requested(ICoreWebView2Environment* environment,
                                      ICoreWebView2WebResourceRequestedEventArgs* args) {
  Released<ICoreWebView2WebResourceRequest> request;
  HRESULT hr = args->get_Request(request.out());
  // A success without a request is answered with E_POINTER.
  if (FAILED(hr) || !request) return FAILED(hr) ? hr : E_POINTER;
  LPWSTR raw = nullptr;
  hr = request->get_Uri(&raw);
  const std::wstring uri = take_text(raw);
  if (FAILED(hr)) return hr;

  std::optional<std::string> path = app_path(uri);
  if (path && *path == "/") path = "/" + std::string(kStartPage);
  const std::optional<std::string> body = path ? read_asset(*path) : std::nullopt;
  // Addresses outside the origin and unknown assets both get an empty 404.
  if (!body) return respond(environment, args, nullptr, 404, L"Not Found", L"");

  std::wstring headers =
      L"Content-Type: " + wide_from_utf8(team_server::content_type_for(*path)) + L"\r\n";
  if (*path == "/" + std::string(kStartPage)) {
    headers += L"Content-Security-Policy: " + wide_from_utf8(kContentSecurityPolicy) + L"\r\n";
  }
  Released<IStream> content;
  // SHCreateMemStream copies the bytes, so the stream does not depend on body after this call.
  content.p = ::SHCreateMemStream(reinterpret_cast<const BYTE*>(body->data()),
                                  static_cast<UINT>(body->size()));
  if (!content) return E_OUTOFMEMORY;
  return respond(environment, args, content.p, 200, L"OK", headers);
}

HRESULT Bridge::on_navigation_starting(ICoreWebView2NavigationStartingEventArgs* args) {
  LPWSTR raw = nullptr;
  const HRESULT got = args->get_Uri(&raw);
  const std::wstring uri = take_text(raw);
  if (FAILED(got)) return got;
  // The page's own blobs (files it hands to the browser's download) are ours too.
  constexpr std::wstring_view kBlob = L"blob:";
  // "blob:O/id" is allowed because the part after "blob:" passes app_path.
  if (app_path(uri) ||
      (uri.starts_with(kBlob) && app_path(std::wstring_view(uri).substr(kBlob.size()))))
    return S_OK;
  // Every other navigation is cancelled; only http and https addresses are opened outside, and
  // schemes such as mailto are just dropped.
  const HRESULT cancelled = args->put_Cancel(TRUE);
  if (uri.starts_with(L"https://") || uri.starts_with(L"http://")) {
    seams_.open_outside(utf8_from_wide(uri));
  }
  return cancelled;
}

HRESULT Bridge::on_new_window(ICoreWebView2NewWindowRequestedEventArgs* args) {
  // Handled without a window given: the web view opens none.
  return args->put_Handled(TRUE);
}

}  // namespace solvane::host::platform::webview2
