/*
 * Holds the single process-wide pointer through which callers reach the installed image size
 * source.
 */
#include "engine/core/image_size_source.h"

namespace engine {

namespace {
ImageSizeSource* g_current = nullptr;
} // namespace

ImageSizeSource* ImageSizeSource::current() { return g_current; }

void ImageSizeSource::set_current(ImageSizeSource* source) { g_current = source; }

} // namespace engine
