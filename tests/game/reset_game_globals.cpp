// Before each game test: the services built on first use are thrown away,
// so the next test (or app) finds none left by an earlier one.
#include "game/singletons/services.h"

#include "tests/support/global_reset.h"

namespace {

const test::GlobalReset reset_game_services{[] { game::Services::discard_for_tests(); }};

} // namespace
