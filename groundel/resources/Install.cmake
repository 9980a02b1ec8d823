# What `cmake --install` puts in place: the program with its libraries, the desktop entry, the
# MIME type of data files, the icons, the AppStream metainfo and the help pages.
set(groundel_resources ${CMAKE_CURRENT_SOURCE_DIR}/resources)

install(TARGETS groundel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(lib groundelapp groundelappcore tvwin groundelcal pellarcore vistanecore tvdata tvutil tvnumeric
            tarvexcore tarvexsectionprofiles pellar vistane)
  if(TARGET ${lib})
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      set_target_properties(${lib} PROPERTIES INSTALL_RPATH "$ORIGIN")
      # OPTIONAL: a build of the program alone (scripts/run) need not build every library.
      install(TARGETS ${lib} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP OPTIONAL)
    endif()
  endif()
endforeach()

install(FILES ${groundel_resources}/com.tarvex.Groundel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${groundel_resources}/com.tarvex.Groundel.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${groundel_resources}/com.tarvex.Groundel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${groundel_resources}/com.tarvex.Groundel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${groundel_resources}/application-x-groundel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
install(DIRECTORY ${groundel_resources}/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/groundel)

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
  # A staged install holds every file the desktop needs.
  add_test(NAME groundel_install
           COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${CMAKE_CURRENT_BINARY_DIR}/stage
                   ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component Unspecified)
  set_tests_properties(groundel_install PROPERTIES FIXTURES_SETUP groundel_staged)
  add_test(NAME groundel_install_contents
           COMMAND ${CMAKE_COMMAND} -DSTAGE=${CMAKE_CURRENT_BINARY_DIR}/stage${CMAKE_INSTALL_PREFIX}
                   -DBINDIR=${CMAKE_INSTALL_BINDIR} -DDATADIR=${CMAKE_INSTALL_DATADIR}
                   -P ${groundel_resources}/CheckInstall.cmake)
  set_tests_properties(groundel_install_contents PROPERTIES FIXTURES_REQUIRED groundel_staged)
endif()
