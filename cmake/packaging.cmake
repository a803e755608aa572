# The packages that cpack makes of an installed release build: a Debian
# package and a .tar.gz, each holding the four programs, their manual pages,
# the copyright file, the changelog and lintian's overrides, and beside
# them the source archive. scripts/package makes them, each the same to the
# byte wherever, by whom and with whatever umask it is built.

set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_NAME ${package_name})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PROJECT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "four small Unix filters of line-oriented text reports")
set(CPACK_PACKAGE_DESCRIPTION
	"Each program reads a line-oriented text stream on standard input and
writes a plain-text report, in Portuguese words, on standard output:
recipe_totals sums the ingredients of corn and coconut recipe orders,
hemisphere_finder names the hemispheres of latitude and longitude records,
city_prize_ranking echoes prize records and ranks their cities by total
prize, and fuel_economy_report lists the cars whose distance per unit of
fuel is below their block's average. None opens files or keeps state
between runs.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The release programs link the C++ runtime in, so dpkg-shlibdeps finds only
# the C library.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# What lintian cannot see for itself, each with the reason.
install(FILES ${CMAKE_SOURCE_DIR}/cmake/lintian-overrides
	DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${package_name})

# Reproducible packages. cpack stores every file at SOURCE_DATE_EPOCH, which
# the packages' project file sets to the build's time unless cpack's own
# environment has it. It gives the files the modes that install() gives
# them, but the directories and the members of the Debian package the modes
# that the umask leaves: scripts/package sets the umask, as
# dpkg-buildpackage does.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake CONTENT
"if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
	set(ENV{SOURCE_DATE_EPOCH} ${source_date_epoch})
endif()
")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
# The Debian package then is reproducible; the .tar.gz is remade in a fixed
# order, and the source archive made, by reproducible_archives.cmake.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/reproducible_archives.cmake)
set(CPACK_TEXT_FILTERS_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_TEXT_FILTERS_SOURCES_IN_GIT ${sources_in_git})
set(CPACK_TEXT_FILTERS_SOURCE_ARCHIVE ${package_name}-${PROJECT_VERSION}-source)

include(CPack)
