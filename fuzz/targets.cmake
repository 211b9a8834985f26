# The fuzz targets: one kind per fuzz/<kind>_fuzzer.cpp, each built for the
# profiles that change what its code does. Read by the fuzz build and by the
# test suite, which replays every target's corpus and regressions.
set(SKINLINT_FUZZ_KINDS theme_text theme_load bmp)
set(SKINLINT_FUZZ_PROFILES_theme_text t01 t06 t11 t13 t15 t17 t18 t21 t23 t24 t25)
set(SKINLINT_FUZZ_PROFILES_theme_load t01 t13 t21)
# One profile per native layout; FORMAT_MONO is picked by the input.
set(SKINLINT_FUZZ_PROFILES_bmp t01 t06 t11 t13 t15 t21)
