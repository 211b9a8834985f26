// The expected facts of the profile that this test program is built for.
#pragma once

#include "profile_facts.h"

inline constexpr const facts::profile_fact &this_profile = facts::of(SKINLINT_PROFILE);
