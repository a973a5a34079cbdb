/*
 * Tells ClassDB which UI classes exist and how their properties are read and written by name. A
 * property is a getter paired with a setter: either a plain field access made by the FIELD macro,
 * or a member function or lambda where a write has to do more or the value needs converting.
 * Textures are exchanged as path strings, while theme overrides and option items are exchanged as
 * variant maps and lists. register_ui_types is the entry point and registers Control first through
 * register_control.
 */
#include "engine/ui/register_ui_types.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/locked_label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/option_button.h"
#include "engine/ui/panel.h"
#include "engine/ui/popup_panel.h"
#include "engine/ui/range.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_button.h"
#include "engine/ui/texture_rect.h"

#include <string>

namespace engine {

namespace {
// A property read and written as a plain public field.
#define FIELD(Class, name, member)                                                                             \
	property(                                                                                                  \
			name, [](const Class& object) { return object.member; },                                           \
			[](Class& object, const auto& value) { object.member = value; })

// Texture paths travel as strings.
template <class T>
auto texture_field(TextureRef T::*member) {
	// Both lambdas hold the member pointer by value, so the pair stays usable after this function
	// returns. The setter assigns the field directly and calls no method of the object.
	return std::pair{[member](const T& object) { return (object.*member).path(); },
			[member](T& object, const std::string& path) { object.*member = TextureRef(path); }};
}

void register_control() {
	ClassDB& db = ClassDB::get();
	// These three helpers each make a getter and setter for one side. The side is captured by
	// value because the lambdas are used after the helper has returned.
	auto side = [](Side s) {
		return std::pair{[s](const Control& c) { return c.get_anchor(s); }, [s](Control& c, double v) { c.set_anchor(s, v); }};
	};
	auto offset = [](Side s) {
		return std::pair{[s](const Control& c) { return c.get_offset(s); }, [s](Control& c, double v) { c.set_offset(s, v); }};
	};
	auto neighbour = [](Side s) {
		return std::pair{[s](const Control& c) { return c.focus_neighbor[s]; },
				[s](Control& c, const std::string& path) { c.focus_neighbor[s] = path; }};
	};
	auto builder = db.register_class<Control>();
	// The loop index is both the position in this array and the value cast to Side, so the names
	// must stay in the order of that enum.
	const char* names[] = {"left", "top", "right", "bottom"};
	// Each turn registers three properties for one side; i = 0 gives "anchor_left", "offset_left"
	// and "focus_neighbor_left".
	for (int i = 0; i < 4; ++i) {
		auto [get_anchor, set_anchor] = side(static_cast<Side>(i));
		builder.property(std::string("anchor_") + names[i], get_anchor, set_anchor);
		auto [get_offset, set_offset] = offset(static_cast<Side>(i));
		builder.property(std::string("offset_") + names[i], get_offset, set_offset);
		auto [get_neighbour, set_neighbour] = neighbour(static_cast<Side>(i));
		builder.property(std::string("focus_neighbor_") + names[i], get_neighbour, set_neighbour);
	}
	// Properties given a set_ function go through it on every write. Those given with FIELD are
	// only assigned, so a field whose change must trigger further work needs a setter here
	// instead.
	builder.property("position", &Control::get_position, &Control::set_position)
			.property("size", &Control::get_size, &Control::set_size)
			.property("custom_minimum_size", &Control::custom_minimum_size, &Control::set_custom_minimum_size)
			.property("size_flags_horizontal", &Control::get_h_size_flags, &Control::set_h_size_flags)
			.property("size_flags_vertical", &Control::get_v_size_flags, &Control::set_v_size_flags)
			.property("size_flags_stretch_ratio", &Control::get_stretch_ratio, &Control::set_stretch_ratio)
			.property("focus_mode", [](const Control& c) { return c.focus_mode; }, &Control::set_focus_mode)
			.property("layout_direction", &Control::get_layout_direction, &Control::set_layout_direction)
			.FIELD(Control, "mouse_filter", mouse_filter)
			.FIELD(Control, "tooltip_text", tooltip_text)
			.FIELD(Control, "clip_contents", clip_contents)
			.FIELD(Control, "theme_type_variation", theme_type_variation)
			.FIELD(Control, "focus_next", focus_next)
			.FIELD(Control, "focus_previous", focus_previous)
			// Theme overrides by name, as scene files write them:
			//   "theme_override_font_sizes": {"font_size": 96}
			.property(
					"theme_override_font_sizes",
					[](const Control& c) {
						VariantMap sizes;
						for (const auto& [name, size] : c.theme_font_size_overrides()) {
							sizes.set(name, size);
						}
						return sizes;
					},
					[](Control& c, const VariantMap& sizes) {
						// Entries are added one by one to the overrides the control already has,
						// and nothing is cleared first. A name missing from the map therefore
						// keeps its earlier override.
						for (const auto& [name, size] : sizes) {
							int value = 0;
							// Zero and negative sizes are turned down along with values that do
							// not convert. A rejected entry is logged and the loop goes on, so one
							// bad size does not lose the others.
							if (VariantCast<int>::from(size, value) && value > 0) {
								c.add_theme_font_size_override(name, value);
							} else {
								log_warning("Control: font size override '" + name + "' wants a whole number above 0");
							}
						}
					})
			.property(
					"theme_override_colors",
					[](const Control& c) {
						VariantMap colours;
						for (const auto& [name, colour] : c.theme_color_overrides()) {
							// Colours are converted to their variant form here and back through
							// the matching cast in the setter, so what is read can be written
							// again.
							colours.set(name, VariantCast<Color>::to(colour));
						}
						return colours;
					},
					[](Control& c, const VariantMap& colours) {
						for (const auto& [name, value] : colours) {
							Color colour;
							// As with the sizes, an entry that is not a colour is skipped with a
							// warning and the rest still apply.
							if (VariantCast<Color>::from(value, colour)) {
								c.add_theme_color_override(name, colour);
							} else {
								log_warning("Control: colour override '" + name + "' wants a colour");
							}
						}
					});
}
} // namespace

// Registers Control and then the other classes, with bases ahead of the classes derived from them:
// PanelContainer before PopupPanel, Button before OptionButton, Range before HSlider and
// ProgressBar. Put a new class after its base to keep that order.
void register_ui_types() {
	ClassDB& db = ClassDB::get();
	register_control();
	db.register_class<Container>();
	// The getter is a lambda because alignment is a public field, while writes go through
	// set_alignment. Other properties below pair a field with a setter in the same way.
	db.register_class<BoxContainer>().property(
			"alignment", [](const BoxContainer& box) { return box.alignment; }, &BoxContainer::set_alignment);
	db.register_class<HBoxContainer>();
	db.register_class<VBoxContainer>();
	db.register_class<GridContainer>().property("columns", &GridContainer::get_columns, &GridContainer::set_columns);
	db.register_class<MarginContainer>();
	db.register_class<CenterContainer>().FIELD(CenterContainer, "use_top_left", use_top_left);
	db.register_class<PanelContainer>();
	db.register_class<PopupPanel>();
	db.register_class<ScrollContainer>()
			.FIELD(ScrollContainer, "horizontal_scroll_mode", horizontal_scroll_mode)
			.FIELD(ScrollContainer, "vertical_scroll_mode", vertical_scroll_mode)
			.FIELD(ScrollContainer, "follow_focus", follow_focus);
	// Only the ratio is written through a setter; the stretch mode and both alignments are plain
	// assignments.
	db.register_class<AspectRatioContainer>()
			.property("ratio", [](const AspectRatioContainer& c) { return c.ratio; }, &AspectRatioContainer::set_ratio)
			.FIELD(AspectRatioContainer, "stretch_mode", stretch_mode)
			.FIELD(AspectRatioContainer, "alignment_horizontal", alignment_horizontal)
			.FIELD(AspectRatioContainer, "alignment_vertical", alignment_vertical);
	db.register_class<Panel>();

	db.register_class<Label>()
			.property("text", &Label::get_text, &Label::set_text)
			.property("autowrap", &Label::is_autowrap, &Label::set_autowrap)
			.property("clip_text", &Label::is_clipping_text, &Label::set_clip_text)
			.FIELD(Label, "horizontal_alignment", horizontal_alignment)
			.FIELD(Label, "vertical_alignment", vertical_alignment)
			.property("uppercase", &Label::is_uppercase, &Label::set_uppercase);
	db.register_class<LockedLabel>();
	db.register_class<RichTextLabel>()
			.property("text", &RichTextLabel::get_text, &RichTextLabel::set_text)
			.property("fit_content", [](const RichTextLabel& l) { return l.fit_content; }, &RichTextLabel::set_fit_content)
			.FIELD(RichTextLabel, "autowrap", autowrap);
	// Reading gives the texture's path, and writing builds a TextureRef from a path and hands it
	// to set_texture.
	db.register_class<TextureRect>()
			.property(
					"texture", [](const TextureRect& t) { return t.get_texture().path(); },
					[](TextureRect& t, const std::string& path) { t.set_texture(TextureRef(path)); })
			.FIELD(TextureRect, "stretch_mode", stretch_mode)
			.property("expand_mode", [](const TextureRect& t) { return t.expand_mode; }, &TextureRect::set_expand_mode)
			.FIELD(TextureRect, "flip_h", flip_h)
			.FIELD(TextureRect, "flip_v", flip_v);

	// "button_pressed" is written through the setter without a signal, as is the "value" of Range
	// below.
	db.register_class<BaseButton>()
			.property("disabled", &BaseButton::is_disabled, &BaseButton::set_disabled)
			.FIELD(BaseButton, "toggle_mode", toggle_mode)
			.property("button_pressed", &BaseButton::is_pressed, &BaseButton::set_pressed_no_signal)
			.FIELD(BaseButton, "keep_pressed_outside", keep_pressed_outside);
	db.register_class<Button>()
			.property("text", &Button::get_text, &Button::set_text)
			.property(
					"icon", [](const Button& b) { return b.get_icon().path(); },
					[](Button& b, const std::string& path) { b.set_icon(TextureRef(path)); })
			.FIELD(Button, "flat", flat)
			.FIELD(Button, "alignment", alignment)
			.property("clip_text", [](const Button& b) { return b.clip_text; }, &Button::set_clip_text);
	db.register_class<CheckButton>();
	// Choices as scene files write them: texts, or records {"text", "id", "disabled"}.
	db.register_class<OptionButton>()
			.property(
					"items",
					[](const OptionButton& o) {
						// Reads back as records even if the items were written as plain texts:
						// "Easy" in first place returns as text "Easy", id 0, disabled false. Ids
						// that were filled in from the index thus become explicit.
						VariantList items;
						for (int i = 0; i < o.get_item_count(); ++i) {
							VariantMap item;
							item.set("text", o.get_item(i).text);
							item.set("id", o.get_item(i).id);
							item.set("disabled", o.get_item(i).disabled);
							items.emplace_back(std::move(item));
						}
						return items;
					},
					[](OptionButton& o, const VariantList& items) {
						// Clearing also drops the selection, and the first item added then selects
						// itself. A "selected" value must therefore be set after "items"; set
						// earlier, it is either ignored as out of range or lost here.
						o.clear();
						for (const Variant& item : items) {
							if (item.is_string()) {
								o.add_item(item.as_string());
							} else if (item.is_map()) {
								const VariantMap& fields = item.as_map();
								// find gives a pointer that is null for a missing key, so each of
								// the three fields is optional.
								const Variant* text = fields.find("text");
								const Variant* id = fields.find("id");
								const Variant* disabled = fields.find("disabled");
								// Without an "id" field this stays -1, which makes add_item use
								// the item's index.
								int id_value = -1;
								if (id) {
									VariantCast<int>::from(*id, id_value);
								}
								// A record without a usable text still adds an item, with an empty
								// label, so the items after it keep their indices.
								o.add_item(text && text->is_string() ? text->as_string() : std::string(), id_value);
								if (disabled && disabled->is_bool()) {
									// The item just added is the last one, hence count - 1.
									// Disabling it does not change the selection, so a disabled
									// first item can remain the selected one.
									o.set_item_disabled(o.get_item_count() - 1, disabled->as_bool());
								}
							} else {
								// The entry is skipped and takes up no index: in a list of "A", 5,
								// "B", the item "B" gets index 1.
								log_warning("OptionButton: an item wants a text or a record");
							}
						}
					})
			.property("selected", &OptionButton::get_selected, &OptionButton::select);
	// The builder is kept in a variable so that the loop below can go on adding properties to it.
	auto texture_button = db.register_class<TextureButton>();
	texture_button.property(
			"texture_normal", [](const TextureButton& b) { return b.texture_normal.path(); },
			[](TextureButton& b, const std::string& path) { b.set_texture_normal(TextureRef(path)); });
	// These four textures are assigned as plain fields, unlike "texture_normal", which goes
	// through its setter. Another texture of that kind needs only one more pair in this list.
	for (auto [name, member] : {std::pair{"texture_pressed", &TextureButton::texture_pressed},
				 std::pair{"texture_hover", &TextureButton::texture_hover},
				 std::pair{"texture_disabled", &TextureButton::texture_disabled},
				 std::pair{"texture_focused", &TextureButton::texture_focused}}) {
		auto [getter, setter] = texture_field(member);
		texture_button.property(name, getter, setter);
	}
	texture_button.FIELD(TextureButton, "ignore_texture_size", ignore_texture_size)
			.FIELD(TextureButton, "stretch_mode", stretch_mode);

	// A value is fitted to the bounds in force when it is written: 150 written while the maximum
	// is still 100 becomes 100, even if the maximum is raised to 200 afterwards. Write the bounds
	// and the step first. Their setters can still emit value_changed, although "value" itself does
	// not.
	db.register_class<Range>()
			.property("min_value", &Range::get_min, &Range::set_min)
			.property("max_value", &Range::get_max, &Range::set_max)
			.property("step", &Range::get_step, &Range::set_step)
			.property("value", &Range::get_value, &Range::set_value_no_signal);
	db.register_class<HSlider>().FIELD(HSlider, "editable", editable).FIELD(HSlider, "scrollable", scrollable);
	db.register_class<ProgressBar>()
			.FIELD(ProgressBar, "show_percentage", show_percentage)
			.FIELD(ProgressBar, "fill_mode", fill_mode);
	// The text goes through set_text; the other four properties are plain assignments.
	db.register_class<LineEdit>()
			.property("text", &LineEdit::get_text, &LineEdit::set_text)
			.FIELD(LineEdit, "placeholder_text", placeholder_text)
			.FIELD(LineEdit, "max_length", max_length)
			.FIELD(LineEdit, "editable", editable)
			.FIELD(LineEdit, "secret", secret);
}

#undef FIELD

} // namespace engine
