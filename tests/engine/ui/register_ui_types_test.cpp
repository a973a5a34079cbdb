/*
 * Writes scene files into a temporary folder, loads them and checks the controls they build. The
 * path under test runs from JSON through the resource loader and the packed scene to live nodes,
 * and depends on the class names having been registered first. Entries of the wrong type must be
 * logged and dropped while the rest of the scene still loads.
 */
#include "engine/ui/register_ui_types.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "engine/ui/range.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Registration runs before each test, so it has to bear being repeated within one process.
class RegisterUiTypesTest : public test::UiFixture {
protected:
	void SetUp() override {
		engine::register_core_types();
		engine::register_ui_types();
	}
	// The folder is declared before the loader because members are built in this order and the
	// loader's initializer reads its path.
	test::TempDir dir;
	engine::ResourceLoader loader{dir.path()};
};

TEST_F(RegisterUiTypesTest, ASceneFileBuildsAWorkingMenu) {
	// Arrays stand for vectors and plain numbers for enums: alignment 1 arrives as CENTER. The
	// slider's maximum and step precede its value in the file.
	dir.write("menu.json", R"({"type": "PackedScene", "root": {
		"class": "VBoxContainer", "name": "Menu",
		"properties": {"position": [100, 50], "custom_minimum_size": [300, 0], "alignment": 1},
		"children": [
			{"class": "Label", "name": "Title", "properties": {"text": "Paused", "horizontal_alignment": 1}},
			{"class": "Button", "name": "Resume", "properties": {"text": "Resume", "focus_neighbor_bottom": "../Quit"}},
			{"class": "HSlider", "name": "Volume", "properties": {"max_value": 1.0, "step": 0.1, "value": 0.5}},
			{"class": "Button", "name": "Quit", "properties": {"text": "Quit", "disabled": true,
				"size_flags_horizontal": 0, "tooltip_text": "Back to the title"}}]}})");
	std::string error;
	auto scene = loader.load_as<engine::PackedScene>("menu.json", &error);
	ASSERT_NE(scene, nullptr) << error;
	auto& menu = add(scene->instantiate_as<engine::VBoxContainer>());
	EXPECT_EQ(menu.get_position(), engine::Vector2(100, 50));
	EXPECT_DOUBLE_EQ(menu.get_size().x, 300.0);
	EXPECT_EQ(menu.alignment, engine::BoxContainer::Alignment::CENTER);
	EXPECT_EQ(menu.get_node<engine::Label>("Title")->get_text(), "Paused");
	auto* resume = menu.get_node<engine::Button>("Resume");
	auto* quit = menu.get_node<engine::Button>("Quit");
	ASSERT_NE(resume, nullptr);
	ASSERT_NE(quit, nullptr);
	// Resume has no size flags and fills the column's 300 pixels; Quit sets its horizontal flags
	// to 0 and so keeps its own minimum width.
	EXPECT_DOUBLE_EQ(resume->get_size().x, 300.0);
	EXPECT_LT(quit->get_size().x, 300.0); // shrinks to its text
	EXPECT_TRUE(quit->is_disabled());
	EXPECT_DOUBLE_EQ(menu.get_node<engine::HSlider>("Volume")->get_value(), 0.5);
	EXPECT_EQ(quit->tooltip_text, "Back to the title");
}

TEST_F(RegisterUiTypesTest, SceneFilesSetThemeOverridesByName) {
	// Both groups hold one good and one bad entry: a text where a font size belongs, and a number
	// where a colour belongs.
	dir.write("title.json", R"({"type": "PackedScene", "root": {"class": "Label", "properties": {
		"text": "ARENA",
		"theme_override_font_sizes": {"font_size": 96, "bad": "big"},
		"theme_override_colors": {"font_color": "#f4c448", "bad": 7}}}})");
	// Capturing starts before loading, so the warnings are caught whether they come from loading
	// or from building the nodes.
	engine::LogCapture log;
	auto scene = loader.load_as<engine::PackedScene>("title.json");
	ASSERT_NE(scene, nullptr);
	auto& title = add(scene->instantiate_as<engine::Label>());
	EXPECT_EQ(title.get_theme_font_size(), 96);
	EXPECT_EQ(title.get_theme_color("font_color"), engine::Color::from_html("#f4c448"));
	EXPECT_FALSE(title.theme_font_size_overrides().count("bad"));
	EXPECT_TRUE(log.contains("font size override 'bad'"));
	EXPECT_TRUE(log.contains("colour override 'bad'"));
}

} // namespace

namespace {

// Registers the types itself, so these tests can also run alone, without the fixture above having
// gone first.
class OptionButtonFileTest : public test::UiFixture {
protected:
	void SetUp() override {
		engine::register_core_types();
		engine::register_ui_types();
	}
	test::TempDir dir;
	engine::ResourceLoader loader{dir.path()};
};

TEST_F(OptionButtonFileTest, SceneFilesListChoicesAsTextsOrRecords) {
	engine::LogCapture log;
	// A plain text is a choice with defaults for the rest, a record can set id and disabled too,
	// and the 3 is neither.
	dir.write("options.json", R"({"type": "PackedScene", "root": {
		"class": "OptionButton", "name": "Difficulty",
		"properties": {"items": ["Easy", {"text": "Normal", "id": 7, "disabled": true}, 3], "selected": 1}}})");
	std::string error;
	auto scene = loader.load_as<engine::PackedScene>("options.json", &error);
	ASSERT_NE(scene, nullptr) << error;
	// The node is never added to the tree; the returned pointer owns it and the properties are
	// already set.
	auto options = scene->instantiate_as<engine::OptionButton>();
	ASSERT_NE(options, nullptr);
	ASSERT_EQ(options->get_item_count(), 2); // the number is no choice
	EXPECT_EQ(options->get_item(0).text, "Easy");
	EXPECT_EQ(options->get_item(1).id, 7);
	EXPECT_TRUE(options->get_item(1).disabled);
	// The index counts the choices that were kept. A scene file may select a disabled one.
	EXPECT_EQ(options->get_selected(), 1);
	EXPECT_TRUE(log.contains("OptionButton: an item wants a text or a record"));
}

} // namespace
