/*
 * Checks the small menu widgets: the menu button's press lock and sounds, text trimming, sliders
 * with their percent text, and the gold, tooltip and count widgets. The tests put a widget on the
 * fixture's screen, drive it by calls, pointer events or frames, and read back its state. Sounds
 * are counted in the sound manager's list, so a test notes the length first and compares
 * afterwards. The press lock runs on tree time, which frame() moves on.
 */
#include "game/ui/menus/global/count_label.h"
#include "game/ui/menus/global/gold_icon.h"
#include "game/ui/menus/global/gold_label.h"
#include "game/ui/menus/global/my_h_slider.h"
#include "game/ui/menus/global/my_menu_button.h"
#include "game/ui/menus/global/slider_option.h"
#include "game/ui/menus/global/tooltip.h"
#include "game/ui/menus/global/trimmed_button.h"

#include "game/singletons/sound_manager.h"
#include "game/singletons/utils.h"
#include "tests/game/ui/menus/global/menu_fixture.h"

#include "engine/core/audio_server.h"
#include "engine/core/silent_audio_server.h"
#include "engine/core/translation.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "engine/ui/ui_font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Control;
using game::MyMenuButton;

class MenuWidgetsTest : public test::MenuFixture {
public:
	void SetUp() override {
		MenuFixture::SetUp();
		audio = &tree.add_server(std::make_unique<engine::SilentAudioServer>(test::content_dir()));
		game::services().attach_audio_server(audio);
	}
	void TearDown() override {
		// The base class goes first, so the screen and its widgets are removed while the audio
		// server is still attached.
		MenuFixture::TearDown();
		game::services().attach_audio_server(nullptr);
	}
	MyMenuButton& menu_button() {
		MyMenuButton& button = put<MyMenuButton>(*screen, "Play", {0, 0, 200, 50});
		button.pressed.connect(&button, [this] { ++presses; });
		return button;
	}
	std::size_t sounds() const { return game::SoundManager::get().sounds_to_play().size(); }
	int presses = 0;
	engine::AudioServer* audio = nullptr;
};

// The lock lasts 0.05 s. After a gap of 0.03 the second press falls inside it and the count stays
// at 1; after 0.1 the lock is over and the count reaches 2.
TEST_F(MenuWidgetsTest, PressLockRefusesASecondPressWithinFiftyMilliseconds) {
	struct Case {
		double gap;
		int presses;
	};
	for (const Case& c : {Case{0.03, 1}, Case{0.1, 2}}) {
		SCOPED_TRACE(c.gap);
		presses = 0;
		MyMenuButton& button = menu_button();
		button.press();
		frame(c.gap);
		button.press();
		EXPECT_EQ(presses, c.presses);
		// After this frame at least 0.1 s has passed since the last accepted press, so the button
		// must be usable again in both cases.
		frame(0.1);
		EXPECT_FALSE(button.is_disabled());
		screen->remove_child(button);
	}
}

TEST_F(MenuWidgetsTest, PressPlaysTheClickAndTheLockRunsWhilePaused) {
	MyMenuButton& button = menu_button();
	const std::size_t before = sounds();
	tree.set_pause(true);
	button.press();
	ASSERT_EQ(sounds(), before + 1);
	EXPECT_DOUBLE_EQ(game::SoundManager::get().sounds_to_play().back().pitch_rand, 0.2);
	EXPECT_TRUE(button.is_disabled());
	// 0.06 s is just past the lock, and the tree is still paused: the countdown must not stop with
	// the game, or the button would stay disabled.
	frame(0.06);
	EXPECT_FALSE(button.is_disabled());
	EXPECT_FALSE(button.is_press_locked());
}

TEST_F(MenuWidgetsTest, DisableDuringTheLockKeepsTheButtonDisabled) {
	MyMenuButton& button = menu_button();
	button.press();
	button.disable();
	// The lock runs out during this frame. That must not undo disable(), so the button stays off
	// until activate() is called.
	frame(0.1);
	EXPECT_TRUE(button.is_disabled());
	EXPECT_EQ(button.focus_mode, Control::FocusMode::NONE);
	const std::size_t before = sounds();
	button.on_focus_entered(); // inactive: silent
	EXPECT_EQ(sounds(), before);
	button.activate();
	EXPECT_FALSE(button.is_disabled());
	EXPECT_EQ(button.focus_mode, Control::FocusMode::ALL);
}

TEST_F(MenuWidgetsTest, HoverFocusesAButtonWhoseFocusModeIsNone) {
	MyMenuButton& button = menu_button();
	button.set_focus_mode(Control::FocusMode::NONE);
	const std::size_t before = sounds();
	engine::InputEventMouseMotion motion;
	motion.position = {100, 25};
	send(motion);
	EXPECT_EQ(button.focus_mode, Control::FocusMode::ALL);
	EXPECT_TRUE(button.has_focus());
	EXPECT_GE(sounds(), before + 1);

	button.grab_focus_with_mouse = false;
	button.release_focus();
	// The pointer leaves the button first, so that coming back to (100, 25), its middle, is a new
	// hover. Focus was released beforehand, or the last check would see the old focus.
	motion.position = {500, 500};
	send(motion);
	motion.position = {100, 25};
	send(motion);
	EXPECT_FALSE(button.has_focus());
}

class TrimmedButtonTest : public MenuWidgetsTest {
public:
	// A font 11 pixels a character at size 20 (the metrics of a font that
	// cannot be opened), and 10-pixel side margins: 100 pixels of room in a
	// 120-pixel button.
	game::TrimmedButton& trimmed(double width, const std::string& text) {
		auto button = std::make_unique<game::TrimmedButton>();
		button->add_theme_font_override("font", std::make_shared<engine::UiFont>("fonts/none.ttf"));
		button->add_theme_font_size_override("font_size", 20);
		auto style = std::make_shared<engine::StyleBoxEmpty>();
		style->set_content_margin_all(10);
		button->add_theme_stylebox_override("normal", style);
		button->set_text(text);
		auto& added = screen->add_child(std::move(button));
		added.set_size({width, 50});
		return added;
	}
};

TEST_F(TrimmedButtonTest, TrimsTheTranslationToTheRoom) {
	struct Case {
		double width;
		const char* text;
		const char* shown;
	};
	const Case cases[] = {
			{120, "ABCDEFGH", "ABCDEFGH"},          // 88 px fits
			{120, "ABCDEFGHIJKLMNO", "ABCDEF..."}, // 165 px: 66 + 33 fits in 100
			{40, "ABCDEFGH", "..."},               // 20 px of room: not even "..." fits
	};
	// In the second case a seventh letter would need 77 + 33 = 110 px, so six is the most that
	// fits. In the third the dots need 33 px and have 20, yet they are shown rather than nothing.
	// The key keeps the full text throughout.
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		game::TrimmedButton& button = trimmed(c.width, c.text);
		EXPECT_EQ(button.get_text(), c.shown);
		EXPECT_EQ(button.get_key(), c.text);
		screen->remove_child(button);
	}
}

TEST_F(TrimmedButtonTest, TheShownTextKeepsTheKeyAndALanguageChangeRecomputes) {
	auto french = std::make_shared<engine::Translation>("fr");
	french->add_message("MENU_PLAY", "JOUER");
	auto english = std::make_shared<engine::Translation>("en");
	english->add_message("MENU_PLAY", "PLAY THE WHOLE GAME NOW");
	engine::TranslationServer& translations = game::Services::get().translations();
	translations.add_translation(french);
	translations.add_translation(english);
	translations.set_locale("en");
	game::TrimmedButton& button = trimmed(120, "MENU_PLAY");
	EXPECT_EQ(button.get_text(), "PLAY T...");
	// Setting the text that is already shown must not make it the key. If it did, the change to
	// French would look up "PLAY T..." and never reach "JOUER".
	button.set_text("PLAY T...");
	EXPECT_EQ(button.get_key(), "MENU_PLAY");
	translations.set_locale("fr");
	EXPECT_EQ(button.get_text(), "JOUER");
	// "JOUER" takes 5 * 11 = 55 px and even "J..." needs 44, so 40 px leaves just the dots.
	button.set_size({60, 50}); // 40 px of room
	EXPECT_EQ(button.get_text(), "...");
}

TEST_F(MenuWidgetsTest, SliderOptionShowsWholePercentsAndSendsTheSlidersValue) {
	auto option = std::make_unique<game::SliderOption>();
	option->add_child(std::make_unique<engine::Label>("Volume")).set_name("Label");
	auto& slider = option->add_child(std::make_unique<game::MyHSlider>());
	slider.set_min(0);
	slider.set_max(1);
	slider.set_step(0);
	slider.set_value(0.35);
	option->add_child(std::make_unique<engine::Label>()).set_name("Value");
	// The option joins the screen with its slider already at 0.35, so it must show 35% without a
	// further change of value.
	game::SliderOption& added = screen->add_child(std::move(option));
	auto* value = added.get_node<engine::Label>("Value");
	EXPECT_EQ(value->get_text(), "35%");
	std::vector<double> sent;
	added.value_changed.connect(&added, [&sent](double v) { sent.push_back(v); });
	added.set_value(0.5);
	EXPECT_EQ(value->get_text(), "50%");
	// 0.004 is 0.4 percent and shows as 0%, while the signal still carries the exact value.
	slider.set_value(0.004);
	EXPECT_EQ(value->get_text(), "0%");
	EXPECT_EQ(sent, (std::vector<double>{0.5, 0.004}));
	// 12.6 percent gives 13%, so the text is rounded and not cut off.
	EXPECT_EQ(game::SliderOption::percent_text(0.126), "13%");
}

TEST_F(MenuWidgetsTest, SliderPlaysQuietSoundsOnFocusAndChange) {
	auto& slider = put<game::MyHSlider>(*screen, "Slider", {0, 0, 200, 30});
	const std::size_t before = sounds();
	slider.grab_focus();
	slider.set_value(50);
	ASSERT_EQ(sounds(), before + 2);
	EXPECT_DOUBLE_EQ(game::SoundManager::get().sounds_to_play().back().volume, game::MyHSlider::SOUND_VOLUME_DB);
}

TEST_F(MenuWidgetsTest, GoldTooltipAndCountLabels) {
	auto& icon = screen->add_child(std::make_unique<game::GoldIcon>());
	// The icon is tinted gold until a picture is set; then the tint turns white, which leaves the
	// picture's own colours unchanged.
	EXPECT_EQ(icon.get_self_modulate(), game::Utils::GOLD_COLOR);
	icon.set_icon(engine::TextureRef("art/ui/gold.svg"));
	EXPECT_EQ(icon.get_self_modulate(), engine::Color(1, 1, 1, 1));
	EXPECT_EQ(icon.get_texture().path(), "art/ui/gold.svg");

	auto& gold = screen->add_child(std::make_unique<game::GoldLabel>());
	gold.update_value(1234567);
	EXPECT_EQ(gold.get_text(), "1234567");

	auto tooltip = std::make_unique<game::Tooltip>();
	tooltip->add_child(std::make_unique<engine::Label>()).set_name("Label");
	auto& shown = screen->add_child(std::move(tooltip));
	shown.set_size({900, 400});
	shown.set_text("Short");
	EXPECT_EQ(shown.get_text(), "Short");
	// The size is read after a frame, by which time the tooltip has shrunk from 900 towards its
	// short text.
	frame();
	EXPECT_LT(shown.get_size().x, 900.0);

	auto& count = screen->add_child(std::make_unique<game::CountLabel>());
	count.add_theme_color_override("font_color", engine::Color(1, 0, 0));
	count.add_theme_font_size_override("font_size", 12);
	// The label drops a font colour set from outside but keeps the font size.
	EXPECT_FALSE(count.has_theme_color_override("font_color"));
	EXPECT_EQ(count.get_theme_font_size(), 12);
}

} // namespace
