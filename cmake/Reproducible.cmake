# Binaries that name no folder of the machine that built them: the source
# and build folders are written "." wherever the compiler would write them
# (debug information, the file names of assertions and of Qt's messages), so
# that the same sources built in any two folders give the same bytes, as a
# package's must. scripts/package builds with it; a developer's build keeps
# its full paths for the debugger and the sanitizers' reports.
option(QS_REPRODUCIBLE "Keep the build machine's folders out of the binaries" OFF)
if(QS_REPRODUCIBLE AND NOT MSVC)
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
  # The build tree's programs find their libraries relative to themselves:
  # an absolute RUNPATH would be gone once installed, but not from the build
  # ID the linker worked out over it.
  set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
endif()
