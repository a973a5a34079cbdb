#include "game/ui/hud/ui_upgrade_to_process_element.h"
