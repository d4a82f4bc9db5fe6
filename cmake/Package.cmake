# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package (scripts/package): CPack's DEB generator over the install rules, with
# the shared-library dependencies computed by dpkg-shlibdeps. The package is native (no Debian
# revision): its changelog is packaging/changelog, whose latest entry must carry the
# project's version.
set(VEXO_PACKAGE_MAINTAINER "UV VEXO Control developers <vexo-control@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^vexo-control \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog starts with \"${changelog_head}\": add an entry "
                        "for version ${PROJECT_VERSION} (dch -v ${PROJECT_VERSION} -c packaging/changelog)")
endif()

set(package_doc ${CMAKE_INSTALL_DATADIR}/doc/vexo-control)
set(changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${PROJECT_SOURCE_DIR}/packaging/changelog
            ${changelog_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} packaging/copyright README.md docs/settings-file.md
              docs/recording-file.md
        DESTINATION ${package_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexo-control)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "UV VEXO Control developers")
set(CPACK_PACKAGE_CONTACT ${VEXO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "service tool for VEXO UV-lamp ballasts over Modbus RTU")
set(CPACK_PACKAGE_DESCRIPTION
    "A service engineer connects the PC to one VEXO UV-lamp ballast over a serial
port (a USB-RS-485 adapter) to monitor it live, switch it, set its lamp level,
edit and save its stored settings in service mode, reset its counters,
calibrate it, chart a session and read its raw registers.

The package holds the window (vexo-control), a command-line tool for scripts
(vexo-cli) and a ballast simulator (vexo-sim) for trying the tool and for
training without a ballast.")
if(TARGET vexo-agent)
    string(APPEND CPACK_PACKAGE_DESCRIPTION "

vexo-agent, a read-only service, polls a plant's ballasts on one or more lines
and publishes their figures to an MQTT broker and on a Prometheus endpoint.")
    # Its system user (systemd-sysusers, or adduser without it).
    set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst)
endif()
# scripts/package --demo: the public default access codes and password, said where an
# administrator looks (apt show).
option(VEXO_DEMO_PACKAGE "The package is a demo build with the default access codes" OFF)
if(VEXO_DEMO_PACKAGE)
    string(APPEND CPACK_PACKAGE_DESCRIPTION "

This is a demo build: its service access codes and super-service password are
the public defaults of the sources, for the simulator and for training, not
for a plant's ballasts.")
    string(APPEND CPACK_PACKAGE_DESCRIPTION_SUMMARY " (demo build)")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window maps its two font families onto these; Qt's own texts in Russian.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-wine")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
if(TARGET vexo-agent)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", adduser") # vexo-agent's user, without systemd
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
