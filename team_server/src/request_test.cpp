/*
 * Tests request parsing: parse_head and its helpers on plain strings, and read_request fed by
 * BufferSource. BufferSource hands out a fixed string in reads capped at a chosen size, so splits
 * across reads, short sources and the header limit can be played out.
 */
#include "request.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace solvane::team_server {
namespace {

class BufferSource final : public ByteSource {
 public:
  // The chunk defaults to 4096, the size read_request asks for. A smaller one spreads the head or
  // the body over several reads.
  explicit BufferSource(std::string bytes, std::size_t chunk = 4096)
      : bytes_(std::move(bytes)), chunk_(chunk) {}
  std::ptrdiff_t read(char* into, std::size_t size) override {
    // Once the string is used up, n is 0, which read_request takes as the end.
    const std::size_t n = std::min({size, chunk_, bytes_.size() - offset_});
    std::copy_n(bytes_.data() + offset_, n, into);
    offset_ += n;
    ++reads;
    return static_cast<std::ptrdiff_t>(n);
  }
  // Counted so a test can bound how far the reader went.
  int reads = 0;

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t offset_ = 0;
};

TEST(RequestHead, MethodTargetAndDecodedPath) {
  // Both %20 and + become spaces, and %C3%A9 becomes é, while the query after ? stays undecoded.
  const Request r = parse_head("GET /rejoindre%20equipe+x/%C3%A9t%C3%A9?invite=123456 HTTP/1.1");
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.path, "/rejoindre equipe x/été");
  EXPECT_EQ(r.query, "invite=123456");
}

TEST(RequestHead, BareLineEndsAndMissingTarget) {
  // A bare LF ends the request line, and the double space before the target is skipped.
  EXPECT_EQ(parse_head("OPTIONS  /x\nAuthorization: Bearer abc").bearer, "abc");
  const Request r = parse_head("GET");
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.path, "");
}

TEST(RequestHead, PercentDecodingLikeAForm) {
  const struct {
    std::string_view raw;
    std::string_view decoded;
  } cases[] = {
      {"a+b", "a b"},  {"%41%42", "AB"},        {"%4", "%4"}, {"%zz", "%zz"}, {"100%", "100%"},
      {"%2B", "+"},    {"%FF", "\xEF\xBF\xBD"},  // an invalid UTF-8 byte becomes U+FFFD
      {"%C3%A9", "é"}, {"%2e%2e", ".."},
  };
  // In these cases %2B gives a literal plus, because only a raw + becomes a space, and %2e%2e
  // still yields "..".
  for (const auto& c : cases) EXPECT_EQ(decode_component(c.raw), c.decoded) << c.raw;
}

TEST(RequestHead, QueryParameters) {
  // The first of the two identifiant parameters wins. "vide=" and "seul", which has no "=", both
  // give empty text.
  const std::string_view query = "a=1&identifiant=+Awa%20B&identifiant=second&vide=&seul";
  EXPECT_EQ(query_value(query, "identifiant"), " Awa B");
  EXPECT_EQ(query_value(query, "vide"), "");
  EXPECT_EQ(query_value(query, "seul"), "");
  EXPECT_EQ(query_value(query, "absent"), "");
  // Names are compared undecoded.
  EXPECT_EQ(query_value("id%65ntifiant=x", "identifiant"), "");
}

TEST(RequestHead, BearerToken) {
  const struct {
    std::string_view header;
    std::optional<std::string> token;
  } cases[] = {
      {"Authorization: Bearer    abc123   ", "abc123"},
      {"authorization: bearer abc", "abc"},
      {"AUTHORIZATION:Bearer x", "x"},
      {"Authorization: Basic dXNlcjpwdw==", std::nullopt},
      {"Authorization: BEARER abc", std::nullopt},
      {"Authorization: Bearer      ", std::nullopt},
      {"Authorization: Bearer", std::nullopt},
      {"Authorization Bearer abc", std::nullopt},  // no colon: ignored
  };
  for (const auto& c : cases) {
    // Values are trimmed before the Bearer check, so a lone "Bearer" with trailing spaces is
    // refused.
    EXPECT_EQ(parse_head("GET / HTTP/1.1\r\n" + std::string(c.header)).bearer, c.token) << c.header;
  }
  // A later header replaces an earlier one.
  EXPECT_EQ(
      parse_head("GET / HTTP/1.1\r\nAuthorization: Bearer a\r\nAuthorization: Bearer b").bearer,
      "b");
}

TEST(RequestHead, ContentLength) {
  const struct {
    std::string_view value;
    std::size_t length;
  } cases[] = {
      {"12", 12},
      {"+12", 12},
      {"1a", 0},
      {"-1", 0},
      {"", 0},
      {"+", 0},
      {" 7 ", 7},
      {"4194304", 4194304},
      {"4194305", 4194304},
      {"99999999999999999999999", 4194304},
  };
  // " 7 " passes because parse_head trims the value, and from 4194305 upward the length saturates
  // at the cap.
  for (const auto& c : cases) {
    EXPECT_EQ(
        parse_head("POST / HTTP/1.1\r\nContent-Length: " + std::string(c.value)).content_length,
        c.length)
        << c.value;
  }
}

TEST(RequestReader, BodyCutToItsDeclaredLength) {
  BufferSource source("POST /x HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello world");
  EXPECT_EQ(read_request(source)->body, "hello");
}

TEST(RequestReader, BodyCompletedByLaterReadsAndShortBodyKept) {
  const std::string body(10000, 'b');
  // The first 1000-byte read carries the 43-byte head and 957 body bytes. Nine more full reads and
  // one of 43 bytes complete the 10000.
  BufferSource source("POST /x HTTP/1.1\r\nContent-Length: 10000\r\n\r\n" + body, 1000);
  EXPECT_EQ(read_request(source)->body, body);

  // The source ends after 3 of the declared 50 bytes, and the reader keeps those 3.
  BufferSource shorter("POST /x HTTP/1.1\r\nContent-Length: 50\r\n\r\nabc");
  EXPECT_EQ(read_request(shorter)->body, "abc");
}

TEST(RequestReader, HeaderTerminatorSplitAcrossReads) {
  // With 3-byte reads the terminator starts at byte 21 and spans the reads ending at 24 and 25. It
  // is found only because the search restarts 3 bytes before the old end.
  BufferSource source("GET /a HTTP/1.1\r\nX: y\r\n\r\n", 3);
  ASSERT_TRUE(read_request(source).has_value());
}

TEST(RequestReader, DropsIncompleteOrOversizedHeaderBlocks) {
  BufferSource closed_early("GET / HTTP/1.1\r\nHost: x\r\n");
  EXPECT_FALSE(read_request(closed_early).has_value());

  std::string huge = "GET / HTTP/1.1\r\nX-Long: " + std::string(70000, 'a') + "\r\n\r\n";
  // After 16 reads of 4096 bytes the buffer holds 65536 bytes, past 65535, so reading stops with
  // the terminator still unread.
  BufferSource oversized(huge);
  EXPECT_FALSE(read_request(oversized).has_value());
  // It stops reading once past the limit rather than swallowing the rest.
  EXPECT_LE(oversized.reads, 17);

  // A header block that ends within the limit is read.
  std::string fits = "GET / HTTP/1.1\r\nX-Long: " + std::string(65000, 'a') + "\r\n\r\n";
  // The request is 65028 bytes. The 16th read brings the last 3588, and the terminator is found
  // before the size check.
  BufferSource fitting(fits);
  EXPECT_TRUE(read_request(fitting).has_value());
}

}  // namespace
}  // namespace solvane::team_server
