# Warnings and sanitizers for our own targets; third-party code is left alone.
function(arena_target_defaults target)
	target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
	# GCC 12 reports std::string concatenation inside libstdc++ as overlapping
	# copies once it inlines at -O2 and above (GCC bug 105329): not our code.
	if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
		target_compile_options(${target} PRIVATE -Wno-restrict)
	endif()
	if(ARENA_WERROR)
		target_compile_options(${target} PRIVATE -Werror)
	endif()
	if(ARENA_SANITIZE)
		target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
		target_link_options(${target} PUBLIC -fsanitize=address,undefined)
	endif()
endfunction()
