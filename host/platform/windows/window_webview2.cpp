// Windows window: a Win32 window holding a WebView2. The front end is served
// from the embedded table under https://app.localhost (answered inside the
// process), and the page's host commands arrive as web messages.
#include <windows.h>
// windows.h first: WebView2.h needs its types.
#include <WebView2.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app_identity.hpp"
#include "platform/platform.hpp"
#include "platform/window.hpp"
#include "platform/windows/com_handler.hpp"
#include "platform/windows/webview2_bridge.hpp"
#include "solvane/team_server/windows_text.hpp"

namespace solvane::host::platform {
namespace {

using team_server::windows::utf8_from_wide;
using team_server::windows::wide_from_utf8;
using webview2::Bridge;
using webview2::ComHandler;

// A private message whose lParam carries a heap-allocated Bridge::Task; window_procedure runs it
// and deletes it.
constexpr UINT kRunTask = WM_APP + 1;
// Registered by run_main_window and used to create its window.
constexpr wchar_t kWindowClass[] = L"SolvaneFenetrePrincipale";
// The DPI at which a logical pixel is one physical pixel; sizes scale by dpi / 96.
constexpr UINT kDefaultDpi = 96;

// Shown by runtime_missing: when the loader or the runtime is missing, and when the window ends
// with a recorded failure.
constexpr wchar_t kRuntimeMissing[] =
    L"VELDOR Solvane Pro ne peut pas démarrer : le composant Microsoft Edge WebView2 Runtime "
    L"est absent de cet ordinateur ou ne fonctionne pas.\n\n"
    L"Installez-le gratuitement depuis le site de Microsoft (page « Microsoft Edge WebView2 », "
    L"programme « Evergreen Bootstrapper »), puis relancez l'application. Vos données sont "
    L"intactes.";

// The handlers' interface identifiers (MinGW has no library that defines them).
constexpr IID kEnvironmentCompleted = {
    0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
// Each identifier is given to ComHandler::make with the handler type it belongs to.
constexpr IID kControllerCompleted = {
    0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
constexpr IID kWebMessageReceived = {
    0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
constexpr IID kWebResourceRequested = {
    0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
constexpr IID kNavigationStarting = {
    0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
constexpr IID kNewWindowRequested = {
    0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};

using EnvironmentCompleted = ComHandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                                        HRESULT, ICoreWebView2Environment*>;
using ControllerCompleted = ComHandler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                       HRESULT, ICoreWebView2Controller*>;
using WebMessageReceived = ComHandler<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*,
                                      ICoreWebView2WebMessageReceivedEventArgs*>;
using WebResourceRequested =
    ComHandler<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2*,
               ICoreWebView2WebResourceRequestedEventArgs*>;
using NavigationStarting = ComHandler<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                                      ICoreWebView2NavigationStartingEventArgs*>;
using NewWindowRequested = ComHandler<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*,
                                      ICoreWebView2NewWindowRequestedEventArgs*>;

using CreateEnvironment =
    HRESULT(STDAPICALLTYPE*)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions*,
                             ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);
using AvailableVersion = HRESULT(STDAPICALLTYPE*)(PCWSTR, LPWSTR*);

// Gives a handler to the web view, which keeps its own reference.
template <typename Handler, typename Register>
HRESULT hand_over(Handler* handler, Register&& register_with) {
  // The creator's reference is released whether or not registration succeeded, so the handler
  // lives on the references the web view took.
  const HRESULT hr = register_with(handler);
  handler->Release();
  return hr;
}

// Eight upper-case hex digits; E_FAIL, for example, gives "0x80004005". The 10 characters and the
// null fit in 16 bytes.
std::string hresult_text(HRESULT hr) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(hr));
  return hex;
}

// State shared by the window procedure, through GWLP_USERDATA, and the WebView2 callbacks. It
// lives on run_main_window's stack and outlives the message loop. Each COM pointer holds one
// reference of its own, released in the destructor, view first.
struct MainWindow {
  HWND hwnd = nullptr;
  ICoreWebView2Environment* environment = nullptr;
  ICoreWebView2Controller* controller = nullptr;
  ICoreWebView2* view = nullptr;
  std::unique_ptr<Bridge> bridge;
  // Set by fail; run_main_window returns it once the loop ends.
  std::optional<std::string> failure;

  ~MainWindow() {
    if (view != nullptr) view->Release();
    if (controller != nullptr) controller->Release();
    if (environment != nullptr) environment->Release();
  }

  // Stops before the window was ever shown: nothing is left half open.
  void fail(std::string why) {
    // A later call overwrites the reason. Destroying the window reaches WM_DESTROY, whose
    // PostQuitMessage ends the loop in run_main_window.
    failure = std::move(why);
    if (hwnd != nullptr) ::DestroyWindow(hwnd);
  }

  void run_on_window_thread(Bridge::Task task) const {
    // The task moves to the heap and only its address is posted. If PostMessageW fails, owned
    // still holds it and it is deleted without running.
    auto owned = std::make_unique<Bridge::Task>(std::move(task));
    if (::PostMessageW(hwnd, kRunTask, 0, reinterpret_cast<LPARAM>(owned.get())) != 0) {
      owned.release();  // NOLINT(bugprone-unused-return-value): the window procedure owns it now
    }
  }
};

// An outer window size for an inner size given in logical pixels.
SIZE outer_size(int width, int height, UINT dpi) {
  // MulDiv scales with rounding: at 144 dpi a width of 800 becomes 800 * 144 / 96 = 1200.
  // AdjustWindowRectExForDpi then adds the frame and caption for that DPI.
  RECT rect{0, 0, ::MulDiv(width, static_cast<int>(dpi), kDefaultDpi),
            ::MulDiv(height, static_cast<int>(dpi), kDefaultDpi)};
  ::AdjustWindowRectExForDpi(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE carries the MainWindow passed to CreateWindowExW, which is stored so later
  // messages find it. Messages that arrive before it read a null window, hence the null checks
  // below.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* window = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case kRunTask: {
      // Takes back ownership of the task posted by run_on_window_thread, so it is deleted after it
      // runs even if it throws.
      const std::unique_ptr<Bridge::Task> task(reinterpret_cast<Bridge::Task*>(lparam));
      (*task)();
      return 0;
    }
    case WM_GETMINMAXINFO: {
      // The minimum outer size comes from the minimum inner size at the window's current DPI.
      const SIZE least = outer_size(kMinimumWidth, kMinimumHeight, ::GetDpiForWindow(hwnd));
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      info->ptMinTrackSize = {least.cx, least.cy};
      return 0;
    }
    case WM_SIZE:
      // The web view fills the client area. Resizes before on_controller has stored the controller
      // are ignored.
      if (window != nullptr && window->controller != nullptr) {
        RECT bounds{};
        ::GetClientRect(hwnd, &bounds);
        window->controller->put_Bounds(bounds);
      }
      return 0;
    case WM_DPICHANGED: {
      // Applies the rectangle Windows suggests for the new DPI; the WM_SIZE that follows resizes
      // the web view.
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      ::SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DESTROY:
      // The web view is closed before the quit message that ends run_main_window's loop.
      if (window != nullptr && window->controller != nullptr) window->controller->Close();
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

// The web view is ready: settings, handlers, then the start page.
HRESULT on_controller(MainWindow& window, const CommandTable& commands, HRESULT error,
                      ICoreWebView2Controller* controller) {
  // Failures are recorded with fail and S_OK goes back to WebView2; the reason surfaces when the
  // loop ends.
  if (FAILED(error) || controller == nullptr) {
    window.fail("web view WebView2 non créée (" + hresult_text(error) + ")");
    return S_OK;
  }
  window.controller = controller;
  // Our own reference, released in ~MainWindow.
  controller->AddRef();
  // The view returned here carries a reference, released in ~MainWindow.
  if (FAILED(controller->get_CoreWebView2(&window.view)) || window.view == nullptr) {
    window.fail("web view WebView2 inaccessible");
    return S_OK;
  }
  ICoreWebView2* view = window.view;

  ICoreWebView2Settings* settings = nullptr;
  if (SUCCEEDED(view->get_Settings(&settings)) && settings != nullptr) {
#ifdef SOLVANE_RELEASE
    settings->put_AreDevToolsEnabled(FALSE);
    settings->put_AreDefaultContextMenusEnabled(FALSE);
#endif
    settings->put_IsStatusBarEnabled(FALSE);
    settings->Release();
  }

  // Window-thread tasks go through PostMessageW, each command runs on its own detached thread, and
  // answers reach the page only while a view exists. The lambdas capture window by reference.
  window.bridge = std::make_unique<Bridge>(
      commands,
      Bridge::Seams{
          .to_window_thread =
              [&window](Bridge::Task task) { window.run_on_window_thread(std::move(task)); },
          .on_worker = [](Bridge::Task task) { std::thread(std::move(task)).detach(); },
          .post_json =
              [&window](const std::wstring& json) {
                if (window.view != nullptr) window.view->PostWebMessageAsJson(json.c_str());
              },
          .open_outside = [](const std::string& url) { open_detached(url); },
      });
  Bridge* bridge = window.bridge.get();
  EventRegistrationToken token{};
  // Without this filter, requests under the application's origin do not raise
  // WebResourceRequested; every resource context is covered.
  HRESULT hr = view->AddWebResourceRequestedFilter(std::wstring(webview2::kResourceFilter).c_str(),
                                                   COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  // Each step runs only if the previous one succeeded. The first failure skips the rest, including
  // Navigate, and is reported through fail.
  if (SUCCEEDED(hr)) {
    hr = hand_over(
        WebResourceRequested::make(
            kWebResourceRequested,
            [&window, bridge](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* a) {
              // The environment is read when each request arrives; the environment callback stored
              // it before asking for the controller.
              return bridge->on_resource_requested(window.environment, a);
            }),
        [&](auto* h) { return view->add_WebResourceRequested(h, &token); });
  }
  if (SUCCEEDED(hr)) {
    hr = hand_over(WebMessageReceived::make(
                       kWebMessageReceived,
                       [bridge](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* a) {
                         return bridge->on_web_message(a);
                       }),
                   [&](auto* h) { return view->add_WebMessageReceived(h, &token); });
  }
  if (SUCCEEDED(hr)) {
    hr = hand_over(NavigationStarting::make(
                       kNavigationStarting,
                       [bridge](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* a) {
                         return bridge->on_navigation_starting(a);
                       }),
                   [&](auto* h) { return view->add_NavigationStarting(h, &token); });
  }
  if (SUCCEEDED(hr)) {
    hr = hand_over(
        NewWindowRequested::make(kNewWindowRequested,
                                 [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* a) {
                                   return Bridge::on_new_window(a);
                                 }),
        [&](auto* h) { return view->add_NewWindowRequested(h, &token); });
  }
  // Navigation starts only after every handler is registered, so the bridge answers the start
  // page's own request.
  if (SUCCEEDED(hr)) hr = view->Navigate(std::wstring(webview2::kStartUri).c_str());
  if (FAILED(hr)) {
    window.fail("web view WebView2 non préparée (" + hresult_text(hr) + ")");
    return S_OK;
  }
  // The web view takes the client area and becomes visible, and only then is the window, created
  // hidden, shown.
  RECT bounds{};
  ::GetClientRect(window.hwnd, &bounds);
  controller->put_Bounds(bounds);
  controller->put_IsVisible(TRUE);
  ::ShowWindow(window.hwnd, SW_SHOWNORMAL);
  ::UpdateWindow(window.hwnd);
  return S_OK;
}

// While GetModuleFileNameW fills the whole buffer, which means the path was cut, the buffer
// doubles, 260 to 520 and so on. A failed call gives an empty path.
std::filesystem::path program_folder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (got == 0) return {};
    if (got < path.size()) {
      path.resize(got);
      return std::filesystem::path(path).parent_path();
    }
    path.resize(path.size() * 2);
  }
}

// Frees the loader at the end of the run.
struct Library {
  // Null when LoadLibraryExW failed, in which case nothing is freed.
  HMODULE handle = nullptr;
  ~Library() {
    if (handle != nullptr) ::FreeLibrary(handle);
  }
};

}  // namespace

// Returns nothing on a normal close, or the reason the window could not run. The loader and
// runtime are checked before COM; then the class is registered and a hidden window created.
// Environment creation starts asynchronously, and its callback and on_controller run inside the
// message loop below.
std::optional<std::string> run_main_window(const CommandTable& commands,
                                           const WindowOptions& options) {
  // A capture is refused before anything is loaded or created.
  if (options.capture_to) return "capture de la fenêtre non disponible sous Windows";
  ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);

  // The loader beside the program, never one found elsewhere on the search path.
  Library loader{::LoadLibraryExW((program_folder() / L"WebView2Loader.dll").c_str(), nullptr,
                                  LOAD_WITH_ALTERED_SEARCH_PATH)};
  // If the loader did not load, both exports stay null and the check below reports it.
  const auto create_environment = reinterpret_cast<CreateEnvironment>(reinterpret_cast<void*>(
      loader.handle != nullptr
          ? ::GetProcAddress(loader.handle, "CreateCoreWebView2EnvironmentWithOptions")
          : nullptr));
  const auto available_version = reinterpret_cast<AvailableVersion>(reinterpret_cast<void*>(
      loader.handle != nullptr
          ? ::GetProcAddress(loader.handle, "GetAvailableCoreWebView2BrowserVersionString")
          : nullptr));
  // Shows the fixed runtime message, then passes the reason through as the return value.
  const auto runtime_missing = [](std::string why) {
    ::MessageBoxW(nullptr, kRuntimeMissing, wide_from_utf8(kProductName).c_str(),
                  MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    return why;
  };
  if (create_environment == nullptr || available_version == nullptr) {
    return runtime_missing("WebView2Loader.dll absent ou illisible à côté du programme");
  }
  LPWSTR version = nullptr;
  // A null folder asks for the installed runtime. Success without a version string also counts as
  // missing, and the string is freed either way.
  const HRESULT found = available_version(nullptr, &version);
  const bool has_runtime = SUCCEEDED(found) && version != nullptr;
  ::CoTaskMemFree(version);
  if (!has_runtime) return runtime_missing("runtime WebView2 absent (" + hresult_text(found) + ")");

  // A single-threaded apartment on this thread, the model WebView2 is used from.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(com)) return "COM indisponible (" + hresult_text(com) + ")";
  const std::unique_ptr<void, void (*)(void*)> com_scope(nullptr,
                                                         [](void*) { ::CoUninitialize(); });

  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = instance;
  // Resource 1 of the executable; the small icon is the same one.
  window_class.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
  window_class.hIconSm = window_class.hIcon;
  window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // COLOR_WINDOW + 1 is how a system colour is given as a class brush.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = kWindowClass;
  if (::RegisterClassExW(&window_class) == 0) {
    return "classe de fenêtre refusée : " + team_server::windows::system_message(::GetLastError());
  }

  MainWindow window;
  // Uses the system DPI, since no window exists yet to ask.
  const SIZE size = outer_size(kInitialWidth, kInitialHeight, ::GetDpiForSystem());
  // Created hidden: it appears once the web view is ready.
  window.hwnd = ::CreateWindowExW(0, kWindowClass, wide_from_utf8(kWindowTitle).c_str(),
                                  WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, size.cx,
                                  size.cy, nullptr, nullptr, instance, &window);
  if (window.hwnd == nullptr) {
    return "fenêtre non créée : " + team_server::windows::system_message(::GetLastError());
  }

  // Kept in a local so the pointer passed to create_environment stays valid.
  const std::wstring data_folder = options.web_data_folder.wstring();
  const HRESULT started = hand_over(
      EnvironmentCompleted::make(
          kEnvironmentCompleted,
          [&window, &commands](HRESULT error, ICoreWebView2Environment* environment) {
            // The environment is stored with a reference of its own, then a controller is asked
            // for this window; on_controller continues from there. Every failure goes through
            // fail, which ends the loop below.
            if (FAILED(error) || environment == nullptr) {
              window.fail("environnement WebView2 non créé (" + hresult_text(error) + ")");
              return S_OK;
            }
            window.environment = environment;
            environment->AddRef();
            const HRESULT asked = hand_over(
                ControllerCompleted::make(
                    kControllerCompleted,
                    [&window, &commands](HRESULT e, ICoreWebView2Controller* c) {
                      return on_controller(window, commands, e, c);
                    }),
                [&](auto* h) { return environment->CreateCoreWebView2Controller(window.hwnd, h); });
            if (FAILED(asked))
              window.fail("web view WebView2 non créée (" + hresult_text(asked) + ")");
            return S_OK;
          }),
      [&](auto* h) { return create_environment(nullptr, data_folder.c_str(), nullptr, h); });
  // The creation call could not even start.
  if (FAILED(started))
    window.fail("environnement WebView2 non créé (" + hresult_text(started) + ")");

  MSG message{};
  // GetMessageW returns 0 on WM_QUIT and -1 on error; either ends the loop.
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  // A recorded failure is also shown with the runtime message before it is returned.
  if (window.failure) return runtime_missing(*window.failure);
  return std::nullopt;
}

}  // namespace solvane::host::platform
