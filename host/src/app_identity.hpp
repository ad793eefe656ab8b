// Who the program is to the user and to the web view.
#pragma once

#include <string_view>

namespace solvane::host {

inline constexpr std::string_view kProductName = "VELDOR Solvane Pro";
inline constexpr std::string_view kPackageId = "com.veldor.solvane";
inline constexpr std::string_view kWindowLabel = "main";
inline constexpr std::string_view kWindowTitle =
    "VELDOR Solvane Pro — Application hors ligne Windows";
inline constexpr std::string_view kStartPage = "index.html";
inline constexpr int kInitialWidth = 1200;
inline constexpr int kInitialHeight = 800;
inline constexpr int kMinimumWidth = 360;
inline constexpr int kMinimumHeight = 560;

// The front end is served under its own secure scheme.
inline constexpr std::string_view kScheme = "solvane";
inline constexpr std::string_view kStartUrl = "solvane://app/index.html";

// The maker's web site, allowed as a destination of the page's requests.
inline constexpr std::string_view kMakerSite = "veldor.com";

// The security policy of every page the window loads, sent with the start
// page. The page's own meta element repeats it (and adds the WebSocket
// origins); an end-to-end test keeps the two in step.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self' 'unsafe-inline' 'unsafe-eval' data: blob:; "
    "img-src 'self' data: blob:; "
    "font-src 'self' data:; "
    "connect-src 'self' https://www.veldor.com https://veldor.com ipc: http://ipc.localhost "
    "https://ipc.localhost http://app.localhost https://app.localhost http://127.0.0.1:* "
    "http://localhost:*";

inline constexpr std::string_view kStartupFailure = "Erreur au démarrage de l'application VELDOR";

}  // namespace solvane::host
