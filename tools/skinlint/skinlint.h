// The checker's front end: player settings, diagnostics switches, the text
// buffer, the line reader and the stand-ins for player services.
#pragma once

#include <cstddef>

#include "profiles.h"

struct user_settings {
    bool statusbar;
    // Default viewport colours; read only on the colour profiles.
    int bg_color;
    int fg_color;
};

extern const struct user_settings global_settings;
extern const bool debug_wps;
extern int wps_verbose_level;

int read_line(int fd, char *buffer, int buffer_size);
void *plugin_get_buffer(std::size_t *buffer_size);

bool load_wps_backdrop(const char *filename);
bool load_remote_wps_backdrop(const char *filename);

unsigned dummy_func2();
int getwidth();
int getheight();
int remote_getwidth();
int remote_getheight();

struct screen;
void screen_clear_area(struct screen *display, int xstart, int ystart, int width, int height);
