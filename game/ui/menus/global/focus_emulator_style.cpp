// How FocusEmulator shows its player: the first player on a control owns
// its style (the focus look in that player's colour in every state), the
// others get rings around it drawn by the owner's emulator. What the
// styling changes is saved on the control and put back exactly when the
// last player leaves.
#include "game/ui/menus/global/focus_emulator.h"

#include "game/singletons/coop_service.h"
#include "game/ui/menus/global/focus_emulator_base_data.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/option_button.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_button.h"
#include "engine/ui/ui_canvas.h"

#include <algorithm>

namespace game {

namespace {

// Share of the way from white to the player's colour: a channel at 0 in that colour ends at 1 + (0
// - 1) * 0.7 = 0.3.
constexpr double IMAGE_TINT_TOWARD_PLAYER = 0.7;

// The cast is unchecked, so nothing but a FocusRecord may be stored under KEY. A control without
// the attachment gives null.
std::shared_ptr<FocusRecord> record_of(const engine::Control& control) {
	return std::static_pointer_cast<FocusRecord>(control.get_attachment(FocusRecord::KEY));
}

// Everything the styling may change, as the control has it now.
std::shared_ptr<FocusRecord> snapshot(const engine::Control& control) {
	auto record = std::make_shared<FocusRecord>();
	// Slots without an override are stored too, as null, so _restore knows that it has to clear
	// them.
	for (std::string_view slot : FocusEmulator::STYLE_SLOTS) {
		record->original_stylebox_overrides[std::string(slot)] = control.get_theme_stylebox_override(slot);
	}
	// Looked up before any override goes on: later the same lookup could return the emulator's own
	// tinted copy. Controls without a "focus" style fall back to the highlight style of a slider.
	record->original_focus_stylebox = control.get_theme_stylebox("focus");
	if (!record->original_focus_stylebox) {
		record->original_focus_stylebox = control.get_theme_stylebox("grabber_area_highlight");
	}
	for (std::string_view slot : FocusEmulator::COLOR_SLOTS) {
		record->original_color_overrides[std::string(slot)] = control.get_theme_color_override(slot);
	}
	if (const auto* button = dynamic_cast<const engine::Button*>(&control)) {
		record->original_flat = button->flat;
	}
	if (const auto* image = dynamic_cast<const engine::TextureButton*>(&control)) {
		record->original_texture_normal = image->texture_normal;
	}
	record->original_self_modulate = control.get_self_modulate();
	return record;
}

} // namespace

FocusRecord* FocusRecord::of(const engine::Control& control) { return record_of(control).get(); }

void FocusEmulator::_apply_style(engine::Control& control) {
	std::shared_ptr<FocusRecord> record = record_of(control);
	// Only the first player takes the snapshot; a second one would save the styled look as the
	// original.
	if (!record) {
		record = snapshot(control);
		control.set_attachment(FocusRecord::KEY, record);
		if (auto* button = dynamic_cast<engine::Button*>(&control)) {
			button->flat = false;
		}
		if (auto* image = dynamic_cast<engine::TextureButton*>(&control); image && !image->texture_focused.is_empty()) {
			image->set_texture_normal(image->texture_focused);
		}
	}
	// Players stay in order of arrival and the front one is the owner. With {1, 0}, player 1
	// colours the control and player 0 gets a ring; a repeated call keeps the player's place.
	std::vector<int>& players = record->focus_player_indices;
	if (std::find(players.begin(), players.end(), _player_index) == players.end()) {
		players.push_back(_player_index);
	}
	_restyle(control);
}

void FocusEmulator::_remove_style(engine::Control& control) {
	std::shared_ptr<FocusRecord> record = record_of(control);
	if (!record) {
		return;
	}
	std::erase(record->focus_player_indices, _player_index);
	// Run even when the list is now empty, for the redraw of the siblings. If others remain, the
	// new front takes over the colours: {1, 0} without 1 is restyled for player 0.
	_restyle(control);
	if (!record->focus_player_indices.empty()) {
		return;
	}
	_restore(control, *record);
	control.set_attachment(FocusRecord::KEY, nullptr);
}

void FocusEmulator::_restore(engine::Control& control, const FocusRecord& record) {
	for (const auto& [slot, style] : record.original_stylebox_overrides) {
		// The styling's override is removed first, so a slot saved as null ends with none and
		// follows the theme again.
		control.remove_theme_stylebox_override(slot);
		if (style) {
			control.add_theme_stylebox_override(slot, style);
		}
	}
	for (const auto& [slot, colour] : record.original_color_overrides) {
		control.remove_theme_color_override(slot);
		if (colour) {
			control.add_theme_color_override(slot, *colour);
		}
	}
	if (auto* button = dynamic_cast<engine::Button*>(&control); button && record.original_flat) {
		button->flat = *record.original_flat;
	}
	if (auto* image = dynamic_cast<engine::TextureButton*>(&control); image && record.original_texture_normal) {
		image->set_texture_normal(*record.original_texture_normal);
	}
	control.set_self_modulate(record.original_self_modulate);
}

// Returns false without a base or without players, and true otherwise, even for an unfocusable
// control whose look is left alone.
bool FocusEmulator::_restyle(engine::Control& control) {
	std::shared_ptr<FocusRecord> record = record_of(control);
	const FocusEmulatorBaseData* base = get_base_record(control);
	if (!base) {
		engine::log_warning("FocusEmulator: Focus base not found for control: " + control.get_path());
		return false;
	}
	// Comes ahead of the check for players, as the drawing must also change when the last one
	// leaves.
	for (FocusEmulator* sibling : _siblings()) {
		sibling->request_redraw();
	}
	if (!record || record->focus_player_indices.empty()) {
		return false;
	}
	if (control.focus_mode == FocusMode::NONE) {
		return true;
	}
	const int owner = record->focus_player_indices.front();
	const CoopService& coop = CoopService::get();
	// Each pass copies the saved original and not the current override, so a change of owner never
	// tints a box that is already tinted. Other kinds of style box leave the slots as they are.
	if (const auto* flat = dynamic_cast<const engine::StyleBoxFlat*>(record->original_focus_stylebox.get())) {
		auto copy = std::make_shared<engine::StyleBoxFlat>(*flat);
		if (base->apply_player_color) {
			coop.change_stylebox_for_player(*copy, owner);
		}
		for (std::string_view slot : STYLE_SLOTS) {
			control.add_theme_stylebox_override(slot, copy);
		}
	}
	const engine::Color focus_colour = control.get_theme_color("font_focus_color");
	for (std::string_view slot : COLOR_SLOTS) {
		control.add_theme_color_override(slot, focus_colour);
	}
	if (dynamic_cast<engine::TextureButton*>(&control) && base->apply_player_color) {
		// Blended from white and not from the present tint, so repeated calls give the same
		// result.
		control.set_self_modulate(engine::Color(1, 1, 1, 1).lerp(coop.get_player_color(owner), IMAGE_TINT_TOWARD_PLAYER));
	}
	return true;
}

// --- the other players' rings ---

void FocusEmulator::_update_rings() {
	// Cleared before the owner check: an emulator that is no longer the owner ends up with no
	// rings, and _draw then returns at once.
	_rings.clear();
	_ring_scroll.reset();
	engine::Control* control = _focused.get();
	FocusRecord* record = control ? FocusRecord::of(*control) : nullptr;
	if (!record || record->focus_player_indices.empty() || record->focus_player_indices.front() != _player_index) {
		return;
	}
	int radius = 0;
	if (const auto* flat = dynamic_cast<const engine::StyleBoxFlat*>(control->get_theme_stylebox("focus").get())) {
		radius = flat->corner_radius[0];
	}
	const std::vector<int>& players = record->focus_player_indices;
	// Widest ring first, since _draw paints in this order and the narrower ones must land on top.
	// Players {2, 0, 1} give k = 2 for player 1, then k = 1 for player 0; a lone owner starts at k
	// = 0 and gets none. The list can't be empty here, or size() - 1 would wrap round.
	for (std::size_t k = players.size() - 1; k >= 1; --k) {
		Ring ring;
		ring.color = CoopService::get().get_player_color(players[k], 1.0);
		ring.width = static_cast<int>(RING_STEP * static_cast<double>(k));
		ring.reach = RING_STEP * static_cast<double>(k) - 1.0;
		ring.radius = static_cast<int>(radius * (1.0 + static_cast<double>(k - 1) * RING_RADIUS_GROWTH));
		_rings.push_back(ring);
	}
	for (engine::Control* parent = control->get_parent_control(); parent; parent = parent->get_parent_control()) {
		if (dynamic_cast<engine::ScrollContainer*>(parent)) {
			_ring_scroll = parent;
			break;
		}
	}
}

void FocusEmulator::_draw(engine::UiCanvas& canvas) {
	engine::Control* control = _focused.get();
	if (!control || _rings.empty()) {
		return;
	}
	// Drawing is relative to this emulator's own position, so the global rectangles below have it
	// subtracted.
	const engine::Vector2 origin = get_global_position();
	const engine::Rect2 rect = control->get_global_rect();
	// Inside a scrolled container the rings stop at its edges.
	auto* scroll = dynamic_cast<engine::ScrollContainer*>(_ring_scroll.get());
	// With both offsets at 0 nothing is clipped, and the rings may stick out past the container.
	const bool clipped =
			scroll && (scroll->get_scroll_horizontal() != 0.0 || scroll->get_scroll_vertical() != 0.0);
	if (clipped) {
		const engine::Rect2 view = scroll->get_global_rect();
		canvas.push_clip({view.position - origin, view.size});
	}
	for (const Ring& ring : _rings) {
		engine::StyleBoxFlat style;
		style.draw_center = false;
		style.border_color = ring.color;
		style.set_border_width_all(ring.width);
		style.set_expand_margin_all(ring.reach);
		style.set_corner_radius_all(ring.radius);
		canvas.draw_style_box(style, {rect.position - origin, rect.size});
	}
	if (clipped) {
		canvas.pop_clip();
	}
}

void FocusEmulator::_mark_list_item() {
	engine::Control* item = nullptr;
	// No list owner or a negative index leaves item null, which takes the mark off the old item
	// and sets no new one.
	if (auto* options = _list_owner.get(); options && _list_current >= 0) {
		item = options->get_popup_item(_list_current);
	}
	// Marking the same item again would save the mark itself as the item's original style.
	if (item == _marked_item.get()) {
		return;
	}
	// A disabled item may be current too: it draws its "disabled" style.
	constexpr std::string_view SLOTS[] = {"normal", "disabled"};
	if (engine::Control* old = _marked_item.get()) {
		for (int i = 0; i < 2; ++i) {
			old->remove_theme_stylebox_override(SLOTS[i]);
			if (_marked_item_styles[i]) {
				old->add_theme_stylebox_override(SLOTS[i], _marked_item_styles[i]);
			}
		}
	}
	_marked_item.reset();
	for (auto& style : _marked_item_styles) {
		style.reset();
	}
	if (!item) {
		return;
	}
	_marked_item = item;
	const auto* focus = dynamic_cast<const engine::StyleBoxFlat*>(item->get_theme_stylebox("focus").get());
	auto style = focus ? std::make_shared<engine::StyleBoxFlat>(*focus) : std::make_shared<engine::StyleBoxFlat>();
	CoopService::get().change_stylebox_for_player(*style, _player_index);
	// Both slots share one style object. The item's own override is saved before it is replaced,
	// and is put back when the mark moves on.
	for (int i = 0; i < 2; ++i) {
		_marked_item_styles[i] = item->get_theme_stylebox_override(SLOTS[i]);
		item->add_theme_stylebox_override(SLOTS[i], style);
	}
}

} // namespace game
