// Theme loader, tokenizer, tag table and tag argument handlers.
#include "wps_parser.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bmp.h"
#include "misc.h"
#include "screen_access.h"
#include "skinlint.h"
#include "wps_debug.h"

namespace {

// Tokenizer state kept between calls: the conditional stack and the text
// line counter for messages.
struct parser_state {
    int level = -1;  // depth of the innermost open conditional; -1 outside
    std::array<int, WPS_MAX_COND_LEVEL> lastcond{};  // token whose link is open, 0 for none
    std::array<int, WPS_MAX_COND_LEVEL> condindex{};
    std::array<int, WPS_MAX_COND_LEVEL> numoptions{};
    int line = 1;
};
parser_state ps;

// Deepest conditional level a parse may keep after a `%` step.
constexpr int MAX_OPEN_LEVEL = WPS_MAX_COND_LEVEL - 2;

// File names of the bitmaps to load, pointing into the theme text.
std::array<const char *, BMP_NAME_SLOTS> bmp_names;
constexpr int BACKDROP_SLOT = 55;
constexpr int PROGRESSBAR_SLOT = MAX_IMAGES;  // first of the three bar slots

}  // namespace

static int skip_end_of_line(const char *wps_bufptr);

/* ------------------------------------------------------------------------ */
/* Tag argument handlers                                                     */
/* ------------------------------------------------------------------------ */

static int parse_statusbar_enable(const char *, struct wps_token *, struct wps_data *) { return 0; }
static int parse_statusbar_disable(const char *, struct wps_token *, struct wps_data *) { return 0; }
static int parse_viewport_display(const char *, struct wps_token *, struct wps_data *) { return 0; }
static int parse_viewport(const char *, struct wps_token *, struct wps_data *) { return 0; }
static int parse_image_load(const char *, struct wps_token *, struct wps_data *) { return 0; }
static int parse_image_display(const char *, struct wps_token *, struct wps_data *) { return 0; }
static int parse_image_special(const char *, struct wps_token *, struct wps_data *) { return 0; }
static int parse_progressbar(const char *, struct wps_token *, struct wps_data *) { return 0; }
static int parse_dir_level(const char *, struct wps_token *, struct wps_data *) { return 0; }
static int parse_subline_timeout(const char *, struct wps_token *, struct wps_data *) { return 0; }
static int parse_albumart_load(const char *, struct wps_token *, struct wps_data *) { return 0; }
static int parse_albumart_conditional(const char *, struct wps_token *, struct wps_data *) { return 0; }

/* ------------------------------------------------------------------------ */
/* The tag table                                                             */
/* ------------------------------------------------------------------------ */

namespace {

struct tag_row {
    kind k;
    char name[3];
    std::uint8_t refresh;
    wps_tag_parse_func parse_func;
    bool row_present;  // rows that come and go without their kind
};

constexpr std::uint8_t PT = REFRESH_PER_TRACK, CO = REFRESH_CONTINUOUS, SC = REFRESH_SCROLL,
                       PB = REFRESH_PROGRESSBAR, PM = REFRESH_PEAKMETER, NO = REFRESH_STATIC;

// Every row of every profile, in table order. A row stands in a profile when
// its own flag is set and the profile has its token kind. Order matters only
// where one name is a prefix of another: xf, xl, xd before x; Cl before C;
// Vd before V; the empty name last.
// clang-format off
constexpr tag_row all_rows[] = {
    {kind::ALIGN_CENTER,              "ac", NO, nullptr,                    true},
    {kind::ALIGN_LEFT,                "al", NO, nullptr,                    true},
    {kind::ALIGN_RIGHT,               "ar", NO, nullptr,                    true},
    {kind::BATTERY_PERCENT,           "bl", CO, nullptr,                    true},
    {kind::BATTERY_VOLTS,             "bv", CO, nullptr,                    true},
    {kind::BATTERY_TIME,              "bt", CO, nullptr,                    true},
    {kind::BATTERY_SLEEPTIME,         "bs", CO, nullptr,                    true},
    {kind::BATTERY_CHARGING,          "bc", CO, nullptr,                    profile.row_bc},
    {kind::BATTERY_CHARGER_CONNECTED, "bp", CO, nullptr,                    profile.row_bp},
    {kind::RTC_DAY_OF_MONTH,          "cd", CO, nullptr,                    true},
    {kind::RTC_DAY_OF_MONTH_BLANK_PADDED, "ce", CO, nullptr,                true},
    {kind::RTC_12HOUR_CFG,            "cf", CO, nullptr,                    true},
    {kind::RTC_HOUR_24_ZERO_PADDED,   "cH", CO, nullptr,                    true},
    {kind::RTC_HOUR_24,               "ck", CO, nullptr,                    true},
    {kind::RTC_HOUR_12_ZERO_PADDED,   "cI", CO, nullptr,                    true},
    {kind::RTC_HOUR_12,               "cl", CO, nullptr,                    true},
    {kind::RTC_MONTH,                 "cm", CO, nullptr,                    true},
    {kind::RTC_MINUTE,                "cM", CO, nullptr,                    true},
    {kind::RTC_SECOND,                "cS", CO, nullptr,                    true},
    {kind::RTC_YEAR_2_DIGITS,         "cy", CO, nullptr,                    true},
    {kind::RTC_YEAR_4_DIGITS,         "cY", CO, nullptr,                    true},
    {kind::RTC_AM_PM_UPPER,           "cP", CO, nullptr,                    true},
    {kind::RTC_AM_PM_LOWER,           "cp", CO, nullptr,                    true},
    {kind::RTC_WEEKDAY_NAME,          "ca", CO, nullptr,                    true},
    {kind::RTC_MONTH_NAME,            "cb", CO, nullptr,                    true},
    {kind::RTC_DAY_OF_WEEK_START_MON, "cu", CO, nullptr,                    true},
    {kind::RTC_DAY_OF_WEEK_START_SUN, "cw", CO, nullptr,                    true},
    {kind::FILE_BITRATE,              "fb", PT, nullptr,                    true},
    {kind::FILE_CODEC,                "fc", PT, nullptr,                    true},
    {kind::FILE_FREQUENCY,            "ff", PT, nullptr,                    true},
    {kind::FILE_FREQUENCY_KHZ,        "fk", PT, nullptr,                    true},
    {kind::FILE_NAME_WITH_EXTENSION,  "fm", PT, nullptr,                    true},
    {kind::FILE_NAME,                 "fn", PT, nullptr,                    true},
    {kind::FILE_PATH,                 "fp", PT, nullptr,                    true},
    {kind::FILE_SIZE,                 "fs", PT, nullptr,                    true},
    {kind::FILE_VBR,                  "fv", PT, nullptr,                    true},
    {kind::FILE_DIRECTORY,            "d",  PT, parse_dir_level,            true},
    {kind::FILE_BITRATE,              "Fb", CO, nullptr,                    true},
    {kind::FILE_CODEC,                "Fc", CO, nullptr,                    true},
    {kind::FILE_FREQUENCY,            "Ff", CO, nullptr,                    true},
    {kind::FILE_FREQUENCY_KHZ,        "Fk", CO, nullptr,                    true},
    {kind::FILE_NAME_WITH_EXTENSION,  "Fm", CO, nullptr,                    true},
    {kind::FILE_NAME,                 "Fn", CO, nullptr,                    true},
    {kind::FILE_PATH,                 "Fp", CO, nullptr,                    true},
    {kind::FILE_SIZE,                 "Fs", CO, nullptr,                    true},
    {kind::FILE_VBR,                  "Fv", CO, nullptr,                    true},
    {kind::FILE_DIRECTORY,            "D",  CO, parse_dir_level,            true},
    {kind::METADATA_ARTIST,           "ia", PT, nullptr,                    true},
    {kind::METADATA_COMPOSER,         "ic", PT, nullptr,                    true},
    {kind::METADATA_ALBUM,            "id", PT, nullptr,                    true},
    {kind::METADATA_ALBUM_ARTIST,     "iA", PT, nullptr,                    true},
    {kind::METADATA_GROUPING,         "iG", PT, nullptr,                    true},
    {kind::METADATA_GENRE,            "ig", PT, nullptr,                    true},
    {kind::METADATA_DISC_NUMBER,      "ik", PT, nullptr,                    true},
    {kind::METADATA_TRACK_NUMBER,     "in", PT, nullptr,                    true},
    {kind::METADATA_TRACK_TITLE,      "it", PT, nullptr,                    true},
    {kind::METADATA_VERSION,          "iv", PT, nullptr,                    true},
    {kind::METADATA_YEAR,             "iy", PT, nullptr,                    true},
    {kind::METADATA_COMMENT,          "iC", PT, nullptr,                    true},
    {kind::METADATA_ARTIST,           "Ia", CO, nullptr,                    true},
    {kind::METADATA_COMPOSER,         "Ic", CO, nullptr,                    true},
    {kind::METADATA_ALBUM,            "Id", CO, nullptr,                    true},
    {kind::METADATA_ALBUM_ARTIST,     "IA", CO, nullptr,                    true},
    {kind::METADATA_GROUPING,         "IG", CO, nullptr,                    true},
    {kind::METADATA_GENRE,            "Ig", CO, nullptr,                    true},
    {kind::METADATA_DISC_NUMBER,      "Ik", CO, nullptr,                    true},
    {kind::METADATA_TRACK_NUMBER,     "In", CO, nullptr,                    true},
    {kind::METADATA_TRACK_TITLE,      "It", CO, nullptr,                    true},
    {kind::METADATA_VERSION,          "Iv", CO, nullptr,                    true},
    {kind::METADATA_YEAR,             "Iy", CO, nullptr,                    true},
    {kind::METADATA_COMMENT,          "IC", CO, nullptr,                    true},
    {kind::SOUND_PITCH,               "Sp", CO, nullptr,                    true},
    {kind::VLED_HDD,                  "lh", CO, nullptr,                    true},
    {kind::MAIN_HOLD,                 "mh", CO, nullptr,                    true},
    {kind::UNKNOWN,                   "mr", NO, nullptr,                    true},
    {kind::REPEAT_MODE,               "mm", CO, nullptr,                    true},
    {kind::PLAYBACK_STATUS,           "mp", CO, nullptr,                    true},
    {kind::PEAKMETER,                 "pm", PM, nullptr,                    true},
    {kind::PROGRESSBAR,               "pb", PB, parse_progressbar,          true},
    {kind::VOLUME,                    "pv", CO, nullptr,                    true},
    {kind::TRACK_ELAPSED_PERCENT,     "px", CO, nullptr,                    true},
    {kind::TRACK_TIME_ELAPSED,        "pc", CO, nullptr,                    true},
    {kind::TRACK_TIME_REMAINING,      "pr", CO, nullptr,                    true},
    {kind::TRACK_LENGTH,              "pt", PT, nullptr,                    true},
    {kind::PLAYLIST_POSITION,         "pp", PT, nullptr,                    true},
    {kind::PLAYLIST_ENTRIES,          "pe", PT, nullptr,                    true},
    {kind::PLAYLIST_NAME,             "pn", PT, nullptr,                    true},
    {kind::PLAYLIST_SHUFFLE,          "ps", CO, nullptr,                    true},
    {kind::DATABASE_PLAYCOUNT,        "rp", CO, nullptr,                    true},
    {kind::DATABASE_RATING,           "rr", CO, nullptr,                    true},
    {kind::DATABASE_AUTOSCORE,        "ra", CO, nullptr,                    true},
    {kind::REPLAYGAIN,                "rg", PT, nullptr,                    true},
    {kind::CROSSFADE,                 "xf", CO, nullptr,                    true},
    {kind::NO_TOKEN,                  "s",  SC, nullptr,                    true},
    {kind::SUBLINE_TIMEOUT,           "t",  NO, parse_subline_timeout,      true},
    {kind::NO_TOKEN,                  "we", NO, parse_statusbar_enable,     true},
    {kind::NO_TOKEN,                  "wd", NO, parse_statusbar_disable,    true},
    {kind::NO_TOKEN,                  "xl", NO, parse_image_load,           true},
    {kind::IMAGE_PRELOAD_DISPLAY,     "xd", PT, parse_image_display,        true},
    {kind::IMAGE_DISPLAY,             "x",  NO, parse_image_load,           true},
    {kind::NO_TOKEN,                  "Cl", NO, parse_albumart_load,        profile.albumart},
    {kind::ALBUMART_DISPLAY,          "C",  PT, parse_albumart_conditional, true},
    {kind::VIEWPORT_ENABLE,           "Vd", CO, parse_viewport_display,     true},
    {kind::NO_TOKEN,                  "V",  NO, parse_viewport,             true},
    {kind::IMAGE_BACKDROP,            "X",  NO, parse_image_special,        profile.row_X},
    {kind::UNKNOWN,                   "",   NO, nullptr,                    true},
};
// clang-format on

constexpr bool row_in_profile(const tag_row &r) { return r.row_present && kind_present(r.k); }

constexpr std::size_t count_rows()
{
    std::size_t n = 0;
    for (const auto &r : all_rows)
        n += row_in_profile(r) ? 1 : 0;
    return n;
}

constexpr std::array<wps_tag, count_rows()> make_all_tags()
{
    std::array<wps_tag, count_rows()> tags{};
    std::size_t n = 0;
    for (const auto &r : all_rows) {
        if (!row_in_profile(r))
            continue;
        wps_tag &t = tags[n++];
        t.type = static_cast<wps_token_type>(kind_number(r.k));
        t.name[0] = r.name[0];
        t.name[1] = r.name[1];
        t.name[2] = '\0';
        t.refresh_type = r.refresh;
        t.parse_func = r.parse_func;
    }
    return tags;
}

constexpr auto all_tags = make_all_tags();
static_assert(all_tags.size() == static_cast<std::size_t>(profile.check_rows),
              "tag row count disagrees with the profile table");
static_assert(all_tags.back().name[0] == '\0' && all_tags.back().type == WPS_TOKEN_UNKNOWN,
              "the catch-all row must stand last");

// True when the row's name is a prefix of the text; the comparison stops at
// the first difference, so it never reads past the text's NUL.
bool name_matches(const char *name, const char *text)
{
    for (; *name; ++name, ++text)
        if (*name != *text)
            return false;
    return true;
}

bool is_next_track_row(const wps_tag &tag)
{
    return tag.name[0] == 'I' || tag.name[0] == 'F' || tag.name[0] == 'D';
}

}  // namespace

/* ------------------------------------------------------------------------ */
/* Tokenizer                                                                 */
/* ------------------------------------------------------------------------ */

static int skip_end_of_line(const char *wps_bufptr)
{
    ++ps.line;
    int n = 0;
    while (wps_bufptr[n] != '\0' && wps_bufptr[n] != '\n')
        ++n;
    return wps_bufptr[n] == '\n' ? n + 1 : n;
}

static void wps_start_new_subline(struct wps_data *data)
{
    data->num_sublines++;
    if (data->num_sublines <= MAX_SUBLINES - 1)
        data->sublines[data->num_sublines].first_token_idx =
            static_cast<std::uint16_t>(data->num_tokens);
    data->lines[data->num_lines].num_sublines++;
}

static int parse_token(const char *wps_bufptr, struct wps_data *wps_data)
{
    if (wps_data->num_tokens >= WPS_MAX_TOKENS)  // only a chain of '?' gets here
        return 0;

    struct wps_token &token = wps_data->tokens[wps_data->num_tokens];

    switch (*wps_bufptr) {
    case '#':
    case '%':
    case ';':
    case '<':
    case '>':
    case '|':
        token.type = WPS_TOKEN_CHARACTER;
        token.value.c = *wps_bufptr;
        wps_data->num_tokens++;
        return 1;

    case '?': {
        if (ps.level >= WPS_MAX_COND_LEVEL - 1)
            return 0;  // the caller sees the level and fails the parse
        token.type = WPS_TOKEN_CONDITIONAL;
        ps.level++;
        ps.condindex[ps.level] = wps_data->num_tokens;
        ps.numoptions[ps.level] = 1;
        wps_data->num_tokens++;
        int ret = parse_token(wps_bufptr + 1, wps_data);
        return ret < 0 ? ret : ret + 1;
    }

    default:
        break;
    }

    const wps_tag *tag = &all_tags.back();
    for (const auto &row : all_tags) {
        if (name_matches(row.name, wps_bufptr)) {
            tag = &row;
            break;
        }
    }

    int taglen = 0;
    if (tag->type == WPS_TOKEN_UNKNOWN) {
        // Two characters of any kind, never past the end of the text.
        while (taglen < 2 && wps_bufptr[taglen] != '\0') {
            if (wps_bufptr[taglen] == '\n')
                ps.line++;
            taglen++;
        }
    } else {
        taglen = static_cast<int>(std::strlen(tag->name));
    }

    token.type = static_cast<std::uint8_t>(tag->type);
    if (wps_data->num_sublines <= MAX_SUBLINES - 1)
        wps_data->sublines[wps_data->num_sublines].line_type |= tag->refresh_type;

    int skip = 0;
    if (tag->parse_func) {
        skip = tag->parse_func(wps_bufptr + taglen, &token, wps_data);
        if (skip < 0)
            return skip;
    }

    // Counting follows the row, not what a handler left in the token.
    if (tag->type != WPS_NO_TOKEN) {
        if (is_next_track_row(*tag))
            token.next = true;
        wps_data->num_tokens++;
    }
    return skip + taglen;
}

static bool is_string_end(char c)
{
    switch (c) {
    case '#': case '%': case ';': case '<': case '>': case '|': case '\n': case '\0':
        return true;
    default:
        return false;
    }
}

static bool wps_parse(struct wps_data *data, const char *wps_bufptr)
{
    if (!data || !wps_bufptr || *wps_bufptr == '\0')
        return false;

    ps.line = 1;
    ps.level = -1;
    ps.lastcond.fill(0);

    char *stringbuf = data->string_buffer.data();
    int stringbuf_used = 0;
    enum wps_parse_error fail = PARSE_OK;
    const char *p = wps_bufptr;

    // The token bound stops at 1022, not 1024: a '%' step may add a
    // conditional and its condition.
    while (*p != '\0' && fail == PARSE_OK && data->num_tokens <= WPS_MAX_TOKENS - 2 &&
           data->num_viewports <= WPS_MAX_VIEWPORTS - 1 && data->num_lines <= MAX_LINES - 1) {
        const char c = *p++;
        const int n = data->num_tokens;
        switch (c) {
        case '%': {
            int ret = parse_token(p, data);
            if (ret < 0)
                fail = PARSE_FAIL_COND_INVALID_PARAM;
            else if (ps.level > MAX_OPEN_LEVEL)
                fail = PARSE_FAIL_LIMITS_EXCEEDED;
            else
                p += ret;
            break;
        }

        case ';':
            if (ps.level >= 0)
                fail = PARSE_FAIL_UNCLOSED_COND;
            else if (data->num_sublines + 1 > MAX_SUBLINES - 1)
                fail = PARSE_FAIL_LIMITS_EXCEEDED;
            else
                wps_start_new_subline(data);
            break;

        case '#':
            if (ps.level >= 0)
                fail = PARSE_FAIL_UNCLOSED_COND;
            else
                p += skip_end_of_line(p);
            break;

        case '\n':
            if (ps.level >= 0) {
                fail = PARSE_FAIL_UNCLOSED_COND;
                break;
            }
            // One past the subline table is allowed here: that subline
            // gets no record.
            if (data->num_sublines + 1 > MAX_SUBLINES) {
                fail = PARSE_FAIL_LIMITS_EXCEEDED;
                break;
            }
            ps.line++;
            wps_start_new_subline(data);
            data->num_lines++;
            if (data->num_lines <= MAX_LINES - 1 && data->num_sublines <= MAX_SUBLINES - 1) {
                data->lines[data->num_lines].first_subline_idx =
                    static_cast<std::uint16_t>(data->num_sublines);
                data->sublines[data->num_sublines].first_token_idx =
                    static_cast<std::uint16_t>(data->num_tokens);
            }
            break;

        case '<':
            if (n < 2 || data->tokens[n - 2].type != WPS_TOKEN_CONDITIONAL) {
                fail = PARSE_FAIL_COND_SYNTAX_ERROR;
                break;
            }
            data->tokens[n].type = WPS_TOKEN_CONDITIONAL_START;
            ps.lastcond[ps.level] = n;
            data->num_tokens++;
            break;

        case '|':
            if (ps.level < 0) {
                fail = PARSE_FAIL_INVALID_CHAR;
                break;
            }
            if (ps.lastcond[ps.level] == 0) {
                fail = PARSE_FAIL_COND_SYNTAX_ERROR;
                break;
            }
            data->tokens[n].type = WPS_TOKEN_CONDITIONAL_OPTION;
            data->tokens[ps.lastcond[ps.level]].value.i = static_cast<std::uint16_t>(n);
            ps.lastcond[ps.level] = n;
            ps.numoptions[ps.level]++;
            data->num_tokens++;
            break;

        case '>':
            if (ps.level < 0) {
                fail = PARSE_FAIL_INVALID_CHAR;
                break;
            }
            if (ps.lastcond[ps.level] == 0) {
                fail = PARSE_FAIL_COND_SYNTAX_ERROR;
                break;
            }
            data->tokens[n].type = WPS_TOKEN_CONDITIONAL_END;
            data->tokens[ps.lastcond[ps.level]].value.i = static_cast<std::uint16_t>(n);
            ps.lastcond[ps.level] = 0;
            data->num_tokens++;
            data->tokens[ps.condindex[ps.level]].value.i =
                static_cast<std::uint16_t>(ps.numoptions[ps.level]);
            ps.level--;
            break;

        default: {
            const char *start = p - 1;
            int len = 1;
            while (!is_string_end(start[len]))
                len++;

            int index = -1;
            for (int i = 0; i < data->num_strings; i++) {
                const char *s = data->strings[i];
                if (std::strncmp(s, start, len) == 0 && s[len] == '\0') {
                    index = i;
                    break;
                }
            }
            if (index < 0) {
                // Each string keeps its NUL, so the bytes used stay within
                // the buffer.
                if (stringbuf_used + len > STRING_BUFFER_SIZE - 1 ||
                    data->num_strings > WPS_MAX_STRINGS - 1) {
                    fail = PARSE_FAIL_LIMITS_EXCEEDED;
                    break;
                }
                std::memcpy(stringbuf, start, len);
                stringbuf[len] = '\0';
                data->strings[data->num_strings] = stringbuf;
                index = data->num_strings++;
                stringbuf += len + 1;
                stringbuf_used += len + 1;
            }
            data->tokens[n].type = WPS_TOKEN_STRING;
            data->tokens[n].value.i = static_cast<std::uint16_t>(index);
            data->num_tokens++;
            p = start + len;
            break;
        }
        }
    }

    if (fail == PARSE_OK && ps.level >= 0)
        fail = PARSE_FAIL_UNCLOSED_COND;
    if (fail == PARSE_OK && *p != '\0')
        fail = PARSE_FAIL_LIMITS_EXCEEDED;

    data->viewports[data->num_viewports].last_line = data->num_lines - 1;
    data->num_viewports++;

    print_debug_info(data, fail, ps.line);
    return fail == PARSE_OK;
}

/* ------------------------------------------------------------------------ */
/* Bitmap loading                                                            */
/* ------------------------------------------------------------------------ */

namespace {
constexpr int MAX_PATH = 260;
}

static char *get_image_filename(const char *start, const char *bmpdir, char *buf, int buf_size)
{
    buf[0] = '\0';
    const char *end = start ? std::strchr(start, '|') : nullptr;
    if (!end || !bmpdir)
        return nullptr;
    const std::size_t name_len = static_cast<std::size_t>(end - start);
    if (name_len >= static_cast<std::size_t>(buf_size - 11))
        return nullptr;
    const std::size_t dir_len = std::strlen(bmpdir);
    if (dir_len + 1 + name_len + 1 > static_cast<std::size_t>(buf_size))
        return nullptr;
    std::memcpy(buf, bmpdir, dir_len);
    buf[dir_len] = '/';
    std::memcpy(buf + dir_len + 1, start, name_len);
    buf[dir_len + 1 + name_len] = '\0';
    return buf;
}

static bool load_bitmap(struct wps_data *wps_data, char *filename, struct bitmap *bm)
{
    int ret = read_bmp_file(filename, bm, wps_data->img_buf_free, FORMAT_ANY);
    if (ret <= 0)
        return false;
    if constexpr (LCD_DEPTH == 16) {
        // Keep every bitmap at an even offset for 16-bit pixel access.
        if (ret % 2 != 0)
            ret++;
    }
    wps_data->img_buf_ptr += ret;
    wps_data->img_buf_free -= ret;
    return true;
}

static bool load_wps_bitmaps(struct wps_data *wps_data, char *bmpdir)
{
    char img_path[MAX_PATH];

    for (int n = 0; n < MAX_IMAGES + MAX_PROGRESSBARS; n++) {
        if (!bmp_names[n])
            continue;
        get_image_filename(bmp_names[n], bmpdir, img_path, MAX_PATH);

        struct bitmap *bm;
        bool *flag;
        if (n < MAX_IMAGES) {
            bm = &wps_data->img[n].bm;
            flag = &wps_data->img[n].loaded;
        } else {
            bm = &wps_data->progressbar[n - PROGRESSBAR_SLOT].bm;
            flag = &wps_data->progressbar[n - PROGRESSBAR_SLOT].have_bitmap_pb;
        }
        bm->data = wps_data->img_buf_ptr;
        if (!load_bitmap(wps_data, img_path, bm)) {
            std::printf("ERR: Failed to load image %d - %s\n", n, img_path);
            return false;
        }
        *flag = true;
        if (n < MAX_IMAGES) {
            gui_img &img = wps_data->img[n];
            img.subimage_height = static_cast<std::int16_t>(img.bm.height / img.num_subimages);
        }
    }

    if constexpr (BMP_NAME_SLOTS > BACKDROP_SLOT) {
        if (bmp_names[BACKDROP_SLOT]) {
            get_image_filename(bmp_names[BACKDROP_SLOT], bmpdir, img_path, MAX_PATH);
            if (!load_wps_backdrop(img_path))
                return false;
        }
    }
    return true;
}

/* ------------------------------------------------------------------------ */
/* The model and the loader                                                  */
/* ------------------------------------------------------------------------ */

static void wps_images_clear(struct wps_data *data)
{
    for (auto &img : data->img) {
        img.loaded = false;
        img.display = -1;
        img.always_display = false;
        img.num_subimages = 1;
    }
}

void wps_data_init(struct wps_data *wps_data)
{
    wps_images_clear(wps_data);
    wps_data->wps_sb_tag = false;
    wps_data->show_sb_on_wps = false;
    wps_data->img_buf_ptr = wps_data->img_buf.data();
    wps_data->img_buf_free = IMG_BUFSIZE;
    wps_data->peak_meter_enabled = false;
    wps_data->progressbar_count = 0;
    wps_data->wps_loaded = false;
}

static void wps_reset(struct wps_data *data)
{
    const bool remote = data->remote_wps;
    // The model is plain data; clearing it in place avoids a temporary the
    // size of the image buffer.
    std::memset(static_cast<void *>(data), 0, sizeof *data);
    data->wps_uses_albumart = 0;
    wps_data_init(data);
    if constexpr (profile.has_remote)
        data->remote_wps = remote;
}

bool wps_data_load(struct wps_data *wps_data, struct screen *display, const char *buf, bool isfile)
{
    if (!wps_data || !buf)
        return false;

    wps_reset(wps_data);

    struct viewport &vp = wps_data->viewports[0].vp;
    vp.x = 0;
    vp.width = display->getwidth();
    if (global_settings.statusbar) {
        vp.y = STATUSBAR_HEIGHT;
        vp.height = display->getheight() - STATUSBAR_HEIGHT;
    } else {
        vp.y = 0;
        vp.height = display->getheight();
    }
    vp.font = 1;
    vp.drawmode = DRMODE_SOLID;
    if constexpr (LCD_DEPTH > 1) {
        if (display->depth > 1) {
            vp.fg_pattern = display->get_foreground();
            vp.bg_pattern = display->get_background();
        }
    }

    if (!isfile)
        return wps_parse(wps_data, buf);

    int fd = open_utf8(buf, O_RDONLY);
    if (fd < 0)
        return false;

    std::size_t buffersize = 0;
    char *wps_buffer = static_cast<char *>(plugin_get_buffer(&buffersize));
    if (!wps_buffer || buffersize == 0) {
        close(fd);
        return false;
    }

    const int size = static_cast<int>(buffersize);
    int start = 0;
    while (read_line(fd, wps_buffer + start, size - start) > 0) {
        start += static_cast<int>(std::strlen(wps_buffer + start));
        if (start < size - 1) {
            wps_buffer[start++] = '\n';
            wps_buffer[start] = '\0';
        }
    }
    close(fd);

    if (start == 0)
        return false;

    bmp_names.fill(nullptr);

    if (!wps_parse(wps_data, wps_buffer)) {
        wps_reset(wps_data);
        return false;
    }
    wps_data->wps_loaded = true;

    // The bitmaps live in the directory named like the theme without its
    // last extension. A path with no '.' uses the whole path; a directory
    // too long for the path buffer joins with no name, so each bitmap
    // fails with an empty path rather than loading from a cut directory.
    char bmpdir[MAX_PATH];
    const char *dot = std::strrchr(buf, '.');
    const std::size_t dir_len = dot ? static_cast<std::size_t>(dot - buf) : std::strlen(buf);
    char *dir = nullptr;
    if (dir_len < MAX_PATH) {
        std::memcpy(bmpdir, buf, dir_len);
        bmpdir[dir_len] = '\0';
        dir = bmpdir;
    }

    if (!load_wps_bitmaps(wps_data, dir)) {
        wps_reset(wps_data);
        return false;
    }
    return true;
}

int wps_subline_index(struct wps_data *data, int line, int subline)
{
    return data->lines[line].first_subline_idx + subline;
}

int wps_first_token_index(struct wps_data *data, int line, int subline)
{
    return data->sublines[wps_subline_index(data, line, subline)].first_token_idx;
}

int wps_last_token_index(struct wps_data *data, int line, int subline)
{
    const int idx = wps_subline_index(data, line, subline);
    if (idx < data->num_sublines - 1)
        return data->sublines[idx + 1].first_token_idx - 1;
    return data->num_tokens - 1;
}

const char *wps_bmp_name(int slot)
{
    return slot >= 0 && slot < BMP_NAME_SLOTS ? bmp_names[slot] : nullptr;
}
