// The window's bridge driven through hand-written test doubles of the few
// WebView2 interfaces it uses: no WebView2 runtime is needed (runs under wine).
#include "platform/windows/webview2_bridge.hpp"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app_identity.hpp"
#include "assets/asset_table.hpp"
#include "solvane/team_server/asset_source.hpp"
#include "solvane/team_server/windows_text.hpp"

namespace solvane::host::platform::webview2 {
namespace {

using team_server::windows::utf8_from_wide;
using team_server::windows::wide_from_utf8;

// IUnknown for objects that live on the test's stack.
template <typename Interface>
class StackObject : public Interface {
 public:
  // Every query fails with E_NOINTERFACE and a null out pointer, so any path that asks a double
  // for another interface fails instead of getting a wrong object.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // AddRef and Release only count. Nothing is deleted at zero: the doubles live on the test's
  // stack or in the environment's deque, and their owners destroy them.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  // Starts at 1, as if the creator held one reference; the count is bookkeeping only.
  ULONG references = 1;
};

// Copies the text into a CoTaskMemAlloc buffer with a terminating null, the form COM out strings
// take, so the receiver frees it with CoTaskMemFree. For example, L"GET" takes 3 + 1 = 4 wide
// characters.
LPWSTR task_text(std::wstring_view text) {
  auto* out = static_cast<LPWSTR>(::CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = L'\0';
  return out;
}

// The result for interface members that these tests never exercise.
constexpr HRESULT kNotUsed = E_NOTIMPL;

// Message arguments whose JSON is fixed at construction and converted from UTF-8 to wide once; the
// source is always the start page.
class FakeMessageArgs final : public StackObject<ICoreWebView2WebMessageReceivedEventArgs> {
 public:
  explicit FakeMessageArgs(std::string json) : json_(wide_from_utf8(json)) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* value) override {
    *value = task_text(kStartUri);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* value) override {
    *value = task_text(json_);
    return S_OK;
  }
  // Every message here is JSON, never a plain string, so reading it as a string fails with
  // E_INVALIDARG.
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR*) override { return E_INVALIDARG; }

 private:
  std::wstring json_;
};

// A GET request for a fixed address with no body; its headers are not available.
class FakeRequest final : public StackObject<ICoreWebView2WebResourceRequest> {
 public:
  explicit FakeRequest(std::wstring uri) : uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    *uri = task_text(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR) override { return kNotUsed; }
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) override {
    *method = task_text(L"GET");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR) override { return kNotUsed; }
  // A null stream stands for a request without a body.
  HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override {
    *content = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Content(IStream*) override { return kNotUsed; }
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders**) override {
    return kNotUsed;
  }

 private:
  std::wstring uri_;
};

// The response as the web view would send it: status, headers, body bytes.
class FakeResponse final : public StackObject<ICoreWebView2WebResourceResponse> {
 public:
  // Drains the content stream into body at construction, so a test compares bytes without touching
  // the stream again. A null stream leaves the body empty, which is what the 404 answers are
  // checked for.
  FakeResponse(IStream* content, int status, std::wstring headers)
      : status(status), headers(std::move(headers)) {
    if (content == nullptr) return;
    std::vector<char> chunk(65536);
    for (;;) {
      ULONG got = 0;
      const HRESULT hr = content->Read(chunk.data(), static_cast<ULONG>(chunk.size()), &got);
      body.append(chunk.data(), got);
      // Appending comes before the test, so the last short read still counts. The loop stops on
      // any result other than S_OK or on a zero count. For example, 70000 bytes arrive as 65536,
      // then 4464, then a read that ends the loop.
      if (hr != S_OK || got == 0) break;
    }
  }
  HRESULT STDMETHODCALLTYPE get_Content(IStream**) override { return kNotUsed; }
  HRESULT STDMETHODCALLTYPE put_Content(IStream*) override { return kNotUsed; }
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpResponseHeaders**) override {
    return kNotUsed;
  }
  HRESULT STDMETHODCALLTYPE get_StatusCode(int* value) override {
    *value = status;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_StatusCode(int) override { return kNotUsed; }
  HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR*) override { return kNotUsed; }
  HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR) override { return kNotUsed; }

  // "Name: value" lines as given to the environment.
  std::string header(std::string_view name) const {
    // Splits the headers on CRLF and returns the value after the first line that starts with
    // "Name: ". The match is case-sensitive, and an absent header gives an empty string. For
    // example, "Content-Type: text/html\r\nX: y" with name "Content-Type" gives "text/html".
    const std::string all = utf8_from_wide(headers);
    const std::string prefix = std::string(name) + ": ";
    for (std::size_t at = 0; at < all.size();) {
      const std::size_t end = all.find("\r\n", at);
      // When no CRLF remains, end is npos and substr takes the rest, so the last line needs no
      // terminator.
      const std::string line = all.substr(at, end - at);
      if (line.starts_with(prefix)) return line.substr(prefix.size());
      if (end == std::string::npos) break;
      at = end + 2;
    }
    return {};
  }

  int status;
  std::wstring headers;
  std::string body;
};

// An environment that can only build responses; every response it builds is kept for the test to
// inspect.
class FakeEnvironment final : public StackObject<ICoreWebView2Environment> {
 public:
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler*) override {
    return kNotUsed;
  }
  HRESULT STDMETHODCALLTYPE
  CreateWebResourceResponse(IStream* content, int status, LPCWSTR, LPCWSTR headers,
                            ICoreWebView2WebResourceResponse** response) override {
    // A null header string is stored as empty; the reason phrase is ignored.
    responses.emplace_back(content, status, headers != nullptr ? headers : L"");
    *response = &responses.back();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR*) override { return kNotUsed; }
  HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(
      ICoreWebView2NewBrowserVersionAvailableEventHandler*, EventRegistrationToken*) override {
    return kNotUsed;
  }
  HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(EventRegistrationToken) override {
    return kNotUsed;
  }

  std::deque<FakeResponse> responses;  // stable addresses
};

// Resource request arguments that own their request; the response the bridge puts on them is kept
// in given.
class FakeResourceArgs final : public StackObject<ICoreWebView2WebResourceRequestedEventArgs> {
 public:
  explicit FakeResourceArgs(std::wstring uri) : request_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override {
    // Adds a reference as a COM getter does, so a caller that releases the request does not take
    // the count below its start.
    request_.AddRef();
    *request = &request_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse** response) override {
    *response = given;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) override {
    // Casts without checking: every response in these tests comes from FakeEnvironment.
    given = static_cast<FakeResponse*>(response);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral**) override { return kNotUsed; }
  // Every request is reported as a document request.
  HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* c) override {
    *c = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT;
    return S_OK;
  }

  FakeResponse* given = nullptr;

 private:
  FakeRequest request_;
};

// A user-initiated, non-redirected navigation to a fixed address; any cancellation the bridge asks
// for is recorded in cancelled.
class FakeNavigationArgs final : public StackObject<ICoreWebView2NavigationStartingEventArgs> {
 public:
  explicit FakeNavigationArgs(std::wstring uri) : uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    *uri = task_text(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override {
    *value = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* value) override {
    *value = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_RequestHeaders(ICoreWebView2HttpRequestHeaders**) override {
    return kNotUsed;
  }
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* value) override {
    *value = cancelled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override {
    cancelled = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override {
    *id = 1;
    return S_OK;
  }

  BOOL cancelled = FALSE;

 private:
  std::wstring uri_;
};

// A new-window request for a fixed outside address; whether the bridge marked it handled is kept
// in handled.
class FakeNewWindowArgs final : public StackObject<ICoreWebView2NewWindowRequestedEventArgs> {
 public:
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    *uri = task_text(L"https://exemple.org/");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2*) override { return kNotUsed; }
  HRESULT STDMETHODCALLTYPE get_NewWindow(ICoreWebView2** w) override {
    *w = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override {
    handled = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* value) override {
    *value = handled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override {
    *value = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral**) override { return kNotUsed; }
  HRESULT STDMETHODCALLTYPE get_WindowFeatures(ICoreWebView2WindowFeatures**) override {
    return kNotUsed;
  }

  BOOL handled = FALSE;
};

// The window as the bridge sees it: a queue of tasks for its thread, one for
// the workers, what was posted to the page and opened outside.
class BridgeTest : public testing::Test {
 protected:
  // Routes the seams into the fixture's queues and vectors, so no task runs until
  // run_workers_then_window_thread. A test can therefore see that nothing is posted before the
  // worker has run. Members are initialised in declaration order, and bridge_ comes last, after
  // commands_ and the containers its seams use.
  BridgeTest()
      : bridge_(commands_,
                Bridge::Seams{
                    .to_window_thread =
                        [this](Bridge::Task t) { window_thread_.push_back(std::move(t)); },
                    .on_worker = [this](Bridge::Task t) { workers_.push_back(std::move(t)); },
                    .post_json =
                        [this](const std::wstring& json) {
                          // Parses each answer back into JSON, and records beside it whether the
                          // window-thread queue was being drained when it was posted.
                          posted_.push_back(Json::parse(utf8_from_wide(json)));
                          posted_on_window_thread_.push_back(on_window_thread_);
                        },
                    .open_outside = [this](const std::string& url) { opened_.push_back(url); },
                }) {}

  // Runs every worker task, then every window-thread task, each queue first in, first out. A task
  // that queues more work on its own queue has it run in the same pass. Window-thread tasks queued
  // by workers run in the second loop, with the flag set.
  void run_workers_then_window_thread() {
    while (!workers_.empty()) {
      auto task = std::move(workers_.front());
      workers_.pop_front();
      task();
    }
    on_window_thread_ = true;
    while (!window_thread_.empty()) {
      auto task = std::move(window_thread_.front());
      window_thread_.pop_front();
      task();
    }
    on_window_thread_ = false;
  }

  // Sends a resource request through the bridge with the fake environment and returns the response
  // the bridge set, or null if it set none. The response lives in environment_.responses, so it
  // outlives args.
  FakeResponse* request(const std::wstring& uri) {
    FakeResourceArgs args(uri);
    EXPECT_EQ(bridge_.on_resource_requested(&environment_, &args), S_OK) << utf8_from_wide(uri);
    return args.given;
  }

  // A default-constructed table. The tests take expected errors from its own answers rather than
  // from fixed texts.
  CommandTable commands_;
  std::deque<Bridge::Task> window_thread_;
  std::deque<Bridge::Task> workers_;
  bool on_window_thread_ = false;
  std::vector<Json> posted_;
  std::vector<bool> posted_on_window_thread_;
  std::vector<std::string> opened_;
  FakeEnvironment environment_;
  Bridge bridge_;
};

// The expected error is whatever the table itself returns for the same command and arguments. The
// second message shows that a string id comes back unchanged.
TEST_F(BridgeTest, RunsAPostedCommandOnAWorkerAndAnswersOnTheWindowThread) {
  FakeMessageArgs message(
      R"({"id":7,"commande":"ouvrir_url_externe","arguments":{"url":"https://exemple.org/"}})");
  ASSERT_EQ(bridge_.on_web_message(&message), S_OK);
  // Nothing is posted before the worker runs; exactly one worker task is queued.
  EXPECT_TRUE(posted_.empty()) << "answered before the worker ran";
  ASSERT_EQ(workers_.size(), 1U);
  run_workers_then_window_thread();
  ASSERT_EQ(posted_.size(), 1U);
  EXPECT_TRUE(posted_on_window_thread_[0]);
  EXPECT_EQ(posted_[0]["id"], 7);
  EXPECT_EQ(posted_[0]["ok"], false);
  EXPECT_EQ(posted_[0]["erreur"],
            commands_.run("ouvrir_url_externe", {{"url", "https://exemple.org/"}}).error);

  FakeMessageArgs device(R"({"id":"b","commande":"lire_source_appareil","arguments":{}})");
  ASSERT_EQ(bridge_.on_web_message(&device), S_OK);
  run_workers_then_window_thread();
  ASSERT_EQ(posted_.size(), 2U);
  EXPECT_EQ(posted_[1]["id"], "b");
  EXPECT_EQ(posted_[1]["ok"], true);
  EXPECT_TRUE(posted_[1]["resultat"].is_string());
}

// Ids that cannot be read, from a message that is not an object or text that is not JSON, come
// back as null. For example, the fifth case lacks its closing brace, so it does not parse and its
// id is null.
TEST_F(BridgeTest, AnswersUnknownAndMalformedMessagesWithTheirFrenchErrors) {
  const std::string unknown = commands_.run("commande_inconnue", Json::object()).error;
  ASSERT_FALSE(unknown.empty());
  const struct {
    std::string message;
    Json id;
    std::string error;
  } cases[] = {
      {R"({"id":1,"commande":"commande_inconnue","arguments":{}})", 1, unknown},
      {R"({"id":2,"arguments":{}})", 2, std::string(kUnreadableMessage)},
      {R"({"id":3,"commande":42})", 3, std::string(kUnreadableMessage)},
      {R"("lire_source_appareil")", nullptr, std::string(kUnreadableMessage)},
      {R"({"id":4,"commande":"lire_source_appareil")", nullptr, std::string(kUnreadableMessage)},
  };
  for (const auto& c : cases) {
    // Cleared so each case checks exactly its own single answer.
    posted_.clear();
    FakeMessageArgs message(c.message);
    ASSERT_EQ(bridge_.on_web_message(&message), S_OK) << c.message;
    run_workers_then_window_thread();
    ASSERT_EQ(posted_.size(), 1U) << c.message;
    EXPECT_EQ(posted_[0]["id"], c.id) << c.message;
    EXPECT_EQ(posted_[0]["ok"], false) << c.message;
    EXPECT_EQ(posted_[0]["erreur"], c.error) << c.message;
  }
}

TEST_F(BridgeTest, ServesEachKindOfFileWithItsTypeAndThePolicyOnTheStartPage) {
  // One file of each kind the table holds, found in the table itself.
  std::map<std::string, std::string> by_extension;
  // Keeps the first path found for each extension, in table order; the map visits them sorted by
  // extension.
  for (const EmbeddedAsset& asset : embedded_assets()) {
    const std::string path = asset.path;
    // A path with no dot gives npos + 1, which wraps to 0, so the whole path becomes its
    // extension.
    const std::string extension = path.substr(path.rfind('.') + 1);
    by_extension.try_emplace(extension, path);
  }
  // An empty table means the front end was absent at build time, so the test is skipped rather
  // than failed.
  if (by_extension.empty())
    GTEST_SKIP() << "table vide : front/dist absent lors de la construction";
  for (const auto& [extension, path] : by_extension) {
    const FakeResponse* response = request(std::wstring(kAppOrigin) + wide_from_utf8(path));
    ASSERT_NE(response, nullptr) << path;
    EXPECT_EQ(response->status, 200) << path;
    EXPECT_EQ(response->body, read_asset(path).value()) << path;
    EXPECT_EQ(response->header("Content-Type"), team_server::content_type_for(path)) << path;
    // Only /index.html carries a Content-Security-Policy; every other file must have none.
    EXPECT_EQ(response->header("Content-Security-Policy").empty(), path != "/index.html") << path;
  }
  // The bare origin and a start page with a query both resolve to /index.html and carry the
  // policy.
  for (const std::wstring start :
       {L"https://app.localhost/", L"https://app.localhost/index.html?x=1"}) {
    const FakeResponse* page = request(start);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, read_asset("/index.html").value());
    EXPECT_EQ(page->header("Content-Security-Policy"), kContentSecurityPolicy);
  }
}

TEST_F(BridgeTest, AnswersNotFoundOutsideTheTable) {
  // Cases: a missing file, a ".." path that must not reach the table, a host that only begins with
  // the application's host name, and another host.
  for (const std::wstring uri :
       {L"https://app.localhost/absent.js", L"https://app.localhost/../index.html.bak",
        L"https://app.localhost.exemple.org/index.html", L"https://autre.exemple.org/index.html"}) {
    const FakeResponse* response = request(uri);
    ASSERT_NE(response, nullptr) << utf8_from_wide(uri);
    EXPECT_EQ(response->status, 404) << utf8_from_wide(uri);
    EXPECT_TRUE(response->body.empty()) << utf8_from_wide(uri);
  }
}

TEST_F(BridgeTest, CancelsNavigationsOffTheApplicationAndOpensWebAddressesOutside) {
  // Addresses on the application's origin go ahead, including one with a fragment and a blob:
  // address of that origin. Other http and https addresses are cancelled and opened outside. file:
  // and javascript: addresses are cancelled and not opened.
  const struct {
    std::wstring uri;
    bool cancelled;
    bool opened;
  } cases[] = {
      {L"https://app.localhost/index.html", false, false},
      {L"https://app.localhost/index.html#/aide", false, false},
      {L"blob:https://app.localhost/5c1f0e2a", false, false},
      {L"https://autre.exemple.org/aide", true, true},
      {L"http://exemple.org/", true, true},
      {L"https://app.localhost.exemple.org/", true, true},
      {L"file:///C:/Windows/win.ini", true, false},
      {L"javascript:alert(1)", true, false},
  };
  for (const auto& c : cases) {
    opened_.clear();
    FakeNavigationArgs args(c.uri);
    ASSERT_EQ(bridge_.on_navigation_starting(&args), S_OK);
    // Any nonzero BOOL counts as cancelled, not only TRUE.
    EXPECT_EQ(args.cancelled != FALSE, c.cancelled) << utf8_from_wide(c.uri);
    EXPECT_EQ(opened_, c.opened ? std::vector<std::string>{utf8_from_wide(c.uri)}
                                : std::vector<std::string>{})
        << utf8_from_wide(c.uri);
  }
}

// Refusal shows only as the handled flag; the test checks nothing else.
TEST_F(BridgeTest, RefusesNewWindows) {
  FakeNewWindowArgs args;
  ASSERT_EQ(Bridge::on_new_window(&args), S_OK);
  EXPECT_TRUE(args.handled);
}

}  // namespace
}  // namespace solvane::host::platform::webview2
