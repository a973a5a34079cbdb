/*
 * Splits CSV text into records in one pass, byte by byte, as a small state machine. Characters
 * gather in a field, a comma moves the field into the row, and a line break or the end of the text
 * moves the row into the result. Inside quotes, commas and line breaks are plain text.
 */
#include "engine/core/csv.h"

namespace engine {

std::optional<CsvRows> parse_csv(std::string_view text, std::string* error, std::vector<int>* row_lines) {
	constexpr std::string_view BOM = "\xEF\xBB\xBF";
	if (text.starts_with(BOM)) {
		text.remove_prefix(BOM.size());
	}
	if (row_lines) {
		row_lines->clear();
	}

	CsvRows rows;
	std::vector<std::string> row;
	std::string field;
	int line = 1;
	int row_line = 1;
	int quote_line = 0;
	bool in_quotes = false;
	bool at_field_start = true;
	bool record_open = false; // something was read since the last record ended

	auto end_record = [&]() {
		row.push_back(std::move(field));
		field.clear();
		rows.push_back(std::move(row));
		row.clear();
		if (row_lines) {
			row_lines->push_back(row_line);
		}
		at_field_start = true;
		record_open = false;
	};

	for (std::size_t i = 0; i < text.size(); ++i) {
		const char c = text[i];
		if (in_quotes) {
			if (c == '"') {
				if (i + 1 < text.size() && text[i + 1] == '"') {
					field += '"';
					++i;
				} else {
					in_quotes = false;
				}
			} else {
				// A CRLF inside quotes counts once, by its LF.
				line += c == '\n' ? 1 : 0;
				field += c;
			}
			continue;
		}
		if (c == '\n' || c == '\r') {
			if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
				++i;
			}
			end_record();
			row_line = ++line;
			continue;
		}
		record_open = true;
		if (c == ',') {
			row.push_back(std::move(field));
			field.clear();
			at_field_start = true;
		} else if (c == '"' && at_field_start) {
			in_quotes = true;
			quote_line = line;
			at_field_start = false;
		} else {
			field += c;
			at_field_start = false;
		}
	}

	if (in_quotes) {
		if (error) {
			*error = "unterminated quoted field starting on line " + std::to_string(quote_line);
		}
		if (row_lines) {
			row_lines->clear();
		}
		return std::nullopt;
	}
	// Closes a last record that has no line break: "a," gives two fields, the second empty.
	if (record_open) {
		end_record();
	}
	return rows;
}

} // namespace engine
