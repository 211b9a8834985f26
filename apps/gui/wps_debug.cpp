// Parse report: token descriptions, dumps, the token-limit warning and the
// error line of a failed parse.
#include "wps_debug.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "skinlint.h"

namespace {

// Includes the NUL. snprintf cuts longer text, so a string token of more than 54 characters loses
// its closing quote: 8 for the opening text, 54 and 1 make 63.
constexpr int DESC_SIZE = 64;

// The prefix carries its own space, so the formats can place it directly before the text.
const char *next_str(bool next) { return next ? "next " : ""; }

// How a description shows its token's value: not at all, after the
// next-track prefix, or between the row's two texts as the character, the
// string or the number; `code` is the default text with the kind's number.
enum class shape : std::uint8_t { code, text, next_text, character, string, number, next_number };

// The texts default to empty strings, not null, so a row may leave them out and still be passed to
// %s.
struct desc_row {
    kind k;  // the row's own kind, so the order is checked at build time
    shape how;
    const char *text = "";  // before the value
    const char *tail = "";  // after it
};

// The hold mode has its own text only where the profile gives it one.
constexpr shape hold_shape = profile.hold_text ? shape::text : shape::code;

// One row per kind in canonical order. A kind the profile lacks keeps its
// row, but no token carries its number, so the row is never selected.
// clang-format off
constexpr auto desc_table = std::to_array<desc_row>({
    {kind::NO_TOKEN,                      shape::text,        "No token"},
    {kind::UNKNOWN,                       shape::text,        "Unknown token"},
    {kind::CHARACTER,                     shape::character,   "Character '", "'"},
    {kind::STRING,                        shape::string,      "String '", "'"},
    {kind::ALIGN_LEFT,                    shape::text,        "align left"},
    {kind::ALIGN_CENTER,                  shape::text,        "align center"},
    {kind::ALIGN_RIGHT,                   shape::text,        "align right"},
    {kind::SUBLINE_TIMEOUT,               shape::number,      "subline timeout value: "},
    {kind::BATTERY_PERCENT,               shape::text,        "battery percentage"},
    {kind::BATTERY_VOLTS,                 shape::text,        "battery voltage"},
    {kind::BATTERY_TIME,                  shape::text,        "battery time left"},
    {kind::BATTERY_CHARGER_CONNECTED,     shape::text,        "battery charger connected"},
    {kind::BATTERY_CHARGING,              shape::text,        "battery charging"},
    {kind::BATTERY_SLEEPTIME,             shape::text,        "sleep timer"},
    {kind::SOUND_PITCH,                   shape::text,        "pitch value"},
    {kind::REPLAYGAIN,                    shape::text,        "replaygain"},
    {kind::CROSSFADE,                     shape::text,        "crossfade"},
    {kind::RTC_BEGIN,                     shape::code},
    {kind::RTC_DAY_OF_MONTH,              shape::text,        "rtc: day of month (01..31)"},
    {kind::RTC_DAY_OF_MONTH_BLANK_PADDED, shape::text,        "rtc: day of month, blank padded ( 1..31)"},
    {kind::RTC_12HOUR_CFG,                shape::code},
    {kind::RTC_HOUR_24_ZERO_PADDED,       shape::text,        "rtc: hour (00..23)"},
    {kind::RTC_HOUR_24,                   shape::text,        "rtc: hour ( 0..23)"},
    {kind::RTC_HOUR_12_ZERO_PADDED,       shape::text,        "rtc: hour (01..12)"},
    {kind::RTC_HOUR_12,                   shape::text,        "rtc: hour ( 1..12)"},
    {kind::RTC_MONTH,                     shape::text,        "rtc: month (01..12)"},
    {kind::RTC_MINUTE,                    shape::text,        "rtc: minute (00..59)"},
    {kind::RTC_SECOND,                    shape::text,        "rtc: second (00..59)"},
    {kind::RTC_YEAR_2_DIGITS,             shape::text,        "rtc: last two digits of year (00..99)"},
    {kind::RTC_YEAR_4_DIGITS,             shape::text,        "rtc: year (1970...)"},
    {kind::RTC_AM_PM_UPPER,               shape::text,        "rtc: upper case AM or PM indicator"},
    {kind::RTC_AM_PM_LOWER,               shape::text,        "rtc: lower case am or pm indicator"},
    {kind::RTC_WEEKDAY_NAME,              shape::text,        "rtc: abbreviated weekday name (Sun..Sat)"},
    {kind::RTC_MONTH_NAME,                shape::text,        "rtc: abbreviated month name (Jan..Dec)"},
    {kind::RTC_DAY_OF_WEEK_START_MON,     shape::text,        "rtc: day of week (1..7); 1 is Monday"},
    {kind::RTC_DAY_OF_WEEK_START_SUN,     shape::text,        "rtc: day of week (0..6); 0 is Sunday"},
    {kind::RTC_END,                       shape::code},
    {kind::CONDITIONAL,                   shape::number,      "conditional, ", " options"},
    {kind::CONDITIONAL_START,             shape::number,      "conditional start, next cond: "},
    {kind::CONDITIONAL_OPTION,            shape::number,      "conditional option, next cond: "},
    {kind::CONDITIONAL_END,               shape::text,        "conditional end"},
    {kind::DATABASE_PLAYCOUNT,            shape::text,        "track playcount (database)"},
    {kind::DATABASE_RATING,               shape::text,        "track rating (database)"},
    {kind::DATABASE_AUTOSCORE,            shape::text,        "track autoscore (database)"},
    {kind::FILE_BITRATE,                  shape::next_text,   "file bitrate"},
    {kind::FILE_CODEC,                    shape::next_text,   "file codec"},
    {kind::FILE_FREQUENCY,                shape::next_text,   "file audio frequency in Hz"},
    {kind::FILE_FREQUENCY_KHZ,            shape::next_text,   "file audio frequency in KHz"},
    {kind::FILE_NAME,                     shape::next_text,   "file name"},
    {kind::FILE_NAME_WITH_EXTENSION,      shape::next_text,   "file name with extension"},
    {kind::FILE_PATH,                     shape::next_text,   "file path"},
    {kind::FILE_SIZE,                     shape::next_text,   "file size"},
    {kind::FILE_VBR,                      shape::next_text,   "file is vbr"},
    {kind::FILE_DIRECTORY,                shape::next_number, "file directory, level: "},
    {kind::IMAGE_BACKDROP,                shape::text,        "backdrop image"},
    {kind::IMAGE_PROGRESS_BAR,            shape::text,        "progressbar bitmap"},
    {kind::IMAGE_PRELOAD,                 shape::text,        "preload image"},
    {kind::IMAGE_PRELOAD_DISPLAY,         shape::number,      "display preloaded image "},
    {kind::IMAGE_DISPLAY,                 shape::text,        "display image"},
    {kind::ALBUMART_DISPLAY,              shape::text,        "album art display"},
    {kind::ALBUMART_FOUND,                shape::next_text,   "track album art conditional"},
    {kind::METADATA_ARTIST,               shape::next_text,   "track artist"},
    {kind::METADATA_COMPOSER,             shape::next_text,   "track composer"},
    {kind::METADATA_ALBUM_ARTIST,         shape::next_text,   "track album artist"},
    {kind::METADATA_GROUPING,             shape::next_text,   "track grouping"},
    {kind::METADATA_ALBUM,                shape::next_text,   "track album"},
    {kind::METADATA_GENRE,                shape::next_text,   "track genre"},
    {kind::METADATA_DISC_NUMBER,          shape::next_text,   "track disc"},
    {kind::METADATA_TRACK_NUMBER,         shape::next_text,   "track number"},
    {kind::METADATA_TRACK_TITLE,          shape::next_text,   "track title"},
    {kind::METADATA_VERSION,              shape::next_text,   "track ID3 version"},
    {kind::METADATA_YEAR,                 shape::next_text,   "track year"},
    {kind::METADATA_COMMENT,              shape::next_text,   "track comment"},
    {kind::REPEAT_MODE,                   shape::text,        "mode repeat"},
    {kind::PLAYBACK_STATUS,               shape::text,        "mode playback"},
    {kind::MAIN_HOLD,                     hold_shape,         "mode hold"},
    {kind::PROGRESSBAR,                   shape::text,        "progressbar"},
    {kind::PEAKMETER,                     shape::text,        "peakmeter"},
    {kind::VOLUME,                        shape::text,        "volume"},
    {kind::TRACK_ELAPSED_PERCENT,         shape::text,        "played percentage of track"},
    {kind::TRACK_TIME_ELAPSED,            shape::text,        "time elapsed in track"},
    {kind::TRACK_TIME_REMAINING,          shape::text,        "time remaining in track"},
    {kind::TRACK_LENGTH,                  shape::text,        "track length"},
    {kind::PLAYLIST_ENTRIES,              shape::text,        "number of entries in playlist"},
    {kind::PLAYLIST_NAME,                 shape::text,        "playlist name"},
    {kind::PLAYLIST_POSITION,             shape::text,        "position in playlist"},
    {kind::PLAYLIST_SHUFFLE,              shape::text,        "playlist shuffle mode"},
    {kind::VLED_HDD,                      shape::code},
    {kind::VIEWPORT_ENABLE,               shape::number,      "enable VP:"},
});
// clang-format on

constexpr bool desc_rows_in_kind_order()
{
    // Compares each row with its position at build time. Two swapped rows would leave the size
    // right and yet describe tokens with each other's text.
    for (std::size_t i = 0; i < desc_table.size(); ++i)
        if (desc_table[i].k != static_cast<kind>(i))
            return false;
    return true;
}
// desc_row_of indexes the table by kind without a range check, so a missing row at the end would
// be read past the table.
static_assert(desc_table.size() == static_cast<std::size_t>(kind::COUNT),
              "one description row per token kind");
static_assert(desc_rows_in_kind_order(), "description rows out of kind order");

// A number above the profile's last kind has no row of its own.
constexpr desc_row no_row{kind::COUNT, shape::code};

// Returns a reference to a table row or to no_row, both of which last for the whole program.
const desc_row &desc_row_of(unsigned type)
{
    // Token types are profile numbers and rows are in canonical order, so the number must be
    // mapped first. Without rg_xf, type 15 is RTC_BEGIN and selects row 17, not the replaygain row
    // at 15.
    const kind k = kind_of_number(type);
    return k == kind::COUNT ? no_row : desc_table[static_cast<std::size_t>(k)];
}

// Writes one description into buf and returns buf, so a call can stand directly among printf
// arguments. bufsize must be the real, positive size of buf. The model is used for string tokens
// only, whose value must be a valid index into strings.
char *get_token_desc(struct wps_token *token, struct wps_data *data, char *buf, int bufsize)
{
    const desc_row &row = desc_row_of(token->type);
    const std::size_t size = static_cast<std::size_t>(bufsize);
    // The model holds numbers up to 65535 unsigned; every one fits an int.
    const int number = static_cast<int>(token->value.i);

    // The values are arguments, never part of the format, so a '%' in a
    // character or string is copied as it is.
    switch (row.how) {
    // Prints the profile's number, not the canonical position, so the same kind can show a
    // different code in another profile.
    case shape::code:
        std::snprintf(buf, size, "FIXME (code: %d)", static_cast<int>(token->type));
        break;
    case shape::text: std::snprintf(buf, size, "%s", row.text); break;
    case shape::next_text: std::snprintf(buf, size, "%s%s", next_str(token->next), row.text); break;
    // The one shape that reads the character member of the union.
    case shape::character:
        std::snprintf(buf, size, "%s%c%s", row.text, token->value.c, row.tail);
        break;
    case shape::string:
        std::snprintf(buf, size, "%s%s%s", row.text, data->strings[token->value.i], row.tail);
        break;
    // The tail is empty for all number rows but the conditional, which gives for example
    // "conditional, 2 options".
    case shape::number: std::snprintf(buf, size, "%s%d%s", row.text, number, row.tail); break;
    // For %D2 this gives "next file directory, level: 2"; %d2 gives the same without the prefix.
    case shape::next_number:
        std::snprintf(buf, size, "%s%s%d%s", next_str(token->next), row.text, number, row.tail);
        break;
    }
    return buf;
}

// Walks the tokens once, and counts string tokens at any verbose level. The listing needs level 3
// and the total needs level 1.
void dump_wps_tokens(struct wps_data *data)
{
    int indent = 0;
    // Counts uses, so a text that occurs twice adds two here but one to the unique strings in
    // print_wps_strings.
    int num_string_tokens = 0;
    char buf[DESC_SIZE];

    for (int i = 0; i < data->num_tokens; i++) {
        struct wps_token *token = &data->tokens[i];
        get_token_desc(token, data, buf, sizeof buf);

        // The indent changes before the line is printed. For %?mh<a|b> tokens 0 and 1 stand at the
        // margin, the start token 2 to the second string 5 get one tab, and the end token 6 is
        // back at the margin.
        switch (token->type) {
        case WPS_TOKEN_CONDITIONAL_START: indent++; break;
        case WPS_TOKEN_CONDITIONAL_END: indent--; break;
        case WPS_TOKEN_STRING: num_string_tokens++; break;
        default: break;
        }

        if (wps_verbose_level > 2) {
            for (int j = 0; j < indent; j++)
                std::printf("\t");
            // Shows the table index first, which is what the "next cond" values refer to, and then
            // the type number in parentheses.
            std::printf("[%3d] = (%2d) %s\n", i, static_cast<int>(token->type), buf);
        }
    }

    if (wps_verbose_level > 0) {
        std::printf("\n");
        std::printf("Number of string tokens: %d\n", num_string_tokens);
        std::printf("\n");
    }
}

// Sums up the string table that parse_string built, where each different text is stored once. The
// list itself needs level 2.
void print_wps_strings(struct wps_data *data)
{
    int total_len = 0;
    int buf_used = 0;

    if (wps_verbose_level > 1)
        std::printf("Strings:\n");

    for (int i = 0; i < data->num_strings; i++) {
        const int len = static_cast<int>(std::strlen(data->strings[i]));
        total_len += len;
        // Adds the NUL that is stored with each string, so this matches the parser's own count of
        // used bytes. Strings "a" and "bcd" give a total length of 4 and 6 bytes used.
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

// Relies on wps_parse having closed the last viewport and turned num_viewports into a count;
// before that the open viewport would be left out.
void print_line_info(struct wps_data *data)
{
    if (wps_verbose_level > 0) {
        std::printf("Number of viewports : %d\n", data->num_viewports);
        for (int v = 0; v < data->num_viewports; v++) {
            std::printf("vp %d: First line: %d\n", v, data->viewports[v].first_line);
            std::printf("vp %d: Last line: %d\n", v, data->viewports[v].last_line);
        }
        // A subline is counted when a ';' or a line end closes it, so text after the last line end
        // is not in this number.
        std::printf("Number of sublines  : %d\n", data->num_sublines);
        std::printf("Number of tokens    : %d\n", data->num_tokens);
        std::printf("\n");
    }

    if (wps_verbose_level > 1) {
        for (int v = 0; v < data->num_viewports; v++) {
            const struct wps_viewport &wvp = data->viewports[v];
            std::printf("Viewport %d - +%d+%d (%dx%d)\n", v, wvp.vp.x, wvp.vp.y, wvp.vp.width,
                        wvp.vp.height);
            // Both ends are included, and a viewport without lines is passed over because its last
            // line is below its first.
            for (int i = wvp.first_line; i <= wvp.last_line; i++) {
                const struct wps_line &line = data->lines[i];
                std::printf("Line %2d (num_sublines=%d, first_subline=%d)\n", i, line.num_sublines,
                            static_cast<int>(line.first_subline_idx));
                for (int j = 0; j < line.num_sublines; j++) {
                    const int idx = line.first_subline_idx + j;
                    // A viewport that restarts a line near the end of the
                    // subline table can leave a line's last subline without
                    // a record; nothing past the table is read.
                    if (idx >= MAX_SUBLINES)
                        break;
                    const struct wps_subline &subline = data->sublines[idx];
                    // The last token comes from where the next subline starts. A blank line
                    // therefore shows a last token one below its first, such as 5 and 4.
                    std::printf("    Subline %d: first_token=%3d, last_token=%3d", j,
                                static_cast<int>(subline.first_token_idx),
                                wps_last_token_index(data, i, j));
                    // Prints one label at most, in this order of precedence. A subline with both
                    // the scroll and the progress-bar flag, 0x04 | 0x08 = 0x0C, is shown as
                    // scrolled.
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

// wps_parse calls this at the end of its run, after success as well as failure. The dumps come
// first, then the token warning and then the error line, and only the dumps depend on the debug
// settings.
void print_debug_info(struct wps_data *data, enum wps_parse_error fail, int line)
{
    // This only decides whether to dump at all; each dump function then checks the verbose level
    // for its own parts.
    if (debug_wps && wps_verbose_level != 0) {
        dump_wps_tokens(data);
        print_wps_strings(data);
        print_line_info(data);
    }

    // wps_parse takes no further step above 1022 tokens, so 1023 or more means the bound was
    // reached. The warning does not depend on the result: a theme that ends exactly there still
    // parses.
    if (data->num_tokens > WPS_MAX_TOKENS - 2)
        std::printf("Warning: Max number of tokens was reached (%d)\n", WPS_MAX_TOKENS - 1);

    if (fail == PARSE_OK)
        return;

    char buf[DESC_SIZE];
    // Before any token is taken there is nothing to describe: quote an empty
    // token rather than reading before the table.
    struct wps_token none {};
    // With the value zeroed and this type, the description is "No token". A theme that begins with
    // '>' is reported as an unexpected char after token -1: "No token".
    none.type = WPS_NO_TOKEN;
    // num_tokens is the next free slot, so the last stored token is one before it.
    auto last_taken = [&]() -> struct wps_token * {
        return data->num_tokens > 0 ? &data->tokens[data->num_tokens - 1] : &none;
    };

    // Ends without a line break, because the reason from the switch goes on the same line and the
    // final printf closes it.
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
        // Here the index is num_tokens, not one less. parse_token fills in the type and returns on
        // a handler's failure before it counts the token, so the rejected tag is in the next free
        // slot. For a tag that stores no token, such as %V, the text is "No token".
        std::printf("ERR: Invalid parameter list for token %d: \"%s\"", data->num_tokens,
                    get_token_desc(&data->tokens[data->num_tokens], data, buf, sizeof buf));
        break;
    // Several tables and the conditional depth share this code, so no token is named.
    case PARSE_FAIL_LIMITS_EXCEEDED:
        std::printf("ERR: Limits exceeded");
        break;
    default:
        break;
    }
    std::printf("\n");
}
