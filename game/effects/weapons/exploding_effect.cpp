/*
 * Holds the numbers of an exploding weapon and derives the smoke amount and the shown chance from
 * them.
 */
#include "game/effects/weapons/exploding_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

#include <cmath>

namespace game {

// A scale of 1.25 with a base of 40 gives 50.
int ExplodingEffect::get_smoke_amount() const { return static_cast<int>(std::llround(scale * base_smoke_amount)); }

std::vector<std::string> ExplodingEffect::get_args(int) const {
	// Rounding removes the binary error of the product: 0.29 × 100 comes out just below 29 and
	// would otherwise not be whole.
	return {Utils::real_to_text(std::round(chance * 100.0))};
}

std::span<const Field<ExplodingEffect>> ExplodingEffect::fields() {
	static constexpr Field<ExplodingEffect> FIELDS[] = {
			field::real<&ExplodingEffect::chance>("chance"),
			field::text<&ExplodingEffect::explosion_scene>("explosion_scene").omitted_when_empty(),
			field::real<&ExplodingEffect::scale>("scale"),
			field::whole<&ExplodingEffect::base_smoke_amount>("base_smoke_amount"),
			field::whole<&ExplodingEffect::sound_db_mod>("sound_db_mod"),
	};
	return FIELDS;
}

} // namespace game
