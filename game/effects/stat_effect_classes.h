#pragma once

namespace game {

class EffectRegistry;

// Lists the weapon bonus and value-list effects and the counted, computed
// and self-filing effects in `registry`, after the classes already there.
void add_stat_effect_classes(EffectRegistry& registry);

} // namespace game
