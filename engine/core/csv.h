#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using CsvRows = std::vector<std::vector<std::string>>;

// Reads comma-separated text as spreadsheets write it (RFC 4180): fields in
// double quotes may hold commas, line breaks and doubled quotes (""), records
// end with LF, CRLF or a lone CR, a final line break adds no record, and a
// leading UTF-8 BOM is skipped. Bytes are passed through untouched, so UTF-8
// stays UTF-8; line breaks inside a quoted field are kept as written.
// Lenient where spreadsheets are sloppy: a quote inside an unquoted field is
// kept as a character, and text after a closing quote joins the field.
// A blank line is a record with one empty field; callers decide to skip it.
// The only error is a quote left open: then it returns nullopt and, when
// `error` is given, a message naming the line where the quote opened.
// When `row_lines` is given it receives the line (from 1) each record starts
// on, since quoted line breaks make record and line numbers differ.
std::optional<CsvRows> parse_csv(std::string_view text, std::string* error, std::vector<int>* row_lines = nullptr);

} // namespace engine
