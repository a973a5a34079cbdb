/*
 * Routes apply and unapply to the matching pair of entry_lists helpers. Both calls share
 * `_applied`, and `_filing()` must give the same answer in both, or an entry filed one way would
 * be taken back the other way.
 */
#include "game/effects/entry_list_effect.h"

namespace game {

void EntryListEffect::apply(int player_index) {
	if (_filing() == Filing::COUNTED) {
		entry_lists::add_counted(*this, _applied, _list_key(), _entry(), value, player_index);
	} else {
		entry_lists::append(*this, _applied, _list_key(), _entry(), player_index);
	}
}

void EntryListEffect::unapply(int player_index) {
	if (_filing() == Filing::COUNTED) {
		entry_lists::remove_counted(*this, _applied, _list_key(), _entry(), value, player_index);
	} else {
		entry_lists::remove(*this, _applied, _list_key(), _entry(), player_index);
	}
}

} // namespace game
