#pragma once

#include <string>
#include <vector>

namespace game {

// The problems found while reading content files, in the order found. Each
// message names the content path and the JSON pointer of the field at fault:
// "items/item_fairy.json: /effects/0/value: expected a whole number". Errors
// cost the entry its place in the catalogue; warnings (an unknown key) only
// tell. Every message is also logged as it is added.
class ContentErrors {
public:
	void add_error(std::string message);
	void add_warning(std::string message);

	const std::vector<std::string>& errors() const { return _errors; }
	const std::vector<std::string>& warnings() const { return _warnings; }
	bool has_errors() const { return !_errors.empty(); }
	void clear();

	// Errors and warnings, one per line, errors first; for a report.
	std::string to_text() const;

private:
	std::vector<std::string> _errors;
	std::vector<std::string> _warnings;
};

} // namespace game
