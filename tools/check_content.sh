#!/usr/bin/env bash
# Checks every file of content/ the way the game reads it and prints each
# problem with its file and field: entries, scene paths that load nothing,
# scenes missing a child the code reads, zones with other than 20 waves or
# fewer than three elites or two bosses. It also runs tools/make_content.py
# (each of its modes) into a copy of content/ and fails, listing the files,
# when the script would change any of them: a hand edit the script does not
# make would be lost the next time someone runs it. Exit status 0 when the
# content is sound.
#
#   tools/check_content.sh [build-folder]      (default: build/dev)
#   tools/check_content.sh --script            only the script check; needs
#                                              python3 alone, exits 77 (skip)
#                                              when it is missing
set -euo pipefail
cd "$(dirname "$0")/.."

check_script() {
	if ! command -v python3 >/dev/null 2>&1; then
		echo "check_content: python3 not found, the content script check is skipped" >&2
		return 77
	fi
	local work status=0 mode changed
	work=$(mktemp -d)
	trap 'rm -rf "$work"; trap - RETURN' RETURN
	for mode in "" "--enemies"; do
		rm -rf "$work/content"
		cp -R content "$work/content"
		# shellcheck disable=SC2086 # an empty mode adds no argument
		if ! python3 tools/make_content.py $mode --out "$work/content" >/dev/null; then
			echo "check_content: tools/make_content.py ${mode:-(all)} failed" >&2
			return 1
		fi
		changed=$(diff -rq content "$work/content" | sed -e "s|$work/content|(script)|g" || true)
		if [ -n "$changed" ]; then
			echo "check_content: tools/make_content.py ${mode:-(all)} changes content/; port the hand edits into the script:" >&2
			echo "$changed" >&2
			status=1
		fi
	done
	return "$status"
}

if [ "${1:-}" = "--script" ]; then
	check_script
	exit $?
fi

script_status=0
check_script || script_status=$?
if [ "$script_status" -ne 0 ] && [ "$script_status" -ne 77 ]; then
	exit "$script_status"
fi

build="${1:-build/dev}"
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
	cmake --preset dev -B "$build" >/dev/null
fi
cmake --build "$build" --target game_tests -j6 >/dev/null
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/tests/game_tests" --gtest_filter='BaseContent*' --gtest_brief=1
