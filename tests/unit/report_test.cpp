// The parse report on models built by hand: the description of every token
// kind of the profile, the cut of a long description, the error line of
// each class, the token-limit warning and the line dump's marks and ranges.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "parse_helpers.h"
#include "this_profile.h"

namespace {

// Fills the shared model by hand, prints the parse report on it and compares the captured text
// with the expected one, so no parser runs. A test first clears the model, then stores its strings
// in index order, its tokens and their count, and where needed viewports and sublines, and calls
// report(), which sets the verbosity and captures standard output. The description tests pass the
// result through token_lines(); the others compare the text itself. Because d is one static
// object, whatever a test leaves in it is still there for the next.
wps_data &d = model();

// Afterwards all counts are 0, string pointers are null and a token's value is 0 until a test sets
// it. The tests rely on these zeros for fields they do not fill.
void clear_model() { std::memset(static_cast<void *>(&d), 0, sizeof d); }

// Stores `text` as string `index` of the model.
void set_string(int index, const char *text)
{
    // Strings lie back to back, each with its NUL. With "50%s" as string 0, string 1 starts at
    // byte 4 + 1 = 5. All strings below index must be set already, since strlen reads them through
    // their pointers, and the total must fit string_buffer.
    std::size_t used = 0;
    for (int i = 0; i < index; i++)
        used += std::strlen(d.strings[i]) + 1;
    char *at = d.string_buffer.data() + used;
    std::memcpy(at, text, std::strlen(text) + 1);
    d.strings[index] = at;
    if (d.num_strings <= index)
        d.num_strings = index + 1;
}

// The verbosity is a global, so it goes back to 0 after the print and later tests start quiet.
std::string report(enum wps_parse_error fail, int line, int verbosity)
{
    wps_verbose_level = verbosity;
    std::string out = capture_stdout([&] { print_debug_info(&d, fail, line); });
    wps_verbose_level = 0;
    return out;
}

// The token lines of a -vvv report, without their indentation.
std::vector<std::string> token_lines(const std::string &out)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
        const std::size_t at = l.find_first_not_of('\t');
        // The index has a field of three, as in "[  7] = ( 3) ", so for indexes up to 999 the
        // closing bracket is 4 past the opening one. npos, from an empty line or one of tabs only,
        // is tested first because compare() throws on a start past the end.
        if (at != std::string::npos && l.compare(at, 1, "[") == 0 && l.compare(at + 4, 5, "] = (") == 0)
            lines.push_back(l.substr(at));
    }
    return lines;
}

std::string token_line(int i, unsigned type, const std::string &desc)
{
    // Only the prefix goes through the buffer; the description is appended as a string, so its
    // length is not limited here. Index 0 and type 3 give "[  0] = ( 3) ".
    char head[32];
    std::snprintf(head, sizeof head, "[%3d] = (%2u) ", i, type);
    return head + desc;
}

std::string fixme(kind k) { return "FIXME (code: " + std::to_string(number_of(k)) + ")"; }

// One token to describe: value goes into value.i, next into the next flag, and want is the
// description without the index and type in front.
struct desc_case {
    kind k;
    std::uint16_t value;
    bool next;
    std::string want;
};

std::vector<desc_case> description_cases()
{
    const bool hold_text = this_profile.hold_text;
    // Rows with next set but no prefix in the text, such as UNKNOWN and CONDITIONAL, check that
    // the flag is ignored there. FILE_DIRECTORY does take the prefix but stands here because its
    // text also carries the level.
    std::vector<desc_case> c = {
        {kind::NO_TOKEN, 0, false, "No token"},
        {kind::UNKNOWN, 0, true, "Unknown token"},
        {kind::ALIGN_LEFT, 0, true, "align left"},
        {kind::ALIGN_CENTER, 0, false, "align center"},
        {kind::ALIGN_RIGHT, 0, false, "align right"},
        {kind::SUBLINE_TIMEOUT, 65535, false, "subline timeout value: 65535"},
        {kind::BATTERY_PERCENT, 0, false, "battery percentage"},
        {kind::BATTERY_VOLTS, 0, false, "battery voltage"},
        {kind::BATTERY_TIME, 0, false, "battery time left"},
        {kind::BATTERY_CHARGER_CONNECTED, 0, false, "battery charger connected"},
        {kind::BATTERY_CHARGING, 0, false, "battery charging"},
        {kind::BATTERY_SLEEPTIME, 0, false, "sleep timer"},
        {kind::SOUND_PITCH, 0, false, "pitch value"},
        {kind::REPLAYGAIN, 0, false, "replaygain"},
        {kind::CROSSFADE, 0, false, "crossfade"},
        {kind::RTC_BEGIN, 0, false, fixme(kind::RTC_BEGIN)},
        {kind::RTC_DAY_OF_MONTH, 0, false, "rtc: day of month (01..31)"},
        {kind::RTC_DAY_OF_MONTH_BLANK_PADDED, 0, false, "rtc: day of month, blank padded ( 1..31)"},
        {kind::RTC_12HOUR_CFG, 0, false, fixme(kind::RTC_12HOUR_CFG)},
        {kind::RTC_HOUR_24_ZERO_PADDED, 0, false, "rtc: hour (00..23)"},
        {kind::RTC_HOUR_24, 0, false, "rtc: hour ( 0..23)"},
        {kind::RTC_HOUR_12_ZERO_PADDED, 0, false, "rtc: hour (01..12)"},
        {kind::RTC_HOUR_12, 0, false, "rtc: hour ( 1..12)"},
        {kind::RTC_MONTH, 0, false, "rtc: month (01..12)"},
        {kind::RTC_MINUTE, 0, false, "rtc: minute (00..59)"},
        {kind::RTC_SECOND, 0, false, "rtc: second (00..59)"},
        {kind::RTC_YEAR_2_DIGITS, 0, false, "rtc: last two digits of year (00..99)"},
        {kind::RTC_YEAR_4_DIGITS, 0, false, "rtc: year (1970...)"},
        {kind::RTC_AM_PM_UPPER, 0, false, "rtc: upper case AM or PM indicator"},
        {kind::RTC_AM_PM_LOWER, 0, false, "rtc: lower case am or pm indicator"},
        {kind::RTC_WEEKDAY_NAME, 0, false, "rtc: abbreviated weekday name (Sun..Sat)"},
        {kind::RTC_MONTH_NAME, 0, false, "rtc: abbreviated month name (Jan..Dec)"},
        {kind::RTC_DAY_OF_WEEK_START_MON, 0, false, "rtc: day of week (1..7); 1 is Monday"},
        {kind::RTC_DAY_OF_WEEK_START_SUN, 0, false, "rtc: day of week (0..6); 0 is Sunday"},
        {kind::RTC_END, 0, false, fixme(kind::RTC_END)},
        {kind::CONDITIONAL, 2, true, "conditional, 2 options"},
        {kind::CONDITIONAL_START, 4, false, "conditional start, next cond: 4"},
        {kind::CONDITIONAL_OPTION, 6, false, "conditional option, next cond: 6"},
        {kind::CONDITIONAL_END, 0, false, "conditional end"},
        {kind::DATABASE_PLAYCOUNT, 0, false, "track playcount (database)"},
        {kind::DATABASE_RATING, 0, false, "track rating (database)"},
        {kind::DATABASE_AUTOSCORE, 0, false, "track autoscore (database)"},
        {kind::FILE_DIRECTORY, 3, false, "file directory, level: 3"},
        {kind::FILE_DIRECTORY, 0, true, "next file directory, level: 0"},
        {kind::IMAGE_BACKDROP, 0, false, "backdrop image"},
        {kind::IMAGE_PROGRESS_BAR, 0, false, "progressbar bitmap"},
        {kind::IMAGE_PRELOAD, 0, false, "preload image"},
        {kind::IMAGE_PRELOAD_DISPLAY, 282, false, "display preloaded image 282"},
        {kind::IMAGE_DISPLAY, 0, false, "display image"},
        {kind::ALBUMART_DISPLAY, 0, false, "album art display"},
        {kind::REPEAT_MODE, 0, false, "mode repeat"},
        {kind::PLAYBACK_STATUS, 0, false, "mode playback"},
        {kind::MAIN_HOLD, 0, false, hold_text ? "mode hold" : fixme(kind::MAIN_HOLD)},
        {kind::PROGRESSBAR, 0, false, "progressbar"},
        {kind::PEAKMETER, 0, false, "peakmeter"},
        {kind::VOLUME, 0, false, "volume"},
        {kind::TRACK_ELAPSED_PERCENT, 0, false, "played percentage of track"},
        {kind::TRACK_TIME_ELAPSED, 0, false, "time elapsed in track"},
        {kind::TRACK_TIME_REMAINING, 0, false, "time remaining in track"},
        {kind::TRACK_LENGTH, 0, false, "track length"},
        {kind::PLAYLIST_ENTRIES, 0, false, "number of entries in playlist"},
        {kind::PLAYLIST_NAME, 0, false, "playlist name"},
        {kind::PLAYLIST_POSITION, 0, false, "position in playlist"},
        {kind::PLAYLIST_SHUFFLE, 0, false, "playlist shuffle mode"},
        {kind::VLED_HDD, 0, false, fixme(kind::VLED_HDD)},
        {kind::VIEWPORT_ENABLE, 97, false, "enable VP:97"},
    };
    // Kinds whose description begins with the next-track prefix.
    const std::pair<kind, const char *> with_next[] = {
        {kind::FILE_BITRATE, "file bitrate"},
        {kind::FILE_CODEC, "file codec"},
        {kind::FILE_FREQUENCY, "file audio frequency in Hz"},
        {kind::FILE_FREQUENCY_KHZ, "file audio frequency in KHz"},
        {kind::FILE_NAME, "file name"},
        {kind::FILE_NAME_WITH_EXTENSION, "file name with extension"},
        {kind::FILE_PATH, "file path"},
        {kind::FILE_SIZE, "file size"},
        {kind::FILE_VBR, "file is vbr"},
        {kind::ALBUMART_FOUND, "track album art conditional"},
        {kind::METADATA_ARTIST, "track artist"},
        {kind::METADATA_COMPOSER, "track composer"},
        {kind::METADATA_ALBUM_ARTIST, "track album artist"},
        {kind::METADATA_GROUPING, "track grouping"},
        {kind::METADATA_ALBUM, "track album"},
        {kind::METADATA_GENRE, "track genre"},
        {kind::METADATA_DISC_NUMBER, "track disc"},
        {kind::METADATA_TRACK_NUMBER, "track number"},
        {kind::METADATA_TRACK_TITLE, "track title"},
        {kind::METADATA_VERSION, "track ID3 version"},
        {kind::METADATA_YEAR, "track year"},
        {kind::METADATA_COMMENT, "track comment"},
    };
    // Each kind gives two cases: FILE_NAME expects "file name" with the flag clear and "next file
    // name" with it set.
    for (const auto &[k, text] : with_next) {
        c.push_back({k, 0, false, text});
        c.push_back({k, 0, true, std::string("next ") + text});
    }
    std::vector<desc_case> present;
    for (const auto &one : c)
        if (kind_present(one.k))
            present.push_back(one);
    return present;
}

TEST(TokenDescriptions, EveryKindOfTheProfile)
{
    clear_model();
    const std::vector<desc_case> cases = description_cases();
    // Literal values that hold '%' are copied, never read as a format.
    set_string(0, "50%d%s");
    std::vector<std::string> want;
    int n = 0;
    // Records the expected line for slot n and then moves n on, so a slot must be filled before
    // the call. This keeps want and the token table in step.
    auto add = [&](unsigned type, const std::string &desc) {
        want.push_back(token_line(n, type, desc));
        n++;
    };
    for (const desc_case &c : cases) {
        wps_token &t = d.tokens[n];
        t.type = static_cast<std::uint8_t>(number_of(c.k));
        t.value.i = c.value;
        t.next = c.next;
        add(t.type, c.want);
    }
    d.tokens[n].type = WPS_TOKEN_CHARACTER;
    d.tokens[n].value.c = '%';
    add(WPS_TOKEN_CHARACTER, "Character '%'");
    // The value keeps the 0 from clear_model(), which selects string 0.
    d.tokens[n].type = WPS_TOKEN_STRING;
    add(WPS_TOKEN_STRING, "String '50%d%s'");
    // Numbers past the profile's last kind take the default text.
    for (unsigned type : {static_cast<unsigned>(WPS_VIEWPORT_ENABLE) + 1, 255u}) {
        d.tokens[n].type = static_cast<std::uint8_t>(type);
        add(type, "FIXME (code: " + std::to_string(type) + ")");
    }
    d.num_tokens = n;

    const std::vector<std::string> got = token_lines(report(PARSE_OK, 1, 3));
    // A wrong count has to stop the test here, because the loop below indexes got by the length of
    // want.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); i++)
        EXPECT_EQ(got[i], want[i]);
}

TEST(TokenDescriptions, LongStringIsCutAt63Bytes)
{
    // The opening "String '" takes 8 bytes. With 54 characters and the closing quote that makes 8
    // + 54 + 1 = 63, which just fits. With 55 the quote is lost, and of 200 characters the first
    // 55 remain.
    const std::string s54(54, 'q');
    const std::string s55 = s54 + "r";
    const std::string s200(200, 's');
    clear_model();
    set_string(0, s54.c_str());
    set_string(1, s55.c_str());
    set_string(2, s200.c_str());
    for (int i = 0; i < 3; i++) {
        d.tokens[i].type = WPS_TOKEN_STRING;
        d.tokens[i].value.i = static_cast<std::uint16_t>(i);
    }
    d.num_tokens = 3;
    const std::vector<std::string> got = token_lines(report(PARSE_OK, 1, 3));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], token_line(0, 3, "String '" + s54 + "'"));
    EXPECT_EQ(got[1], token_line(1, 3, "String '" + s55));
    EXPECT_EQ(got[2], token_line(2, 3, "String '" + s200.substr(0, 55)));
}

TEST(ParseReport, ErrorLineOfEachClass)
{
    clear_model();
    // With no token taken, nothing of the table is read for the description.
    d.tokens[0].type = WPS_TOKEN_CHARACTER;
    d.tokens[0].value.c = 'Q';
    // These two classes name the last counted token, num_tokens - 1. With a count of 0 that is -1,
    // and the text must be "No token" rather than the Q waiting in slot 0.
    EXPECT_EQ(report(PARSE_FAIL_INVALID_CHAR, 1, 0), err_line(1, invalid_char(-1, "No token")));
    EXPECT_EQ(report(PARSE_FAIL_COND_SYNTAX_ERROR, 7, 0),
              err_line(7, syntax_error(-1, "No token")));
    // A failing handler's slot is the one just past the counted tokens.
    d.tokens[0].type = WPS_VIEWPORT_ENABLE;
    // The invalid-parameter class names slot num_tokens, here 0, so it does read the slot that the
    // two checks above expect to be ignored.
    d.tokens[0].value.i = 0;
    EXPECT_EQ(report(PARSE_FAIL_COND_INVALID_PARAM, 2, 0),
              err_line(2, invalid_param(0, "enable VP:0")));

    // With two tokens counted, the first two classes name token 1 and the invalid-parameter class
    // names token 2. The slots hold different types, so reading the wrong one also changes the
    // description.
    d.num_tokens = 2;
    d.tokens[1].type = WPS_TOKEN_CONDITIONAL_END;
    d.tokens[2].type = WPS_NO_TOKEN;
    EXPECT_EQ(report(PARSE_FAIL_INVALID_CHAR, 3, 0), err_line(3, invalid_char(1, "conditional end")));
    EXPECT_EQ(report(PARSE_FAIL_COND_SYNTAX_ERROR, 3, 0),
              err_line(3, syntax_error(1, "conditional end")));
    EXPECT_EQ(report(PARSE_FAIL_COND_INVALID_PARAM, 4, 0), err_line(4, invalid_param(2, "No token")));
    EXPECT_EQ(report(PARSE_FAIL_UNCLOSED_COND, 5, 0), err_line(5, unclosed()));
    EXPECT_EQ(report(PARSE_FAIL_LIMITS_EXCEEDED, 53, 0), err_line(53, limits()));
    EXPECT_EQ(report(PARSE_OK, 1, 0), "");
}

TEST(ParseReport, TokenWarningAtAnyVerbosity)
{
    clear_model();
    // The warning starts at 1023 and stays for larger counts: 1022 prints nothing, while 1023 and
    // 1024 both warn.
    d.num_tokens = 1022;
    EXPECT_EQ(report(PARSE_OK, 1, 0), "");
    d.num_tokens = 1023;
    EXPECT_EQ(report(PARSE_OK, 1, 0), TOKEN_WARNING);
    d.num_tokens = 1024;
    EXPECT_EQ(report(PARSE_FAIL_LIMITS_EXCEEDED, 1, 0), TOKEN_WARNING + err_line(1, limits()));

    // Dumps first, then the warning, then the error line.
    const std::string out = report(PARSE_FAIL_UNCLOSED_COND, 9, 1);
    const std::string tail = TOKEN_WARNING + err_line(9, unclosed());
    // Checked before the subtraction below, which is unsigned: a shorter output would wrap to a
    // huge start and make substr() throw.
    ASSERT_GT(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_EQ(out.substr(0, 1), "\n");
}

TEST(ParseReport, StringAndLineDumps)
{
    clear_model();
    set_string(0, "50%s");
    set_string(1, "abcdefghijkl");
    // Tokens 1 and 2 stay zeroed, so two of the four are string tokens.
    d.num_tokens = 4;
    d.tokens[0].type = WPS_TOKEN_STRING;
    d.tokens[3].type = WPS_TOKEN_STRING;
    d.tokens[3].value.i = 1;

    d.num_viewports = 2;
    d.viewports[0].vp = {0, 8, 160, 120, 1, 3, 0, 0, 0, 0, 0};
    d.viewports[0].first_line = 0;
    d.viewports[0].last_line = 0;
    d.viewports[1].vp = {1, 2, 3, 4, 1, 3, 0, 0, 0, 0, 0};
    d.viewports[1].first_line = 1;  // an empty range lists no line
    d.viewports[1].last_line = 0;
    d.lines[0].num_sublines = 5;
    d.num_sublines = 5;
    // A subline stores only its start; the dump shows its end as the next start minus one, or
    // num_tokens - 1 for the last. Subline 3 runs from 2 to 4 - 1 = 3. Equal starts make subline 1
    // empty, shown as 1 to 0, and subline 4 is empty too, as 4 to 3.
    const std::uint16_t first[] = {0, 1, 1, 2, 4};
    // At most one mark is printed per subline: scrolling wins over the progress bar, and that over
    // the peak meter. Subline 0 has all three flags and shows "scrolled". The continuous and
    // per-track flags add no mark, so subline 3 has none.
    const std::uint8_t type[] = {REFRESH_SCROLL | REFRESH_PROGRESSBAR | REFRESH_PEAKMETER,
                                 REFRESH_PROGRESSBAR | REFRESH_PEAKMETER,
                                 REFRESH_PEAKMETER | REFRESH_CONTINUOUS,
                                 REFRESH_PER_TRACK | REFRESH_CONTINUOUS, 0};
    for (int i = 0; i < 5; i++) {
        d.sublines[i].first_token_idx = first[i];
        d.sublines[i].line_type = type[i];
    }

    EXPECT_EQ(report(PARSE_OK, 1, 0), "");
    // The string lengths add up to 4 + 12 = 16, and the buffer use is 18 because each NUL counts.
    // Viewport 1 keeps its heading although its range is empty. Token lines are absent at this
    // level; the description tests ask for 3 to get them.
    EXPECT_EQ(report(PARSE_OK, 1, 2),
              "\n"
              "Number of string tokens: 2\n"
              "\n"
              "Strings:\n"
              " 0: ( 4) '50%s'\n"
              " 1: (12) 'abcdefghijkl'\n"
              "\n"
              "Number of unique strings: 2 (max: 128)\n"
              "Total string length: 16\n"
              "String buffer used: 18 out of 1024 bytes\n"
              "\n"
              "Number of viewports : 2\n"
              "vp 0: First line: 0\n"
              "vp 0: Last line: 0\n"
              "vp 1: First line: 1\n"
              "vp 1: Last line: 0\n"
              "Number of sublines  : 5\n"
              "Number of tokens    : 4\n"
              "\n"
              "Viewport 0 - +0+8 (160x120)\n"
              "Line  0 (num_sublines=5, first_subline=0)\n"
              "    Subline 0: first_token=  0, last_token=  0, scrolled\n"
              "    Subline 1: first_token=  1, last_token=  0, progressbar\n"
              "    Subline 2: first_token=  1, last_token=  1, peakmeter\n"
              "    Subline 3: first_token=  2, last_token=  3\n"
              "    Subline 4: first_token=  4, last_token=  3\n"
              "Viewport 1 - +1+2 (3x4)\n"
              "\n");
}

}  // namespace
