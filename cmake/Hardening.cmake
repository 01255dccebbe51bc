# The hardening Debian builds its own packages with (what
# `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives on Debian 12):
# stack protector, format checks, fortified glibc calls, position-independent
# executables, read-only relocations bound at start (relro, bind-now). Every
# target gets them, the credential library that hands out the password above
# all. _FORTIFY_SOURCE needs the optimiser, so a Debug build goes without it,
# and so does a sanitized build: the fortified calls would bypass
# AddressSanitizer's own checks of the same calls. The flags are the ELF
# toolchain's: a Windows build goes without them.
option(QS_HARDENING "Build with the hardening flags of Debian's own packages" ON)
if(QS_HARDENING AND NOT WIN32)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES C CXX)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  if(NOT QS_SANITIZE AND NOT QS_FUZZ)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
