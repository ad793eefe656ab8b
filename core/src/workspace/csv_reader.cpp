// Reading the CSV files people bring: written by this application, by a
// spreadsheet in UTF-8 or in Windows-1252, separated by semicolons, commas or
// tabs, sometimes with a stray quote or an inch mark in a cell.
#include <algorithm>
#include <array>

#include "solvane/text.hpp"
#include "solvane/workspace/csv.hpp"

namespace solvane::workspace {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// "sep=;" on a line of its own: how spreadsheets name the separator.
constexpr std::string_view kSeparatorLine = "sep=";

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view s) {
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  while (i < s.size()) {
    const unsigned char b = byte(i);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (i + len > s.size()) return false;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return false;
    for (std::size_t k = 2; k < len; ++k) {
      if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return false;
    }
    i += len;
  }
  return true;
}

// Windows-1252 bytes 0x80-0x9F; the five it leaves undefined keep their value.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string windows1252_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      text::append_utf8(out, b < 0xA0 ? kWindows1252High[b - 0x80] : char32_t{b});
    }
  }
  return out;
}

bool is_line_end(std::string_view s, std::size_t i) {
  return s[i] == '\n' || (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n');
}

std::size_t line_end_length(std::string_view s, std::size_t i) { return s[i] == '\r' ? 2 : 1; }

bool is_blank_row(const std::vector<std::string>& cells) {
  return std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); });
}

// The separator: ";" when the first non-blank line has one anywhere, else a
// tab when it has one, else ",".
char detect_separator(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    if (!text::trim(line).empty()) {
      if (line.find(';') != std::string_view::npos) return ';';
      return line.find('\t') != std::string_view::npos ? '\t' : ',';
    }
    pos = end + 1;
  }
  return ',';
}

// Reads rows as spreadsheets do. A double quote opens a quoted part only at
// the start of a cell (blanks before it allowed); anywhere else it is an
// ordinary character, so 2" PVC keeps its inch mark. Inside a quoted part ""
// is one quote and a lone quote closes it. A quoted part may run over lines,
// which keeps notes written on several lines whole, but only when it closes
// just before a separator or a line end: otherwise its row is read again on
// its own line, where a quote that does not close is an ordinary character,
// so a stray quote never swallows the cells and rows after it.
class CsvReader {
 public:
  CsvReader(std::string_view text, char separator, std::size_t first_line)
      : text_(text), separator_(separator), first_line_(first_line) {}

  void read(CsvTable& table) {
    std::size_t pos = 0;
    std::size_t line = first_line_;
    while (pos < text_.size()) {
      const std::size_t start = pos;
      const std::size_t start_line = line;
      std::vector<std::string> cells;
      if (!read_row(pos, line, cells, multiline_)) {
        pos = start;
        line = start_line;
        cells.clear();
        read_row(pos, line, cells, false);
      }
      if (is_blank_row(cells)) continue;
      table.rows.push_back(std::move(cells));
      table.lines.push_back(start_line);
    }
  }

 private:
  // Whether a quote closing at `i` ends its cell: only blanks before a
  // separator, a line end or the end of the text.
  bool closes_cell(std::size_t i) const {
    std::size_t j = i + 1;
    while (j < text_.size() && (text_[j] == ' ' || text_[j] == '\t') && text_[j] != separator_) ++j;
    return j >= text_.size() || text_[j] == separator_ || is_line_end(text_, j);
  }

  // Whether the quote opening at `i` is closed before the end of its line.
  // When it is not, it is an ordinary character and the line keeps its cells.
  bool closes_on_its_line(std::size_t i) const {
    for (std::size_t j = i + 1; j < text_.size() && !is_line_end(text_, j); ++j) {
      if (text_[j] != '"') continue;
      if (j + 1 < text_.size() && text_[j + 1] == '"') {
        ++j;
        continue;
      }
      return true;
    }
    return false;
  }

  // One row from `pos`; leaves `pos` after its line end and counts the lines
  // it crossed. False when a quoted part ran over lines without closing
  // properly: the caller reads the row again without that.
  bool read_row(std::size_t& pos, std::size_t& line, std::vector<std::string>& cells,
                bool multiline) {
    std::string cell;
    bool cell_started = false;  // anything but blanks, or a quote, seen in this cell
    bool quoted = false;
    bool spanned = false;  // the open quoted part crossed a line end
    std::size_t i = pos;
    while (i < text_.size()) {
      const char c = text_[i];
      if (is_line_end(text_, i)) {
        const std::size_t len = line_end_length(text_, i);
        ++line;
        if (!(quoted && multiline)) {
          i += len;
          break;
        }
        cell.append(text_.substr(i, len));
        spanned = true;
        i += len;
        continue;
      }
      if (!quoted) {
        if (c == '"' && !cell_started && (multiline || closes_on_its_line(i))) {
          quoted = true;
          spanned = false;
          cell_started = true;
        } else if (c == separator_) {
          cells.emplace_back(text::trim(cell));
          cell.clear();
          cell_started = false;
        } else {
          cell += c;
          if (c != ' ' && c != '\t') cell_started = true;
        }
        ++i;
        continue;
      }
      if (c != '"') {
        cell += c;
        ++i;
      } else if (i + 1 < text_.size() && text_[i + 1] == '"') {
        cell += '"';
        i += 2;
      } else {
        if (spanned && !closes_cell(i)) return false;
        quoted = false;
        ++i;
      }
    }
    if (quoted && spanned) {
      // No quote closes it before the end: none can close a later one either.
      multiline_ = false;
      return false;
    }
    cells.emplace_back(text::trim(cell));
    pos = i;
    return true;
  }

  std::string_view text_;
  char separator_;
  std::size_t first_line_;
  bool multiline_ = true;
};

}  // namespace

std::optional<std::string> csv_text(std::string_view bytes) {
  // UTF-16 (a spreadsheet's "Unicode text") or binary data read as
  // Windows-1252 would only give junk records.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return std::nullopt;
  if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
  if (is_valid_utf8(bytes)) return std::string(bytes);
  // A file that says it is UTF-8 and is not is damaged, not Windows-1252.
  if (bytes.starts_with(kBom)) return std::nullopt;
  return windows1252_to_utf8(bytes);
}

CsvTable read_csv(std::string_view text) {
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  CsvTable table;
  std::size_t first_line = 1;
  const std::size_t first_end = std::min(text.find('\n'), text.size());
  std::string_view first = text.substr(0, first_end);
  if (first.ends_with('\r')) first.remove_suffix(1);
  if (first.size() == kSeparatorLine.size() + 1 &&
      text::iequals(first.substr(0, kSeparatorLine.size()), kSeparatorLine)) {
    table.separator = first.back();
    text.remove_prefix(std::min(first_end + 1, text.size()));
    first_line = 2;
  } else {
    table.separator = detect_separator(text);
  }
  CsvReader(text, table.separator, first_line).read(table);
  return table;
}

}  // namespace solvane::workspace
