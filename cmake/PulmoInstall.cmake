# What `cmake --install` puts under its prefix, and the Debian package made of it (cpack):
#
#   bin/pulmo, bin/pulmo-db        links to the programs in lib/pulmo, for the PATH
#   lib/pulmo/pulmo, pulmo-db      the programs
#   lib/pulmo/Reports/             the report files: the program looks for them in a Reports folder beside itself
#                                  (it follows the link in bin/ to the program's own folder)
#   lib/pulmo/lib/                 the project's shared libraries that a program does not hold itself
#                                  (found from the programs through their RPATH, $ORIGIN/lib)
#   share/applications/pulmo.desktop   the desktop menu's entry
#   share/icons/hicolor/scalable/apps/pulmo.svg   its icon
#   share/man/man1/pulmo.1.gz, pulmo-db.1.gz      the manual pages
#   share/doc/pulmo/copyright, changelog.gz the package's copyright and changelog, as Debian wants them
#
# The log-in names the database tool beside the program (lib/pulmo/pulmo-db). The programs and libraries are
# the build's own, their RPATH set to the installed folders as they are installed. Only these are installed:
# the tests and benchmarks stay in the build folder.

set(PULMO_INSTALL_DIR lib/pulmo)

# The project's own shared libraries that <program> links, directly or through each other.
function(pulmo_own_libraries program out)
    get_target_property(pending ${program} LINK_LIBRARIES)
    set(own "")
    while(pending)
        list(POP_FRONT pending library)
        if(library MATCHES "^\\$<LINK_ONLY:(.*)>$")
            set(library "${CMAKE_MATCH_1}")
        endif()
        if(NOT TARGET ${library} OR library IN_LIST own)
            continue()
        endif()
        get_target_property(type ${library} TYPE)
        get_target_property(imported ${library} IMPORTED)
        if(type STREQUAL "SHARED_LIBRARY" AND NOT imported)
            list(APPEND own ${library})
            get_target_property(linked ${library} LINK_LIBRARIES)
            if(linked)
                list(APPEND pending ${linked})
            endif()
        endif()
    endwhile()
    set(${out} ${own} PARENT_SCOPE)
endfunction()

# Installs the programs, the libraries they need, the report files and the menu entry (call it once every
# target exists: after pulmo_link_program_whole, which leaves the program no library of its own).
function(pulmo_install)
    set(programs ${ARGN})
    set(libraries "")
    foreach(program IN LISTS programs)
        pulmo_own_libraries(${program} own)
        if(own)
            list(APPEND libraries ${own})
            set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/lib")
        endif()
        install(TARGETS ${program} RUNTIME DESTINATION ${PULMO_INSTALL_DIR})
        install(CODE "
            file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
            file(CREATE_LINK ../${PULMO_INSTALL_DIR}/$<TARGET_FILE_NAME:${program}>
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/$<TARGET_FILE_NAME:${program}>\" SYMBOLIC)")
    endforeach()
    list(REMOVE_DUPLICATES libraries)
    if(libraries)
        set_target_properties(${libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
        install(TARGETS ${libraries} LIBRARY DESTINATION ${PULMO_INSTALL_DIR}/lib NAMELINK_SKIP)
    endif()
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/Reports DESTINATION ${PULMO_INSTALL_DIR})
    install(FILES ${PROJECT_SOURCE_DIR}/src/app/pulmo.desktop DESTINATION share/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/src/app/icons/pulmo.svg DESTINATION share/icons/hicolor/scalable/apps)
    foreach(page pulmo.1 pulmo-db.1)
        pulmo_gzip(${PROJECT_SOURCE_DIR}/docs/man/${page} ${PROJECT_BINARY_DIR}/package-files/${page}.gz)
        install(FILES ${PROJECT_BINARY_DIR}/package-files/${page}.gz DESTINATION share/man/man1)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/docs/debian/copyright ${PROJECT_BINARY_DIR}/package-files/changelog.gz
            DESTINATION share/doc/pulmo)
endfunction()

# A file gzipped as Debian wants it (-9, no name or time stamp in it), when it is configured.
function(pulmo_gzip from to)
    get_filename_component(folder ${to} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    execute_process(COMMAND gzip -9nc ${from} OUTPUT_FILE ${to} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# `cmake --install` installs what is built and builds nothing: scripts/package.sh builds the two programs
# first, so a package does not wait for the tests and benchmarks to be built.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The package's version: the project's, and the moment of the commit it is built from, so that a package of a
# later commit installs over an earlier one (apt-get takes a package of the version installed for the same).
set(PULMO_PACKAGE_VERSION ${PROJECT_VERSION})
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                            ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%cd --date=format-local:%Y%m%d%H%M%S
                    OUTPUT_VARIABLE _pulmo_commit_moment OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(_pulmo_commit_moment MATCHES "^[0-9]+$")
        set(PULMO_PACKAGE_VERSION ${PROJECT_VERSION}+git${_pulmo_commit_moment})
    endif()
endif()

# The package's changelog: this version, built from this commit.
set(_pulmo_commit "unknown")
set(_pulmo_commit_date "Thu, 01 Jan 2026 00:00:00 +0000")
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%h OUTPUT_VARIABLE _pulmo_commit
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%cD
                    OUTPUT_VARIABLE _pulmo_commit_date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
# The main window's title names the package's version and the commit it was built from.
if(_pulmo_commit STREQUAL "unknown")
    set(_pulmo_build ${PULMO_PACKAGE_VERSION})
else()
    set(_pulmo_build "${PULMO_PACKAGE_VERSION} (${_pulmo_commit})")
endif()
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/startup/buildversion.cpp DIRECTORY ${PROJECT_SOURCE_DIR}/src/startup
                            PROPERTIES COMPILE_DEFINITIONS "PULMO_PACKAGE_BUILD=\"${_pulmo_build}\"")
set(_pulmo_contact "pulmo maintainers <maintainers@users.noreply.c-seed-19df38cb.example>")
file(WRITE ${PROJECT_BINARY_DIR}/package-files/changelog
     "pulmo (${PULMO_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
     "  * Built from the commit ${_pulmo_commit}.\n\n"
     " -- ${_pulmo_contact}  ${_pulmo_commit_date}\n")
pulmo_gzip(${PROJECT_BINARY_DIR}/package-files/changelog ${PROJECT_BINARY_DIR}/package-files/changelog.gz)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VERSION ${PULMO_PACKAGE_VERSION})
set(CPACK_PACKAGE_NAME pulmo)
set(CPACK_PACKAGE_VENDOR "pulmo maintainers")
set(CPACK_PACKAGE_CONTACT "${_pulmo_contact}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Respiratory-therapy section's charges, results and reports")
set(CPACK_PACKAGE_DESCRIPTION
    "The desktop program of a hospital's respiratory-therapy (pulmonary) section:\n"
    "charge slips, cash assessments, results, cancellations and the section's\n"
    "reports, on an embedded SQLite hospital file or a PostgreSQL server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link are found by dpkg-shlibdeps; these are loaded while the program runs: Qt's
# platform plugins (the display), its database drivers (the hospital file, the server), the server's client
# library (opened by name, src/platform/db/pqlib.cpp), the spreadsheet library (the first export), the fonts
# the reports are drawn with and the fonts they fall back to for the scripts DejaVu lacks.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6sql6-sqlite, libqt6sql6-psql, libpq5, libxlsxwriter4, fonts-dejavu-core, fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql-15, sqlite3")
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
include(CPack)
