// The tag rows of each profile as the tokenizer finds them: kind, refresh
// flags and next-track flag of every row, the rows a profile adds or lacks,
// and the numbering of the token kinds. Built once per profile.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "parse_helpers.h"
#include "this_profile.h"

namespace {

// Feeds short skin texts to the tokenizer and compares the stored tokens, subline flags and error
// reports with a table of expected rows. The table lists the tags of all profiles together, and
// has_row picks those the current profile carries, so present rows are tested in one loop and
// absent ones in another. Each parse_text call leaves its result in the shared model that d refers
// to, so a test must check d before it parses again. The later tests cover name matching, refresh
// flags, the reports for absent album-art and backdrop rows, and the numbering of token kinds.
wps_data &d = model();

// One expected tag row. The name is written without its '%', exactly as it follows the '%' in a
// skin, and case matters.
struct row {
    const char *name;
    // Held as a kind, not a token number, because the numbers differ between profiles; number_of
    // gives the number to compare with.
    kind k;
    std::uint8_t refresh;
    // True when the tag has a handler that runs after the row is found. Such a tag may fail or
    // take more text when it stands bare, so the loop checks only its flags and kind.
    bool handler;
};

// Short names to keep the table readable. Among the file, directory and metadata rows the
// lower-case form is PT and the upper-case form CO with the same kind: "fb" and "Fb" are both
// FILE_BITRATE.
constexpr std::uint8_t PT = REFRESH_PER_TRACK, CO = REFRESH_CONTINUOUS;

// Every named row of any profile, with its kind and flags.
// clang-format off
constexpr row rows[] = {
    {"ac", kind::ALIGN_CENTER, 0, false},  {"al", kind::ALIGN_LEFT, 0, false},
    {"ar", kind::ALIGN_RIGHT, 0, false},   {"bl", kind::BATTERY_PERCENT, CO, false},
    {"bv", kind::BATTERY_VOLTS, CO, false}, {"bt", kind::BATTERY_TIME, CO, false},
    {"bs", kind::BATTERY_SLEEPTIME, CO, false}, {"bc", kind::BATTERY_CHARGING, CO, false},
    {"bp", kind::BATTERY_CHARGER_CONNECTED, CO, false},
    {"cd", kind::RTC_DAY_OF_MONTH, CO, false}, {"ce", kind::RTC_DAY_OF_MONTH_BLANK_PADDED, CO, false},
    {"cf", kind::RTC_12HOUR_CFG, CO, false}, {"cH", kind::RTC_HOUR_24_ZERO_PADDED, CO, false},
    {"ck", kind::RTC_HOUR_24, CO, false},  {"cI", kind::RTC_HOUR_12_ZERO_PADDED, CO, false},
    {"cl", kind::RTC_HOUR_12, CO, false},  {"cm", kind::RTC_MONTH, CO, false},
    {"cM", kind::RTC_MINUTE, CO, false},   {"cS", kind::RTC_SECOND, CO, false},
    {"cy", kind::RTC_YEAR_2_DIGITS, CO, false}, {"cY", kind::RTC_YEAR_4_DIGITS, CO, false},
    {"cP", kind::RTC_AM_PM_UPPER, CO, false}, {"cp", kind::RTC_AM_PM_LOWER, CO, false},
    {"ca", kind::RTC_WEEKDAY_NAME, CO, false}, {"cb", kind::RTC_MONTH_NAME, CO, false},
    {"cu", kind::RTC_DAY_OF_WEEK_START_MON, CO, false}, {"cw", kind::RTC_DAY_OF_WEEK_START_SUN, CO, false},
    {"fb", kind::FILE_BITRATE, PT, false}, {"fc", kind::FILE_CODEC, PT, false},
    {"ff", kind::FILE_FREQUENCY, PT, false}, {"fk", kind::FILE_FREQUENCY_KHZ, PT, false},
    {"fm", kind::FILE_NAME_WITH_EXTENSION, PT, false}, {"fn", kind::FILE_NAME, PT, false},
    {"fp", kind::FILE_PATH, PT, false}, {"fs", kind::FILE_SIZE, PT, false},
    {"fv", kind::FILE_VBR, PT, false}, {"d", kind::FILE_DIRECTORY, PT, true},
    {"Fb", kind::FILE_BITRATE, CO, false}, {"Fc", kind::FILE_CODEC, CO, false},
    {"Ff", kind::FILE_FREQUENCY, CO, false}, {"Fk", kind::FILE_FREQUENCY_KHZ, CO, false},
    {"Fm", kind::FILE_NAME_WITH_EXTENSION, CO, false}, {"Fn", kind::FILE_NAME, CO, false},
    {"Fp", kind::FILE_PATH, CO, false}, {"Fs", kind::FILE_SIZE, CO, false},
    {"Fv", kind::FILE_VBR, CO, false}, {"D", kind::FILE_DIRECTORY, CO, true},
    {"ia", kind::METADATA_ARTIST, PT, false}, {"ic", kind::METADATA_COMPOSER, PT, false},
    {"id", kind::METADATA_ALBUM, PT, false}, {"iA", kind::METADATA_ALBUM_ARTIST, PT, false},
    {"iG", kind::METADATA_GROUPING, PT, false}, {"ig", kind::METADATA_GENRE, PT, false},
    {"ik", kind::METADATA_DISC_NUMBER, PT, false}, {"in", kind::METADATA_TRACK_NUMBER, PT, false},
    {"it", kind::METADATA_TRACK_TITLE, PT, false}, {"iv", kind::METADATA_VERSION, PT, false},
    {"iy", kind::METADATA_YEAR, PT, false}, {"iC", kind::METADATA_COMMENT, PT, false},
    {"Ia", kind::METADATA_ARTIST, CO, false}, {"Ic", kind::METADATA_COMPOSER, CO, false},
    {"Id", kind::METADATA_ALBUM, CO, false}, {"IA", kind::METADATA_ALBUM_ARTIST, CO, false},
    {"IG", kind::METADATA_GROUPING, CO, false}, {"Ig", kind::METADATA_GENRE, CO, false},
    {"Ik", kind::METADATA_DISC_NUMBER, CO, false}, {"In", kind::METADATA_TRACK_NUMBER, CO, false},
    {"It", kind::METADATA_TRACK_TITLE, CO, false}, {"Iv", kind::METADATA_VERSION, CO, false},
    {"Iy", kind::METADATA_YEAR, CO, false}, {"IC", kind::METADATA_COMMENT, CO, false},
    {"Sp", kind::SOUND_PITCH, CO, false}, {"lh", kind::VLED_HDD, CO, false},
    {"mh", kind::MAIN_HOLD, CO, false}, {"mr", kind::UNKNOWN, 0, false},
    {"mm", kind::REPEAT_MODE, CO, false}, {"mp", kind::PLAYBACK_STATUS, CO, false},
    {"pm", kind::PEAKMETER, REFRESH_PEAKMETER, false}, {"pb", kind::PROGRESSBAR, REFRESH_PROGRESSBAR, true},
    {"pv", kind::VOLUME, CO, false}, {"px", kind::TRACK_ELAPSED_PERCENT, CO, false},
    {"pc", kind::TRACK_TIME_ELAPSED, CO, false}, {"pr", kind::TRACK_TIME_REMAINING, CO, false},
    {"pt", kind::TRACK_LENGTH, PT, false}, {"pp", kind::PLAYLIST_POSITION, PT, false},
    {"pe", kind::PLAYLIST_ENTRIES, PT, false}, {"pn", kind::PLAYLIST_NAME, PT, false},
    {"ps", kind::PLAYLIST_SHUFFLE, CO, false}, {"rp", kind::DATABASE_PLAYCOUNT, CO, false},
    {"rr", kind::DATABASE_RATING, CO, false}, {"ra", kind::DATABASE_AUTOSCORE, CO, false},
    {"rg", kind::REPLAYGAIN, PT, false}, {"xf", kind::CROSSFADE, CO, false},
    {"s", kind::NO_TOKEN, REFRESH_SCROLL, false}, {"t", kind::SUBLINE_TIMEOUT, 0, true},
    {"we", kind::NO_TOKEN, 0, true}, {"wd", kind::NO_TOKEN, 0, true},
    {"xl", kind::NO_TOKEN, 0, true}, {"xd", kind::IMAGE_PRELOAD_DISPLAY, PT, true},
    {"x", kind::IMAGE_DISPLAY, 0, true}, {"Cl", kind::NO_TOKEN, 0, true},
    {"C", kind::ALBUMART_DISPLAY, PT, true}, {"Vd", kind::VIEWPORT_ENABLE, CO, true},
    {"V", kind::NO_TOKEN, 0, true}, {"X", kind::IMAGE_BACKDROP, 0, true},
};
// clang-format on

bool row_present(const char *name) { return facts::has_row(this_profile, name); }

// Only the first letter decides: "Ia", "Fn" and "D" read the next track, while "iA" does not,
// although it has a capital in second place.
bool is_next_row(const char *name) { return name[0] == 'I' || name[0] == 'F' || name[0] == 'D'; }

TEST(TagTable, RowsOfThisProfile)
{
    // Counts the listed rows that this profile has. The loop below can test only rows in the list,
    // so without this count a row missing from the list would go untested unnoticed.
    int present = 0;
    for (const row &r : rows)
        present += row_present(r.name) ? 1 : 0;
    // The profile's total is one higher than its named rows, hence the + 1. When a tag is added to
    // a profile, both the table above and the profile's count must follow.
    ASSERT_EQ(present + 1, this_profile.tag_rows) << "the row list of this test is wrong";

    for (const row &r : rows) {
        if (!row_present(r.name))
            continue;
        SCOPED_TRACE(r.name);
        // The tag stands bare, for example "%ac\n", with no arguments even where its handler would
        // want some.
        const parse_run run = parse_text(std::string("%") + r.name + "\n");
        // Flags reach the subline before any handler runs, whatever it
        // then returns; the slot carries the row's kind.
        EXPECT_EQ(d.sublines[0].line_type, r.refresh);
        if (r.k != kind::ALBUMART_DISPLAY) {  // its handler may change the kind
            EXPECT_EQ(d.tokens[0].type, number_of(r.k));
        }
        if (r.handler)
            continue;  // what the handler consumes is its own business
        EXPECT_TRUE(run.ok);
        // Of the rows that get this far only "s" is a NO_TOKEN row. Its slot was filled, as the
        // type check above shows, but it is not counted.
        EXPECT_EQ(d.num_tokens, r.k == kind::NO_TOKEN ? 0 : 1);
        EXPECT_EQ(d.tokens[0].next, is_next_row(r.name) && r.k != kind::NO_TOKEN);
        // The line end must still be there after the tag. A tag that covered one character too
        // many would swallow it and leave no display line.
        EXPECT_EQ(d.num_lines, 1);
    }
}

TEST(TagTable, MissingRowIsAnUnknownTagOverTwoCharacters)
{
    for (const row &r : rows) {
        // On profiles without "xf", %xf reaches the row "x" instead.
        if (row_present(r.name) || std::strcmp(r.name, "xf") == 0)
            continue;
        SCOPED_TRACE(r.name);
        // The trailing "yz" shows how much the unknown tag covers. For an absent "bv", "%bvyz"
        // leaves "yz"; for an absent "X", "%Xyz" loses the 'y' as well and leaves "z".
        const parse_run run = parse_text(std::string("%") + r.name + "yz\n");
        EXPECT_TRUE(run.ok);
        ASSERT_EQ(d.num_tokens, 2);
        EXPECT_EQ(d.tokens[0].type, WPS_TOKEN_UNKNOWN);
        EXPECT_EQ(std::string(d.strings[d.tokens[1].value.i]),
                  std::string(r.name).size() == 2 ? "yz" : "z");
        EXPECT_EQ(d.sublines[0].line_type, 0);
    }
}

TEST(TagTable, LongerNameIsFoundBeforeItsPrefix)
{
    // %xf, %xl, %xd never reach "x"; %Vd never "V"; %Cl never "C".
    if (row_present("xf")) {
        ASSERT_TRUE(parse_text("%xf\n").ok);
        EXPECT_EQ(d.tokens[0].type, WPS_TOKEN_CROSSFADE);
        EXPECT_EQ(d.num_tokens, 1);
    }
    // The result is not checked here or below, since a bare tag may be refused by its handler. The
    // kind left in the slot already tells which row matched: "x" would have left IMAGE_DISPLAY,
    // not NO_TOKEN.
    parse_text("%xl\n");
    EXPECT_EQ(d.tokens[0].type, WPS_NO_TOKEN);
    parse_text("%xd\n");
    EXPECT_EQ(d.tokens[0].type, WPS_TOKEN_IMAGE_PRELOAD_DISPLAY);
    EXPECT_EQ(d.sublines[0].line_type, REFRESH_PER_TRACK);
    parse_text("%Vd\n");
    EXPECT_EQ(d.tokens[0].type, WPS_VIEWPORT_ENABLE);
    // The flags tell the rows apart too: "Vd" is continuous, while "V" has no flags.
    EXPECT_EQ(d.sublines[0].line_type, REFRESH_CONTINUOUS);
    if (row_present("Cl")) {
        parse_text("%Cl\n");
        EXPECT_EQ(d.tokens[0].type, WPS_NO_TOKEN);
        EXPECT_EQ(d.sublines[0].line_type, 0);
    }
}

TEST(TagTable, NamesAreCaseSensitive)
{
    // The four spellings differ only in case. The second letter picks artist or album artist, the
    // first picks the current or the next track.
    ASSERT_TRUE(parse_text("%iA%IA%Ia%ia\n").ok);
    ASSERT_EQ(d.num_tokens, 4);
    EXPECT_EQ(d.tokens[0].type, WPS_TOKEN_METADATA_ALBUM_ARTIST);
    EXPECT_FALSE(d.tokens[0].next);
    EXPECT_EQ(d.tokens[1].type, WPS_TOKEN_METADATA_ALBUM_ARTIST);
    EXPECT_TRUE(d.tokens[1].next);
    EXPECT_EQ(d.tokens[2].type, WPS_TOKEN_METADATA_ARTIST);
    EXPECT_TRUE(d.tokens[2].next);
    EXPECT_EQ(d.tokens[3].type, WPS_TOKEN_METADATA_ARTIST);
    EXPECT_FALSE(d.tokens[3].next);
    // Flags of a subline are the OR over its tags.
    EXPECT_EQ(d.sublines[0].line_type, REFRESH_PER_TRACK | REFRESH_CONTINUOUS);
}

TEST(TagTable, ScrollMarkStoresNoTokenButMarksItsSubline)
{
    // The ';' splits the line, so "a" is alone in subline 0, and %s, "b" and %pm share subline 1.
    // The mark must not reach back to subline 0.
    ASSERT_TRUE(parse_text("a;%sb%pm\n").ok);
    ASSERT_EQ(d.num_tokens, 3);
    EXPECT_EQ(d.tokens[1].type, WPS_TOKEN_STRING);  // the slot of %s is reused
    EXPECT_EQ(d.sublines[0].line_type, 0);
    EXPECT_EQ(d.sublines[1].line_type, REFRESH_SCROLL | REFRESH_PEAKMETER);
}

TEST(TagTable, AlbumArtTagsWithoutTheirRows)
{
    // Only "Cl" is looked up, so the %?C< half below counts on "C" being absent along with it.
    if (row_present("Cl"))
        GTEST_SKIP() << "this profile has the album-art rows";
    // %Cl's arguments become text; the first '|' is outside any conditional.
    parse_run r = parse_text("%Cl|0|0|-|-|\n");
    // The unknown tag is token 0 and the only one stored, so the report names index 0.
    EXPECT_EQ(r.out, err_line(1, invalid_char(0, "Unknown token")));
    // %?C< covers "C<", so the options' '|' finds no open link.
    r = parse_text("%?C<a|b>\n");
    // Token 0 is the conditional, 1 the unknown tag and 2 the text 'a'. The conditional is open
    // but never got its '<', which makes this a syntax error rather than an invalid character.
    EXPECT_EQ(r.out, err_line(1, syntax_error(2, "String 'a'")));
}

TEST(TagTable, BackdropTagWithoutItsRow)
{
    if (row_present("X"))
        GTEST_SKIP() << "this profile has the backdrop row";
    // The unknown tag covers "X|"; the file name is text and its '|' fails.
    const parse_run r = parse_text("%X|bd.bmp|\n");
    // With a one-letter name the cover takes the first '|' too, unlike %Cl above, whose own '|' is
    // left to fail. So the text becomes token 1 and the second '|' is the one reported.
    EXPECT_EQ(r.out, err_line(1, invalid_char(1, "String 'bd.bmp'")));
}

// Kinds that move between profiles, by their t01 numbers.
TEST(TokenKinds, NumberedPerProfile)
{
    const auto number = [](unsigned t01) { return facts::renumbered(this_profile, t01); };
    EXPECT_EQ(WPS_TOKEN_CONDITIONAL, number(37));
    EXPECT_EQ(WPS_TOKEN_FILE_BITRATE, number(44));
    EXPECT_EQ(WPS_TOKEN_METADATA_ARTIST, number(61));
    EXPECT_EQ(WPS_TOKEN_MAIN_HOLD, number(75));
    EXPECT_EQ(WPS_VIEWPORT_ENABLE, number(88));
    EXPECT_EQ(WPS_TOKENS_RTC_BEGIN, number(17));
    EXPECT_EQ(WPS_TOKEN_RTC_12HOUR_CFG, number(20));
    EXPECT_EQ(WPS_TOKENS_RTC_END, number(36));
    // A plain if, so the name must compile on every profile; only its number depends on the row
    // being there.
    if (row_present("lh")) {
        EXPECT_EQ(WPS_TOKEN_VLED_HDD, number(87));
    }
    // The last kind is the highest number, so the kinds run 0 .. count - 1.
    EXPECT_EQ(WPS_VIEWPORT_ENABLE, static_cast<unsigned>(this_profile.token_kinds - 1));
    // Compared with a plain 3, not through number(): the string kind stays put on every profile.
    EXPECT_EQ(WPS_TOKEN_STRING, 3u);
}

}  // namespace
