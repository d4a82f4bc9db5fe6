# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Access codes that the ballast checks, and the super-service password. They are settings of the
# build so that a site builds with its own (the codes its ballasts expect, a password of its own);
# the ballast simulator is built with the same values. The defaults are public, in these sources:
# right for the demo and the tests, wrong for a package handed to a site, which scripts/package
# refuses to build with them unless told it is a demo (VEXO_REQUIRE_SITE_ACCESS).
#
# They guard against accidents, not against an attacker: the codes travel in clear on the line.
# What protects a plant is its ballasts' own access control and a line nobody else can reach.

# Sets the cache setting NAME and notes it when it still has its default value (codes compared
# as numbers, so 0x5a3c is the default too).
function(vexo_access_setting name default help)
    set(${name} "${default}" CACHE STRING "${help}")
    set(value "${${name}}")
    if(name MATCHES "_CODE$")
        math(EXPR value "${value}")
        math(EXPR default "${default}")
    endif()
    if(value STREQUAL default)
        set_property(GLOBAL APPEND PROPERTY VEXO_DEFAULT_ACCESS_SETTINGS ${name})
    endif()
endfunction()

vexo_access_setting(VEXO_SERVICE_CODE "0x5A3C" "Service login code (16-bit)")
vexo_access_setting(VEXO_SUPER_SERVICE_CODE "0xC3A5" "Super-service login code (16-bit)")
vexo_access_setting(VEXO_SAVE_CODE "0x2B6E" "Save-settings command code (16-bit)")
vexo_access_setting(VEXO_RESET_LAMP_RESOURCE_CODE "0x71D4"
                    "Lamp operating-time reset code (16-bit)")
vexo_access_setting(VEXO_RESET_MAX_POINTS_CODE "0x4E97" "Maximum-marks reset code (16-bit)")
vexo_access_setting(VEXO_SUPER_SERVICE_PASSWORD "Tamarisk" "Super-service password")

option(VEXO_REQUIRE_SITE_ACCESS
       "Refuse to configure with the default access codes or password (a package for a site)" OFF)
get_property(VEXO_DEFAULT_ACCESS_SETTINGS GLOBAL PROPERTY VEXO_DEFAULT_ACCESS_SETTINGS)
if(VEXO_REQUIRE_SITE_ACCESS AND VEXO_DEFAULT_ACCESS_SETTINGS)
    list(JOIN VEXO_DEFAULT_ACCESS_SETTINGS ", " names)
    message(FATAL_ERROR
        "Still at the defaults that every build of these sources shares: ${names}. A package "
        "for a site is built with the codes its ballasts expect and a password of its own, e.g. "
        "scripts/package -DVEXO_SUPER_SERVICE_PASSWORD=... -DVEXO_SERVICE_CODE=0x.... "
        "For the simulator and training only: scripts/package --demo.")
endif()
