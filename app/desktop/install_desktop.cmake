# Run by cmake --install after the program is in place. Expects BREVIK_BINDIR, BREVIK_PROGRAM_DIR,
# BREVIK_DATADIR (relative to the prefix) and BREVIK_DESKTOP_TEMPLATE. Links the program among
# the commands and writes the desktop entry with the program's installed path, which is only
# known now (cmake --install --prefix may choose another prefix than the build did).
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(bindir "${root}/${BREVIK_BINDIR}")
file(MAKE_DIRECTORY "${bindir}")
file(RELATIVE_PATH target "${CMAKE_INSTALL_PREFIX}/${BREVIK_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${BREVIK_PROGRAM_DIR}/brevik")
file(REMOVE "${bindir}/brevik")
file(CREATE_LINK "${target}" "${bindir}/brevik" SYMBOLIC)
message(STATUS "Linking: ${bindir}/brevik -> ${target}")

set(BREVIK_DESKTOP_EXEC "${CMAKE_INSTALL_PREFIX}/${BREVIK_BINDIR}/brevik")
set(entry "${root}/${BREVIK_DATADIR}/applications/brevik.desktop")
configure_file("${BREVIK_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
message(STATUS "Installing: ${entry}")
