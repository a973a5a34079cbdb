/*
 * Turns loosely typed record values into whole numbers and string lists. try_read_whole holds the
 * conversion rules, and both read_whole forms add only a fallback to it. The list readers skip
 * elements of the wrong type, so a result can be shorter than its source.
 */
#include "game/effects/record_values.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace game {

namespace {
bool fits_int64(double number) {
	// The bounds lie just inside the 64-bit range, so llround cannot overflow; NaN and infinities
	// are refused as well.
	return std::isfinite(number) && number >= -9.2e18 && number <= 9.2e18;
}
} // namespace

std::optional<std::int64_t> try_read_whole(const engine::Variant& value) {
	if (value.is_int()) {
		return value.as_int();
	}
	if (value.is_real()) {
		const double number = value.as_real();
		return fits_int64(number) ? std::optional<std::int64_t>(std::llround(number)) : std::nullopt;
	}
	if (value.is_string()) {
		const std::string& text = value.as_string();
		std::int64_t whole = 0;
		const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
		// The whole text must be consumed: "4.0" stops at the point and goes on to the real parse,
		// while "3x" fails both. Trying integers first keeps long ones exact where a double would
		// lose digits.
		if (error == std::errc() && end == text.data() + text.size()) {
			return whole;
		}
		double number = 0.0;
		const auto [real_end, real_error] = std::from_chars(text.data(), text.data() + text.size(), number);
		if (real_error == std::errc() && real_end == text.data() + text.size() && fits_int64(number)) {
			return std::llround(number);
		}
	}
	return std::nullopt;
}

std::int64_t read_whole(const engine::Variant& value, std::int64_t fallback) {
	return try_read_whole(value).value_or(fallback);
}

std::int64_t read_whole(const engine::VariantMap& record, std::string_view key, std::int64_t fallback) {
	// A missing key gives a null pointer, which leads to the fallback.
	const engine::Variant* value = record.find(key);
	return value ? read_whole(*value, fallback) : fallback;
}

std::vector<std::string> read_texts(const engine::VariantList& list) {
	std::vector<std::string> texts;
	for (const engine::Variant& element : list) {
		if (element.is_string()) {
			texts.push_back(element.as_string());
		}
	}
	return texts;
}

std::vector<std::string> read_texts(const engine::Variant& value) {
	return value.is_list() ? read_texts(value.as_list()) : std::vector<std::string>();
}

std::vector<int> read_wholes(const engine::VariantList& list) {
	std::vector<int> numbers;
	for (const engine::Variant& element : list) {
		// Numeric text is skipped here, unlike in try_read_whole.
		if (element.is_number()) {
			numbers.push_back(static_cast<int>(std::llround(element.as_real())));
		}
	}
	return numbers;
}

} // namespace game
