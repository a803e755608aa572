# Run by cpack after it has made each package (CPACK_POST_BUILD_SCRIPTS).
# The .tar.gz of the programs is made again, the same to the byte from the
# same files: cpack lists them in the order the directories give and
# stamps the compressed stream with the time. Beside it goes the source
# archive, the files that git tracks. Both are made by GNU tar and gzip:
# names in a fixed order, owner and group root (0), modes rw-r--r-- and
# rwxr-xr-x whatever the umask, no time after SOURCE_DATE_EPOCH, and no time
# or name in the gzip header.

function(run_pipeline what)
	execute_process(${ARGN} RESULT_VARIABLE results)
	foreach(result ${results})
		if(NOT result EQUAL 0)
			message(FATAL_ERROR "${what}: ${results}")
		endif()
	endforeach()
endfunction()

set(epoch "$ENV{SOURCE_DATE_EPOCH}")
set(tar_options --format=gnu --owner=root:0 --group=root:0 --mode=u=rwX,go=rX
	--mtime=@${epoch} --clamp-mtime)

foreach(archive ${CPACK_PACKAGE_FILES})
	if(NOT archive MATCHES "\\.tar\\.gz$")
		continue()
	endif()
	# The archive is still in cpack's staging directory, which is copied to
	# CPACK_PACKAGE_DIRECTORY after this.
	get_filename_component(staging_dir ${archive} DIRECTORY)
	set(unpacked ${staging_dir}/_reproducible)
	file(REMOVE_RECURSE ${unpacked})
	file(MAKE_DIRECTORY ${unpacked})
	run_pipeline("unpacking ${archive}" COMMAND tar -xzf ${archive} -C ${unpacked})
	file(GLOB top_names RELATIVE ${unpacked} ${unpacked}/*)
	list(SORT top_names)
	run_pipeline("making ${archive} again"
		COMMAND tar ${tar_options} --sort=name -C ${unpacked} -cf - ${top_names}
		COMMAND gzip -9 --no-name
		OUTPUT_FILE ${archive})
	file(REMOVE_RECURSE ${unpacked})

	set(source_archive ${CPACK_PACKAGE_DIRECTORY}/${CPACK_TEXT_FILTERS_SOURCE_ARCHIVE}.tar.gz)
	if(NOT CPACK_TEXT_FILTERS_SOURCES_IN_GIT)
		message(STATUS "${source_archive} is not made: the sources are not in a git work tree")
		continue()
	endif()
	set(file_list ${staging_dir}/_source_files)
	run_pipeline("listing the files that git tracks"
		COMMAND git -C ${CPACK_TEXT_FILTERS_SOURCE_DIR} ls-files -z
		OUTPUT_FILE ${file_list})
	run_pipeline("making ${source_archive}"
		COMMAND tar ${tar_options} --transform=s|^|${CPACK_TEXT_FILTERS_SOURCE_ARCHIVE}/|S
			-C ${CPACK_TEXT_FILTERS_SOURCE_DIR} --no-recursion --null --files-from=${file_list} -cf -
		COMMAND gzip -9 --no-name
		OUTPUT_FILE ${source_archive})
	file(REMOVE ${file_list})
	message(STATUS "- package: ${source_archive} generated.")
endforeach()
