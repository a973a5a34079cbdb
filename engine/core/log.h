#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { INFO, WARNING, ERROR };

// Where log lines go. The default sink prints to stderr; the game adds its
// text log, tests add a capture sink to assert the lines a fault must print.
// Messages carry the class prefix themselves ("ProgressData: backup 2 unreadable").
class Log {
public:
	using Sink = std::function<void(LogLevel, std::string_view)>;
	using SinkId = int;

	static Log& get();

	void write(LogLevel level, std::string_view message);
	SinkId add_sink(Sink sink);
	void remove_sink(SinkId id);
	// Lines still reach stderr unless silenced (tests that expect errors silence them).
	void set_stderr_enabled(bool enabled) { _stderr_enabled = enabled; }
	bool stderr_enabled() const { return _stderr_enabled; }

private:
	std::vector<std::pair<SinkId, Sink>> _sinks;
	SinkId _next_id = 1;
	bool _stderr_enabled = true;
};

void log_info(std::string_view message);
void log_warning(std::string_view message);
void log_error(std::string_view message);

// Collects every line written while it lives; for tests.
class LogCapture {
public:
	explicit LogCapture(bool silence_stderr = true);
	~LogCapture();
	LogCapture(const LogCapture&) = delete;
	LogCapture& operator=(const LogCapture&) = delete;

	const std::vector<std::string>& lines() const { return _lines; }
	// True when some line contains `fragment`.
	bool contains(std::string_view fragment) const;
	void clear() { _lines.clear(); }

private:
	std::vector<std::string> _lines;
	Log::SinkId _id;
	bool _previous_stderr;
};

} // namespace engine
