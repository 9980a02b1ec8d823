# What `cmake --install` puts in place: the program with its libraries, the desktop entry, the
# MIME type of data files, the icons, the AppStream metainfo and the help pages.
set(groundel_resources ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS groundel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The shared libraries of ours that `target` loads: its link closure, private links included,
# walked through every target on the way (static and interface ones too). Outside libraries
# (imported targets, plain names) are the system's.
function(groundel_shared_link_closure target out)
  set(seen ${target})
  set(pending ${target})
  set(closure)
  while(pending)
    list(POP_FRONT pending current)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${current} ${property})
      if(NOT links)
        continue()
      endif()
      foreach(link IN LISTS links)
        # A static library's private links reach its users as $<LINK_ONLY:...>.
        if(link MATCHES "^\\$<LINK_ONLY:([^<>]+)>$")
          set(link ${CMAKE_MATCH_1})
        endif()
        if(NOT TARGET ${link})
          continue()
        endif()
        get_target_property(aliased ${link} ALIASED_TARGET)
        if(aliased)
          set(link ${aliased})
        endif()
        get_target_property(imported ${link} IMPORTED)
        if(link IN_LIST seen OR imported)
          continue()
        endif()
        list(APPEND seen ${link})
        list(APPEND pending ${link})
        get_target_property(type ${link} TYPE)
        if(type STREQUAL "SHARED_LIBRARY")
          list(APPEND closure ${link})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# Walked once every folder has defined its targets, so that a library linked before its own
# folder is read is found too. Each library finds the others beside it.
function(groundel_install_libraries)
  groundel_shared_link_closure(groundel libraries)
  # Shipped beside the program although it does not load them.
  foreach(lib tarvexcore tarvexsectionprofiles)
    if(TARGET ${lib} AND NOT lib IN_LIST libraries)
      list(APPEND libraries ${lib})
      add_dependencies(groundel ${lib})
    endif()
  endforeach()
  foreach(lib IN LISTS libraries)
    set_target_properties(${lib} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${lib} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP)
  endforeach()
  # The crash-report sender, where the support library looks for it beside an installed
  # program's libraries; built with the program, so that an install after building the
  # program alone finds it.
  if(TARGET Crashpost)
    add_dependencies(groundel Crashpost)
    set_target_properties(Crashpost PROPERTIES INSTALL_RPATH "$ORIGIN/../../${CMAKE_INSTALL_LIBDIR}")
    install(TARGETS Crashpost RUNTIME DESTINATION lib/Tarvex)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL groundel_install_libraries)

install(FILES ${groundel_resources}/com.tarvex.Groundel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${groundel_resources}/com.tarvex.Groundel.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${groundel_resources}/com.tarvex.Groundel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${groundel_resources}/com.tarvex.Groundel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${groundel_resources}/application-x-groundel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
install(DIRECTORY ${groundel_resources}/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/groundel)
# An uninstalled build finds the help book where an installed one does: share/groundel beside
# the program's bin folder, here a link to the book in the sources.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/share)
file(CREATE_LINK ${groundel_resources}/help ${CMAKE_BINARY_DIR}/share/groundel RESULT groundel_help_link SYMBOLIC)
if(NOT groundel_help_link EQUAL 0)
  message(WARNING "The uninstalled build will not find the help book: ${groundel_help_link}")
endif()

if(GROUNDEL_BUILD_TESTS)
  find_program(GROUNDEL_DESKTOP_FILE_VALIDATE desktop-file-validate)
  if(GROUNDEL_DESKTOP_FILE_VALIDATE)
    add_test(NAME groundel_desktop_entry
             COMMAND ${GROUNDEL_DESKTOP_FILE_VALIDATE} ${groundel_resources}/com.tarvex.Groundel.desktop)
  endif()
  find_program(GROUNDEL_APPSTREAMCLI appstreamcli)
  if(GROUNDEL_APPSTREAMCLI)
    add_test(NAME groundel_metainfo
             COMMAND ${GROUNDEL_APPSTREAMCLI} validate --no-net
                     ${groundel_resources}/com.tarvex.Groundel.metainfo.xml)
  endif()
  # An install into a prefix of its own holds every file the desktop needs, and the program
  # installed there starts without the build tree. Not in the sanitizer build, which CI builds
  # without the program: the first pass checks the install.
endif()
if(GROUNDEL_BUILD_TESTS AND NOT GROUNDEL_SANITIZE)
  set(check_prefix ${CMAKE_CURRENT_BINARY_DIR}/install-check/prefix)
  add_test(NAME groundel_install
           COMMAND ${CMAKE_COMMAND} -DSTEP=install -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${check_prefix}
                   -P ${groundel_resources}/CheckInstall.cmake)
  set_tests_properties(groundel_install PROPERTIES FIXTURES_SETUP groundel_installed)
  add_test(NAME groundel_install_contents
           COMMAND ${CMAKE_COMMAND} -DSTEP=check -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${check_prefix}
                   -DBINDIR=${CMAKE_INSTALL_BINDIR} -DLIBDIR=${CMAKE_INSTALL_LIBDIR}
                   -DDATADIR=${CMAKE_INSTALL_DATADIR} -DSAMPLE=${CMAKE_SOURCE_DIR}/examples/station-box.gnd
                   -P ${groundel_resources}/CheckInstall.cmake)
  set_tests_properties(groundel_install_contents PROPERTIES FIXTURES_REQUIRED groundel_installed)
endif()
