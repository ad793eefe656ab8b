// Conversions between the core's types and the JSON that crosses into
// JavaScript and the command line. Keys are the registers' own French keys.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "solvane/api.hpp"
#include "solvane/modules/catalogue.hpp"
#include "solvane/modules/wording.hpp"
#include "solvane/value.hpp"

namespace solvane::api {

// Raised for arguments of the wrong shape; its text is shown to the caller.
struct BadArgument : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Value value_from_json(const Json& j);
Json value_to_json(const Value& v);
Json number_to_json(double d);

Record record_from_json(const Json& j);
Json record_to_json(const Record& r);

modules::FieldDef field_from_json(const Json& j);
Json field_to_json(const modules::FieldDef& f);
Json module_to_json(const modules::ModuleDef& m);
Json label_to_json(const modules::OptimisedLabel& l);

// Positional argument i: the value, or `fallback` when absent or null.
const Json& arg(const Json& args, std::size_t i);
std::string text_arg(const Json& args, std::size_t i, std::string_view fallback = "");
double number_arg(const Json& args, std::size_t i, double fallback = 0);
bool bool_arg(const Json& args, std::size_t i, bool fallback = false);
const Json& object_arg(const Json& args, std::size_t i);
const Json& array_arg(const Json& args, std::size_t i);
// The currency label, "FCFA" when absent or empty.
std::string currency_arg(const Json& args, std::size_t i);
// A value that stands for a number: numbers as they are, texts read the
// French way, anything else (or unreadable text) 0.
double loose_number_arg(const Json& args, std::size_t i);
std::vector<modules::FieldDef> fields_arg(const Json& args, std::size_t i);
std::vector<Record> records_arg(const Json& args, std::size_t i);
// The module of that id; an unknown id gives the first module.
const modules::ModuleDef& module_arg(const Json& args, std::size_t i);

}  // namespace solvane::api
