# The packages that cpack makes of an installed release build: a Debian
# package and a .tar.gz, each holding the four programs and their manual
# pages. scripts/package makes both.

set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_NAME text-filters)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Seed 977396c6 maintainers <maintainers@users.noreply.c-seed-977396c6.example>")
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

include(CPack)
