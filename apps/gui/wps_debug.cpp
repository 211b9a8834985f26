// Parse report: token descriptions, dumps, the token-limit warning and the
// error line of a failed parse.
#include "wps_debug.h"

#include <cstdio>
#include <cstring>

#include "skinlint.h"

namespace {

constexpr int DESC_SIZE = 64;

const char *next_str(bool next) { return next ? "next " : ""; }

char *get_token_desc(struct wps_token *token, struct wps_data *data, char *buf, int bufsize)
{
    const bool next = token->next;
    const unsigned type = token->type;
    const std::size_t size = static_cast<std::size_t>(bufsize);

    // The values are arguments, never part of the format, so a '%' in a
    // character or string is copied as it is.
    auto text = [&](const char *s) { std::snprintf(buf, size, "%s", s); };
    auto with_next = [&](const char *s) { std::snprintf(buf, size, "%s%s", next_str(next), s); };
    auto number = [&](const char *fmt) { std::snprintf(buf, size, fmt, token->value.i); };

    switch (kind_of_number(type)) {
    case kind::NO_TOKEN: text("No token"); break;
    case kind::UNKNOWN: text("Unknown token"); break;
    case kind::CHARACTER: std::snprintf(buf, size, "Character '%c'", token->value.c); break;
    case kind::STRING:
        std::snprintf(buf, size, "String '%s'", data->strings[token->value.i]);
        break;
    case kind::ALIGN_LEFT: text("align left"); break;
    case kind::ALIGN_CENTER: text("align center"); break;
    case kind::ALIGN_RIGHT: text("align right"); break;
    case kind::SUBLINE_TIMEOUT: number("subline timeout value: %d"); break;
    case kind::BATTERY_PERCENT: text("battery percentage"); break;
    case kind::BATTERY_VOLTS: text("battery voltage"); break;
    case kind::BATTERY_TIME: text("battery time left"); break;
    case kind::BATTERY_CHARGER_CONNECTED: text("battery charger connected"); break;
    case kind::BATTERY_CHARGING: text("battery charging"); break;
    case kind::BATTERY_SLEEPTIME: text("sleep timer"); break;
    case kind::SOUND_PITCH: text("pitch value"); break;
    case kind::REPLAYGAIN: text("replaygain"); break;
    case kind::CROSSFADE: text("crossfade"); break;
    case kind::RTC_DAY_OF_MONTH: text("rtc: day of month (01..31)"); break;
    case kind::RTC_DAY_OF_MONTH_BLANK_PADDED: text("rtc: day of month, blank padded ( 1..31)"); break;
    case kind::RTC_HOUR_24_ZERO_PADDED: text("rtc: hour (00..23)"); break;
    case kind::RTC_HOUR_24: text("rtc: hour ( 0..23)"); break;
    case kind::RTC_HOUR_12_ZERO_PADDED: text("rtc: hour (01..12)"); break;
    case kind::RTC_HOUR_12: text("rtc: hour ( 1..12)"); break;
    case kind::RTC_MONTH: text("rtc: month (01..12)"); break;
    case kind::RTC_MINUTE: text("rtc: minute (00..59)"); break;
    case kind::RTC_SECOND: text("rtc: second (00..59)"); break;
    case kind::RTC_YEAR_2_DIGITS: text("rtc: last two digits of year (00..99)"); break;
    case kind::RTC_YEAR_4_DIGITS: text("rtc: year (1970...)"); break;
    case kind::RTC_AM_PM_UPPER: text("rtc: upper case AM or PM indicator"); break;
    case kind::RTC_AM_PM_LOWER: text("rtc: lower case am or pm indicator"); break;
    case kind::RTC_WEEKDAY_NAME: text("rtc: abbreviated weekday name (Sun..Sat)"); break;
    case kind::RTC_MONTH_NAME: text("rtc: abbreviated month name (Jan..Dec)"); break;
    case kind::RTC_DAY_OF_WEEK_START_MON: text("rtc: day of week (1..7); 1 is Monday"); break;
    case kind::RTC_DAY_OF_WEEK_START_SUN: text("rtc: day of week (0..6); 0 is Sunday"); break;
    case kind::CONDITIONAL: number("conditional, %d options"); break;
    case kind::CONDITIONAL_START: number("conditional start, next cond: %d"); break;
    case kind::CONDITIONAL_OPTION: number("conditional option, next cond: %d"); break;
    case kind::CONDITIONAL_END: text("conditional end"); break;
    case kind::DATABASE_PLAYCOUNT: text("track playcount (database)"); break;
    case kind::DATABASE_RATING: text("track rating (database)"); break;
    case kind::DATABASE_AUTOSCORE: text("track autoscore (database)"); break;
    case kind::FILE_BITRATE: with_next("file bitrate"); break;
    case kind::FILE_CODEC: with_next("file codec"); break;
    case kind::FILE_FREQUENCY: with_next("file audio frequency in Hz"); break;
    case kind::FILE_FREQUENCY_KHZ: with_next("file audio frequency in KHz"); break;
    case kind::FILE_NAME: with_next("file name"); break;
    case kind::FILE_NAME_WITH_EXTENSION: with_next("file name with extension"); break;
    case kind::FILE_PATH: with_next("file path"); break;
    case kind::FILE_SIZE: with_next("file size"); break;
    case kind::FILE_VBR: with_next("file is vbr"); break;
    case kind::FILE_DIRECTORY:
        std::snprintf(buf, size, "%sfile directory, level: %d", next_str(next), token->value.i);
        break;
    case kind::IMAGE_BACKDROP: text("backdrop image"); break;
    case kind::IMAGE_PROGRESS_BAR: text("progressbar bitmap"); break;
    case kind::IMAGE_PRELOAD: text("preload image"); break;
    case kind::IMAGE_PRELOAD_DISPLAY: number("display preloaded image %d"); break;
    case kind::IMAGE_DISPLAY: text("display image"); break;
    case kind::ALBUMART_DISPLAY: text("album art display"); break;
    case kind::ALBUMART_FOUND: with_next("track album art conditional"); break;
    case kind::METADATA_ARTIST: with_next("track artist"); break;
    case kind::METADATA_COMPOSER: with_next("track composer"); break;
    case kind::METADATA_ALBUM_ARTIST: with_next("track album artist"); break;
    case kind::METADATA_GROUPING: with_next("track grouping"); break;
    case kind::METADATA_ALBUM: with_next("track album"); break;
    case kind::METADATA_GENRE: with_next("track genre"); break;
    case kind::METADATA_DISC_NUMBER: with_next("track disc"); break;
    case kind::METADATA_TRACK_NUMBER: with_next("track number"); break;
    case kind::METADATA_TRACK_TITLE: with_next("track title"); break;
    case kind::METADATA_VERSION: with_next("track ID3 version"); break;
    case kind::METADATA_YEAR: with_next("track year"); break;
    case kind::METADATA_COMMENT: with_next("track comment"); break;
    case kind::REPEAT_MODE: text("mode repeat"); break;
    case kind::PLAYBACK_STATUS: text("mode playback"); break;
    case kind::MAIN_HOLD:
        if constexpr (profile.hold_text)
            text("mode hold");
        else
            std::snprintf(buf, size, "FIXME (code: %d)", type);
        break;
    case kind::PROGRESSBAR: text("progressbar"); break;
    case kind::PEAKMETER: text("peakmeter"); break;
    case kind::VOLUME: text("volume"); break;
    case kind::TRACK_ELAPSED_PERCENT: text("played percentage of track"); break;
    case kind::TRACK_TIME_ELAPSED: text("time elapsed in track"); break;
    case kind::TRACK_TIME_REMAINING: text("time remaining in track"); break;
    case kind::TRACK_LENGTH: text("track length"); break;
    case kind::PLAYLIST_ENTRIES: text("number of entries in playlist"); break;
    case kind::PLAYLIST_NAME: text("playlist name"); break;
    case kind::PLAYLIST_POSITION: text("position in playlist"); break;
    case kind::PLAYLIST_SHUFFLE: text("playlist shuffle mode"); break;
    case kind::VIEWPORT_ENABLE: number("enable VP:%d"); break;
    // RTC_BEGIN, RTC_12HOUR_CFG, RTC_END, VLED_HDD and numbers the profile
    // does not have.
    default: std::snprintf(buf, size, "FIXME (code: %d)", type); break;
    }
    return buf;
}

void dump_wps_tokens(struct wps_data *data)
{
    int indent = 0;
    int num_string_tokens = 0;
    char buf[DESC_SIZE];

    for (int i = 0; i < data->num_tokens; i++) {
        struct wps_token *token = &data->tokens[i];
        get_token_desc(token, data, buf, sizeof buf);

        switch (token->type) {
        case WPS_TOKEN_CONDITIONAL_START: indent++; break;
        case WPS_TOKEN_CONDITIONAL_END: indent--; break;
        case WPS_TOKEN_STRING: num_string_tokens++; break;
        default: break;
        }

        if (wps_verbose_level > 2) {
            for (int j = 0; j < indent; j++)
                std::printf("\t");
            std::printf("[%3d] = (%2d) %s\n", i, token->type, buf);
        }
    }

    if (wps_verbose_level > 0) {
        std::printf("\n");
        std::printf("Number of string tokens: %d\n", num_string_tokens);
        std::printf("\n");
    }
}

void print_wps_strings(struct wps_data *data)
{
    int total_len = 0;
    int buf_used = 0;

    if (wps_verbose_level > 1)
        std::printf("Strings:\n");

    for (int i = 0; i < data->num_strings; i++) {
        const int len = static_cast<int>(std::strlen(data->strings[i]));
        total_len += len;
        buf_used += len + 1;
        if (wps_verbose_level > 1)
            std::printf("%2d: (%2d) '%s'\n", i, len, data->strings[i]);
    }

    if (wps_verbose_level > 1)
        std::printf("\n");

    if (wps_verbose_level > 0) {
        std::printf("Number of unique strings: %d (max: %d)\n", data->num_strings, WPS_MAX_STRINGS);
        std::printf("Total string length: %d\n", total_len);
        std::printf("String buffer used: %d out of %d bytes\n", buf_used, STRING_BUFFER_SIZE);
        std::printf("\n");
    }
}

void print_line_info(struct wps_data *data)
{
    if (wps_verbose_level > 0) {
        std::printf("Number of viewports : %d\n", data->num_viewports);
        for (int v = 0; v < data->num_viewports; v++) {
            std::printf("vp %d: First line: %d\n", v, data->viewports[v].first_line);
            std::printf("vp %d: Last line: %d\n", v, data->viewports[v].last_line);
        }
        std::printf("Number of sublines  : %d\n", data->num_sublines);
        std::printf("Number of tokens    : %d\n", data->num_tokens);
        std::printf("\n");
    }

    if (wps_verbose_level > 1) {
        for (int v = 0; v < data->num_viewports; v++) {
            const struct wps_viewport &wvp = data->viewports[v];
            std::printf("Viewport %d - +%d+%d (%dx%d)\n", v, wvp.vp.x, wvp.vp.y, wvp.vp.width,
                        wvp.vp.height);
            for (int i = wvp.first_line; i <= wvp.last_line; i++) {
                const struct wps_line &line = data->lines[i];
                std::printf("Line %2d (num_sublines=%d, first_subline=%d)\n", i, line.num_sublines,
                            line.first_subline_idx);
                for (int j = 0; j < line.num_sublines; j++) {
                    const int idx = line.first_subline_idx + j;
                    // A viewport that restarts a line near the end of the
                    // subline table can leave a line's last subline without
                    // a record; nothing past the table is read.
                    if (idx >= MAX_SUBLINES)
                        break;
                    const struct wps_subline &subline = data->sublines[idx];
                    std::printf("    Subline %d: first_token=%3d, last_token=%3d", j,
                                subline.first_token_idx, wps_last_token_index(data, i, j));
                    if (subline.line_type & REFRESH_SCROLL)
                        std::printf(", scrolled");
                    else if (subline.line_type & REFRESH_PROGRESSBAR)
                        std::printf(", progressbar");
                    else if (subline.line_type & REFRESH_PEAKMETER)
                        std::printf(", peakmeter");
                    std::printf("\n");
                }
            }
        }
        std::printf("\n");
    }
}

}  // namespace

void print_debug_info(struct wps_data *data, enum wps_parse_error fail, int line)
{
    if (debug_wps && wps_verbose_level != 0) {
        dump_wps_tokens(data);
        print_wps_strings(data);
        print_line_info(data);
    }

    if (data->num_tokens > WPS_MAX_TOKENS - 2)
        std::printf("Warning: Max number of tokens was reached (%d)\n", WPS_MAX_TOKENS - 1);

    if (fail == PARSE_OK)
        return;

    char buf[DESC_SIZE];
    // Before any token is taken there is nothing to describe: quote an empty
    // token rather than reading before the table.
    struct wps_token none {};
    none.type = WPS_NO_TOKEN;
    auto last_taken = [&]() -> struct wps_token * {
        return data->num_tokens > 0 ? &data->tokens[data->num_tokens - 1] : &none;
    };

    std::printf("ERR: Failed parsing on line %d : ", line);
    switch (fail) {
    case PARSE_FAIL_UNCLOSED_COND:
        std::printf("ERR: Unclosed conditional");
        break;
    case PARSE_FAIL_INVALID_CHAR:
        std::printf("ERR: Unexpected conditional char after token %d: \"%s\"",
                    data->num_tokens - 1, get_token_desc(last_taken(), data, buf, sizeof buf));
        break;
    case PARSE_FAIL_COND_SYNTAX_ERROR:
        std::printf("ERR: Conditional syntax error after token %d: \"%s\"", data->num_tokens - 1,
                    get_token_desc(last_taken(), data, buf, sizeof buf));
        break;
    case PARSE_FAIL_COND_INVALID_PARAM:
        std::printf("ERR: Invalid parameter list for token %d: \"%s\"", data->num_tokens,
                    get_token_desc(&data->tokens[data->num_tokens], data, buf, sizeof buf));
        break;
    case PARSE_FAIL_LIMITS_EXCEEDED:
        std::printf("ERR: Limits exceeded");
        break;
    default:
        break;
    }
    std::printf("\n");
}
