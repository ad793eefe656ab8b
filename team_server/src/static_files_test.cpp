/*
 * Tests content types by extension, marker insertion, the 404 when the table has no start page,
 * and, through a running server, which request paths get the start page, a file or a refusal.
 */
#include "static_files.hpp"

#include <gtest/gtest.h>

#include "team_fixture.hpp"

namespace solvane::team_server {
namespace {

TEST(ContentTypes, ByExtensionInAnyCase) {
  const struct {
    std::string_view path;
    std::string_view type;
  } cases[] = {
      {"index.html", "text/html; charset=utf-8"},
      {"/assets/app.JS", "application/javascript; charset=utf-8"},
      {"m.mjs", "application/javascript; charset=utf-8"},
      {"s.css", "text/css; charset=utf-8"},
      {"icones/accueil.svg", "image/svg+xml"},
      {"logo.PNG", "image/png"},
      {"a.jpg", "image/jpeg"},
      {"a.jpeg", "image/jpeg"},
      {"manifest.json", "application/json; charset=utf-8"},
      {"Roboto.woff2", "font/woff2"},
      {"favicon.ico", "image/x-icon"},
      {"notes.txt", "application/octet-stream"},
      {"archive.tar.gz", "application/octet-stream"},
      {"js", "application/octet-stream"},
      {".js", "application/javascript; charset=utf-8"},
      {"", "application/octet-stream"},
  };
  // "js" has no extension and gets the default type, while ".js" counts as a JavaScript extension;
  // "archive.tar.gz" is judged by ".gz" and gets the default.
  for (const auto& c : cases) EXPECT_EQ(content_type_for(c.path), c.type) << c.path;
}

TEST(PageMarker, BeforeEveryHeadEndOrInFront) {
  // The marker's length is pinned at 44 characters.
  EXPECT_EQ(kPageMarker.size(), 44U);
  // Both "</head>" occurrences get the marker, including the stray one after the paragraph.
  EXPECT_EQ(insert_page_marker("<head></head><p></head>"),
            std::string("<head>") + std::string(kPageMarker) + "</head><p>" +
                std::string(kPageMarker) + "</head>");
  EXPECT_EQ(insert_page_marker("<p>sans tête</p>"), std::string(kPageMarker) + "<p>sans tête</p>");
}

TEST(StaticFiles, WithoutAStartPageInTheTable) {
  const MapAssetSource empty({});
  const Response page = serve_static(&empty, "/");
  EXPECT_EQ(page.status, 404);
  EXPECT_EQ(page.body, "index.html introuvable");
  EXPECT_EQ(page.content_type, "text/plain");
  // A null table with no development folder gives the same 404 as an empty one.
  EXPECT_EQ(serve_static(nullptr, "/rejoindre-equipe").body, "index.html introuvable");
}

class StaticRoutes : public testing::TeamServerTest {
 protected:
  void SetUp() override {
    TeamServerTest::SetUp();
    start(snapshot_);
  }
};

TEST_F(StaticRoutes, StartPageFilesAndRefusals) {
  // The expected page is the fixture's start page with the marker already inserted before its
  // "</head>".
  const std::string page = "<html><head><title>Solvane</title>" + std::string(kPageMarker) +
                           "</head><body></body></html>";
  const struct {
    std::string_view target;
    int status;
    std::string_view content_type;
    std::string body;
  } cases[] = {
      {"/", 200, "text/html; charset=utf-8", page},
      {"/rejoindre-equipe?invite=123456", 200, "text/html; charset=utf-8", page},
      {"/rejoindre-equipe/123456", 200, "text/html; charset=utf-8", page},
      {"/tableau-de-bord", 200, "text/html; charset=utf-8", page},
      {"/a.b/sans-point", 200, "text/html; charset=utf-8", page},
      {"/index.html", 200, "text/html; charset=utf-8", page},
      {"/assets/app.js", 200, "application/javascript; charset=utf-8", "console.log(1);"},
      {"//assets/app.js", 200, "application/javascript; charset=utf-8", "console.log(1);"},
      {"/assets/absent.js", 404, "text/plain", "Not Found"},
      {"/assets/../index.html", 404, "text/plain", "Not Found"},
      {"/assets/%2e%2e/index.html", 404, "text/plain", "Not Found"},
      {"/x/../etc/passwd", 200, "text/html; charset=utf-8", page},
      {"/api/wifi/inconnu.json", 404, "text/plain", "Not Found"},
  };
  for (const auto& c : cases) {
    const testing::Reply reply = get(c.target);
    EXPECT_EQ(reply.status, c.status) << c.target;
    EXPECT_EQ(reply.headers.at("Content-Type"), c.content_type) << c.target;
    EXPECT_EQ(reply.body, c.body) << c.target;
  }
}

}  // namespace
}  // namespace solvane::team_server
