/*
 * Writes a message to stderr and then to each sink, in the order they were added. The log_
 * functions go through the one Log from get(), and LogCapture hooks into that same log for as long
 * as it lives.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

Log& Log::get() {
	// The process has one log, like it has one stderr; sinks come and go.
	static Log log;
	return log;
}

void Log::write(LogLevel level, std::string_view message) {
	if (_stderr_enabled) {
		const char* tag = level == LogLevel::ERROR ? "ERROR: " : level == LogLevel::WARNING ? "WARNING: " : "";
		// The view need not end in a null byte, so its length is passed along.
		std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
	}
	// A sink added during this write gets its first message from the next one.
	auto sinks = _sinks; // a sink may remove itself
	for (auto& [id, sink] : sinks) {
		sink(level, message);
	}
}

Log::SinkId Log::add_sink(Sink sink) {
	_sinks.emplace_back(_next_id, std::move(sink));
	// Ids only count up, so a stale id removes nothing.
	return _next_id++;
}

void Log::remove_sink(SinkId id) {
	std::erase_if(_sinks, [id](const auto& entry) { return entry.first == id; });
}

void log_info(std::string_view message) { Log::get().write(LogLevel::INFO, message); }
void log_warning(std::string_view message) { Log::get().write(LogLevel::WARNING, message); }
void log_error(std::string_view message) { Log::get().write(LogLevel::ERROR, message); }

LogCapture::LogCapture(bool silence_stderr) : _previous_stderr(Log::get().stderr_enabled()) {
	_id = Log::get().add_sink([this](LogLevel, std::string_view message) { _lines.emplace_back(message); });
	if (silence_stderr) {
		Log::get().set_stderr_enabled(false);
	}
}

LogCapture::~LogCapture() {
	// The sink holds `this`, so it must go before _lines does.
	Log::get().remove_sink(_id);
	Log::get().set_stderr_enabled(_previous_stderr);
}

bool LogCapture::contains(std::string_view fragment) const {
	return std::any_of(_lines.begin(), _lines.end(),
			[fragment](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

} // namespace engine
