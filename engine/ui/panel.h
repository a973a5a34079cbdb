#pragma once

#include "engine/ui/control.h"

namespace engine {

// A plain background: its "panel" style box. Children are placed by their anchors.
class Panel final : public Control {
	ENGINE_NODE(Panel, Control)
public:
	Panel() { _push_theme_type("Panel"); }
	void _draw(UiCanvas& canvas) override;
};

} // namespace engine
