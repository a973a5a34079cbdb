/*
 * Keeps one process-wide pointer to the installed font source, null until set.
 */
#include "engine/core/font_source.h"

namespace engine {

namespace {
FontSource* g_current = nullptr;
} // namespace

FontSource* FontSource::current() { return g_current; }

void FontSource::set_current(FontSource* source) { g_current = source; }

} // namespace engine
