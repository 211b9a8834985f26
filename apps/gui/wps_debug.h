// Parse report: error lines, the token-limit warning and the verbose dumps.
#pragma once

#include "gwps.h"

void print_debug_info(struct wps_data *data, enum wps_parse_error fail, int line);
