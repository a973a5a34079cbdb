#!/usr/bin/env bash
# Checks every file of content/ the way the game reads it and prints each
# problem with its file and field: entries, scene paths that load nothing,
# scenes missing a child the code reads, zones with other than 20 waves or
# fewer than three elites or two bosses. Exit status 0 when the content is sound.
#
#   tools/check_content.sh [build-folder]      (default: build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
	cmake --preset dev -B "$build" >/dev/null
fi
cmake --build "$build" --target game_tests -j8 >/dev/null
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/tests/game_tests" --gtest_filter='BaseContent*' --gtest_brief=1
