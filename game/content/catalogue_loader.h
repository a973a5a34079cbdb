#pragma once

#include "game/content/catalogue_content.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class ResourceLoader;
class TranslationServer;
} // namespace engine

namespace game {

class ContentErrors;
class ItemService;
class Services;
class WaveData;

// Reads catalogue entries from content files, checks them and links the ids
// between them. Each ".json" file holds one entry and names its class in
// "type" ("ItemData", "WeaponData", ... see content/README.md); ".csv" files
// are translation sheets. A broken file (bad JSON, a missing field, a wrong
// type, an unknown id or effect class) is reported with its path and the
// JSON pointer of the field, and only that entry is left out.
class CatalogueLoader {
public:
	// The content folders of the base game, in catalogue order.
	static const std::vector<std::string>& base_folders();

	CatalogueLoader(engine::ResourceLoader& loader, ContentErrors& errors);

	// Every entry file under these content folders (recursively, by name).
	CatalogueContent read_folders(const std::vector<std::string>& folders);
	// One file into `into`; for tests and tools.
	void read_file(const std::string& path, CatalogueContent& into);
	// Resolves the ids between entries, looking in `content` first and then in
	// `catalogue` (the base game, when reading a pack). Entries whose
	// references fail, repeated ids and tiers without pools are reported and
	// dropped, until every kept entry is sound.
	void link(CatalogueContent& content, const ItemService* catalogue = nullptr);
	// What the base game must hold for the rules to work: the six difficulty
	// levels, the named consumables and characters, a zone.
	void check_base_game(const CatalogueContent& content);

private:
	template <class T>
	void _keep(std::vector<std::shared_ptr<T>>& list, std::shared_ptr<T> entry, const std::string& path);
	void _reference_error(const void* entry, std::string_view pointer, const std::string& message);
	std::string _origin_of(const void* entry) const;

	engine::ResourceLoader& _loader;
	ContentErrors& _errors;
	std::unordered_map<const void*, std::string> _origins;    // entry -> content path
	std::map<std::string, std::shared_ptr<WaveData>> _waves; // wave files by content path
};

// Builds the base game's catalogue from the content folder: reads and links
// every entry, installs a Text and an ItemService into `services` (unless
// they are there), empties the catalogue and fills it (the zones and the extra
// group templates go to the zones service), adds the translation sheets, unlocks
// the entries unlocked by default and builds the pools. Returns what was
// wrong; the game runs with whatever loaded.
ContentErrors load_base_catalogue(Services& services, engine::ResourceLoader& loader);

} // namespace game
