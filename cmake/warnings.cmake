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
		# float-cast-overflow is not in "undefined": a real too large for the
		# whole-number type it is cast to.
		target_compile_options(${target} PUBLIC -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
				-fno-sanitize-recover=undefined,float-cast-overflow)
		target_link_options(${target} PUBLIC -fsanitize=address,undefined,float-cast-overflow)
	endif()
endfunction()
