#pragma once

#include "engine/core/font_source.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// Every character 10 pixels wide per 16 pixels of size, lines 1.5 times the size.
class FixedFontSource final : public engine::FontSource {
public:
	class Face final : public engine::FontFace {
	public:
		explicit Face(int size) : _size(size) {}
		engine::Vector2 measure_text(std::string_view text, int outline) const override {
			return {static_cast<double>(text.size()) * _size * 10.0 / 16.0 + 2 * outline, text_line_height()};
		}
		double text_line_height() const override { return _size * 1.5; }

	private:
		int _size;
	};
	std::unique_ptr<engine::FontFace> open(const std::string& path, int pixel_size) override {
		opened.push_back(path);
		return std::make_unique<Face>(pixel_size);
	}
	std::vector<std::string> opened;
};

// Installs a source for one test and puts back what was there.
class ScopedFontSource {
public:
	explicit ScopedFontSource(engine::FontSource* source) : _previous(engine::FontSource::current()) {
		engine::FontSource::set_current(source);
	}
	~ScopedFontSource() { engine::FontSource::set_current(_previous); }

private:
	engine::FontSource* _previous;
};

} // namespace test
