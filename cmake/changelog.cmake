# cmake -DNEWS=NEWS.md -DOUTPUT=FILE -DPACKAGE=NAME -DVERSION=X.Y.Z
#       "-DMAINTAINER=NAME <ADDRESS>" -DEPOCH_FILE=FILE -P changelog.cmake
#
# Writes the releases in NEWS.md, from VERSION down, as the Debian changelog
# of a native package. Each "## X.Y.Z" heading starts an entry; its
# paragraphs and "- " items become the entry's items, wrapped to 78 columns,
# without the Markdown backquotes. Headings above VERSION, releases still to
# come, are left out. An entry is dated by its heading, as in
# "## 1.0.0 (2026-12-22)"; the entry of VERSION may go without, and then
# takes the time, in seconds since 1970, that EPOCH_FILE holds. Dates must
# fall from each entry to the next, as Debian's tools require.
cmake_minimum_required(VERSION 3.25)

set(width 78)

foreach(argument NEWS OUTPUT PACKAGE VERSION MAINTAINER EPOCH_FILE)
	if(NOT DEFINED ${argument})
		message(FATAL_ERROR "changelog.cmake: -D${argument}= is missing")
	endif()
endforeach()

# The seconds since 1970 at the start of DAY, written YYYY-MM-DD, in UTC.
function(epoch_of_day result day)
	string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" valid "${day}")
	set(year ${CMAKE_MATCH_1})
	set(month ${CMAKE_MATCH_2})
	set(day_of_month ${CMAKE_MATCH_3})
	# Days from the civil date, counting years from March so that the leap
	# day comes last.
	if(month LESS_EQUAL 2)
		math(EXPR year "${year} - 1")
		math(EXPR month "${month} + 9")
	else()
		math(EXPR month "${month} - 3")
	endif()
	math(EXPR era "${year} / 400")
	math(EXPR year_of_era "${year} - ${era} * 400")
	math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day_of_month} - 1")
	math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
	math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
	math(EXPR seconds "${days} * 86400")
	set(${result} ${seconds} PARENT_SCOPE)
endfunction()

# The date of a trailer line, as RFC 5322 writes it.
function(trailer_date result epoch)
	set(ENV{SOURCE_DATE_EPOCH} ${epoch})
	string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
	set(${result} "${date}" PARENT_SCOPE)
endfunction()

# The part of the text in the variable SOURCE before the first SEPARATOR,
# or all of it, in the variable TAKEN; SOURCE keeps what follows the
# separator. (The callers' variables have other names than these.)
function(take_until taken source separator)
	string(FIND "${${source}}" "${separator}" end)
	if(end EQUAL -1)
		set(${taken} "${${source}}" PARENT_SCOPE)
		set(${source} "" PARENT_SCOPE)
	else()
		string(SUBSTRING "${${source}}" 0 ${end} part)
		math(EXPR next "${end} + 1")
		string(SUBSTRING "${${source}}" ${next} -1 rest)
		set(${taken} "${part}" PARENT_SCOPE)
		set(${source} "${rest}" PARENT_SCOPE)
	endif()
endfunction()

# TEXT wrapped to `width` columns, the first line behind FIRST and the others
# behind REST.
function(wrap result first rest text)
	string(REPLACE "`" "" text "${text}")
	string(REGEX REPLACE "[ \t]+" " " text "${text}")
	string(STRIP "${text}" text)
	set(wrapped "")
	set(line "${first}")
	set(line_is_empty TRUE)
	while(NOT text STREQUAL "")
		take_until(word text " ")
		string(LENGTH "${line} ${word}" length)
		if(line_is_empty)
			string(APPEND line "${word}")
		elseif(length GREATER width)
			string(APPEND wrapped "${line}\n")
			set(line "${rest}${word}")
		else()
			string(APPEND line " ${word}")
		endif()
		set(line_is_empty FALSE)
	endwhile()
	set(${result} "${wrapped}${line}\n" PARENT_SCOPE)
endfunction()

file(READ "${EPOCH_FILE}" build_epoch)
string(STRIP "${build_epoch}" build_epoch)

set(changelog "")
set(entry_open FALSE)
set(last_epoch "")
set(item "")

# The item read so far, appended to the changelog.
macro(end_item)
	if(NOT item STREQUAL "")
		wrap(wrapped "${item_first}" "${item_rest}" "${item}")
		string(APPEND changelog "${wrapped}")
		set(item "")
	endif()
endmacro()

macro(end_entry)
	end_item()
	if(entry_open)
		trailer_date(date ${entry_epoch})
		string(APPEND changelog "\n -- ${MAINTAINER}  ${date}\n")
		set(entry_open FALSE)
	endif()
endmacro()

# The entry of `version`, dated by `note`, the words in brackets behind its
# heading.
macro(start_entry)
	end_entry()
	if(note MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
		epoch_of_day(entry_epoch "${note}")
	elseif(version STREQUAL VERSION)
		set(entry_epoch ${build_epoch})
	else()
		message(FATAL_ERROR "${NEWS}: the heading of ${version} needs the day it was released, "
			"as in \"## ${version} (YYYY-MM-DD)\"")
	endif()
	if(NOT last_epoch STREQUAL "" AND entry_epoch GREATER_EQUAL last_epoch)
		message(FATAL_ERROR "${NEWS}: ${version} is dated no earlier than the release above it")
	endif()
	set(last_epoch ${entry_epoch})
	if(NOT changelog STREQUAL "")
		string(APPEND changelog "\n")
	endif()
	string(APPEND changelog "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
	set(entry_open TRUE)
endmacro()

file(READ "${NEWS}" news)
set(started FALSE)
while(NOT news STREQUAL "")
	take_until(line news "\n")
	if(line MATCHES "^## ([^ ]+)( \\((.*)\\))?$")
		set(version "${CMAKE_MATCH_1}")
		set(note "${CMAKE_MATCH_3}")
		if(version STREQUAL VERSION)
			set(started TRUE)
		endif()
		if(started)
			start_entry()
		endif()
	elseif(NOT started)
	elseif(line MATCHES "^[ \t]*$")
		end_item()
	elseif(line MATCHES "^- (.*)")
		end_item()
		set(item_first "  * ")
		set(item_rest "    ")
		set(item "${CMAKE_MATCH_1}")
	elseif(line MATCHES "^  +- (.*)")
		end_item()
		set(item_first "    - ")
		set(item_rest "      ")
		set(item "${CMAKE_MATCH_1}")
	elseif(item STREQUAL "")
		set(item_first "  * ")
		set(item_rest "    ")
		set(item "${line}")
	else()
		string(APPEND item " ${line}")
	endif()
endwhile()
end_entry()

if(NOT started)
	message(FATAL_ERROR "${NEWS} has no heading \"## ${VERSION}\" for the version being built")
endif()
file(WRITE "${OUTPUT}" "${changelog}")
