// The display record of a target profile. The checker fills only the size and
// colour queries; every other operation stays empty.
#pragma once

#include <array>

#include "lcd.h"

// Gives drawing code one table of displays, each a record of plain values and function pointers,
// so the same caller can serve either display by picking an index. The table's length is fixed at
// compile time from the profile. It is only declared here, so one source file has to define it,
// and its static storage leaves a pointer that nothing assigns null. A caller must know that a
// pointer was set before calling through it.
enum screen_type {
    SCREEN_MAIN = 0,
    SCREEN_REMOTE = 1,  // used only by the profiles with a remote record
};

// No function pointer here receives the record itself, so a stored function has to know by other
// means which display it serves.
struct screen {
    // The member shares its type's name, so the enum keyword is needed to name the type inside
    // this struct.
    enum screen_type screen_type;
    int lcdwidth;
    int lcdheight;
    int depth;
    int (*getnblines)();
    int pixel_format;
    int (*getcharwidth)();
    int (*getcharheight)();
    bool is_color;
    bool has_disk_led;  // read by nothing

    void (*set_viewport)(struct viewport *vp);
    int (*getwidth)();
    int (*getheight)();
    int (*getstringsize)(const unsigned char *str, int *w, int *h);
    void (*setfont)(int newfont);
    int (*getfont)();
    void (*scroll_step)(int pixels);
    void (*puts_style_offset)(int x, int y, const unsigned char *str, int style, int offset);
    void (*puts_scroll_style)(int x, int y, const unsigned char *string, int style);
    void (*puts_scroll_style_offset)(int x, int y, const unsigned char *string, int style, int offset);
    void (*mono_bitmap)(const unsigned char *src, int x, int y, int width, int height);
    void (*mono_bitmap_part)(const unsigned char *src, int src_x, int src_y, int stride, int x,
                             int y, int width, int height);
    // The void pointer carries neither pixel layout nor length, so the caller must match the data
    // to the display and to the width and height passed.
    void (*bitmap)(const void *src, int x, int y, int width, int height);
    void (*bitmap_part)(const void *src, int src_x, int src_y, int stride, int x, int y, int width,
                        int height);
    void (*transparent_bitmap)(const void *src, int x, int y, int width, int height);
    void (*transparent_bitmap_part)(const void *src, int src_x, int src_y, int stride, int x, int y,
                                    int width, int height);
    void (*set_drawmode)(int mode);
    unsigned (*color_to_native)(unsigned color);  // few profiles; never set
    unsigned (*get_background)();                 // depth above 1
    unsigned (*get_foreground)();                 // depth above 1
    void (*set_background)(unsigned background);  // depth above 1
    void (*set_foreground)(unsigned foreground);  // depth above 1
    void (*set_selector_start)(unsigned selector);  // depth 16
    void (*set_selector_end)(unsigned selector);    // depth 16
    void (*set_selector_text)(unsigned selector_text);  // depth 16
    void (*update_rect)(int x, int y, int width, int height);
    void (*update_viewport_rect)(int x, int y, int width, int height);
    void (*fillrect)(int x, int y, int width, int height);
    void (*drawrect)(int x, int y, int width, int height);
    void (*drawpixel)(int x, int y);
    void (*drawline)(int x1, int y1, int x2, int y2);
    void (*vline)(int x, int y1, int y2);
    void (*hline)(int x1, int x2, int y);
    void (*putsxy)(int x, int y, const unsigned char *str);
    void (*puts)(int x, int y, const unsigned char *str);
    void (*puts_offset)(int x, int y, const unsigned char *str, int offset);
    void (*puts_scroll)(int x, int y, const unsigned char *string);
    void (*puts_scroll_offset)(int x, int y, const unsigned char *string, int offset);
    void (*scroll_speed)(int speed);
    void (*scroll_delay)(int ms);
    void (*stop_scroll)();
    void (*clear_display)();
    void (*clear_viewport)();
    void (*scroll_stop)(struct viewport *vp);
    void (*scroll_stop_line)(struct viewport *vp, int y);
    void (*update)();
    void (*update_viewport)();
    void (*backlight_on)();
    void (*backlight_off)();
    bool (*is_backlight_on)(bool ignore_always_off);
    void (*backlight_set_timeout)(int index);
};

// A profile without a remote gets a table of one, where only SCREEN_MAIN (0) is a valid index;
// SCREEN_REMOTE (1) would lie past the end.
inline constexpr int NB_SCREENS = profile.has_remote ? 2 : 1;

extern std::array<struct screen, NB_SCREENS> screens;
