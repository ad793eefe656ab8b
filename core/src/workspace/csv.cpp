#include "solvane/workspace/csv.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "solvane/modules/amounts.hpp"
#include "solvane/text.hpp"

namespace solvane::workspace {
namespace {

using modules::FieldDef;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr char kExportSeparator = ';';
constexpr std::string_view kExportLineEnd = "\r\n";
// Below this magnitude a whole number is written with all its digits.
constexpr double kWholeNumberLimit = 1e15;
constexpr int kMaxSignificantDigits = 17;  // always enough to read a double back

bool is_numeric_type(std::string_view type) {
  return type == "entier" || type == "decimal" || type == "montant";
}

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

// Shortest digits that read back as `d`, written without an exponent.
std::string plain_decimal(double d) {
  char buf[64];
  int precision = 1;
  for (; precision < kMaxSignificantDigits; ++precision) {
    static_cast<void>(std::snprintf(buf, sizeof buf, "%.*e", precision - 1, d));
    if (std::strtod(buf, nullptr) == d) break;
  }
  static_cast<void>(std::snprintf(buf, sizeof buf, "%.*e", precision - 1, d));
  const std::string_view s = buf;
  const std::size_t e = s.find('e');
  std::string digits;
  for (char c : s.substr(0, e)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const long exponent = std::strtol(buf + e + 1, nullptr, 10);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = d < 0 ? "-" : "";
  const long point = exponent + 1;  // digits before the decimal point
  const auto count = static_cast<long>(digits.size());
  if (point <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= count) {
    out += digits + std::string(static_cast<std::size_t>(point - count), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(point)) + "." +
           digits.substr(static_cast<std::size_t>(point));
  }
  return out;
}

bool is_blank_line(std::string_view line) { return text::trim(line).empty(); }

// The separator: ";" when the first non-blank line has one anywhere.
char detect_separator(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    if (!is_blank_line(line)) return line.find(';') != std::string_view::npos ? ';' : ',';
    pos = end + 1;
  }
  return ',';
}

// Reads CSV rows. A double quote opens a quoted part: inside it "" is one
// quote and a lone quote closes it. A quoted part that opens a cell may run
// over line breaks, so that notes written on several lines come back whole;
// quoted parts opened inside a cell end with their line.
class CsvReader {
 public:
  CsvReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

  std::vector<std::vector<std::string>> rows() {
    std::vector<std::vector<std::string>> out;
    std::size_t pos = 0;
    while (pos < text_.size()) {
      const std::size_t start = pos;
      std::vector<std::string> cells;
      std::size_t content_end = 0;
      if (!read_row(pos, cells, content_end)) {
        // A quote opened a cell and never closed: no later quote can close
        // one either, so the rest of the file is read line by line.
        multiline_ = false;
        pos = start;
        continue;
      }
      if (!is_blank_line(text_.substr(start, content_end - start))) out.push_back(std::move(cells));
    }
    return out;
  }

 private:
  enum class State { Outside, Quoted, QuotedOverLines };

  static bool is_line_end(std::string_view s, std::size_t i) {
    return s[i] == '\n' || (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n');
  }

  // One row from `pos`; leaves `pos` after its line end. False when the end
  // of the text came inside a quoted part that runs over lines.
  bool read_row(std::size_t& pos, std::vector<std::string>& cells, std::size_t& content_end) {
    std::string cell;
    bool cell_started = false;  // anything but blanks, or a quote, seen in this cell
    State state = State::Outside;
    std::size_t i = pos;
    while (true) {
      if (i >= text_.size()) {
        if (state == State::QuotedOverLines) return false;
        content_end = i;
        pos = i;
        break;
      }
      const char c = text_[i];
      if (is_line_end(text_, i) && state != State::QuotedOverLines) {
        content_end = i;
        pos = i + (c == '\r' ? 2 : 1);
        break;
      }
      if (state == State::Outside) {
        if (c == '"') {
          state = !cell_started && multiline_ ? State::QuotedOverLines : State::Quoted;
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
      if (c == '"') {
        if (i + 1 < text_.size() && text_[i + 1] == '"') {
          cell += '"';
          i += 2;
        } else {
          state = State::Outside;
          ++i;
        }
        continue;
      }
      cell += c;
      ++i;
    }
    cells.emplace_back(text::trim(cell));
    return true;
  }

  std::string_view text_;
  char separator_;
  bool multiline_ = true;
};

std::string with_count(std::size_t n, std::string_view rest) {
  return std::to_string(n) + std::string(rest);
}

}  // namespace

std::string csv_quote(std::string_view value) {
  if (value.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string csv_value(const Value& value) {
  if (value.is_number()) {
    const double d = value.as_number();
    if (!std::isfinite(d)) return {};
    if (d == std::trunc(d) && std::fabs(d) < kWholeNumberLimit) {
      return std::to_string(static_cast<long long>(d));
    }
    return plain_decimal(d);
  }
  return value_as_text(value);
}

std::string csv_export(const modules::ModuleDef& module, const std::vector<Record>& records) {
  std::string out(kBom);
  for (std::size_t i = 0; i < module.champs.size(); ++i) {
    if (i > 0) out += kExportSeparator;
    out += csv_quote(module.champs[i].libelle);
  }
  for (const Record& r : records) {
    out += kExportLineEnd;
    for (std::size_t i = 0; i < module.champs.size(); ++i) {
      if (i > 0) out += kExportSeparator;
      out += csv_quote(csv_value(r.get(module.champs[i].cle)));
    }
  }
  return out;
}

std::string csv_file_name(std::string_view module_id, std::string_view today) {
  std::string date(today);
  for (char& c : date) {
    if (c == '/') c = '-';
  }
  return std::string(module_id) + "-" + date + ".csv";
}

std::string csv_export_message(std::size_t lines, std::string_view output_message,
                               bool output_succeeded) {
  if (!output_succeeded) return std::string(output_message);
  return with_count(lines, " ligne(s) CSV exportée(s). ") + std::string(output_message);
}

CsvTable read_csv(std::string_view text) {
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  CsvTable table;
  table.separator = detect_separator(text);
  table.rows = CsvReader(text, table.separator).rows();
  return table;
}

std::vector<const FieldDef*> match_header(const std::vector<std::string>& header,
                                          const std::vector<FieldDef>& fields) {
  std::vector<std::string> keys;
  std::vector<std::string> labels;
  for (const FieldDef& f : fields) {
    keys.push_back(text::to_lower(f.cle));
    labels.push_back(text::to_lower(f.libelle));
  }
  std::vector<const FieldDef*> matched(header.size(), nullptr);
  for (std::size_t c = 0; c < header.size(); ++c) {
    if (header[c].empty()) continue;  // an empty header names nothing
    const std::string cell = text::to_lower(header[c]);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (cell == keys[f] || cell == labels[f]) {
        matched[c] = &fields[f];
        break;
      }
    }
  }
  return matched;
}

double csv_number(std::string_view cell) { return modules::read_number(cell).value_or(0.0); }

CsvImport csv_import(const modules::ModuleDef& module, std::string_view bytes, long long now_ms,
                     std::string_view today) {
  CsvImport out;
  // Accents read in another encoding would be replaced silently: refuse instead.
  if (!is_valid_utf8(bytes)) {
    out.error = kCsvUnreadable;
    return out;
  }
  const CsvTable table = read_csv(bytes);
  if (table.rows.size() < 2) {
    out.error = kCsvNoData;
    return out;
  }
  const std::vector<std::string>& header = table.rows.front();
  const std::vector<const FieldDef*> matched = match_header(header, module.champs);
  for (const FieldDef* f : matched) {
    out.columns.push_back(f != nullptr ? std::optional<std::string>(f->cle) : std::nullopt);
  }
  const bool has_auto = std::any_of(module.champs.begin(), module.champs.end(),
                                    [](const FieldDef& f) { return f.auto_rule.has_value(); });

  out.records.reserve(table.rows.size() - 1);
  for (std::size_t r = 1; r < table.rows.size(); ++r) {
    const std::vector<std::string>& cells = table.rows[r];
    Record record;
    record.set("est_exemple", false);
    for (std::size_t c = 0; c < cells.size() && c < matched.size(); ++c) {
      const FieldDef* f = matched[c];
      if (f == nullptr) continue;
      record.set(f->cle, is_numeric_type(f->type) ? Value(csv_number(cells[c])) : Value(cells[c]));
    }
    // Rows are taken one millisecond apart, as when saved one after another.
    const Record automatic =
        has_auto ? modules::initial_values(module, now_ms + static_cast<long long>(r - 1), today)
                 : Record();
    for (const FieldDef& f : module.champs) {
      if (f.calcule) {
        record.set(f.cle, modules::computed_values(module, record).get(f.cle));
        continue;
      }
      if (!f.auto_rule) continue;
      const Value& v = record.get(f.cle);
      if (v.is_null() || (v.is_text() && v.as_text().empty())) {
        record.set(f.cle, automatic.get(f.cle));
      }
    }
    out.records.push_back(std::move(record));
  }
  return out;
}

std::string csv_import_message(std::size_t saved) {
  return with_count(saved, " ligne(s) importée(s) depuis le fichier CSV.");
}

}  // namespace solvane::workspace
