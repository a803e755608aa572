# The documents installed with the programs, in share/doc/text-filters, in
# the forms that a Debian package needs: `copyright`, the licence in LICENSE
# in Debian's machine-readable format, and `changelog.gz`, the releases in
# NEWS.md as the changelog of a native package.

set(package_name text-filters)
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package_name})

include(cmake/source_date_epoch.cmake)

# LICENSE is the MIT licence, which Debian names Expat: its copyright line,
# then the terms, which the copyright file holds indented by one space, with
# "." for each empty line.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
	message(FATAL_ERROR "LICENSE: no line \"Copyright (c) YEAR HOLDERS\" followed by the terms")
endif()
set(copyright_holders ${CMAKE_MATCH_1})
string(REPLACE "\n\n" "\n.\n" licence_terms "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " licence_terms " ${licence_terms}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/copyright @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${package_name}
Upstream-Contact: ${PROJECT_MAINTAINER}

Files: *
Copyright: ${copyright_holders}
License: Expat
${licence_terms}
")
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${doc_dir})

add_custom_command(OUTPUT changelog.gz
	COMMAND ${CMAKE_COMMAND} -DNEWS=${CMAKE_SOURCE_DIR}/NEWS.md -DOUTPUT=changelog
		-DPACKAGE=${package_name} -DVERSION=${PROJECT_VERSION} -DMAINTAINER=${PROJECT_MAINTAINER}
		-DEPOCH_FILE=${CMAKE_BINARY_DIR}/source_date_epoch -P ${CMAKE_SOURCE_DIR}/cmake/changelog.cmake
	COMMAND gzip -9 --no-name --force changelog
	DEPENDS ${CMAKE_SOURCE_DIR}/NEWS.md ${CMAKE_SOURCE_DIR}/cmake/changelog.cmake
		${CMAKE_BINARY_DIR}/source_date_epoch
	VERBATIM)
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${doc_dir})
