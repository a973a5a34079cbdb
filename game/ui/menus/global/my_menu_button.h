#pragma once

#include "game/ui/menus/global/my_menu_button_parent.h"

namespace game {

// The ordinary menu button: its own focus, press and pointer notifications
// run the sound and press-lock handlers of MyMenuButtonParent.
class MyMenuButton : public MyMenuButtonParent {
	ENGINE_NODE(MyMenuButton, MyMenuButtonParent)
public:
	MyMenuButton() = default;

protected:
	void _ready();
};

} // namespace game
