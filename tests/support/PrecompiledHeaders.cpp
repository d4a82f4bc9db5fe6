// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The test executables' shared precompiled headers are built for this file's targets
// (tests/CMakeLists.txt); CMake makes a target's precompiled header only alongside a source of its
// own. Nothing else is here.
