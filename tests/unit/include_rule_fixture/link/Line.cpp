// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/Line.h"
#include "model/Cell.h"

#include <string>
