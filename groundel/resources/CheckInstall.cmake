# The install, checked as a user meets it: installed into a prefix of its own and started
# from there, far from the build tree.
#   -DSTEP=install -DBUILD=<build tree> -DPREFIX=<prefix>
#       installs the build into the prefix, emptied first;
#   -DSTEP=check -DBUILD=<build tree> -DPREFIX=<prefix> -DBINDIR=.. -DLIBDIR=.. -DDATADIR=..
#       -DSAMPLE=<model file>
#       fails unless the prefix holds the program and its desktop files, every program and
#       library there finds each library it needs without the build tree (ldd, RUNPATH), and
#       the installed program opens and analyses the sample model in its batch mode.

if(STEP STREQUAL "install")
  file(REMOVE_RECURSE ${PREFIX})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install into ${PREFIX} failed: ${status}")
  endif()
  return()
endif()

foreach(file
    ${BINDIR}/groundel
    lib/Tarvex/Crashpost
    ${DATADIR}/applications/com.tarvex.Groundel.desktop
    ${DATADIR}/mime/packages/com.tarvex.Groundel.xml
    ${DATADIR}/metainfo/com.tarvex.Groundel.metainfo.xml
    ${DATADIR}/icons/hicolor/scalable/apps/com.tarvex.Groundel.svg
    ${DATADIR}/groundel/index.html
    ${DATADIR}/groundel/methods.html
    ${DATADIR}/groundel/help.css
    ${DATADIR}/groundel/ReleaseNotes.htm)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "missing from the install: ${file}")
  endif()
endforeach()
file(READ ${PREFIX}/${DATADIR}/applications/com.tarvex.Groundel.desktop entry)
if(NOT entry MATCHES "Exec=groundel %f")
  message(FATAL_ERROR "the desktop entry does not start groundel on a file")
endif()

# Neither a library path of the caller's nor the build tree may help the installed files.
set(clean_env ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH --unset=LD_PRELOAD)
file(GLOB installed_libraries ${PREFIX}/${LIBDIR}/*.so*)
if(NOT installed_libraries)
  message(FATAL_ERROR "no library installed in ${PREFIX}/${LIBDIR}")
endif()
set(failures "")
foreach(file ${PREFIX}/${BINDIR}/groundel ${PREFIX}/lib/Tarvex/Crashpost ${installed_libraries})
  if(IS_SYMLINK ${file})
    continue()
  endif()
  execute_process(COMMAND ${clean_env} ldd ${file} OUTPUT_VARIABLE resolved ERROR_VARIABLE resolved)
  string(REGEX MATCHALL "[^\n]*not found[^\n]*" missing "${resolved}")
  if(missing)
    string(APPEND failures "${file} cannot find: ${missing}\n")
  endif()
  # The prefix lies in the build tree: only what resolves outside it counts.
  string(REGEX MATCHALL "=> [^ \n]+" targets "${resolved}")
  foreach(target ${targets})
    string(SUBSTRING "${target}" 3 -1 target)
    string(FIND "${target}" "${BUILD}/" in_build)
    string(FIND "${target}" "${PREFIX}/" in_prefix)
    if(in_build EQUAL 0 AND NOT in_prefix EQUAL 0)
      string(APPEND failures "${file} loads ${target} from the build tree\n")
    endif()
  endforeach()
  execute_process(COMMAND readelf -d ${file} OUTPUT_VARIABLE dynamic)
  string(REGEX MATCHALL "Library (runpath|rpath): [^\n]*" paths "${dynamic}")
  string(REPLACE "${PREFIX}/" "" searched "${paths}")
  string(FIND "${searched}" "${BUILD}" build_path)
  if(NOT build_path EQUAL -1)
    string(APPEND failures "${file} searches the build tree: ${paths}\n")
  endif()
  if(file STREQUAL "${PREFIX}/${BINDIR}/groundel" AND NOT paths STREQUAL "Library runpath: [$ORIGIN/../${LIBDIR}]")
    string(APPEND failures "the program does not look in the installed library folder: ${paths}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()

# The installed program itself, in its batch mode (no display needed): it opens the sample,
# analyses it and compares with what the file holds. The sample as shipped keeps no results,
# so Fail is the expected verdict; either verdict shows the program ran its test, while
# "Unable to open data file" or "Error during test" would not.
get_filename_component(run_dir ${PREFIX}/../install-run ABSOLUTE)
file(REMOVE_RECURSE ${run_dir})
file(MAKE_DIRECTORY ${run_dir})
get_filename_component(sample_name ${SAMPLE} NAME)
get_filename_component(sample_stem ${SAMPLE} NAME_WE)
file(COPY ${SAMPLE} DESTINATION ${run_dir})
file(WRITE ${run_dir}/sample.gnt "${sample_name}\n")
execute_process(
  COMMAND ${clean_env} XDG_CONFIG_HOME=${run_dir}/config XDG_STATE_HOME=${run_dir}/state
          XDG_CACHE_HOME=${run_dir}/cache ${PREFIX}/${BINDIR}/groundel ${run_dir}/sample.gnt
  WORKING_DIRECTORY ${run_dir}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT (status STREQUAL "0" OR status STREQUAL "1"))
  message(FATAL_ERROR "the installed program did not run its batch (${status}):\n${out}\n${err}")
endif()
if(NOT out MATCHES "Running #1 : ${sample_name} : [^\n]*\n(Pass|Fail)\n")
  message(FATAL_ERROR "the installed program did not test the sample:\n${out}\n${err}")
endif()
file(READ ${run_dir}/${sample_stem}_Log.html log)
if(NOT log MATCHES "No\\. of displacement grid results \\(new\\):</td><td>[1-9]")
  message(FATAL_ERROR "the installed program did not analyse the sample:\n${out}\n${err}")
endif()
