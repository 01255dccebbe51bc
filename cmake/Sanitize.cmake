# QS_SANITIZE: every target, the credential library (C) included, built with
# AddressSanitizer (leaks too) and UndefinedBehaviorSanitizer; scripts/test
# builds this way into build-asan/ and runs the whole suite there. No report
# is recovered from: the first one ends the program, so that a test fails.
option(QS_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QS_SANITIZE)
  if(QS_FUZZ)
    message(FATAL_ERROR "QS_FUZZ brings its own sanitizers: leave QS_SANITIZE off")
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
