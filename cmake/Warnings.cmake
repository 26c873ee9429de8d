# One warning set for all of our own targets.
function(brisklane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
  if(BRISKLANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
