// Fixed data of the target profile and the player services that the theme
// code calls, reduced to what a desktop checker needs.
#include "skinlint.h"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "lcd-remote.h"
#include "misc.h"
#include "screen_access.h"

const struct user_settings global_settings = {
    true,                            // statusbar
    0,                               // bg_color
    LCD_DEPTH == 16 ? 0xffff : 0,    // fg_color
};

const bool debug_wps = true;
// Raised by one for each v in the leading option, so -vvv gives 3.
int wps_verbose_level = 0;

namespace {
std::array<char, profile.text_buffer> pluginbuf;
}

// Every call hands out the same static storage, so a later user overwrites what an earlier one
// left there.
void *plugin_get_buffer(std::size_t *buffer_size)
{
    *buffer_size = pluginbuf.size();
    return pluginbuf.data();
}

// Returns the bytes consumed, not the length stored: "ab\r\n" leaves "ab" in the buffer and
// returns 4. An empty line therefore returns 1, while end of file returns 0. A line too long for
// the buffer is split, and the next call carries on from the first unread byte.
int read_line(int fd, char *buffer, int buffer_size)
{
    // Successful calls do not reset errno, so a stale value would turn a good line into -1 at the
    // return.
    errno = 0;
    int count = 0;
    int num_read = 0;

    while (count < buffer_size - 1) {
        unsigned char c;
        if (read_utf8(fd, &c, 1) != 1)
            break;
        num_read++;
        if (c == '\n')
            break;
        // Dropped bytes use no buffer space but are already counted in num_read.
        if (c == '\r')
            continue;
        buffer[count++] = static_cast<char>(c);
    }
    if (buffer_size > 0)
        buffer[count] = '\0';

    return errno ? -1 : num_read;
}

bool load_wps_backdrop(const char *) { return true; }
bool load_remote_wps_backdrop(const char *) { return true; }

unsigned dummy_func2() { return 0; }
int getwidth() { return LCD_WIDTH; }
int getheight() { return LCD_HEIGHT; }
int remote_getwidth() { return LCD_REMOTE_WIDTH; }
int remote_getheight() { return LCD_REMOTE_HEIGHT; }

namespace {

// Only the size and colour queries are filled; the colour getters exist on
// displays deeper than one bit.
constexpr struct screen make_screen(enum screen_type type, int width, int height, int depth,
                                    int (*get_width)(), int (*get_height)())
{
    // Value-initialisation leaves every callback not assigned below null, which screen_clear_area
    // relies on when it tests them.
    struct screen s{};
    s.screen_type = type;
    s.lcdwidth = width;
    s.lcdheight = height;
    s.depth = depth;
    s.pixel_format = 0;
    s.is_color = depth == 16;
    s.has_disk_led = false;
    s.getwidth = get_width;
    s.getheight = get_height;
    if (depth > 1) {
        s.get_background = dummy_func2;
        s.get_foreground = dummy_func2;
    }
    return s;
}

constexpr std::array<struct screen, NB_SCREENS> make_screens()
{
    std::array<struct screen, NB_SCREENS> all{};
    // Index 0 must stay the main display, because main() checks each theme against screens[0].
    for (int i = 0; i < NB_SCREENS; i++)
        all[i] = i == 0 ? make_screen(SCREEN_MAIN, LCD_WIDTH, LCD_HEIGHT, LCD_DEPTH, getwidth, getheight)
                        : make_screen(SCREEN_REMOTE, LCD_REMOTE_WIDTH, LCD_REMOTE_HEIGHT,
                                      LCD_REMOTE_DEPTH, remote_getwidth, remote_getheight);
    return all;
}

}  // namespace

std::array<struct screen, NB_SCREENS> screens = make_screens();

// Clears by filling in inverse mode, then sets DRMODE_SOLID whatever mode was active before.
void screen_clear_area(struct screen *display, int xstart, int ystart, int width, int height)
{
    if (display->set_drawmode)
        display->set_drawmode(DRMODE_SOLID_INVERSE);
    if (display->fillrect)
        display->fillrect(xstart, ystart, width, height);
    if (display->set_drawmode)
        display->set_drawmode(DRMODE_SOLID);
}
