/*
 * Connects three button signals to inherited handlers, which the base constructor leaves
 * unconnected for its subclasses.
 */
#include "game/ui/menus/global/my_menu_button.h"

namespace game {

void MyMenuButton::_ready() {
	MyMenuButtonParent* self = this;
	focus_entered.connect(self, &MyMenuButtonParent::on_focus_entered);
	pressed.connect(self, &MyMenuButtonParent::on_pressed);
	mouse_entered.connect(self, &MyMenuButtonParent::on_mouse_entered);
}

} // namespace game
