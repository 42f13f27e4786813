# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening Debian builds its own packages with (dpkg-buildflags with hardening=+all), for
# every build, so that what the tests run is what the package ships: a stack protector and
# stack clash checks, checked buffer functions, format strings checked, position-independent
# programs, and relocations made read-only at start. A flag the compiler or the target lacks
# (-fcf-protection is for x86 only) is left out.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

# GCC and clang both know these; -Wall, which turns -Wformat on, comes first.
add_compile_options(-Wformat -Werror=format-security)
foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "HAVE${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known})
    add_compile_options(${flag})
  endif()
endforeach()
# glibc checks buffers only in optimised code, and warns without optimisation.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)

check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_linker_flag(CXX "LINKER:-z,relro,-z,now" HAVE_BIND_NOW)
if(HAVE_BIND_NOW)
  add_link_options(LINKER:-z,relro,-z,now)
endif()
