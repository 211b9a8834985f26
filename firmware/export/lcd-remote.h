// The remote display record that four profiles carry. It is data only: no
// theme is ever checked for it.
#pragma once

#include "profiles.h"

inline constexpr bool HAVE_REMOTE_LCD = profile.has_remote;
inline constexpr int LCD_REMOTE_WIDTH = profile.remote.width;
inline constexpr int LCD_REMOTE_HEIGHT = profile.remote.height;
inline constexpr int LCD_REMOTE_DEPTH = profile.remote.depth;
