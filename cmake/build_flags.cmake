# The warning and hardening flags of every build, in one place.

# Warnings. Every target of the project compiles with project_warnings. They
# are errors only in the project's own builds (the development presets and
# scripts/test turn WARNINGS_AS_ERRORS on): a user's or a distribution's
# build must not break on a warning that a newer compiler adds.
option(WARNINGS_AS_ERRORS "Make compiler warnings errors (the project's own builds)" OFF)
set(project_warnings -Wall -Wextra -Wpedantic)
if(WARNINGS_AS_ERRORS)
	list(APPEND project_warnings -Werror)
endif()

# Hardening: the flags that Debian's dpkg-buildflags gives with
# hardening=+all, for the optimised builds that are installed and packaged.
# Sanitizer and fuzz builds go without: the sanitizers check more than these
# flags do, and _FORTIFY_SOURCE hides faults from AddressSanitizer. A build
# type that is not a release one (Debian's own builds use "None" and bring
# their flags) gets none of them either.
option(HARDENING "Build release programs with Debian's hardening flags" ON)
if(HARDENING AND NOT SANITIZE AND NOT FUZZ
		AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
	include(CheckCXXCompilerFlag)
	include(CheckLinkerFlag)
	# Level 2, as Debian 12 gives it: level 3 also checks the copies whose
	# size is known only at run time, which costs recipe_totals 5% of its
	# time in the rows of its report. Some compilers (Ubuntu's) define
	# _FORTIFY_SOURCE already; a second definition would be a warning.
	add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fPIE)
	check_cxx_compiler_flag(-fcf-protection cf_protection_supported)
	if(cf_protection_supported)
		add_compile_options(-fcf-protection)
	endif()
	check_linker_flag(CXX "-pie;LINKER:-z,relro;LINKER:-z,now" hardened_link_supported)
	if(NOT hardened_link_supported)
		message(FATAL_ERROR "The linker does not take -pie -z relro -z now; "
			"configure with -DHARDENING=OFF to build without the hardening flags.")
	endif()
	add_link_options(-pie LINKER:-z,relro LINKER:-z,now)
endif()
