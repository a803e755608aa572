# source_date_epoch: the time, in seconds since 1970, that the changelog and
# the packages carry, so that two builds of the same sources give the same
# bytes: SOURCE_DATE_EPOCH when the environment sets it, else the time of
# the last commit, else the time of NEWS.md. The last is for sources
# unpacked from the source archive, where there is no git and every file
# carries the archive's time.

# sources_in_git: whether the sources are the top of a git work tree.
# Sources unpacked inside some other repository's tree are none of its
# commits.
execute_process(COMMAND git rev-parse --show-toplevel
	WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
	RESULT_VARIABLE git_failed OUTPUT_VARIABLE git_top ERROR_QUIET
	OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REAL_PATH ${CMAKE_SOURCE_DIR} source_dir)
set(sources_in_git FALSE)
if(NOT git_failed AND git_top STREQUAL source_dir)
	set(sources_in_git TRUE)
endif()

set(source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(source_date_epoch STREQUAL "" AND sources_in_git)
	execute_process(COMMAND git log -1 --format=%ct
		WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
		OUTPUT_VARIABLE source_date_epoch ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(source_date_epoch STREQUAL "")
	file(TIMESTAMP ${CMAKE_SOURCE_DIR}/NEWS.md source_date_epoch "%s" UTC)
endif()
if(NOT source_date_epoch MATCHES "^[0-9]+$")
	message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${source_date_epoch}', not a number of seconds")
endif()
# Rewritten only when the time changes, so that what is made from it is
# made again only then.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/source_date_epoch CONTENT "${source_date_epoch}\n")
