# The installation and the Debian package, included at the end of the top CMakeLists.txt.
#   cmake --install BUILD --prefix PREFIX   the program, the tools, the man pages, the demo
#   packaging/build-deb.sh                  the .deb, built as Debian builds packages
include(GNUInstallDirs)
set(KEYEDIT_PACKAGE_MAINTAINER "" CACHE STRING
    "The package's maintainer, \"Name <address>\"; the packager sets it")

install(TARGETS keyedit ${KEYEDIT_TOOLS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Man pages are installed compressed, as Debian has them.
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
file(GLOB pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.1)
set(compressed)
foreach(page ${pages})
  get_filename_component(name ${page} NAME)
  set(out ${CMAKE_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -DIN=${page} -DOUT=${out} -P ${packaging}/gzip.cmake
    DEPENDS ${page} ${packaging}/gzip.cmake VERBATIM)
  list(APPEND compressed ${out})
endforeach()

# The documentation: the README, the copyright and the changelog, which names the maintainer.
set(doc ${CMAKE_BINARY_DIR}/doc)
set(KEYEDIT_CHANGELOG_MAINTAINER "${KEYEDIT_PACKAGE_MAINTAINER}")
if(NOT KEYEDIT_CHANGELOG_MAINTAINER)
  set(KEYEDIT_CHANGELOG_MAINTAINER "the keyedit authors")
endif()
configure_file(${packaging}/changelog.in ${doc}/changelog @ONLY)
add_custom_command(OUTPUT ${doc}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DIN=${doc}/changelog -DOUT=${doc}/changelog.gz -P ${packaging}/gzip.cmake
  DEPENDS ${doc}/changelog ${packaging}/gzip.cmake VERBATIM)
add_custom_target(installed_documents ALL DEPENDS ${compressed} ${doc}/changelog.gz)

install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md ${packaging}/copyright ${doc}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The demo installation, to be copied before use (see the README): installed, it is read-only.
install(DIRECTORY ${CMAKE_BINARY_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/keyedit/demo)

# ---- the package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keyedit)
if(KEYEDIT_PACKAGE_MAINTAINER)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KEYEDIT_PACKAGE_MAINTAINER}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen editor for the key files of the suite")
# Lines of at most 79 characters, as the package's control file wants them; an empty line
# parts two paragraphs.
set(CPACK_PACKAGE_DESCRIPTION
    "keyedit edits the catalogue files (.KEY files) of the suite's language
directory in a text terminal: their flag line, code lines, numbered groups and
the entries of eleven kinds, with the keyboard and the mouse. Every change
rewrites the whole key file in one step, so that a key file is always either
its old or its new contents.

The tools around it come along: msgc and hlpc compile message and help files
from text and back, scrview shows screen dumps as text, ANSI colours or HTML,
keycheck checks key files as keyedit reads them, keycat lists them as text
for review and as a textconv driver of git, and keyset makes keyedit's changes
from the command line and from scripts. A demo installation to copy and try
keyedit on is in /usr/share/keyedit/demo.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
