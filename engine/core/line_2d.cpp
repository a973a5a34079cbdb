#include "engine/core/line_2d.h"
