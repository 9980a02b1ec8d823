# The automation service: its adaptor generated from the introspection file, which is
# installed where D-Bus tools look for interface descriptions.
find_package(sdbus-c++ REQUIRED)
set(groundel_automation_xml ${CMAKE_CURRENT_LIST_DIR}/com.tarvex.Groundel.Application.xml)
set(groundel_automation_adaptor ${CMAKE_CURRENT_BINARY_DIR}/automation/GroundelAutomationAdaptor.h)
add_custom_command(OUTPUT ${groundel_automation_adaptor}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/automation
  COMMAND sdbus-c++-xml2cpp ${groundel_automation_xml} --adaptor=${groundel_automation_adaptor}
  DEPENDS ${groundel_automation_xml}
  COMMENT "Generating the automation adaptor")
target_sources(groundelappgui PRIVATE ${groundel_automation_adaptor})
# Only the service's own file sees the generated folder, so the other files keep their
# compile lines (and their cache entries).
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/AutomationService.cpp PROPERTIES
  INCLUDE_DIRECTORIES ${CMAKE_CURRENT_BINARY_DIR}/automation
  OBJECT_DEPENDS ${groundel_automation_adaptor})
# The batch and the service's rules are seen by the few files that use them; the program's
# other files keep their compile lines.
target_link_libraries(groundelappgui PUBLIC $<LINK_ONLY:groundelregressioncore> $<LINK_ONLY:groundelautomationcore>)
set(groundel_automation_users
  ${CMAKE_CURRENT_LIST_DIR}/AutomationService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app/GroundelApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../dialogs/GeoTestDlg.cpp)
set_property(SOURCE ${groundel_automation_users} APPEND PROPERTY INCLUDE_DIRECTORIES
  ${CMAKE_BINARY_DIR}/include/groundelregressioncore ${CMAKE_BINARY_DIR}/include/groundelautomationcore)
# Public: the window tests talk to the service as a client does.
target_link_libraries(groundelappgui PUBLIC SDBusCpp::sdbus-c++)
install(FILES ${groundel_automation_xml} DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/interfaces)
