#pragma once

#include "engine/ui/margin_container.h"

#include <string>

namespace engine {
class Label;
}

namespace game {

// A small text panel (child `Label`) that shrinks to its text.
class Tooltip : public engine::PanelContainer {
	ENGINE_NODE(Tooltip, engine::PanelContainer)
public:
	Tooltip();
	// Sets the label's text; the panel shrinks to fit at the end of the frame.
	void set_text(std::string text);
	std::string get_text() const;

protected:
	void _ready();

private:
	engine::Label* _label() const;
	std::string _pending; // text set before the label was there
};

} // namespace game
