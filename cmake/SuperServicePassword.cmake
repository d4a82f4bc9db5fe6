# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The super-service password reaches the programs only as a salted argon2id hash (libsodium),
# made by a small program of the build from the setting VEXO_SUPER_SERVICE_PASSWORD; the
# password check (model/SuperServicePassword.cpp) verifies against it. The salt is new whenever
# the setting changes, so two sites with the same password do not share a hash.
find_package(PkgConfig REQUIRED)
pkg_check_modules(Sodium REQUIRED IMPORTED_TARGET libsodium)

set(password_file ${CMAKE_BINARY_DIR}/generated/super-service-password.txt)
set(password_header ${CMAKE_BINARY_DIR}/generated/SuperServicePasswordHash.h)
# Written again only when the setting changes, and with it the hash.
file(CONFIGURE OUTPUT ${password_file} CONTENT [[@VEXO_SUPER_SERVICE_PASSWORD@]] @ONLY)

add_executable(vexo_password_hash cmake/SuperServicePasswordHash.cpp)
target_link_libraries(vexo_password_hash PRIVATE PkgConfig::Sodium)
add_custom_command(OUTPUT ${password_header}
    COMMAND vexo_password_hash ${password_file} ${password_header}
    DEPENDS vexo_password_hash ${password_file}
    COMMENT "Hashing the super-service password (argon2id)"
    VERBATIM)
target_sources(vexo_core PRIVATE ${password_header})
target_link_libraries(vexo_core PRIVATE PkgConfig::Sodium)
