/*
 * Checks the cursor that gives each coop player a focus of their own on one screen. Tests build
 * areas of plain controls, attach an emulator per player with the areas as its bases, send keys,
 * pad buttons, stick moves or clicks, and compare the focused control, the return value that tells
 * whether the event was used up, and a journal of signals tagged with the player. Explicit
 * neighbours are tried before geometry, and base rules limit where a move may go. The rest covers
 * sliders, lists, lost controls, ordinary focus, pausing and loading base records.
 */
#include "game/ui/menus/global/focus_emulator.h"

#include "game/ui/menus/global/focus_emulator_base_data.h"
#include "game/ui/menus/global/register_global_menu_types.h"
#include "tests/game/ui/menus/global/menu_fixture.h"

#include "engine/core/class_db.h"
#include "engine/core/json.h"
#include "engine/ui/check_button.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/option_button.h"
#include "engine/ui/popup_panel.h"
#include "engine/ui/range.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::Control;
using engine::JoyAxis;
using engine::JoyButton;
using engine::Rect2;
using game::FocusEmulator;
namespace key = engine::key;

using FocusEmulatorTest = test::MenuFixture;

TEST_F(FocusEmulatorTest, GeometricSearchTakesWhatLiesWhollyBeyondTheLeadingEdge) {
	Control& from_area = area("FromArea");
	Button& from = put(from_area, "From", {0, 0, 100, 40});
	// Each case lists its candidates in tree order, because ties are decided by which one is met
	// first.
	struct Candidate {
		const char* name;
		Rect2 rect;
	};
	struct Case {
		const char* what;
		std::vector<Candidate> candidates;
		const char* expected; // null: nothing found
	};
	// From ends at x 100 and the search goes right. A candidate at 100 counts as beyond the edge,
	// one at 99.99 does not. Near starts 80 past the edge and Far 200, so Near wins; Above and
	// Below lie evenly on both sides of From, which makes the tie.
	const std::vector<Case> cases = {
			{"touching the edge", {{"Edge", {100, 0, 50, 40}}}, "Edge"},
			{"overlapping by 0.01", {{"Overlap", {99.99, 0, 50, 40}}}, nullptr},
			{"overlapping one loses to a farther one", {{"Overlap", {99.99, 0, 50, 40}}, {"Far", {300, 0, 50, 40}}},
					"Far"},
			{"nearest edge wins", {{"Far", {300, 0, 50, 40}}, {"Near", {180, 100, 50, 40}}}, "Near"},
			{"equal distance: first met wins", {{"Below", {120, 60, 50, 40}}, {"Above", {120, -60, 50, 40}}}, "Below"},
			{"equal distance, other order", {{"Above", {120, -60, 50, 40}}, {"Below", {120, 60, 50, 40}}}, "Above"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		Control& field = area("Field");
		for (const Candidate& candidate : c.candidates) {
			put(field, candidate.name, candidate.rect);
		}
		// From's own area is searched too, and the null cases show that From never finds itself.
		Control* found = FocusEmulator::find_by_geometry(from, engine::SIDE_RIGHT, {&from_area, &field});
		if (c.expected) {
			ASSERT_NE(found, nullptr);
			EXPECT_EQ(found->get_name(), c.expected);
		} else {
			EXPECT_EQ(found, nullptr);
		}
		// Takes the candidates away, so the next case meets nothing but its own.
		screen->remove_child(field);
	}
}

TEST_F(FocusEmulatorTest, AStickAtAQuarterIsUsedAndMovesNothing) {
	start_coop(2);
	Control& field = area("Field");
	Button& from = put(field, "From", {0, 0, 100, 40});
	Button& right = put(field, "Right", {200, 0, 100, 40});
	FocusEmulator& emulator = add_emulator(1, {base("../Field")});
	emulator.set_focused_control(&from);
	// A quarter tilt is too small for a move, yet it is reported as used so that nothing else acts
	// on it.
	EXPECT_TRUE(stick(JoyAxis::LEFT_X, 0.25f, 1));
	EXPECT_EQ(emulator.get_focused_control(), &from);
	EXPECT_TRUE(stick(JoyAxis::LEFT_X, 0.9f, 1));
	EXPECT_EQ(emulator.get_focused_control(), &right);
}

TEST_F(FocusEmulatorTest, ExplicitNeighboursAndBaseRules) {
	// One screen and one move: build fills the base list, the key for the side is tapped, and the
	// name of the control reached is compared.
	struct Case {
		const char* what;
		// Builds the screen, answers the control the move starts on.
		std::function<Control&(FocusEmulatorTest&, std::vector<std::shared_ptr<game::FocusEmulatorBaseData>>&)> build;
		engine::Side side;
		const char* expected; // the focused control after the move
	};
	const std::vector<Case> cases = {
			{"a hidden neighbour's own neighbour",
					[](FocusEmulatorTest& t, auto& bases) -> Control& {
						Control& f = t.area("F");
						Button& from = t.put(f, "From", {0, 0, 100, 40});
						t.put(f, "Near", {150, 0, 100, 40});
						Button& hidden = t.put(f, "Hidden", {300, 0, 100, 40});
						t.put(f, "Target", {0, 300, 100, 40});
						hidden.set_visible(false);
						// The hidden neighbour is passed through: its own right neighbour, Target,
						// gets the focus. Target lies below From, so a geometric search to the
						// right would have taken Near instead.
						from.focus_neighbor[engine::SIDE_RIGHT] = "../Hidden";
						hidden.focus_neighbor[engine::SIDE_RIGHT] = "../Target";
						bases.push_back(base("../F"));
						return from;
					},
					engine::SIDE_RIGHT, "Target"},
			{"a hidden neighbour naming none: geometry from its rectangle",
					[](FocusEmulatorTest& t, auto& bases) -> Control& {
						Control& f = t.area("F");
						Button& from = t.put(f, "From", {0, 0, 100, 40});
						t.put(f, "Near", {150, 0, 100, 40});
						t.put(f, "Hidden", {600, 0, 100, 40}).set_visible(false);
						t.put(f, "Beyond", {800, 0, 100, 40});
						// Hidden names no further neighbour, so the search goes on from its
						// rectangle, which ends at x 700. That is why Beyond at 800 is found and
						// Near at 150 is not.
						from.focus_neighbor[engine::SIDE_RIGHT] = "../Hidden";
						bases.push_back(base("../F"));
						return from;
					},
					engine::SIDE_RIGHT, "Beyond"},
			{"two disabled candidates: geometry from the current control",
					[](FocusEmulatorTest& t, auto& bases) -> Control& {
						Control& f = t.area("F");
						Button& from = t.put(f, "From", {0, 0, 100, 40});
						t.put(f, "Near", {150, 0, 100, 40});
						t.put(f, "Off1", {600, 0, 100, 40}).set_disabled(true);
						t.put(f, "Off2", {800, 0, 100, 40}).set_disabled(true);
						t.put(f, "Beyond", {1000, 0, 100, 40});
						from.focus_neighbor[engine::SIDE_RIGHT] = "../Off1";
						bases.push_back(base("../F"));
						// The control's own neighbour and the base's path both lead to disabled
						// buttons. Unlike a hidden neighbour, these are not used as a new starting
						// point: the search begins again at From and finds Near.
						bases.back()->focus_neighbour_right_paths = {"../F/Off2"};
						return from;
					},
					engine::SIDE_RIGHT, "Near"},
			{"a cycle of hidden neighbours goes nowhere",
					[](FocusEmulatorTest& t, auto& bases) -> Control& {
						Control& f = t.area("F");
						Button& from = t.put(f, "From", {0, 0, 100, 40});
						t.put(f, "Near", {150, 0, 100, 40});
						Button& h1 = t.put(f, "H1", {300, 0, 100, 40});
						Button& h2 = t.put(f, "H2", {500, 0, 100, 40});
						h1.set_visible(false);
						h2.set_visible(false);
						from.focus_neighbor[engine::SIDE_RIGHT] = "../H1";
						h1.focus_neighbor[engine::SIDE_RIGHT] = "../H2";
						// Closes the loop H1, H2, H1. The walk has to notice it and end, and the
						// focus then stays on From although geometry would offer Near.
						h2.focus_neighbor[engine::SIDE_RIGHT] = "../H1";
						bases.push_back(base("../F"));
						return from;
					},
					engine::SIDE_RIGHT, "From"},
			{"entry refused from another control",
					[](FocusEmulatorTest& t, auto& bases) -> Control& {
						Control& left = t.area("Left");
						Control& right = t.area("Right");
						Button& from = t.put(left, "From", {0, 0, 100, 40});
						t.put(left, "Gate", {0, 300, 100, 40});
						t.put(right, "Inside", {200, 0, 100, 40});
						t.put(left, "Far", {900, 0, 100, 40});
						bases.push_back(base("../Left"));
						bases.push_back(base("../Right"));
						// The right area may be entered from Gate alone. From is not Gate, so
						// Inside at x 200 is passed over for Far at 900.
						bases.back()->require_entry_from_control_paths = {"../Left/Gate"};
						return from;
					},
					engine::SIDE_RIGHT, "Far"},
			{"entry allowed from the named control",
					[](FocusEmulatorTest& t, auto& bases) -> Control& {
						Control& left = t.area("Left");
						Control& right = t.area("Right");
						t.put(left, "From", {0, 0, 100, 40});
						Button& gate = t.put(left, "Gate", {0, 300, 100, 40});
						t.put(right, "Inside", {200, 300, 100, 40});
						t.put(left, "Far", {900, 300, 100, 40});
						bases.push_back(base("../Left"));
						bases.push_back(base("../Right"));
						// Same rule as above, but the move starts on Gate, so the nearer Inside is
						// open to it.
						bases.back()->require_entry_from_control_paths = {"../Left/Gate"};
						return gate;
					},
					engine::SIDE_RIGHT, "Inside"},
			{"moves inside an entry-only base work normally",
					[](FocusEmulatorTest& t, auto& bases) -> Control& {
						Control& left = t.area("Left");
						Control& right = t.area("Right");
						t.put(left, "Gate", {0, 300, 100, 40});
						Button& inside = t.put(right, "Inside", {200, 300, 100, 40});
						t.put(right, "Next", {400, 300, 100, 40});
						bases.push_back(base("../Left"));
						bases.push_back(base("../Right"));
						// Start and target are both in the restricted area, and the rule applies
						// only to a move coming in from outside.
						bases.back()->require_entry_from_control_paths = {"../Left/Gate"};
						return inside;
					},
					engine::SIDE_RIGHT, "Next"},
			{"a contained left move never leaves",
					[](FocusEmulatorTest& t, auto& bases) -> Control& {
						Control& outside = t.area("Outside");
						Control& box = t.area("Box");
						t.put(outside, "Nearest", {380, 0, 100, 40});
						t.put(box, "Other", {0, 0, 100, 40});
						Button& from = t.put(box, "From", {500, 0, 100, 40});
						bases.push_back(base("../Box"));
						// Nearest ends at x 480, just 20 from the start, and Other ends at 100.
						// Containment makes the move skip the near one outside the box.
						bases.back()->contain_horizontal_focus = true;
						bases.push_back(base("../Outside"));
						return from;
					},
					engine::SIDE_LEFT, "Other"},
			{"an up move may leave a horizontally contained base",
					[](FocusEmulatorTest& t, auto& bases) -> Control& {
						Control& outside = t.area("Outside");
						Control& box = t.area("Box");
						t.put(outside, "Above", {500, 0, 100, 40});
						t.put(box, "AboveInside", {0, 100, 100, 40});
						Button& from = t.put(box, "From", {500, 300, 100, 40});
						bases.push_back(base("../Box"));
						// AboveInside is only 160 higher but 400 off to the side, while Above is
						// 260 straight up. The sideways gap counts in the distance, so Above wins
						// once the move may leave.
						bases.back()->contain_horizontal_focus = true;
						bases.push_back(base("../Outside"));
						return from;
					},
					engine::SIDE_TOP, "Above"},
			{"a vertically contained up move stays",
					[](FocusEmulatorTest& t, auto& bases) -> Control& {
						Control& outside = t.area("Outside");
						Control& box = t.area("Box");
						t.put(outside, "Above", {500, 0, 100, 40});
						t.put(box, "AboveInside", {0, 100, 100, 40});
						Button& from = t.put(box, "From", {500, 300, 100, 40});
						bases.push_back(base("../Box"));
						// The layout of the case before, now contained vertically: Above is ruled
						// out and the far-off control inside the box is taken.
						bases.back()->contain_vertical_focus = true;
						bases.push_back(base("../Outside"));
						return from;
					},
					engine::SIDE_TOP, "AboveInside"},
	};
	start_coop(1);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		std::vector<std::shared_ptr<game::FocusEmulatorBaseData>> bases;
		// Has to run before the emulator is added, since it creates the areas that the base paths
		// name and fills the list of bases.
		Control& from = c.build(*this, bases);
		FocusEmulator& emulator = add_emulator(0, bases);
		emulator.set_focused_control(&from);
		// Indexed by the side value, so the order must stay left, top, right, bottom.
		const int keys[] = {key::LEFT, key::UP, key::RIGHT, key::DOWN};
		tap(keys[c.side]);
		ASSERT_NE(emulator.get_focused_control(), nullptr);
		EXPECT_EQ(emulator.get_focused_control()->get_name(), c.expected);
		// Clears the whole screen, emulator included, because the cases reuse the same node names
		// and an old emulator would still take keys.
		for (engine::Node* child : screen->get_children()) {
			screen->remove_child(*child);
		}
	}
}

TEST_F(FocusEmulatorTest, AMoveTagsExitedThenEnteredWithThePlayer) {
	start_coop(2);
	Control& field = area("Field");
	Button& a = put(field, "A", {0, 0, 100, 40});
	Button& b = put(field, "B", {200, 0, 100, 40});
	watch(a);
	watch(b);
	FocusEmulator& emulator = add_emulator(1, {base("../Field")});
	emulator.set_focused_control(&a);
	// Giving A the focus was journaled as well; only the move itself is of interest.
	journal.clear();
	EXPECT_TRUE(pad_tap(JoyButton::DPAD_RIGHT, 1));
	// An entry reads event, control, player: A reports the exit for player 1 before B reports the
	// entry.
	EXPECT_EQ(journal, (std::vector<std::string>{"out:A:1", "in:B:1"}));
	EXPECT_TRUE(pad_tap(JoyButton::DPAD_RIGHT, 1)); // nowhere to go: still used
	EXPECT_EQ(emulator.get_focused_control(), &b);
}

TEST_F(FocusEmulatorTest, Routing) {
	start_coop(2);
	Control& field = area("Field");
	Control& other = area("Other");
	Button& play = put(field, "Play", {0, 0, 100, 40});
	Button& next = put(field, "Next", {200, 0, 100, 40});
	Button& off = put(field, "Off", {0, 100, 100, 40});
	Button& hidden = put(field, "Hidden", {0, 200, 100, 40});
	auto& toggle = put<engine::CheckButton>(field, "Toggle", {0, 300, 100, 40});
	Button& theirs = put(other, "Theirs", {800, 0, 100, 40});
	Button& theirs_next = put(other, "TheirsNext", {600, 0, 100, 40});
	off.set_disabled(true);
	for (Control* c : std::vector<Control*>{&play, &next, &off, &hidden, &toggle, &theirs, &theirs_next}) {
		watch(*c);
	}
	FocusEmulator& first = add_emulator(0, {base("../Field")});
	FocusEmulator& second = add_emulator(1, {base("../Other")});
	second.set_focused_control(&theirs);
	// One event sent with a known focus. The flag tells whether it is used up or goes on to the
	// screen, and the journal lists what the watched controls reported.
	struct Case {
		const char* what;
		Control* focused; // the first player's control before the event
		std::function<bool(FocusEmulatorTest&)> send;
		bool consumed;
		std::vector<std::string> journal;
	};
	// Stray keys and clicks are swallowed, while pause, select, triggers and another player's
	// cancel are let through for the screen to handle. Accept on a disabled or hidden control is
	// swallowed without a press, and a repeated accept is neither used nor pressed.
	const std::vector<Case> cases = {
			{"a stray key", &play, [](FocusEmulatorTest& t) { return t.tap(key::F3); }, true, {}},
			{"the pointer", &play,
					[](FocusEmulatorTest& t) {
						// The point lies on Next, so the empty journal shows that the click did
						// not get through to the button.
						auto click = engine::InputEventMouseButton::make(engine::MouseButton::LEFT, true, {250, 20});
						return t.send(*click);
					},
					true, {}},
			{"another player's left reaches that player", &play,
					[](FocusEmulatorTest& t) { return t.pad_tap(JoyButton::DPAD_LEFT, 1); }, true,
					{"out:Theirs:1", "in:TheirsNext:1"}},
			{"the other player's cancel passes", &play,
					[](FocusEmulatorTest& t) { return t.pad_tap(JoyButton::B, 1); }, false, {}},
			{"own pause passes", &play, [](FocusEmulatorTest& t) { return t.tap(key::P); }, false, {}},
			{"a trigger passes", &play, [](FocusEmulatorTest& t) { return t.pad_tap(JoyButton::LEFT_SHOULDER, 1); },
					false, {}},
			{"own select passes to the screen", &play, [](FocusEmulatorTest& t) { return t.tap(key::E); }, false,
					{}},
			{"accept presses, tagged", &play, [](FocusEmulatorTest& t) { return t.tap(key::ENTER); }, true,
					{"pressed:Play:0"}},
			{"accept on a disabled button", &off, [](FocusEmulatorTest& t) { return t.tap(key::ENTER); }, true, {}},
			{"accept on a hidden control", &hidden,
					[&hidden](FocusEmulatorTest& t) {
						// Hidden only at this point, because the loop gives it the focus while it
						// is still visible.
						hidden.set_visible(false);
						return t.tap(key::ENTER);
					},
					true, {}},
			{"accept on a toggle: one toggled with the new state", &toggle,
					[](FocusEmulatorTest& t) { return t.tap(key::ENTER); }, true, {"toggled:Toggle:0:on"}},
			{"key repeat of accept does not press", &play,
					[](FocusEmulatorTest& t) { return t.key(key::ENTER, true, true); }, false, {}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		// Undoes what the hidden-control case did, so that the order of the cases does not matter.
		hidden.set_visible(true);
		first.set_focused_control(c.focused);
		// The case that sends the second player left ends on TheirsNext, so the start is set again
		// for every case.
		second.set_focused_control(&theirs);
		// Must follow the two focus calls, which write entries of their own.
		journal.clear();
		EXPECT_EQ(c.send(*this), c.consumed);
		EXPECT_EQ(journal, c.journal);
	}
	// A single case toggles it, so it ends up on.
	EXPECT_TRUE(toggle.is_pressed());
	// None of these events put anything on the ordinary focus.
	EXPECT_EQ(gui.default_focus().get_focused(), nullptr);

	// While players may join, a stray key goes on to the screen.
	game::CoopService::get().listening_for_inputs = true;
	first.set_focused_control(&play);
	// The same key was used up in the table above; the listening flag is what lets it pass now.
	EXPECT_FALSE(tap(key::F3));
}

TEST_F(FocusEmulatorTest, SliderAndOptionList) {
	start_coop(1);
	Control& field = area("Field");
	auto& slider = put<engine::HSlider>(field, "Slider", {0, 0, 200, 30});
	slider.set_min(0);
	slider.set_max(1);
	slider.set_step(0.1);
	slider.set_value(0);
	auto& options = put<engine::OptionButton>(field, "Options", {0, 100, 200, 40});
	for (const char* text : {"Low", "Mid", "High"}) {
		options.add_item(text);
	}
	// The list starts with its selected item disabled, which decides where it opens.
	options.set_item_disabled(1, true);
	options.select(1);
	std::vector<std::string> values;
	// Keeps the first three characters of the value and adds the player, for example 0.1:0. The
	// player is read inside the slot, while the signal is being handled.
	slider.value_changed.connect(&slider, [&](double value) {
		values.push_back(std::to_string(value).substr(0, 3) + ":" +
				std::to_string(game::FocusEmulatorSignal::get().get_player_index(&slider)));
	});
	std::vector<std::string> chosen;
	options.item_selected.connect(&options, [&](int index) {
		chosen.push_back(std::to_string(index) + ":" +
				std::to_string(game::FocusEmulatorSignal::get().get_player_index(&options)));
	});
	FocusEmulator& emulator = add_emulator(0, {base("../Field")});

	emulator.set_focused_control(&slider);
	EXPECT_TRUE(tap(key::LEFT)); // at the minimum: still reported
	// One step from 0 gives 0.1. Left and right change the value here, so the focus stays on the
	// slider.
	EXPECT_TRUE(tap(key::RIGHT));
	EXPECT_EQ(values, (std::vector<std::string>{"0.0:0", "0.1:0"}));
	EXPECT_EQ(emulator.get_focused_control(), &slider);

	// The selected item is disabled: the list opens on the first enabled one.
	emulator.set_focused_control(&options);
	EXPECT_TRUE(tap(key::ENTER));
	ASSERT_TRUE(options.is_list_open());
	EXPECT_EQ(emulator.get_list_current(), 0);
	EXPECT_TRUE(tap(key::UP)); // wraps to the last
	// Up from the first of three items goes round to index 2, and the next down comes back to 0.
	EXPECT_EQ(emulator.get_list_current(), 2);
	EXPECT_TRUE(tap(key::DOWN));
	EXPECT_EQ(emulator.get_list_current(), 0);
	EXPECT_TRUE(tap(key::DOWN)); // disabled items are not skipped
	EXPECT_EQ(emulator.get_list_current(), 1);
	EXPECT_TRUE(tap(key::ENTER)); // but cannot be chosen
	// Accept on disabled item 1 is used up, but the list stays open and nothing is chosen.
	EXPECT_TRUE(options.is_list_open());
	EXPECT_TRUE(chosen.empty());
	EXPECT_TRUE(tap(key::DOWN));
	EXPECT_TRUE(tap(key::ENTER));
	EXPECT_FALSE(options.is_list_open());
	EXPECT_EQ(options.get_selected(), 2);
	// One entry for the whole walk: opening the list and moving through it choose nothing, the
	// accept on item 2 does.
	EXPECT_EQ(chosen, (std::vector<std::string>{"2:0"}));
	EXPECT_EQ(emulator.get_focused_control(), &options);
}

TEST_F(FocusEmulatorTest, PlayerIndexChangeCarriesTheFocusAndALeavingPlayerIsClearedSilently) {
	start_coop(2);
	Control& field = area("Field");
	Button& a = put(field, "A", {0, 0, 100, 40});
	watch(a);
	FocusEmulator& emulator = add_emulator(0, {base("../Field")});
	emulator.set_focused_control(&a);
	journal.clear();
	emulator.set_player_index(1);
	// The control stays the same, but it is left by player 0 and entered by player 1, so listeners
	// can keep their per-player state right.
	EXPECT_EQ(journal, (std::vector<std::string>{"out:A:0", "in:A:1"}));
	EXPECT_EQ(emulator.get_focused_control(), &a);
	// The device follows the player index: the second player's pad is device 1.
	EXPECT_EQ(emulator.get_device(), 1);
	ASSERT_NE(game::FocusRecord::of(a), nullptr);
	EXPECT_EQ(game::FocusRecord::of(a)->focus_player_indices, std::vector<int>{1});

	journal.clear();
	game::CoopService& coop = game::CoopService::get();
	std::vector<game::CoopPlayer> players = coop.connected_players();
	// Works on a copy of the list; the service's own list is unchanged, and the emulator learns of
	// the departure through the signal.
	players.pop_back();
	coop.connected_players_updated.emit(players);
	EXPECT_EQ(emulator.get_focused_control(), nullptr);
	EXPECT_EQ(emulator.get_device(), -1);
	// Unlike a change of index, a departure reports no exit, though the focus and the control's
	// record are both cleared.
	EXPECT_TRUE(journal.empty());
	EXPECT_EQ(game::FocusRecord::of(a), nullptr);
}

TEST_F(FocusEmulatorTest, InertOutsideCoopWhateverTheCoopServiceLists) {
	start_coop(1);
	// The service still lists a connected player, so what switches the emulator off is the run's
	// flag alone.
	game::RunData::get().is_coop_run = false;
	Control& field = area("Field");
	Button& a = put(field, "A", {0, 0, 100, 40});
	FocusEmulator& emulator = add_emulator(0, {base("../Field")});
	EXPECT_EQ(emulator.get_device(), -1);
	emulator.set_focused_control(&a);
	// Even a stray key is left alone here, while an active emulator would use it up.
	EXPECT_FALSE(tap(key::F3)); // the mouse and keys work on solo screens
	EXPECT_FALSE(tap(key::RIGHT));
}

TEST_F(FocusEmulatorTest, RecoveryTakesTheChildAtTheRememberedIndexClampedOrClears) {
	start_coop(1);
	Control& field = area("Field");
	put(field, "A", {0, 0, 100, 40});
	Button& b = put(field, "B", {200, 0, 100, 40});
	Button& c = put(field, "C", {400, 0, 100, 40});
	FocusEmulator& emulator = add_emulator(0, {base("../Field")});
	emulator.set_focused_control(&c);
	c.queue_free();
	// The node is freed at the end of a frame, so the emulator loses its control here and not at
	// queue_free().
	frame();
	// F3 does nothing by itself, which shows that the recovery comes from handling an event and
	// not from a move.
	EXPECT_TRUE(tap(key::F3)); // any handled event recovers first
	// C stood at index 2; with two children left the highest index is 1, which is B.
	EXPECT_EQ(emulator.get_focused_control(), &b); // index 2 clamped to the last child
	ASSERT_NE(game::FocusRecord::of(b), nullptr);

	for (engine::Node* child : field.get_children()) {
		child->queue_free();
	}
	frame();
	// This key sets off the recovery, which finds no child to take and clears the focus.
	tap(key::RIGHT);
	EXPECT_EQ(emulator.get_focused_control(), nullptr);
	EXPECT_FALSE(tap(key::RIGHT)); // idle now: input is ignored
}

TEST_F(FocusEmulatorTest, OrdinaryFocusIsTakenByTheEmulatorWhoseBaseHoldsIt) {
	start_coop(2);
	Control& field = area("Field");
	Control& other = area("Other");
	Button& a = put(field, "A", {0, 0, 100, 40});
	Button& theirs = put(other, "Theirs", {600, 0, 100, 40});
	watch(a);
	FocusEmulator& first = add_emulator(0, {base("../Field")});
	FocusEmulator& second = add_emulator(1, {base("../Other")});
	// Goes to the ordinary focus first, and the emulator takes it over from there.
	a.grab_focus(); // a click on an idle screen
	EXPECT_EQ(first.get_focused_control(), &a);
	EXPECT_EQ(second.get_focused_control(), nullptr);
	EXPECT_EQ(gui.default_focus().get_focused(), nullptr); // never stays on the ordinary focus
	// The first entry has -1, as no player is behind ordinary focus. The exit and the new entry
	// are tagged with player 0, who takes the control over.
	EXPECT_EQ(journal, (std::vector<std::string>{"in:A:-1", "out:A:0", "in:A:0"}));
	theirs.grab_focus();
	EXPECT_EQ(second.get_focused_control(), &theirs);
	// Each emulator takes only what lies in its own bases, so the first player's focus is not
	// disturbed.
	EXPECT_EQ(first.get_focused_control(), &a);
}

TEST_F(FocusEmulatorTest, FocusPlayerControlReachesTheEmulatorAtTheEndOfTheFrame) {
	start_coop(2);
	Control& field = area("Field");
	Button& a = put(field, "A", {0, 0, 100, 40});
	FocusEmulator& second = add_emulator(1, {base("../Field")});
	game::utils().focus_player_control(&a, 1);
	// The request is carried out later, so nothing is focused right after the call.
	EXPECT_EQ(game::utils().get_player_focused_control(&a, 1), nullptr);
	frame();
	EXPECT_EQ(game::utils().get_player_focused_control(&a, 1), &a);
	EXPECT_EQ(second.get_focused_control(), &a);
}

TEST_F(FocusEmulatorTest, AMissingBaseIsLoggedAndLeftOut) {
	start_coop(1);
	area("Field");
	FocusEmulator& emulator = add_emulator(0, {base("../Nowhere"), base("../Field")});
	EXPECT_TRUE(log.contains("Focus base not found: ../Nowhere"));
	// The faulty path costs only its own entry; the base after it is still resolved.
	EXPECT_EQ(emulator.base_nodes().size(), 1u);
}

} // namespace

namespace {

TEST_F(FocusEmulatorTest, KeepsWorkingWhileTheTreeIsPaused) {
	start_coop(2);
	Control& field = area("Field");
	Button& a = put(field, "A", {0, 0, 100, 40});
	Button& b = put(field, "B", {200, 0, 100, 40});
	watch(b);
	FocusEmulator& first = add_emulator(0, {base("../Field")});
	// Both emulators share one base, so the two players can stand on the same button.
	FocusEmulator& second = add_emulator(1, {base("../Field")});
	first.set_focused_control(&a);
	second.set_focused_control(&b);
	// Paused after the focus is set, so the move and the press below both happen in a paused tree.
	tree.set_pause(true);
	journal.clear();
	EXPECT_TRUE(tap(key::RIGHT));
	EXPECT_EQ(first.get_focused_control(), &b);
	EXPECT_TRUE(tap(key::ENTER));
	// A is not watched, so its exit does not appear; B reports entry and press for player 0.
	EXPECT_EQ(journal, (std::vector<std::string>{"in:B:0", "pressed:B:0"}));
	ASSERT_NE(game::FocusRecord::of(b), nullptr);
	// Players are listed in order of arrival: player 1 stood on B first, and player 0 is added
	// behind.
	EXPECT_EQ(game::FocusRecord::of(b)->focus_player_indices, (std::vector<int>{1, 0}));
}

} // namespace

namespace {

TEST_F(FocusEmulatorTest, BaseRecordsAreReadFromTheSceneFileAndAFaultyOneIsLeftOut) {
	// The types have to be registered before ClassDB can set a property on them by name.
	engine::register_core_types();
	engine::register_ui_types();
	game::register_global_menu_types();
	engine::JsonParseResult parsed = engine::parse_json(R"([
		{"path": "../Shop", "apply_player_color": true, "contain_horizontal_focus": true,
		 "contain_horizontal_focus_exception_paths": ["../Shared"], "focus_neighbour_left_paths": ["../Shop/Back"]},
		{"path": "../Stats", "colour": "red"},
		{"path": "../Shared", "require_entry_from_control_paths": ["../Shop/Go"]}
	])");
	ASSERT_TRUE(parsed.error.empty()) << parsed.error;
	// Created outside the tree: the records are only read here, and their paths are not looked up.
	FocusEmulator emulator;
	std::string error;
	ASSERT_TRUE(engine::ClassDB::get().set_property(emulator, "focus_base_data", parsed.value, &error)) << error;
	// Three records go in and two come out. The second has a key the type does not know, so that
	// record is dropped and loading still succeeds.
	ASSERT_EQ(emulator.focus_base_data.size(), 2u);
	const game::FocusEmulatorBaseData& shop = *emulator.focus_base_data[0];
	EXPECT_TRUE(shop.apply_player_color);
	EXPECT_TRUE(shop.contain_horizontal_focus);
	EXPECT_EQ(shop.contain_horizontal_focus_exception_paths, std::vector<std::string>{"../Shared"});
	EXPECT_EQ(shop.get_focus_neighbour_paths(engine::SIDE_LEFT), std::vector<std::string>{"../Shop/Back"});
	// 7 is not a side, and the answer is an empty list instead of a failure.
	EXPECT_TRUE(shop.get_focus_neighbour_paths(7).empty());
	// The kept records close up, so index 1 is now the third one of the file.
	EXPECT_EQ(emulator.focus_base_data[1]->require_entry_from_control_paths, std::vector<std::string>{"../Shop/Go"});
	// The log counts by position in the file, where the dropped record is number 1.
	EXPECT_TRUE(log.contains("FocusEmulator: focus_base_data/1"));
}

} // namespace
