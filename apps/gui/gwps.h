// The screen model that a parsed theme becomes, the token kinds and the
// parse results.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "lcd.h"
#include "profiles.h"

// Every token kind in its one canonical order. A profile leaves some out
// and numbers the rest from 0 without gaps.
enum class kind : std::uint8_t {
    // Positions in this list are the base of all token numbers: kind_number counts along it, and
    // the report's desc_table must follow the same order. A new kind goes before COUNT, whose
    // value is the number of kinds, and also needs an enumerator below and a description row.
    NO_TOKEN, UNKNOWN, CHARACTER, STRING, ALIGN_LEFT, ALIGN_CENTER, ALIGN_RIGHT,
    SUBLINE_TIMEOUT, BATTERY_PERCENT, BATTERY_VOLTS, BATTERY_TIME,
    BATTERY_CHARGER_CONNECTED, BATTERY_CHARGING, BATTERY_SLEEPTIME, SOUND_PITCH,
    REPLAYGAIN, CROSSFADE, RTC_BEGIN, RTC_DAY_OF_MONTH,
    RTC_DAY_OF_MONTH_BLANK_PADDED, RTC_12HOUR_CFG, RTC_HOUR_24_ZERO_PADDED,
    RTC_HOUR_24, RTC_HOUR_12_ZERO_PADDED, RTC_HOUR_12, RTC_MONTH, RTC_MINUTE,
    RTC_SECOND, RTC_YEAR_2_DIGITS, RTC_YEAR_4_DIGITS, RTC_AM_PM_UPPER,
    RTC_AM_PM_LOWER, RTC_WEEKDAY_NAME, RTC_MONTH_NAME, RTC_DAY_OF_WEEK_START_MON,
    RTC_DAY_OF_WEEK_START_SUN, RTC_END, CONDITIONAL, CONDITIONAL_START,
    CONDITIONAL_OPTION, CONDITIONAL_END, DATABASE_PLAYCOUNT, DATABASE_RATING,
    DATABASE_AUTOSCORE, FILE_BITRATE, FILE_CODEC, FILE_FREQUENCY,
    FILE_FREQUENCY_KHZ, FILE_NAME, FILE_NAME_WITH_EXTENSION, FILE_PATH, FILE_SIZE,
    FILE_VBR, FILE_DIRECTORY, IMAGE_BACKDROP, IMAGE_PROGRESS_BAR, IMAGE_PRELOAD,
    IMAGE_PRELOAD_DISPLAY, IMAGE_DISPLAY, ALBUMART_DISPLAY, ALBUMART_FOUND,
    METADATA_ARTIST, METADATA_COMPOSER, METADATA_ALBUM_ARTIST, METADATA_GROUPING,
    METADATA_ALBUM, METADATA_GENRE, METADATA_DISC_NUMBER, METADATA_TRACK_NUMBER,
    METADATA_TRACK_TITLE, METADATA_VERSION, METADATA_YEAR, METADATA_COMMENT,
    REPEAT_MODE, PLAYBACK_STATUS, MAIN_HOLD, PROGRESSBAR, PEAKMETER, VOLUME,
    TRACK_ELAPSED_PERCENT, TRACK_TIME_ELAPSED, TRACK_TIME_REMAINING, TRACK_LENGTH,
    PLAYLIST_ENTRIES, PLAYLIST_NAME, PLAYLIST_POSITION, PLAYLIST_SHUFFLE, VLED_HDD,
    VIEWPORT_ENABLE,
    COUNT
};

// Kinds without a case count as present, so a kind meant for some profiles only must be named here
// or it shifts the numbers in all of them. COUNT also falls to the default, which is why the loops
// below stop before it.
constexpr bool kind_present(kind k)
{
    switch (k) {
    case kind::ALBUMART_DISPLAY:
    case kind::ALBUMART_FOUND: return profile.albumart;
    case kind::DATABASE_PLAYCOUNT:
    case kind::DATABASE_RATING:
    case kind::DATABASE_AUTOSCORE: return profile.database;
    case kind::REPLAYGAIN:
    case kind::CROSSFADE: return profile.rg_xf;
    case kind::VLED_HDD: return profile.vled;
    default: return true;
    }
}

// A kind the profile lacks gets a number above 255, which no token's 8-bit
// type can hold; the numbers stay distinct so a switch over the enum still
// compiles, and no row of the tag table carries such a kind.
constexpr unsigned kind_number(kind k)
{
    // Counts the present kinds that stand earlier. RTC_BEGIN is at position 17; in a profile
    // without rg_xf, REPLAYGAIN and CROSSFADE are passed over and it gets 15, while REPLAYGAIN
    // itself gets 0x100 + 15 = 271.
    unsigned n = 0;
    for (unsigned i = 0; i < static_cast<unsigned>(k); ++i)
        if (kind_present(static_cast<kind>(i)))
            ++n;
    return kind_present(k) ? n : 0x100 + static_cast<unsigned>(k);
}

constexpr unsigned kind_count()
{
    unsigned n = 0;
    for (unsigned i = 0; i < static_cast<unsigned>(kind::COUNT); ++i)
        if (kind_present(static_cast<kind>(i)))
            ++n;
    return n;
}
// Stops the build when the enum or kind_present changes and the profile's expected count does not.
static_assert(kind_count() == static_cast<unsigned>(profile.check_kinds),
              "token kind count disagrees with the profile table");

#define WPS_KIND(name, k) name = kind_number(kind::k)
// Each value is given explicitly, so the order of these lines has no effect. The underlying type
// is unsigned because absent kinds have numbers from 0x100 up.
enum wps_token_type : unsigned {
    WPS_KIND(WPS_NO_TOKEN, NO_TOKEN),
    WPS_KIND(WPS_TOKEN_UNKNOWN, UNKNOWN),
    WPS_KIND(WPS_TOKEN_CHARACTER, CHARACTER),
    WPS_KIND(WPS_TOKEN_STRING, STRING),
    WPS_KIND(WPS_TOKEN_ALIGN_LEFT, ALIGN_LEFT),
    WPS_KIND(WPS_TOKEN_ALIGN_CENTER, ALIGN_CENTER),
    WPS_KIND(WPS_TOKEN_ALIGN_RIGHT, ALIGN_RIGHT),
    WPS_KIND(WPS_TOKEN_SUBLINE_TIMEOUT, SUBLINE_TIMEOUT),
    WPS_KIND(WPS_TOKEN_BATTERY_PERCENT, BATTERY_PERCENT),
    WPS_KIND(WPS_TOKEN_BATTERY_VOLTS, BATTERY_VOLTS),
    WPS_KIND(WPS_TOKEN_BATTERY_TIME, BATTERY_TIME),
    WPS_KIND(WPS_TOKEN_BATTERY_CHARGER_CONNECTED, BATTERY_CHARGER_CONNECTED),
    WPS_KIND(WPS_TOKEN_BATTERY_CHARGING, BATTERY_CHARGING),
    WPS_KIND(WPS_TOKEN_BATTERY_SLEEPTIME, BATTERY_SLEEPTIME),
    WPS_KIND(WPS_TOKEN_SOUND_PITCH, SOUND_PITCH),
    WPS_KIND(WPS_TOKEN_REPLAYGAIN, REPLAYGAIN),
    WPS_KIND(WPS_TOKEN_CROSSFADE, CROSSFADE),
    // No tag row carries this kind or RTC_END; the two stand around the run of clock kinds.
    WPS_KIND(WPS_TOKENS_RTC_BEGIN, RTC_BEGIN),
    WPS_KIND(WPS_TOKEN_RTC_DAY_OF_MONTH, RTC_DAY_OF_MONTH),
    WPS_KIND(WPS_TOKEN_RTC_DAY_OF_MONTH_BLANK_PADDED, RTC_DAY_OF_MONTH_BLANK_PADDED),
    WPS_KIND(WPS_TOKEN_RTC_12HOUR_CFG, RTC_12HOUR_CFG),
    WPS_KIND(WPS_TOKEN_RTC_HOUR_24_ZERO_PADDED, RTC_HOUR_24_ZERO_PADDED),
    WPS_KIND(WPS_TOKEN_RTC_HOUR_24, RTC_HOUR_24),
    WPS_KIND(WPS_TOKEN_RTC_HOUR_12_ZERO_PADDED, RTC_HOUR_12_ZERO_PADDED),
    WPS_KIND(WPS_TOKEN_RTC_HOUR_12, RTC_HOUR_12),
    WPS_KIND(WPS_TOKEN_RTC_MONTH, RTC_MONTH),
    WPS_KIND(WPS_TOKEN_RTC_MINUTE, RTC_MINUTE),
    WPS_KIND(WPS_TOKEN_RTC_SECOND, RTC_SECOND),
    WPS_KIND(WPS_TOKEN_RTC_YEAR_2_DIGITS, RTC_YEAR_2_DIGITS),
    WPS_KIND(WPS_TOKEN_RTC_YEAR_4_DIGITS, RTC_YEAR_4_DIGITS),
    WPS_KIND(WPS_TOKEN_RTC_AM_PM_UPPER, RTC_AM_PM_UPPER),
    WPS_KIND(WPS_TOKEN_RTC_AM_PM_LOWER, RTC_AM_PM_LOWER),
    WPS_KIND(WPS_TOKEN_RTC_WEEKDAY_NAME, RTC_WEEKDAY_NAME),
    WPS_KIND(WPS_TOKEN_RTC_MONTH_NAME, RTC_MONTH_NAME),
    WPS_KIND(WPS_TOKEN_RTC_DAY_OF_WEEK_START_MON, RTC_DAY_OF_WEEK_START_MON),
    WPS_KIND(WPS_TOKEN_RTC_DAY_OF_WEEK_START_SUN, RTC_DAY_OF_WEEK_START_SUN),
    WPS_KIND(WPS_TOKENS_RTC_END, RTC_END),
    // The four conditional kinds are linked through value.i. For %?mh<a|b> the tokens are 0
    // conditional, 1 hold, 2 start, 3 string, 4 option, 5 string, 6 end: token 0 holds 2 options,
    // token 2 points to 4 and token 4 points to 6.
    WPS_KIND(WPS_TOKEN_CONDITIONAL, CONDITIONAL),
    WPS_KIND(WPS_TOKEN_CONDITIONAL_START, CONDITIONAL_START),
    WPS_KIND(WPS_TOKEN_CONDITIONAL_OPTION, CONDITIONAL_OPTION),
    WPS_KIND(WPS_TOKEN_CONDITIONAL_END, CONDITIONAL_END),
    WPS_KIND(WPS_TOKEN_DATABASE_PLAYCOUNT, DATABASE_PLAYCOUNT),
    WPS_KIND(WPS_TOKEN_DATABASE_RATING, DATABASE_RATING),
    WPS_KIND(WPS_TOKEN_DATABASE_AUTOSCORE, DATABASE_AUTOSCORE),
    WPS_KIND(WPS_TOKEN_FILE_BITRATE, FILE_BITRATE),
    WPS_KIND(WPS_TOKEN_FILE_CODEC, FILE_CODEC),
    WPS_KIND(WPS_TOKEN_FILE_FREQUENCY, FILE_FREQUENCY),
    WPS_KIND(WPS_TOKEN_FILE_FREQUENCY_KHZ, FILE_FREQUENCY_KHZ),
    WPS_KIND(WPS_TOKEN_FILE_NAME, FILE_NAME),
    WPS_KIND(WPS_TOKEN_FILE_NAME_WITH_EXTENSION, FILE_NAME_WITH_EXTENSION),
    WPS_KIND(WPS_TOKEN_FILE_PATH, FILE_PATH),
    WPS_KIND(WPS_TOKEN_FILE_SIZE, FILE_SIZE),
    WPS_KIND(WPS_TOKEN_FILE_VBR, FILE_VBR),
    WPS_KIND(WPS_TOKEN_FILE_DIRECTORY, FILE_DIRECTORY),
    WPS_KIND(WPS_TOKEN_IMAGE_BACKDROP, IMAGE_BACKDROP),
    WPS_KIND(WPS_TOKEN_IMAGE_PROGRESS_BAR, IMAGE_PROGRESS_BAR),
    WPS_KIND(WPS_TOKEN_IMAGE_PRELOAD, IMAGE_PRELOAD),
    WPS_KIND(WPS_TOKEN_IMAGE_PRELOAD_DISPLAY, IMAGE_PRELOAD_DISPLAY),
    WPS_KIND(WPS_TOKEN_IMAGE_DISPLAY, IMAGE_DISPLAY),
    WPS_KIND(WPS_TOKEN_ALBUMART_DISPLAY, ALBUMART_DISPLAY),
    // No tag row has this kind. parse_albumart_conditional puts it in place of ALBUMART_DISPLAY
    // when the token before is a conditional.
    WPS_KIND(WPS_TOKEN_ALBUMART_FOUND, ALBUMART_FOUND),
    WPS_KIND(WPS_TOKEN_METADATA_ARTIST, METADATA_ARTIST),
    WPS_KIND(WPS_TOKEN_METADATA_COMPOSER, METADATA_COMPOSER),
    WPS_KIND(WPS_TOKEN_METADATA_ALBUM_ARTIST, METADATA_ALBUM_ARTIST),
    WPS_KIND(WPS_TOKEN_METADATA_GROUPING, METADATA_GROUPING),
    WPS_KIND(WPS_TOKEN_METADATA_ALBUM, METADATA_ALBUM),
    WPS_KIND(WPS_TOKEN_METADATA_GENRE, METADATA_GENRE),
    WPS_KIND(WPS_TOKEN_METADATA_DISC_NUMBER, METADATA_DISC_NUMBER),
    WPS_KIND(WPS_TOKEN_METADATA_TRACK_NUMBER, METADATA_TRACK_NUMBER),
    WPS_KIND(WPS_TOKEN_METADATA_TRACK_TITLE, METADATA_TRACK_TITLE),
    WPS_KIND(WPS_TOKEN_METADATA_VERSION, METADATA_VERSION),
    WPS_KIND(WPS_TOKEN_METADATA_YEAR, METADATA_YEAR),
    WPS_KIND(WPS_TOKEN_METADATA_COMMENT, METADATA_COMMENT),
    WPS_KIND(WPS_TOKEN_REPEAT_MODE, REPEAT_MODE),
    WPS_KIND(WPS_TOKEN_PLAYBACK_STATUS, PLAYBACK_STATUS),
    WPS_KIND(WPS_TOKEN_MAIN_HOLD, MAIN_HOLD),
    WPS_KIND(WPS_TOKEN_PROGRESSBAR, PROGRESSBAR),
    WPS_KIND(WPS_TOKEN_PEAKMETER, PEAKMETER),
    WPS_KIND(WPS_TOKEN_VOLUME, VOLUME),
    WPS_KIND(WPS_TOKEN_TRACK_ELAPSED_PERCENT, TRACK_ELAPSED_PERCENT),
    WPS_KIND(WPS_TOKEN_TRACK_TIME_ELAPSED, TRACK_TIME_ELAPSED),
    WPS_KIND(WPS_TOKEN_TRACK_TIME_REMAINING, TRACK_TIME_REMAINING),
    WPS_KIND(WPS_TOKEN_TRACK_LENGTH, TRACK_LENGTH),
    WPS_KIND(WPS_TOKEN_PLAYLIST_ENTRIES, PLAYLIST_ENTRIES),
    WPS_KIND(WPS_TOKEN_PLAYLIST_NAME, PLAYLIST_NAME),
    WPS_KIND(WPS_TOKEN_PLAYLIST_POSITION, PLAYLIST_POSITION),
    WPS_KIND(WPS_TOKEN_PLAYLIST_SHUFFLE, PLAYLIST_SHUFFLE),
    WPS_KIND(WPS_TOKEN_VLED_HDD, VLED_HDD),
    WPS_KIND(WPS_VIEWPORT_ENABLE, VIEWPORT_ENABLE),
};
#undef WPS_KIND

// Canonical kind of a profile number; kind::COUNT for a number the profile
// does not have.
constexpr kind kind_of_number(unsigned number)
{
    // The inverse of kind_number. The presence test keeps the numbers above 255 from mapping back
    // to a kind the profile lacks.
    for (unsigned i = 0; i < static_cast<unsigned>(kind::COUNT); ++i)
        if (kind_present(static_cast<kind>(i)) && kind_number(static_cast<kind>(i)) == number)
            return static_cast<kind>(i);
    return kind::COUNT;
}

// The first value other than PARSE_OK ends the loop in wps_parse and goes to print_debug_info.
enum wps_parse_error {
    PARSE_OK = 0,
    PARSE_FAIL_UNCLOSED_COND = 1,
    PARSE_FAIL_INVALID_CHAR = 2,
    PARSE_FAIL_COND_SYNTAX_ERROR = 3,
    // Set when parse_token returns a negative value, so a bad argument of a plain tag such as %xd
    // ends here too, not just one inside a conditional.
    PARSE_FAIL_COND_INVALID_PARAM = 4,
    PARSE_FAIL_LIMITS_EXCEEDED = 5,
};

// Refresh flags of a tag row and of a subline.
inline constexpr std::uint8_t REFRESH_STATIC = 0x00;
// Each flag is a bit of its own because parse_token ORs the flags of all tags in a subline into
// its line_type.
inline constexpr std::uint8_t REFRESH_PER_TRACK = 0x01;
inline constexpr std::uint8_t REFRESH_CONTINUOUS = 0x02;
inline constexpr std::uint8_t REFRESH_SCROLL = 0x04;
inline constexpr std::uint8_t REFRESH_PROGRESSBAR = 0x08;
inline constexpr std::uint8_t REFRESH_PEAKMETER = 0x10;

// Tables whose size is the same in every profile.
inline constexpr int MAX_IMAGES = 52;
inline constexpr int MAX_PROGRESSBARS = 3;
inline constexpr int WPS_MAX_VIEWPORTS = 24;
inline constexpr int WPS_MAX_TOKENS = 1024;
inline constexpr int STRING_BUFFER_SIZE = 1024;
inline constexpr int WPS_MAX_STRINGS = 128;
// Levels index the parser's stacks from 0 to 9, but a parse fails once level 9 is open, so nine
// conditionals can be nested.
inline constexpr int WPS_MAX_COND_LEVEL = 10;

// Filled in two steps: parse_image_load sets position, viewport and sub-image count, then
// load_wps_bitmaps sets the bitmap, loaded and subimage_height.
struct gui_img {
    struct bitmap bm;
    // Points into the viewports array of the same wps_data, so a byte copy of the model would
    // still refer to the original.
    struct viewport *vp;
    std::int16_t x;
    std::int16_t y;
    // Starts at 1, and parse_image_load refuses zero or less, because the bitmap height is later
    // divided by it. A height of 50 with 4 sub-images gives a subimage_height of 12.
    std::int16_t num_subimages;
    std::int16_t subimage_height;
    std::int16_t display;
    bool loaded;
    bool always_display;
};

struct progressbar {
    std::int16_t x;
    std::int16_t y;
    std::int16_t width;
    std::int16_t height;
    struct bitmap bm;
    bool have_bitmap_pb;
};

struct wps_viewport {
    struct viewport vp;
    // The bar declared last in this viewport, or null when it has none.
    struct progressbar *pb;
    int first_line;
    // Inclusive. A viewport closed before it got a line has last_line one below first_line, such
    // as 0 and -1, so loops over it do not run.
    int last_line;
    char hidden_flags;
    char label;
};

struct wps_line {
    // Wide enough for every subline a line can hold on any profile, so the
    // count never wraps.
    std::int16_t num_sublines;
    std::int8_t curr_subline;
    // A line's sublines stand next to each other in the table, so this index and the count
    // describe them all.
    std::uint16_t first_subline_idx;
    std::int32_t subline_expire_time;
};

namespace profile_data {
constexpr int most_sublines_of_any_profile()
{
    int most = 0;
    for (const auto &p : table)
        most = std::max(most, max_sublines_of(p));
    return most;
}
static_assert(most_sublines_of_any_profile() <=
                  std::numeric_limits<decltype(wps_line::num_sublines)>::max(),
              "a line's subline count must hold every subline of the largest table");
}  // namespace profile_data

// Only the first token is stored. The end follows from the next subline's start, so the records
// must stay in token order.
struct wps_subline {
    std::uint16_t first_token_idx;
    std::uint8_t line_type;
    std::uint8_t time_mult;
};

struct wps_token {
    std::uint8_t type;  // a wps_token_type of the running profile
    bool next;
    // The type decides which member counts: c for a character token, i for the others that have a
    // value. There i may be a string index, a timeout in tenths, or an image slot plus 256 times
    // the sub-image, so %xdbC stores 1 + 256 * 28 = 7169.
    union {
        char c;
        std::uint16_t i;
    } value;
};

// Must stay plain data, since wps_reset clears it with memset before wps_data_init sets the values
// that are not zero.
struct wps_data {
    std::array<struct gui_img, MAX_IMAGES> img;
    std::array<unsigned char, IMG_BUFSIZE> img_buf;
    // The next free byte of img_buf. load_bitmap moves it forward and lowers img_buf_free by the
    // same amount, so the two must change together.
    unsigned char *img_buf_ptr;
    int img_buf_free;
    bool wps_sb_tag;
    bool show_sb_on_wps;
    std::array<struct progressbar, MAX_PROGRESSBARS> progressbar;
    std::int16_t progressbar_count;
    bool peak_meter_enabled;
    // The album-art fields and the remote flag are carried by every build
    // and written only where the profile has album art or a remote display.
    std::uint8_t wps_uses_albumart;
    std::int16_t albumart_x;
    std::int16_t albumart_y;
    // Holds one alignment bit (0x80, 0x40 or 0x20) and the flag bits 0x10 and 0x08. A later
    // alignment letter replaces the earlier one, while flags add up.
    std::uint16_t albumart_xalign;
    std::uint16_t albumart_yalign;
    std::int16_t albumart_max_width;
    std::int16_t albumart_max_height;
    int albumart_cond_index;
    bool remote_wps;
    int num_lines;
    // During a parse this is the index of the open viewport, starting at 0. wps_parse adds one at
    // the end, and only then is it a count.
    int num_viewports;
    std::array<wps_viewport, WPS_MAX_VIEWPORTS> viewports;
    std::array<wps_line, MAX_LINES> lines;
    // The index of the subline being filled. It can reach MAX_SUBLINES, so a write through it
    // needs a range check first.
    int num_sublines;
    std::array<wps_subline, MAX_SUBLINES> sublines;
    int num_tokens;
    std::array<wps_token, WPS_MAX_TOKENS> tokens;
    std::array<char, STRING_BUFFER_SIZE> string_buffer;
    std::array<char *, WPS_MAX_STRINGS> strings;
    int num_strings;
    bool wps_loaded;
};

// One row of the tag table.
typedef int (*wps_tag_parse_func)(const char *wps_bufptr, struct wps_token *token,
                                  struct wps_data *wps_data);

struct wps_tag {
    wps_token_type type;
    char name[3];
    std::uint8_t refresh_type;
    // Null when the tag takes no argument. Otherwise it returns the characters used after the
    // name, or a negative value to fail the parse.
    wps_tag_parse_func parse_func;
};

struct screen;

// With isfile, buf is a path and a failed parse or bitmap load clears the model again; without it,
// buf is the theme text and a failed parse leaves what was read so far.
bool wps_data_load(struct wps_data *wps_data, struct screen *display, const char *buf, bool isfile);
void wps_data_init(struct wps_data *wps_data);
int wps_subline_index(struct wps_data *data, int line, int subline);
int wps_first_token_index(struct wps_data *data, int line, int subline);
// Gives one less than the next subline's first token, or the last token of all for the final
// subline. An empty subline yields a value below its first index.
int wps_last_token_index(struct wps_data *data, int line, int subline);
