#pragma once

#include "engine/core/variant.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Effect;

// The effect classes that saved records can be rebuilt as, in a fixed order:
// a record becomes a new object of the first listed class whose identifier
// equals its "effect_id", filled from the record. Which classes are listed,
// and in which order, is content; the item catalogue exposes this list.
class EffectRegistry {
public:
	using Factory = std::function<std::shared_ptr<Effect>()>;

	// Lists `T` after the classes already listed.
	template <class T>
	void add_class() {
		add_class(T::ID, [] { return std::make_shared<T>(); });
	}
	void add_class(std::string_view id, Factory factory);
	// Lists the compiled effect classes: Effect, NullEffect, the consumable,
	// burn, structure, explosion, projectile and inert weapon effects.
	void add_base_classes();
	void clear() { _classes.clear(); }

	std::size_t size() const { return _classes.size(); }
	bool has_id(std::string_view id) const;
	// The listed identifiers, in order.
	std::vector<std::string> ids() const;
	// A new effect of the first class with the record's "effect_id", filled
	// from the record; null for an unknown or missing identifier.
	std::shared_ptr<Effect> instantiate(const engine::VariantMap& record) const;
	// Rebuilds a holder's list of effect records. Unknown identifiers are left
	// out with a warning, so the rest of the holder still loads.
	std::vector<std::shared_ptr<Effect>> instantiate_all(const engine::VariantList& records) const;

private:
	struct Entry {
		std::string id;
		Factory factory;
	};
	std::vector<Entry> _classes;
};

} // namespace game
