#include "engine/core/canvas_layer.h"
