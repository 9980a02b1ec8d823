# Fails unless a staged install holds the program and its desktop files.
foreach(file
    ${BINDIR}/groundel
    ${DATADIR}/applications/com.tarvex.Groundel.desktop
    ${DATADIR}/mime/packages/com.tarvex.Groundel.xml
    ${DATADIR}/metainfo/com.tarvex.Groundel.metainfo.xml
    ${DATADIR}/icons/hicolor/scalable/apps/com.tarvex.Groundel.svg
    ${DATADIR}/groundel/index.html
    ${DATADIR}/groundel/ReleaseNotes.htm)
  if(NOT EXISTS ${STAGE}/${file})
    message(FATAL_ERROR "missing from the install: ${file}")
  endif()
endforeach()
file(READ ${STAGE}/${DATADIR}/applications/com.tarvex.Groundel.desktop entry)
if(NOT entry MATCHES "Exec=groundel %f")
  message(FATAL_ERROR "the desktop entry does not start groundel on a file")
endif()
