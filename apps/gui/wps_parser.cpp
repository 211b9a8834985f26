// Theme loader, tokenizer, tag table and tag argument handlers. The
// sections stand in call order, each before the sections it calls, and
// inside a section each function stands before the steps it calls:
//   1. the model and the loader: wps_data_load, the model's set-up, the
//      theme text read into the text buffer and the bitmap directory;
//   2. the tokenizer: wps_parse with its line-end and string steps,
//      parse_token, the subline and rest-of-line steps;
//   3. the tag table all_tags and the lookup of a tag's row;
//   4. the tag argument handlers, then the readers they share;
//   5. the bitmap step: load_wps_bitmaps and the path it joins.
// Some handlers share the tokenizer's module state. The text line counter
// moves in the handlers that consume the rest of their line through
// skip_end_of_line (parse_statusbar_enable, parse_statusbar_disable,
// parse_viewport, parse_image_load, parse_image_special,
// parse_albumart_load) and in parse_dir_level, which may take a line end as
// its level; parse_albumart_conditional reads the conditional stack.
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

constexpr int MAX_PATH = 260;  // the bitmap directory, and a path joined from it
// Characters of the path buffer a bitmap name may never take, however short
// the directory: a name must be shorter than the buffer less these.
constexpr int IMAGE_NAME_RESERVE = 11;

}  // namespace

// Private functions, section by section in the order they stand below.
static void wps_reset(struct wps_data *data);
static void wps_images_clear(struct wps_data *data);
static char *get_bmpdir(const char *theme_path, char (&bmpdir)[MAX_PATH]);

static bool wps_parse(struct wps_data *data, const char *wps_bufptr);
static enum wps_parse_error parse_line_end(struct wps_data *data);
static enum wps_parse_error link_conditional_part(struct wps_data *data, wps_token_type type);
static int parse_string(struct wps_data *data, const char *start, char *&stringbuf,
                        int &stringbuf_used);
static bool is_string_end(char c);
static int parse_token(const char *wps_bufptr, struct wps_data *wps_data);
static void wps_start_new_subline(struct wps_data *data);
static int skip_end_of_line(const char *wps_bufptr);

namespace {
const wps_tag &find_tag(const char *text);
bool name_matches(const char *name, const char *text);
bool is_next_track_row(const wps_tag &tag);
}  // namespace

static int parse_statusbar_enable(const char *wps_bufptr, struct wps_token *, struct wps_data *wps_data);
static int parse_statusbar_disable(const char *wps_bufptr, struct wps_token *, struct wps_data *wps_data);
static int parse_viewport_display(const char *wps_bufptr, struct wps_token *token, struct wps_data *);
static int parse_viewport(const char *wps_bufptr, struct wps_token *, struct wps_data *wps_data);
static int parse_image_load(const char *wps_bufptr, struct wps_token *token, struct wps_data *wps_data);
static int parse_image_display(const char *wps_bufptr, struct wps_token *token, struct wps_data *wps_data);
static int get_image_id(int c);
static int parse_image_special(const char *wps_bufptr, struct wps_token *, struct wps_data *);
static int parse_progressbar(const char *wps_bufptr, struct wps_token *, struct wps_data *wps_data);
static int parse_dir_level(const char *wps_bufptr, struct wps_token *token, struct wps_data *);
static int parse_subline_timeout(const char *wps_bufptr, struct wps_token *token, struct wps_data *);
static int parse_albumart_load(const char *wps_bufptr, struct wps_token *, struct wps_data *wps_data);
static int parse_albumart_conditional(const char *wps_bufptr, struct wps_token *token, struct wps_data *wps_data);

namespace {
const char *albumart_axis(const char *p, const char *eol, char start, char end,
                          std::uint16_t &align, std::int16_t &max_size);
bool albumart_letter(char c, char start, char end, std::uint16_t &word);
std::int16_t clamp_size(std::int16_t v, int limit);

std::int16_t low16(std::int64_t v);
bool is_digit(char c);
bool is_lower(char c);
const char *read_low16(const char *p, std::int16_t *value);
const char *find_before(const char *p, const char *end, char c);
const char *find_line_end(const char *p);
}  // namespace

static bool load_wps_bitmaps(struct wps_data *wps_data, char *bmpdir);
static char *get_image_filename(const char *start, const char *bmpdir, char *buf, int buf_size);
static bool load_bitmap(struct wps_data *wps_data, char *filename, struct bitmap *bm);

/* ------------------------------------------------------------------------ */
/* The model and the loader                                                  */
/* ------------------------------------------------------------------------ */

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

    const int length = wps_read_text(fd, wps_buffer, static_cast<int>(buffersize));
    close(fd);

    if (length == 0)
        return false;

    bmp_names.fill(nullptr);

    if (!wps_parse(wps_data, wps_buffer)) {
        wps_reset(wps_data);
        return false;
    }
    wps_data->wps_loaded = true;

    char bmpdir[MAX_PATH];
    if (!load_wps_bitmaps(wps_data, get_bmpdir(buf, bmpdir))) {
        wps_reset(wps_data);
        return false;
    }
    return true;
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

static void wps_images_clear(struct wps_data *data)
{
    for (auto &img : data->img) {
        img.loaded = false;
        img.display = -1;
        img.always_display = false;
        img.num_subimages = 1;
    }
}

int wps_read_text(int fd, char *buffer, int buffersize)
{
    int start = 0;
    while (read_line(fd, buffer + start, buffersize - start) > 0) {
        start += static_cast<int>(std::strlen(buffer + start));
        if (start < buffersize - 1) {
            buffer[start++] = '\n';
            buffer[start] = '\0';
        }
    }
    return start;
}

// The bitmaps live in the directory named like the theme without its last
// extension. A path with no '.' uses the whole path; a directory too long
// for the path buffer gives null, so each bitmap fails with an empty path
// rather than loading from a cut directory.
static char *get_bmpdir(const char *theme_path, char (&bmpdir)[MAX_PATH])
{
    const char *dot = std::strrchr(theme_path, '.');
    const std::size_t dir_len =
        dot ? static_cast<std::size_t>(dot - theme_path) : std::strlen(theme_path);
    if (dir_len >= MAX_PATH)
        return nullptr;
    std::memcpy(bmpdir, theme_path, dir_len);
    bmpdir[dir_len] = '\0';
    return bmpdir;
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

int wps_subline_index(struct wps_data *data, int line, int subline)
{
    return data->lines[line].first_subline_idx + subline;
}

const char *wps_bmp_name(int slot)
{
    return slot >= 0 && slot < BMP_NAME_SLOTS ? bmp_names[slot] : nullptr;
}

/* ------------------------------------------------------------------------ */
/* Tokenizer                                                                 */
/* ------------------------------------------------------------------------ */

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
            fail = parse_line_end(data);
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
            fail = link_conditional_part(data, WPS_TOKEN_CONDITIONAL_OPTION);
            if (fail == PARSE_OK) {
                ps.lastcond[ps.level] = n;
                ps.numoptions[ps.level]++;
            }
            break;

        case '>':
            fail = link_conditional_part(data, WPS_TOKEN_CONDITIONAL_END);
            if (fail == PARSE_OK) {
                ps.lastcond[ps.level] = 0;
                data->tokens[ps.condindex[ps.level]].value.i =
                    static_cast<std::uint16_t>(ps.numoptions[ps.level]);
                ps.level--;
            }
            break;

        default: {
            const char *start = p - 1;
            const int len = parse_string(data, start, stringbuf, stringbuf_used);
            if (len == 0)
                fail = PARSE_FAIL_LIMITS_EXCEEDED;
            else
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

// A line end outside a conditional closes the subline and the display line
// and opens the next of each.
static enum wps_parse_error parse_line_end(struct wps_data *data)
{
    if (ps.level >= 0)
        return PARSE_FAIL_UNCLOSED_COND;
    // One past the subline table is allowed here: that subline gets no
    // record.
    if (data->num_sublines + 1 > MAX_SUBLINES)
        return PARSE_FAIL_LIMITS_EXCEEDED;
    ps.line++;
    wps_start_new_subline(data);
    data->num_lines++;
    if (data->num_lines <= MAX_LINES - 1 && data->num_sublines <= MAX_SUBLINES - 1) {
        data->lines[data->num_lines].first_subline_idx =
            static_cast<std::uint16_t>(data->num_sublines);
        data->sublines[data->num_sublines].first_token_idx =
            static_cast<std::uint16_t>(data->num_tokens);
    }
    return PARSE_OK;
}

// '|' and '>': store the next part of the innermost conditional and link
// the part before it there.
static enum wps_parse_error link_conditional_part(struct wps_data *data, wps_token_type type)
{
    if (ps.level < 0)
        return PARSE_FAIL_INVALID_CHAR;
    if (ps.lastcond[ps.level] == 0)
        return PARSE_FAIL_COND_SYNTAX_ERROR;
    const int n = data->num_tokens;
    data->tokens[n].type = static_cast<std::uint8_t>(type);
    data->tokens[ps.lastcond[ps.level]].value.i = static_cast<std::uint16_t>(n);
    data->num_tokens++;
    return PARSE_OK;
}

// A literal string from `start` up to the next character that ends one. A
// string met before is stored once; the token refers to it. Returns the
// characters covered, at least one, or 0 when a new string finds the string
// buffer or the string slots full; then no token is stored.
static int parse_string(struct wps_data *data, const char *start, char *&stringbuf,
                        int &stringbuf_used)
{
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
        // Each string keeps its NUL, so the bytes used stay within the
        // buffer.
        if (stringbuf_used + len > STRING_BUFFER_SIZE - 1 ||
            data->num_strings > WPS_MAX_STRINGS - 1)
            return 0;
        std::memcpy(stringbuf, start, len);
        stringbuf[len] = '\0';
        data->strings[data->num_strings] = stringbuf;
        index = data->num_strings++;
        stringbuf += len + 1;
        stringbuf_used += len + 1;
    }
    struct wps_token &token = data->tokens[data->num_tokens];
    token.type = WPS_TOKEN_STRING;
    token.value.i = static_cast<std::uint16_t>(index);
    data->num_tokens++;
    return len;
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

    const wps_tag *tag = &find_tag(wps_bufptr);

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

static void wps_start_new_subline(struct wps_data *data)
{
    data->num_sublines++;
    if (data->num_sublines <= MAX_SUBLINES - 1)
        data->sublines[data->num_sublines].first_token_idx =
            static_cast<std::uint16_t>(data->num_tokens);
    data->lines[data->num_lines].num_sublines++;
}

static int skip_end_of_line(const char *wps_bufptr)
{
    ++ps.line;
    int n = 0;
    while (wps_bufptr[n] != '\0' && wps_bufptr[n] != '\n')
        ++n;
    return wps_bufptr[n] == '\n' ? n + 1 : n;
}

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

// The first row, in table order, whose name begins the text; the catch-all
// row when no other does.
const wps_tag &find_tag(const char *text)
{
    for (const auto &row : all_tags)
        if (name_matches(row.name, text))
            return row;
    return all_tags.back();
}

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
/* Tag argument handlers                                                     */
/* ------------------------------------------------------------------------ */

namespace {

constexpr int FONT_HEIGHT = 8;  // the checker knows one font
constexpr int BARE_PROGRESSBAR_HEIGHT = 6;

}  // namespace

static int parse_statusbar_enable(const char *wps_bufptr, struct wps_token *, struct wps_data *wps_data)
{
    wps_data->wps_sb_tag = true;
    wps_data->show_sb_on_wps = true;
    struct viewport &vp = wps_data->viewports[0].vp;
    if (vp.y == 0) {
        vp.y = STATUSBAR_HEIGHT;
        vp.height -= STATUSBAR_HEIGHT;
    }
    return skip_end_of_line(wps_bufptr);
}

static int parse_statusbar_disable(const char *wps_bufptr, struct wps_token *, struct wps_data *wps_data)
{
    wps_data->wps_sb_tag = true;
    wps_data->show_sb_on_wps = false;
    struct viewport &vp = wps_data->viewports[0].vp;
    if (vp.y == STATUSBAR_HEIGHT) {
        vp.y = 0;
        vp.height += STATUSBAR_HEIGHT;
    }
    return skip_end_of_line(wps_bufptr);
}

static int parse_viewport_display(const char *wps_bufptr, struct wps_token *token, struct wps_data *)
{
    // Whether a viewport carries that label is not checked.
    if (!is_lower(*wps_bufptr))
        return -1;
    token->value.i = static_cast<std::uint16_t>(*wps_bufptr);
    return 1;
}

// %V[l|label]|x|y|width|height|font[|fg|bg]| : opens the next viewport. The
// theme is always checked for the main display, so it bounds the rectangle.
static int parse_viewport(const char *wps_bufptr, struct wps_token *, struct wps_data *wps_data)
{
    if (wps_data->num_viewports >= WPS_MAX_VIEWPORTS - 1)
        return -1;

    // Nothing is undone on a later failure: the report shows the new slot.
    const int n = ++wps_data->num_viewports;
    struct wps_viewport &wvp = wps_data->viewports[n];
    wvp.hidden_flags = 0;

    const char *ptr = wps_bufptr;
    if (ptr[0] == 'l' && ptr[1] == '|') {
        if (!is_lower(ptr[2]))
            return -1;
        wvp.hidden_flags = 1;
        wvp.label = ptr[2];
        ptr += 3;
    }
    if (*ptr != '|')
        return -1;
    ptr++;

    struct viewport &vp = wvp.vp;
    vp.drawmode = DRMODE_SOLID;

    std::uint32_t set = 0;
    constexpr std::uint32_t SET_X = 0x01, SET_Y = 0x02, SET_WIDTH = 0x04, SET_HEIGHT = 0x08,
                            SET_FONT = 0x10, SET_FG = 0x20, SET_BG = 0x40;
    if constexpr (LCD_DEPTH == 16 || LCD_DEPTH == 2) {
        if constexpr (LCD_DEPTH == 2) {
            vp.fg_pattern = 0;
            vp.bg_pattern = 3;
        }
        // The patterns are unsigned; the list reads ints.
        int fg = static_cast<int>(vp.fg_pattern);
        int bg = static_cast<int>(vp.bg_pattern);
        ptr = parse_list(LCD_DEPTH == 16 ? "dddddcc" : "dddddgg", &set, '|', ptr, &vp.x, &vp.y,
                         &vp.width, &vp.height, &vp.font, &fg, &bg);
        vp.fg_pattern = static_cast<unsigned>(fg);
        vp.bg_pattern = static_cast<unsigned>(bg);
    } else {
        ptr = parse_list("ddddd", &set, '|', ptr, &vp.x, &vp.y, &vp.width, &vp.height, &vp.font);
    }
    if (!ptr || *ptr != '|')
        return -1;
    if ((set & (SET_X | SET_Y)) != (SET_X | SET_Y))
        return -1;

    if (!(set & SET_WIDTH))
        vp.width = LCD_WIDTH - vp.x;
    if (!(set & SET_HEIGHT))
        vp.height = LCD_HEIGHT - vp.y;
    if (!(set & SET_FONT) || (vp.font != 0 && vp.font != 1))
        vp.font = 1;

    // Sums in 64 bits: a field may hold up to INT_MAX. A rectangle may end
    // exactly at the right or bottom edge.
    if (vp.x >= LCD_WIDTH || std::int64_t{vp.x} + vp.width > LCD_WIDTH || vp.y >= LCD_HEIGHT ||
        std::int64_t{vp.y} + vp.height > LCD_HEIGHT)
        return -1;

    if constexpr (LCD_DEPTH == 16) {
        if (!(set & SET_FG))
            vp.fg_pattern = static_cast<unsigned>(global_settings.fg_color);
        if (!(set & SET_BG))
            vp.bg_pattern = static_cast<unsigned>(global_settings.bg_color);
    } else {
        (void)SET_FG;
        (void)SET_BG;
    }

    wps_data->viewports[n - 1].last_line = wps_data->num_lines - 1;
    wvp.first_line = wps_data->num_lines;

    // The line being filled starts over in the new viewport, unless the
    // subline table is already full.
    if (wps_data->num_sublines <= MAX_SUBLINES - 1) {
        wps_data->lines[wps_data->num_lines].first_subline_idx =
            static_cast<std::uint16_t>(wps_data->num_sublines);
        wps_data->sublines[wps_data->num_sublines].first_token_idx =
            static_cast<std::uint16_t>(wps_data->num_tokens);
    }
    return skip_end_of_line(wps_bufptr);
}

// %xl|id|file|x|y|[count|] and %x|id|file|x|y| : declare an image.
static int parse_image_load(const char *wps_bufptr, struct wps_token *token, struct wps_data *wps_data)
{
    if (*wps_bufptr != '|')
        return -1;

    const char *id = nullptr;
    const char *filename = nullptr;
    int x = 0, y = 0;
    const char *ptr = parse_list("ssdd", nullptr, '|', wps_bufptr + 1, &id, &filename, &x, &y);
    if (!ptr || *ptr != '|')
        return -1;

    const int n = get_image_id(*id);
    if (n < 0 || wps_data->img[n].loaded)
        return -1;

    struct gui_img &img = wps_data->img[n];
    bmp_names[n] = filename;
    img.x = low16(x);
    img.y = low16(y);
    img.vp = &wps_data->viewports[wps_data->num_viewports].vp;

    if (token->type == WPS_TOKEN_IMAGE_DISPLAY) {
        img.always_display = true;
    } else {
        // A sub-image count is read only when a '|' closes it on this line.
        const char *count = ptr + 1;
        const char *eol = find_line_end(count);
        if (eol && find_before(count, eol, '|')) {
            const char *p = count;
            while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
                p++;
            const bool negative = *p == '-';
            if (*p == '-' || *p == '+')
                p++;
            std::int16_t v = 0;
            read_low16(p, &v);
            img.num_subimages = negative ? low16(-std::int64_t{v}) : v;
        }
        if (img.num_subimages <= 0)
            return -1;
    }
    return skip_end_of_line(wps_bufptr);
}

// %xd, an image letter and an optional sub-image letter.
static int parse_image_display(const char *wps_bufptr, struct wps_token *token, struct wps_data *wps_data)
{
    const int n = get_image_id(wps_bufptr[0]);
    if (n < 0)
        return -1;
    const int s = get_image_id(wps_bufptr[1]);
    if (s < 0) {
        token->value.i = static_cast<std::uint16_t>(n);
        return 1;
    }
    // A letter after the image letter always names a sub-image.
    if (s >= wps_data->img[n].num_subimages)
        return -1;
    token->value.i = static_cast<std::uint16_t>(n + 256 * s);
    return 2;
}

// Image letters a to z are slots 0 to 25, A to Z slots 26 to 51.
static int get_image_id(int c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 26;
    return -1;
}

// %X|file| : the backdrop. The character before the name is not examined,
// but the declaration must stand on its own line, so it may not be the
// line end or the end of the text.
static int parse_image_special(const char *wps_bufptr, struct wps_token *, struct wps_data *)
{
    if (wps_bufptr[0] == '\0' || wps_bufptr[0] == '\n')
        return -1;
    const char *name = wps_bufptr + 1;
    const char *eol = find_line_end(name);
    if (!eol || !find_before(name, eol, '|'))
        return -1;
    if constexpr (HAS_BACKDROP)
        bmp_names[BACKDROP_SLOT] = name;
    else
        return -1;  // no backdrop on this build; its row is absent
    return skip_end_of_line(wps_bufptr);
}

// %pb, or %pb|file|x|y|width|height| : one of the three progress bars.
static int parse_progressbar(const char *wps_bufptr, struct wps_token *, struct wps_data *wps_data)
{
    if (wps_data->progressbar_count >= MAX_PROGRESSBARS)
        return -1;

    const int k = wps_data->progressbar_count;
    struct progressbar &pb = wps_data->progressbar[k];
    pb.have_bitmap_pb = false;

    struct wps_viewport &current = wps_data->viewports[wps_data->num_viewports];
    const struct viewport &vp = current.vp;
    const int line_y_pos = (wps_data->num_lines - current.first_line) * FONT_HEIGHT;

    if (*wps_bufptr != '|') {
        pb.x = 0;
        pb.width = low16(vp.width);
        pb.height = BARE_PROGRESSBAR_HEIGHT;
        pb.y = low16(line_y_pos + (FONT_HEIGHT - BARE_PROGRESSBAR_HEIGHT) / 2);
        current.pb = &pb;
        wps_data->progressbar_count++;
        return 0;
    }

    const char *filename = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    std::uint32_t set = 0;
    constexpr std::uint32_t SET_FILE = 0x01, SET_X = 0x02, SET_Y = 0x04, SET_WIDTH = 0x08,
                            SET_HEIGHT = 0x10;
    if (!parse_list("sdddd", &set, '|', wps_bufptr + 1, &filename, &x, &y, &width, &height))
        return -1;

    if (set & SET_FILE)
        bmp_names[PROGRESSBAR_SLOT + k] = filename;
    pb.x = (set & SET_X) ? low16(x) : low16(vp.x);
    pb.width = (set & SET_WIDTH) ? low16(width) : low16(std::int64_t{vp.width} - pb.x);
    pb.height = (set & SET_HEIGHT) ? low16(height) : low16(FONT_HEIGHT);
    pb.y = (set & SET_Y) ? low16(y) : low16(line_y_pos + (FONT_HEIGHT - pb.height) / 2);
    current.pb = &pb;
    wps_data->progressbar_count++;

    // The line end stays for the tokenizer: this is a display line.
    int n = 0;
    while (wps_bufptr[n] != '\0' && wps_bufptr[n] != '\n')
        n++;
    return n;
}

// %d and %D take one level character, whatever it is.
static int parse_dir_level(const char *wps_bufptr, struct wps_token *token, struct wps_data *)
{
    const char c = *wps_bufptr;
    if (c == '\0') {
        token->value.i = 0;
        return 0;
    }
    if (c == '\n')
        ps.line++;  // a text line, but the display line goes on
    token->value.i = is_digit(c) ? static_cast<std::uint16_t>(c - '0') : 0;
    return 1;
}

// %t: seconds with an optional tenths digit, stored in tenths modulo 65536.
static int parse_subline_timeout(const char *wps_bufptr, struct wps_token *token, struct wps_data *)
{
    std::uint32_t value = 0;  // kept modulo 65536, so no run of digits overflows
    bool point = false;
    bool tenths = false;
    int n = 0;
    for (;;) {
        const char c = wps_bufptr[n];
        if (c == '.') {
            point = true;
            n++;
        } else if (is_digit(c)) {
            value = (value * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFFF;
            n++;
            if (point) {
                tenths = true;
                break;
            }
        } else {
            break;
        }
    }
    if (!tenths)
        value = (value * 10) & 0xFFFF;
    token->value.i = static_cast<std::uint16_t>(value);
    return n;
}

namespace {

constexpr std::uint16_t ALIGN_START = 0x80;   // left, bottom
constexpr std::uint16_t ALIGN_CENTER = 0x40;  // the default
constexpr std::uint16_t ALIGN_END = 0x20;     // right, top
constexpr std::uint16_t ALIGN_MASK = 0xe0;    // xalign_mask, yalign_mask
constexpr std::uint16_t FLAG_D = 0x10;
constexpr std::uint16_t FLAG_I = 0x08;

}  // namespace

// %Cl|x|y|[x letters][max width]|[y letters][max height]|
static int parse_albumart_load(const char *wps_bufptr, struct wps_token *, struct wps_data *wps_data)
{
    if constexpr (!profile.albumart) {
        (void)wps_bufptr;
        (void)wps_data;
        return -1;  // no album art on this build; its row is absent
    } else {
        wps_data->wps_uses_albumart = 0;
        wps_data->albumart_max_width = -1;
        wps_data->albumart_max_height = -1;
        wps_data->albumart_xalign = ALIGN_CENTER;
        wps_data->albumart_yalign = ALIGN_CENTER;

        // Every '|' looked for must stand before the line end.
        const char *eol = find_line_end(wps_bufptr);
        if (!eol)
            return -1;

        const char *p = wps_bufptr;
        if (p[0] != '|' || !is_digit(p[1]))
            return -1;
        read_low16(p + 1, &wps_data->albumart_x);

        p = find_before(p + 2, eol, '|');
        if (!p || !is_digit(p[1]))
            return -1;
        read_low16(p + 1, &wps_data->albumart_y);

        p = find_before(p + 2, eol, '|');
        if (!p)
            return -1;
        p = albumart_axis(p + 1, eol, 'L', 'R', wps_data->albumart_xalign,
                          wps_data->albumart_max_width);
        if (!p)
            return -1;
        if (!albumart_axis(p, eol, 'B', 'T', wps_data->albumart_yalign,
                           wps_data->albumart_max_height))
            return -1;

        // A size not given (-1) becomes 0.
        wps_data->albumart_max_width = clamp_size(wps_data->albumart_max_width, LCD_WIDTH);
        wps_data->albumart_max_height = clamp_size(wps_data->albumart_max_height, LCD_HEIGHT);
        wps_data->wps_uses_albumart = 2;
        return skip_end_of_line(wps_bufptr);
    }
}

// %C: album art display, or as the condition of %? the test for album art.
static int parse_albumart_conditional(const char *wps_bufptr, struct wps_token *token, struct wps_data *wps_data)
{
    if constexpr (!profile.albumart) {
        (void)wps_bufptr;
        (void)token;
        (void)wps_data;
        return 0;  // no album art on this build; its row is absent
    } else {
        const int n = wps_data->num_tokens;
        if (n > 0 && wps_data->tokens[n - 1].type == WPS_TOKEN_CONDITIONAL) {
            token->type = WPS_TOKEN_ALBUMART_FOUND;
            if (wps_bufptr[0] == 'n' && wps_bufptr[1] == '<') {
                token->next = true;
                return 1;
            }
            if (wps_bufptr[0] != '<')
                token->type = WPS_NO_TOKEN;  // the conditional then fails at its '<'
            return 0;
        }
        // Outside every conditional there is none to record.
        wps_data->albumart_cond_index = ps.level >= 0 ? ps.condindex[ps.level] : -1;
        return 0;
    }
}

namespace {

// One axis of %Cl after its '|': letters, then either '|' or a size and the
// next '|'. Returns the position after that '|', or null. Unused on the
// builds without album art.
[[maybe_unused]] const char *albumart_axis(const char *p, const char *eol, char start, char end,
                          std::uint16_t &align, std::int16_t &max_size)
{
    while (albumart_letter(*p, start, end, align))
        p++;
    if (*p == '|')
        return p + 1;
    if (!is_digit(*p))
        return nullptr;
    p = read_low16(p, &max_size);
    const char *bar = find_before(p, eol, '|');
    return bar ? bar + 1 : nullptr;
}

// Applies one letter of an album-art axis to `word`; false when the letter
// is none of that axis.
bool albumart_letter(char c, char start, char end, std::uint16_t &word)
{
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::uint16_t align = 0;
    if (upper == start || c == '+')
        align = ALIGN_START;
    else if (upper == 'C')
        align = ALIGN_CENTER;
    else if (upper == end || c == '-')
        align = ALIGN_END;
    else if (upper == 'D')
        word |= FLAG_D;
    else if (upper == 'I')
        word |= FLAG_I;
    else if (upper == 'S')
        word |= FLAG_D | FLAG_I;
    else
        return false;
    if (align)
        word = static_cast<std::uint16_t>((word & ~ALIGN_MASK) | align);
    return true;
}

[[maybe_unused]] std::int16_t clamp_size(std::int16_t v, int limit)
{
    if (v < 0)
        return 0;
    return v > limit ? static_cast<std::int16_t>(limit) : v;
}

}  // namespace

namespace {

// The model keeps positions and sizes in 16 bits: the low 16 bits of the
// value, read as signed.
std::int16_t low16(std::int64_t v)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

// Digits from `p` as their low 16 bits, so no run of digits can overflow.
const char *read_low16(const char *p, std::int16_t *value)
{
    std::uint32_t v = 0;
    for (; is_digit(*p); p++)
        v = (v * 10 + static_cast<std::uint32_t>(*p - '0')) & 0xFFFF;
    *value = low16(v);
    return p;
}

// The first `c` from `p` that stands before `end`, or null.
const char *find_before(const char *p, const char *end, char c)
{
    for (; p < end; p++)
        if (*p == c)
            return p;
    return nullptr;
}

// The next line end from `p`, or null when the text ends first.
const char *find_line_end(const char *p)
{
    while (*p != '\0' && *p != '\n')
        p++;
    return *p == '\n' ? p : nullptr;
}

}  // namespace

/* ------------------------------------------------------------------------ */
/* Bitmap loading                                                            */
/* ------------------------------------------------------------------------ */

static bool load_wps_bitmaps(struct wps_data *wps_data, char *bmpdir)
{
    char img_path[MAX_PATH];

    // Every image and progress-bar slot, on every profile.
    for (int n = 0; n < BACKDROP_SLOT; n++) {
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

    if constexpr (HAS_BACKDROP) {
        if (bmp_names[BACKDROP_SLOT]) {
            get_image_filename(bmp_names[BACKDROP_SLOT], bmpdir, img_path, MAX_PATH);
            if (!load_wps_backdrop(img_path))
                return false;
        }
    }
    return true;
}

static char *get_image_filename(const char *start, const char *bmpdir, char *buf, int buf_size)
{
    buf[0] = '\0';
    const char *end = start ? std::strchr(start, '|') : nullptr;
    if (!end || !bmpdir)
        return nullptr;
    const std::size_t name_len = static_cast<std::size_t>(end - start);
    const int name_limit = buf_size - IMAGE_NAME_RESERVE;
    if (name_len >= static_cast<std::size_t>(name_limit))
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
