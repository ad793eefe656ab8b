// The files the team server hands to browsers: the host's embedded table in
// the program, a map in tests.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace solvane::team_server {

// Paths carry no leading "/" ("index.html", "assets/app.js"). Reads may come
// from several connection threads at once.
class AssetSource {
 public:
  AssetSource() = default;
  AssetSource(const AssetSource&) = delete;
  AssetSource& operator=(const AssetSource&) = delete;
  virtual ~AssetSource() = default;

  [[nodiscard]] virtual std::optional<std::string> read(std::string_view path) const = 0;
};

class MapAssetSource final : public AssetSource {
 public:
  using Files = std::map<std::string, std::string, std::less<>>;

  explicit MapAssetSource(Files files) : files_(std::move(files)) {}
  [[nodiscard]] std::optional<std::string> read(std::string_view path) const override;

 private:
  Files files_;
};

// Content type of a served file by its extension, compared in ASCII lower
// case; "application/octet-stream" for anything unknown.
std::string_view content_type_for(std::string_view path);

}  // namespace solvane::team_server
