/*
 * Turns markup into positioned runs of text and images, and draws them. The work has two stages:
 * _parse splits the markup into pieces when the text changes, and _layout places those pieces on
 * lines when a getter, the fitted minimum size or _draw asks for them. _layout is const and keeps
 * its result in mutable fields, reusing it while _layout_valid is set and the width is unchanged.
 * Code that changes the pieces or the theme must therefore clear _layout_valid, or the old runs
 * stay in use.
 */
#include "engine/ui/rich_text_label.h"

#include "engine/ui/gui.h"
#include "engine/ui/style_box.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_font.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {
// "WxH" or "W": the image size of an [img=...] tag; nullopt when unreadable.
std::optional<Vector2> parse_image_size(std::string_view value) {
	// At most five digits are accepted, so std::stoi cannot overflow. An empty part fails, which
	// makes "64x" unreadable.
	auto number = [](std::string_view text, double& out) {
		if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), ::isdigit)) {
			return false;
		}
		out = std::stoi(std::string(text));
		return true;
	};
	Vector2 size;
	std::size_t x = value.find('x');
	// A lone "64" leaves the height at 0, and _layout then derives it from the image's
	// proportions.
	if (x == std::string_view::npos) {
		return number(value, size.x) ? std::optional<Vector2>(size) : std::nullopt;
	}
	if (!number(value.substr(0, x), size.x) || !number(value.substr(x + 1), size.y)) {
		return std::nullopt;
	}
	return size;
}
} // namespace

RichTextLabel::RichTextLabel() {
	_push_theme_type("RichTextLabel");
	mouse_filter = MouseFilter::PASS;
	clip_contents = true;
}

void RichTextLabel::set_text(std::string text) {
	if (text == _text) {
		return;
	}
	_text = std::move(text);
	_parse();
}

// Parses the whole text again, so a tag left open earlier also applies to the appended part.
void RichTextLabel::append_text(std::string_view text) {
	_text += text;
	_parse();
}

void RichTextLabel::clear() {
	_text.clear();
	_parse();
}

void RichTextLabel::set_fit_content(bool fit) {
	fit_content = fit;
	update_minimum_size();
}

// Colours are a stack and bold and centring are counters, so in "[b]a[b]b[/b]c[/b]" the c is still
// bold.
void RichTextLabel::_parse() {
	_pieces.clear();
	std::vector<Color> colors;
	int bold = 0, centered = 0;
	std::string literal;
	// Stores the collected text with the style in force now, so each tag has to flush before it
	// changes that style. Line breaks become pieces of their own.
	auto flush = [&] {
		std::size_t start = 0;
		while (start <= literal.size()) {
			std::size_t newline = literal.find('\n', start);
			std::string part = literal.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
			if (!part.empty()) {
				Piece piece;
				piece.text = std::move(part);
				piece.bold = bold > 0;
				piece.centered = centered > 0;
				if (!colors.empty()) {
					piece.color = colors.back();
					piece.has_color = true;
				}
				_pieces.push_back(std::move(piece));
			}
			if (newline == std::string::npos) {
				break;
			}
			Piece line_break;
			line_break.newline = true;
			line_break.centered = centered > 0;
			_pieces.push_back(std::move(line_break));
			start = newline + 1;
		}
		literal.clear();
	};
	std::string_view text = _text;
	std::size_t i = 0;
	while (i < text.size()) {
		if (text[i] != '[') {
			literal += text[i++];
			continue;
		}
		std::size_t close = text.find(']', i);
		if (close == std::string_view::npos) {
			literal += text.substr(i);
			break;
		}
		std::string_view tag = text.substr(i + 1, close - i - 1);
		bool known = true;
		if (tag.starts_with("color=") && Color::html_is_valid(tag.substr(6))) {
			flush();
			colors.push_back(Color::from_html(tag.substr(6)));
		} else if (tag == "/color" && !colors.empty()) {
			flush();
			colors.pop_back();
		} else if (tag == "b") {
			flush();
			++bold;
		} else if (tag == "/b" && bold > 0) {
			flush();
			--bold;
		} else if (tag == "center") {
			flush();
			++centered;
		} else if (tag == "/center" && centered > 0) {
			flush();
			--centered;
		} else if (tag == "img" || tag.starts_with("img=")) {
			// The path is taken as written, with no markup parsed inside it. An unreadable size or
			// a missing [/img] leaves the opening tag as text.
			std::optional<Vector2> size = tag == "img" ? std::optional<Vector2>(Vector2()) : parse_image_size(tag.substr(4));
			std::size_t end = text.find("[/img]", close + 1);
			if (!size || end == std::string_view::npos) {
				known = false;
			} else {
				flush();
				Piece image;
				image.image = TextureRef(std::string(text.substr(close + 1, end - close - 1)));
				image.image_size = *size;
				image.centered = centered > 0; // images keep their own colours
				_pieces.push_back(std::move(image));
				i = end + 6;
				continue;
			}
		} else {
			known = false;
		}
		if (known) {
			i = close + 1;
		} else {
			// Only the bracket is consumed, so "[[b]x" shows one bracket and then a bold x.
			literal += '['; // shown as written; the rest of the tag follows as text
			++i;
		}
	}
	flush();
	// Cleared before the minimum size is updated, because with fit_content that size is read from
	// the layout.
	_layout_valid = false;
	update_minimum_size();
}

std::string RichTextLabel::get_parsed_text() const {
	std::string text;
	for (const Piece& piece : _pieces) {
		text += piece.newline ? std::string("\n") : piece.text;
	}
	return text;
}

// Kept at 1 or more, because wrap_text takes a width of 0 or less to mean no wrapping.
double RichTextLabel::_content_width() const {
	double width = get_size().x;
	if (auto style = get_theme_stylebox("normal")) {
		width -= style->get_minimum_size().x;
	}
	return std::max(1.0, width);
}

void RichTextLabel::_layout() const {
	// Without autowrap the width is so large that in practice only newline pieces break lines.
	// Switching autowrap changes this width, which by itself forces a new layout.
	double width = autowrap ? _content_width() : 1e9;
	if (_layout_valid && width == _layout_width) {
		return;
	}
	_layout_valid = true;
	_layout_width = width;
	_runs.clear();
	auto normal = get_theme_font("normal_font");
	if (!normal) {
		normal = get_theme_font("font");
	}
	auto bold_font = get_theme_font("bold_font");
	if (!bold_font) {
		bold_font = normal;
	}
	int size = get_theme_font_size();
	Color default_color = get_theme_color("default_color");
	int separation = get_theme_constant("line_separation", 0);
	double font_line = normal ? normal->line_height(size) : size * 1.2;
	Vector2 origin;
	if (auto style = get_theme_stylebox("normal")) {
		origin = style->get_offset();
	}
	Gui* gui = get_gui();

	std::size_t line_start = 0;
	double x = 0.0, y = 0.0, line_height = font_line;
	bool line_centered = false;
	_lines = 0;
	auto finish_line = [&] {
		// Drop a trailing space run's width from the line for centring.
		double used = 0.0;
		for (std::size_t r = line_start; r < _runs.size(); ++r) {
			used = std::max(used, _runs[r].rect.end().x - origin.x);
		}
		double shift = line_centered && autowrap ? std::floor((width - used) / 2.0) : 0.0;
		for (std::size_t r = line_start; r < _runs.size(); ++r) {
			Run& run = _runs[r];
			run.rect.position.x += shift;
			run.rect.position.y = origin.y + y + (line_height - run.rect.size.y);
		}
		y += line_height + separation;
		x = 0.0;
		line_height = font_line;
		line_start = _runs.size();
		++_lines;
	};
	// Extends the last run on this line when weight and colour match, otherwise starts a new one.
	// The joined text is measured as a whole, so the rectangle fits the string that _draw passes
	// on in one call.
	auto add_text = [&](const Piece& piece, const std::string& token) {
		const UiFont* font = piece.bold ? bold_font.get() : normal.get();
		Color color = piece.has_color ? piece.color : default_color;
		if (_runs.size() > line_start) {
			Run& last = _runs.back();
			if (last.image.is_empty() && last.bold == piece.bold && last.color == color) {
				last.text += token;
				last.rect.size.x = text_width(font, size, last.text);
				x = last.rect.end().x - origin.x;
				return;
			}
		}
		Run run;
		run.text = token;
		run.color = color;
		run.bold = piece.bold;
		double w = text_width(font, size, token);
		run.rect = {origin.x + x, 0, w, font ? font->line_height(size) : size * 1.2};
		_runs.push_back(std::move(run));
		x += w;
	};
	for (const Piece& piece : _pieces) {
		// The piece that starts a line decides its centring, so a [center] opened after other text
		// does not move that line.
		if (x == 0.0 && _runs.size() == line_start) {
			line_centered = piece.centered;
		}
		if (piece.newline) {
			// Also runs on a line without runs, which gives a blank line of normal font height.
			finish_line();
			continue;
		}
		if (!piece.image.is_empty()) {
			Vector2 image = piece.image_size;
			Vector2 natural = gui ? gui->texture_size(piece.image) : Vector2();
			if (image.x <= 0.0) {
				image = natural.y > 0.0 ? Vector2(natural.x * font_line / natural.y, font_line) : Vector2(font_line, font_line);
			} else if (image.y <= 0.0) {
				image.y = natural.x > 0.0 ? image.x * natural.y / natural.x : image.x;
			}
			// An image wider than the whole line is placed at the line's start and not wrapped
			// again.
			if (x > 0.0 && x + image.x > width) {
				finish_line();
			}
			Run run;
			run.image = piece.image;
			run.color = piece.has_color ? piece.color : Color();
			run.rect = {origin.x + x, 0, image.x, image.y};
			_runs.push_back(std::move(run));
			x += image.x;
			line_height = std::max(line_height, image.y);
			continue;
		}
		const UiFont* font = piece.bold ? bold_font.get() : normal.get();
		std::size_t i = 0;
		const std::string& text = piece.text;
		// Splits the piece into alternating tokens of spaces and of other characters. Tokens end
		// at piece borders, so a line can also break where a tag stands inside a word.
		while (i < text.size()) {
			bool space = text[i] == ' ';
			std::size_t end = i;
			while (end < text.size() && (text[end] == ' ') == space) {
				++end;
			}
			std::string token = text.substr(i, end - i);
			i = end;
			if (space) {
				// Spaces at the start of a line are dropped.
				if (x > 0.0) {
					add_text(piece, token);
				}
				continue;
			}
			double w = text_width(font, size, token);
			if (x > 0.0 && x + w > width) {
				// Trailing spaces stay at the end of the line they follow.
				finish_line();
			}
			if (w > width) {
				// The token holds no spaces, so wrap_text cuts it between characters. Each part
				// after the first opens a new line, and the text that follows continues behind the
				// last part.
				for (const std::string& part : wrap_text(font, size, token, width)) {
					if (x > 0.0) {
						finish_line();
					}
					add_text(piece, part);
				}
				continue;
			}
			add_text(piece, token);
		}
	}
	// Closes a last line that has no newline after it. Text that ends in a newline gets no extra
	// empty line.
	if (_runs.size() > line_start || x > 0.0) {
		finish_line();
	}
	// y includes the separation after the last line: three lines of 20 with a separation of 4
	// reach 72, so the height is 68.
	_height = _lines > 0 ? y - separation : 0.0;
}

const std::vector<RichTextLabel::Run>& RichTextLabel::get_runs() const {
	_layout();
	return _runs;
}

double RichTextLabel::get_content_height() const {
	_layout();
	return _height;
}

int RichTextLabel::get_line_count() const {
	_layout();
	return _lines;
}

Vector2 RichTextLabel::_get_minimum_size() const {
	Vector2 margins;
	if (auto style = get_theme_stylebox("normal")) {
		margins = style->get_minimum_size();
	}
	// The content adds no minimum width, only a height, which depends on the current width. That
	// is why _size_changed asks for a new minimum size when the width changes.
	if (!fit_content) {
		return margins;
	}
	return Vector2(0, std::ceil(get_content_height())) + margins;
}

void RichTextLabel::_size_changed() {
	if (autowrap && _content_width() != _layout_width) {
		_layout_valid = false;
		if (fit_content) {
			update_minimum_size();
		}
	}
}

void RichTextLabel::_draw(UiCanvas& canvas) {
	if (auto style = get_theme_stylebox("normal")) {
		canvas.draw_style_box(*style, {{}, get_size()});
	}
	// Fonts and size must be chosen as in _layout, or the drawn text would not match the measured
	// rectangles.
	auto normal = get_theme_font("normal_font");
	if (!normal) {
		normal = get_theme_font("font");
	}
	auto bold_font = get_theme_font("bold_font");
	int size = get_theme_font_size();
	for (const Run& run : get_runs()) {
		if (!run.image.is_empty()) {
			canvas.draw_texture_rect(run.image, run.rect, run.color);
			continue;
		}
		const UiFont* font = run.bold && bold_font ? bold_font.get() : normal.get();
		if (font) {
			canvas.draw_text(*font, size, run.text, run.rect.position, run.color);
		}
	}
}

} // namespace engine
