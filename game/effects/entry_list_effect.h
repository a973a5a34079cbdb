#pragma once

#include "game/effects/applied_entries.h"
#include "game/effects/effect.h"

#include <string>

namespace game {

// An effect that files one entry (a small list of values) in a list of the
// player's effects dictionary when given and takes exactly that entry back
// when taken away, even if its fields changed in between. A subclass says
// what the entry holds (`_entry`), under which key (`_list_key`, by default
// `custom_key`) and how it is filed (`_filing`).
class EntryListEffect : public Effect {
	ENGINE_OBJECT(EntryListEffect, Effect)
public:
	void apply(int player_index) override;
	void unapply(int player_index) override;

protected:
	enum class Filing {
		APPEND,  // one more entry per application
		COUNTED, // element 1 of one shared entry counts the applications' `value`s
	};
	virtual Filing _filing() const { return Filing::APPEND; }
	virtual std::string _list_key() const { return custom_key; }
	virtual engine::VariantList _entry() const = 0;

private:
	AppliedEntries _applied;
};

} // namespace game
