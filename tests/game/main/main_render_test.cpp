// The wave scene drawn off-screen at 1920x1080 at a fixed seed, each picture
// written as a PNG beside the test's other renders: solo wave 10, four
// players walking apart with the camera zoomed out, the wave-20 boss with its
// bar, and the dimmed arena of a wave's end.
#include "game/entities/units/enemies/boss.h"
#include "game/global/entity_spawner.h"
#include "game/global/my_camera.h"
#include "game/ui/hud/player_ui_elements.h"
#include "game/ui/hud/ui_dim_screen.h"
#include "game/ui/hud/ui_progress_bar.h"
#include "tests/game/main/wave_scene_fixture.h"

#include "engine/sdl/offscreen.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/texture_cache.h"
#include "engine/sdl/ui_painter.h"

#include <filesystem>
#include <set>
#include <tuple>

namespace {

using engine::Rgba8;
using game::Main;

constexpr engine::PixelSize SIZE{1920, 1080};

class MainRenderTest : public wave_test::WaveSceneFixture {
protected:
	void SetUp() override {
		WaveSceneFixture::SetUp();
		sdl = std::make_unique<engine::SdlContext>(engine::SdlContext::Options{.headless = true});
		target = engine::Offscreen::create(SIZE);
		ASSERT_NE(target, nullptr);
		renderer = std::make_unique<engine::Renderer>(target->renderer(),
				engine::Renderer::Options{.content_dir = test::content_dir(), .logical_size = SIZE, .clear_colour = {0, 0, 0, 255}});
		painter = std::make_unique<engine::UiPainter>(target->renderer(), &renderer->textures());
		renderer->add_item_drawer(painter->item_drawer());
		invulnerable = true; // the players stand through the whole picture-taking
		services->utils().set_texture_size_source([this](const engine::TextureRef& texture) {
			engine::PixelSize size = renderer->textures().get(texture).size;
			return engine::Vector2(size.width, size.height);
		});
	}
	void TearDown() override {
		WaveSceneFixture::TearDown();
		painter.reset();
		renderer.reset();
		target.reset();
	}
	// Draws the tree and writes it as `name`.png; the picture must not be blank.
	void draw(const std::string& name) {
		renderer->draw_tree(tree);
		painter->draw_overlays(*gui);
		std::filesystem::create_directories(test::output_dir());
		EXPECT_TRUE(target->save_png(test::output_dir() + "/wave_" + name + ".png"));
		std::set<std::tuple<int, int, int>> colours;
		for (int y = 4; y < SIZE.height; y += 37) {
			for (int x = 4; x < SIZE.width; x += 37) {
				const Rgba8 p = target->pixel(x, y);
				colours.insert({p.r / 16, p.g / 16, p.b / 16});
			}
		}
		EXPECT_GT(colours.size(), 12u) << name << " looks blank";
	}
	// The mean brightness of a coarse grid of the picture.
	double brightness() const {
		double sum = 0.0;
		int count = 0;
		for (int y = 8; y < SIZE.height; y += 24) {
			for (int x = 8; x < SIZE.width; x += 24) {
				const Rgba8 p = target->pixel(x, y);
				sum += p.r + p.g + p.b;
				++count;
			}
		}
		return sum / count;
	}
	// Player 1's HUD life bar shows red near its start.
	void expect_hud(Main& main) {
		const game::PlayerUIElements& first = main.get_players_ui().at(0);
		const engine::Vector2 bar = first.life_bar.get()->get_global_position();
		const Rgba8 p = target->pixel(static_cast<int>(bar.x) + 14, static_cast<int>(bar.y) + 10);
		EXPECT_GT(p.r, 150);
		EXPECT_LT(p.g, 110);
	}

	std::unique_ptr<engine::Offscreen> target;
	std::unique_ptr<engine::Renderer> renderer;
	std::unique_ptr<engine::UiPainter> painter;
};

TEST_F(MainRenderTest, SoloWaveTen) {
	Main& main = open(10, 1);
	run_for(9.0);
	EXPECT_GT(main.get_node<game::EntitySpawner>("EntitySpawner")->enemies.size(), 0u);
	draw("10_solo");
	expect_hud(main);
}

TEST_F(MainRenderTest, FourPlayersApartZoomTheCameraOut) {
	Main& main = open(10, 4);
	auto* camera = main.get_node<game::MyCamera>("Camera");
	const engine::Rect2 bounds = camera->get_max_bounds();
	const engine::Vector2 corners[] = {{0.15, 0.2}, {0.85, 0.2}, {0.15, 0.85}, {0.85, 0.85}};
	for (int tick = 0; tick < 6 * 60; ++tick) {
		for (int i = 0; i < 4; ++i) {
			const engine::Vector2 goal = bounds.position + bounds.size * corners[i];
			auto* player = main.get_players()[static_cast<std::size_t>(i)].get();
			const engine::Vector2 here = player->get_global_position();
			player->set_global_position(here + (goal - here) * 0.02);
		}
		tree.step(wave_test::TICK);
	}
	EXPECT_GT(camera->get_zoom().x, 1.2);
	draw("10_four_players");
	expect_hud(main);
}

TEST_F(MainRenderTest, TheWaveTwentyBossWithItsBar) {
	Main& main = open(20, 1);
	auto* spawner = main.get_node<game::EntitySpawner>("EntitySpawner");
	for (int tick = 0; tick < 10 * 60 && spawner->bosses.empty(); ++tick) {
		tree.step(wave_test::TICK);
	}
	ASSERT_FALSE(spawner->bosses.empty());
	auto* boss = dynamic_cast<game::Boss*>(spawner->bosses.front().get());
	ASSERT_NE(boss, nullptr);
	// Brought into view beside the player, then hurt so its bar has something to show.
	boss->set_global_position(main.get_players()[0].get()->get_global_position() + engine::Vector2(320, -60));
	boss->current_stats.health = boss->max_stats.health * 2 / 3;
	boss->health_updated.emit(boss, boss->current_stats.health, boss->max_stats.health);
	tree.step(wave_test::TICK);
	ASSERT_NE(boss->get_life_bar(), nullptr);
	EXPECT_TRUE(boss->get_life_bar()->is_visible_in_tree());
	draw("20_boss");
	expect_hud(main);
	// The bar's filled start, over the boss's head: not the floor's dark grey.
	const engine::Vector2 bar = main.get_node<game::MyCamera>("Camera")->world_to_screen(
			boss->get_global_position() + boss->get_life_bar()->get_position() + engine::Vector2(20, 6));
	const Rgba8 fill = target->pixel(static_cast<int>(bar.x), static_cast<int>(bar.y));
	EXPECT_GT(fill.g, 110) << "at " << bar.x << ", " << bar.y << ": " << int(fill.r) << " " << int(fill.g) << " " << int(fill.b);
}

TEST_F(MainRenderTest, TheArenaDimsAtTheWaveEnd) {
	Main& main = open(10, 1);
	run_for(3.0);
	draw("10_before_dim");
	const double lit = brightness();
	auto* dim = main.get_node<game::UIDimScreen>("UI/DimScreen");
	ASSERT_NE(dim, nullptr);
	dim->dim();
	run_for(1.2);
	EXPECT_NEAR(dim->get_opacity(), game::UIDimScreen::DIM_OPACITY, 1e-6);
	draw("10_dimmed");
	EXPECT_LT(brightness(), lit * 0.75);
}

} // namespace
