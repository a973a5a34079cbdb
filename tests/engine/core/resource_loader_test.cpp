/*
 * Checks how resources are loaded from a content folder: which paths are accepted, how JSON
 * becomes a typed object, when the cache answers, and what the error messages say. Each fixture
 * test gets its own temporary folder, a loader rooted there and a log capture, with Recipe
 * registered as a resource class. A path is normalized first, links are then resolved, and the
 * loader for the extension reads the file. A failed load returns null and puts the reason in the
 * error string.
 */
#include "engine/core/resource_loader.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using engine::ResourceLoader;

// A small resource with one property each of text, real and whole-number type, so that the
// conversion of each can be tested.
class Recipe : public engine::Resource {
	ENGINE_OBJECT(Recipe, engine::Resource)
public:
	std::string title;
	double cost = 0.0;
	int servings = 1;
};

class ResourceLoaderTest : public ::testing::Test {
protected:
	void SetUp() override {
		engine::register_core_types();
		// The names given here are the keys a JSON file must use; the setters take typed values,
		// so a mismatch is reported before a Recipe sees it.
		engine::ClassDB::get()
				.register_class<Recipe>()
				.property("title", [](const Recipe& r) { return r.title; }, [](Recipe& r, std::string v) { r.title = v; })
				.property("cost", [](const Recipe& r) { return r.cost; }, [](Recipe& r, double v) { r.cost = v; })
				.property("servings", [](const Recipe& r) { return r.servings; }, [](Recipe& r, int v) { r.servings = v; });
	}

	test::TempDir dir;
	// Built from the folder's path, so it must stay declared after dir: members are initialized in
	// the order of declaration.
	ResourceLoader loader{dir.path()};
	engine::LogCapture log;
};

TEST(ResourceLoaderPaths, StayInsideTheContentFolder) {
	struct Case {
		const char* path;
		const char* normal; // nullptr: refused
	};
	const Case cases[] = {
			{"items/a.json", "items/a.json"},
			{"res://items/a.json", "items/a.json"},
			{"items/./a.json", "items/a.json"},
			{"items//a.json", "items/a.json"},
			{"../secret.json", nullptr},
			{"items/../../secret.json", nullptr},
			{"items/../a.json", nullptr}, // no climbing at all, even back inside
			{"/etc/passwd", nullptr},
			{"res:///etc/passwd", nullptr},
			{"C:/Windows/win.ini", nullptr},
			{"items\\a.json", nullptr},
			{"", nullptr},
			{"res://", nullptr},
			{"./", nullptr},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.path);
		std::string error;
		// Works on the text of the path alone and needs no loader or existing file, which is why
		// the cases can name files that were never written.
		std::optional<std::string> normal = ResourceLoader::normalize(c.path, &error);
		if (c.normal) {
			ASSERT_TRUE(normal.has_value()) << error;
			EXPECT_EQ(*normal, c.normal);
		} else {
			EXPECT_FALSE(normal.has_value());
			EXPECT_NE(error.find(c.path), std::string::npos) << "the message names the path: " << error;
		}
	}
}

TEST_F(ResourceLoaderTest, RefusesAPathThatClimbsOutWithoutReadingIt) {
	// The file exists and the path below does lead back to it, so the null result comes from the
	// '..' and not from a missing file.
	dir.write("inside/recipe.json", R"({"type": "Recipe", "title": "soup"})");
	ResourceLoader inner(dir.path() / "inside");
	std::string error;
	EXPECT_EQ(inner.load("../inside/recipe.json", &error), nullptr);
	EXPECT_NE(error.find("'..'"), std::string::npos) << error;
	EXPECT_FALSE(inner.read_text("../inside/recipe.json").has_value());
	EXPECT_TRUE(log.contains("climbs out"));
}

// Links are followed before the check: one that leads out of the content
// folder is refused by every reader, one that stays inside is read.
TEST_F(ResourceLoaderTest, RefusesLinksThatLeadOutOfTheContentFolder) {
	dir.write("outside/secret.json", R"({"type": "Recipe", "title": "secret"})");
	dir.write("content/food/soup.json", R"({"type": "Recipe", "title": "soup"})");
	const std::filesystem::path content = dir.path() / "content";
	std::filesystem::create_symlink(dir.path() / "outside" / "secret.json", content / "leak.json");
	std::filesystem::create_directory_symlink(dir.path() / "outside", content / "shared");
	// A relative link target is taken from the folder holding the link, so from content/food two
	// steps up reach the folder that contains outside.
	std::filesystem::create_symlink("../../outside/secret.json", content / "food" / "relative_leak.json");
	std::filesystem::create_symlink("soup.json", content / "food" / "alias.json");
	// The target is absolute but still lies in the content folder: what counts is where a link
	// ends, not how it is written.
	std::filesystem::create_directory_symlink(content / "food", content / "meals");
	ResourceLoader inner(content);
	for (const char* path : {"leak.json", "shared/secret.json", "food/relative_leak.json"}) {
		SCOPED_TRACE(path);
		// Emptied for each path, so that an entry left by the previous one cannot satisfy the log
		// check.
		log.clear();
		std::string error;
		EXPECT_EQ(inner.load(path, &error), nullptr);
		EXPECT_NE(error.find(std::string("'") + path + "'"), std::string::npos) << error;
		EXPECT_NE(error.find("only paths inside the content folder are read"), std::string::npos) << error;
		EXPECT_TRUE(log.contains("ResourceLoader: "));
		EXPECT_FALSE(inner.read_text(path).has_value());
		EXPECT_FALSE(inner.exists(path));
		// The loader's methods and the static resolver must agree; a caller using resolve_in
		// directly gets the same refusal.
		EXPECT_FALSE(ResourceLoader::resolve_in(content, path).has_value());
	}
	for (const char* path : {"food/alias.json", "meals/soup.json"}) {
		SCOPED_TRACE(path);
		std::shared_ptr<Recipe> soup = inner.load_as<Recipe>(path);
		ASSERT_NE(soup, nullptr);
		EXPECT_EQ(soup->title, "soup");
	}
	// A file not made yet is inside: it is reported missing when read, not refused.
	EXPECT_TRUE(ResourceLoader::resolve_in(content, "food/new.json").has_value());
}

TEST_F(ResourceLoaderTest, BuildsTypedResourcesAndCachesThem) {
	dir.write("food/soup.json", R"({"type": "Recipe", "title": "soup", "cost": 2.5, "servings": 4})");
	std::shared_ptr<Recipe> soup = loader.load_as<Recipe>("res://food/soup.json");
	ASSERT_NE(soup, nullptr);
	EXPECT_EQ(soup->title, "soup");
	EXPECT_EQ(soup->cost, 2.5);
	EXPECT_EQ(soup->servings, 4); // read as a real, taken as a whole number
	EXPECT_EQ(soup->get_path(), "food/soup.json");
	EXPECT_TRUE(loader.is_cached("food/soup.json"));
	// Another spelling of the path normalizes to the same cache key, so the very same object comes
	// back.
	EXPECT_EQ(loader.load("food/./soup.json"), soup);
	loader.clear_cache();
	// The first soup is still held here, so its address cannot be reused and a different pointer
	// proves that the file was loaded again.
	EXPECT_NE(loader.load("food/soup.json"), soup);
}

TEST_F(ResourceLoaderTest, RefusesBrokenFilesNamingTheFileAndTheField) {
	struct Case {
		const char* text;
		const char* expected; // part of the message
	};
	// Messages give the file, then the place: a JSON pointer such as /cost for a wrong field, or a
	// line number for a syntax error. In the last case the value is missing on the third line,
	// hence "bad.json:3:".
	const Case cases[] = {
			{R"({"type": "Recipe", "titel": "soup"})", "bad.json: /titel: unknown property 'titel' of Recipe"},
			{R"({"type": "Recipe", "servings": 2.5})", "bad.json: /servings: property 'servings' of Recipe wants int"},
			{R"({"type": "Recipe", "cost": "cheap"})", "/cost: property 'cost' of Recipe wants real"},
			{R"({"type": "Spaceship"})", "bad.json: /type: unknown resource class 'Spaceship'"},
			{R"({"type": "Node"})", "unknown resource class 'Node'"},
			{R"({"title": "soup"})", "bad.json: /type:"},
			{R"([1, 2])", "a resource file holds a JSON object"},
			{"{\n  \"type\": \"Recipe\",\n  \"title\": }", "bad.json:3:"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		dir.write("bad.json", c.text);
		// All cases reuse one file name, so the cache is emptied to have each text read afresh.
		loader.clear_cache();
		std::string error;
		EXPECT_EQ(loader.load("bad.json", &error), nullptr);
		EXPECT_NE(error.find(c.expected), std::string::npos) << error;
	}
	EXPECT_TRUE(log.contains("bad.json"));
}

TEST_F(ResourceLoaderTest, ReportsMissingFilesAndWrongKinds) {
	std::string error;
	EXPECT_EQ(loader.load("nowhere.json", &error), nullptr);
	EXPECT_NE(error.find("nowhere.json"), std::string::npos);
	// This file does not exist either, yet the message is about the extension, for which no loader
	// is registered.
	EXPECT_EQ(loader.load("picture.xyz", &error), nullptr);
	EXPECT_NE(error.find("'.xyz'"), std::string::npos) << error;

	// The scene itself is a valid resource. It is load_as that refuses it, because the loaded
	// object is not of the type asked for.
	dir.write("scene.json", R"({"type": "PackedScene", "root": {"class": "Node"}})");
	EXPECT_EQ(loader.load_as<Recipe>("scene.json", &error), nullptr);
	EXPECT_NE(error.find("not a Recipe"), std::string::npos) << error;
}

TEST_F(ResourceLoaderTest, UsesFormatLoadersByExtension) {
	dir.write("notes/a.txt", "hello");
	// The callback receives both the location on disk and the path within the content folder.
	// Joining the two in the title lets the test check both: "a.txt" from the file name, then
	// "notes/a.txt".
	loader.add_format(".txt", [](const std::filesystem::path& file, const std::string& path, std::string& error) {
		auto recipe = std::make_shared<Recipe>();
		recipe->title = file.filename().string() + " " + path;
		(void)error;
		return recipe;
	});
	auto note = loader.load_as<Recipe>("notes/a.txt");
	ASSERT_NE(note, nullptr);
	EXPECT_EQ(note->title, "a.txt notes/a.txt");
}

} // namespace
