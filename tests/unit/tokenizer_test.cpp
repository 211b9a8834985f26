// The tokenizer on in-memory text: tokens, strings, lines and sublines, the
// conditional stack, every limit just below, at and just above its bound, and
// the five error classes with the line and token that the report names.
// Built once per profile; the line and subline bounds come from the profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "parse_helpers.h"
#include "this_profile.h"

namespace {

wps_data &d = model();

std::string string_at(int token)
{
    return d.strings[d.tokens[token].value.i];
}

// Distinct strings of the given lengths, joined by a tag that makes a token
// but no string, so each run is a separate literal.
std::string distinct_strings(const std::vector<int> &lengths)
{
    std::string text;
    for (std::size_t i = 0; i < lengths.size(); i++) {
        if (i > 0)
            text += "%al";
        text += std::string(static_cast<std::size_t>(lengths[i]), static_cast<char>('A' + i));
    }
    return text;
}

// `n` distinct two-letter strings joined by %al.
std::string short_strings(int n)
{
    std::string text;
    for (int i = 0; i < n; i++) {
        if (i > 0)
            text += "%al";
        text += static_cast<char>('a' + i / 26);
        text += static_cast<char>('a' + i % 26);
    }
    return text;
}

std::string nested(int depth)
{
    return repeat("%?al<", depth) + "x" + repeat(">", depth);
}

TEST(Tokenizer, EmptyTextIsRefusedWithoutReport)
{
    const parse_run r = parse_text("", 3);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, "");
}

TEST(Tokenizer, StringsSublinesAndLines)
{
    const parse_run r = parse_text("a;b\nc\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(d.num_tokens, 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(d.tokens[i].type, WPS_TOKEN_STRING);
        EXPECT_EQ(d.tokens[i].value.i, i);
    }
    EXPECT_EQ(std::string(d.string_buffer.data(), 6), std::string("a\0b\0c\0", 6));
    EXPECT_EQ(d.num_strings, 3);
    EXPECT_EQ(d.num_sublines, 3);
    EXPECT_EQ(d.num_lines, 2);
    EXPECT_EQ(d.sublines[1].first_token_idx, 1);
    EXPECT_EQ(d.sublines[2].first_token_idx, 2);
    EXPECT_EQ(d.sublines[3].first_token_idx, 3);
    EXPECT_EQ(d.lines[0].num_sublines, 2);
    EXPECT_EQ(d.lines[1].first_subline_idx, 2);
    EXPECT_EQ(d.lines[1].num_sublines, 1);
    EXPECT_EQ(d.lines[2].first_subline_idx, 3);
    for (int i = 0; i <= 3; i++)
        EXPECT_EQ(d.sublines[i].line_type, 0);
    EXPECT_EQ(d.viewports[0].last_line, 1);
    EXPECT_EQ(d.num_viewports, 1);

    // The text line counter stands at 3 after the two line ends.
    EXPECT_EQ(parse_text("a;b\nc\n|").out, err_line(3, invalid_char(2, "String 'c'")));
}

TEST(Tokenizer, LoneLineEnd)
{
    ASSERT_TRUE(parse_text("\n").ok);
    EXPECT_EQ(d.num_tokens, 0);
    EXPECT_EQ(d.num_lines, 1);
    EXPECT_EQ(d.num_sublines, 1);
    EXPECT_EQ(d.lines[0].num_sublines, 1);
    EXPECT_EQ(d.lines[1].first_subline_idx, 1);
    EXPECT_EQ(d.sublines[1].first_token_idx, 0);
    EXPECT_EQ(d.viewports[0].last_line, 0);
    EXPECT_EQ(d.num_viewports, 1);
}

TEST(Tokenizer, RepeatedStringIsStoredOnce)
{
    ASSERT_TRUE(parse_text("ab;cd;ab\nab\n").ok);
    EXPECT_EQ(d.num_strings, 2);
    EXPECT_EQ(d.num_tokens, 4);
    EXPECT_EQ(d.tokens[2].value.i, 0);
    EXPECT_EQ(d.tokens[3].value.i, 0);
    // A stored string that merely begins like the new run is not a match.
    ASSERT_TRUE(parse_text("abc%alab%ala\n").ok);
    EXPECT_EQ(d.num_strings, 3);
    EXPECT_EQ(string_at(2), "ab");
    EXPECT_EQ(string_at(4), "a");
}

TEST(Tokenizer, EscapedCharacters)
{
    for (char c : std::string("#%;<>|")) {
        SCOPED_TRACE(c);
        ASSERT_TRUE(parse_text(std::string("%") + c + "\n").ok);
        ASSERT_EQ(d.num_tokens, 1);
        EXPECT_EQ(d.tokens[0].type, WPS_TOKEN_CHARACTER);
        EXPECT_EQ(d.tokens[0].value.c, c);
        EXPECT_EQ(d.num_lines, 1);
    }
}

TEST(Tokenizer, ConditionalLinksAndOptionCount)
{
    ASSERT_TRUE(parse_text("%?ia<A|B>\n").ok);
    ASSERT_EQ(d.num_tokens, 7);
    const unsigned want_type[] = {WPS_TOKEN_CONDITIONAL,        WPS_TOKEN_METADATA_ARTIST,
                                  WPS_TOKEN_CONDITIONAL_START,  WPS_TOKEN_STRING,
                                  WPS_TOKEN_CONDITIONAL_OPTION, WPS_TOKEN_STRING,
                                  WPS_TOKEN_CONDITIONAL_END};
    const unsigned want_value[] = {2, 0, 4, 0, 6, 1, 0};
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(d.tokens[i].type, want_type[i]) << i;
        EXPECT_EQ(d.tokens[i].value.i, want_value[i]) << i;
        EXPECT_FALSE(d.tokens[i].next) << i;
    }
    EXPECT_EQ(d.sublines[0].line_type, REFRESH_PER_TRACK);
    EXPECT_EQ(d.sublines[1].first_token_idx, 7);
    EXPECT_EQ(d.num_lines, 1);

    ASSERT_TRUE(parse_text("%?Ia<A|B>\n").ok);
    EXPECT_TRUE(d.tokens[1].next);
    EXPECT_EQ(d.sublines[0].line_type, REFRESH_CONTINUOUS);

    // Three options; each link stays within its own depth when another
    // conditional stands inside an option.
    ASSERT_TRUE(parse_text("%?mp<X|%?ia<a|b>|Z>\n").ok);
    ASSERT_EQ(d.num_tokens, 15);
    EXPECT_EQ(d.tokens[0].value.i, 3);   // outer option count
    EXPECT_EQ(d.tokens[2].value.i, 4);   // outer start -> first option token
    EXPECT_EQ(d.tokens[4].value.i, 12);  // outer option -> second option token
    EXPECT_EQ(d.tokens[5].value.i, 2);   // inner option count
    EXPECT_EQ(d.tokens[7].value.i, 9);   // inner start -> inner option
    EXPECT_EQ(d.tokens[9].value.i, 11);  // inner option -> inner end
    EXPECT_EQ(d.tokens[12].value.i, 14); // outer option -> outer end
    EXPECT_EQ(d.tokens[14].type, WPS_TOKEN_CONDITIONAL_END);
}

TEST(Tokenizer, QuestionChainOpensOneConditionalPerMark)
{
    // The second conditional is the first one's condition; the outer one can
    // never receive its '<'.
    const parse_run r = parse_text("%??ia<a>");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, err_line(1, unclosed()));
    ASSERT_EQ(d.num_tokens, 6);
    EXPECT_EQ(d.tokens[0].type, WPS_TOKEN_CONDITIONAL);
    EXPECT_EQ(d.tokens[0].value.i, 0);
    EXPECT_EQ(d.tokens[1].type, WPS_TOKEN_CONDITIONAL);
    EXPECT_EQ(d.tokens[1].value.i, 1);
    EXPECT_EQ(d.tokens[2].type, WPS_TOKEN_METADATA_ARTIST);
    EXPECT_EQ(d.tokens[3].type, WPS_TOKEN_CONDITIONAL_START);
    EXPECT_EQ(d.tokens[5].type, WPS_TOKEN_CONDITIONAL_END);
}

TEST(Tokenizer, UnknownTagsCoverTwoCharacters)
{
    struct {
        const char *text;
        const char *rest;  // the string token after the unknown one, if any
    } const cases[] = {
        {"%zzab\n", "ab"}, {"%1xy\n", "y"}, {"% xy\n", "y"}, {"%mrab\n", "ab"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(parse_text(c.text).ok);
        ASSERT_EQ(d.num_tokens, 2);
        EXPECT_EQ(d.tokens[0].type, WPS_TOKEN_UNKNOWN);
        EXPECT_EQ(string_at(1), c.rest);
        EXPECT_EQ(d.sublines[0].line_type, 0);
    }
}

TEST(Tokenizer, UnknownTagOverLineEndJoinsTwoTextLines)
{
    // "%\nb": the two text lines form one display line, but both count.
    ASSERT_TRUE(parse_text("a%\nbc\n").ok);
    ASSERT_EQ(d.num_tokens, 3);
    EXPECT_EQ(d.tokens[1].type, WPS_TOKEN_UNKNOWN);
    EXPECT_EQ(string_at(2), "c");
    EXPECT_EQ(d.num_lines, 1);
    EXPECT_EQ(parse_text("a%\nbc\n|").out, err_line(3, invalid_char(2, "String 'c'")));

    // A letter that no row names, at the end of a line, takes the line end.
    ASSERT_TRUE(parse_text("%z\nbc\n").ok);
    EXPECT_EQ(d.num_lines, 1);
    EXPECT_EQ(string_at(1), "bc");
    EXPECT_EQ(parse_text("%z\nbc\n|").out, err_line(3, invalid_char(1, "String 'bc'")));
}

TEST(Tokenizer, PercentAtEndOfText)
{
    // Nothing after the '%' is covered; the parse ends normally.
    ASSERT_TRUE(parse_text("ab%").ok);
    ASSERT_EQ(d.num_tokens, 2);
    EXPECT_EQ(d.tokens[1].type, WPS_TOKEN_UNKNOWN);
    EXPECT_EQ(d.num_lines, 0);
    // One character left: the cover stops at the NUL.
    ASSERT_TRUE(parse_text("ab%z").ok);
    EXPECT_EQ(d.num_tokens, 2);
}

TEST(Tokenizer, CommentTakesItsLineEnd)
{
    ASSERT_TRUE(parse_text("A # note\nB\n").ok);
    ASSERT_EQ(d.num_tokens, 2);
    EXPECT_EQ(string_at(0), "A ");
    EXPECT_EQ(string_at(1), "B");
    EXPECT_EQ(d.num_lines, 1);
    EXPECT_EQ(d.num_sublines, 1);
    EXPECT_EQ(d.lines[0].num_sublines, 1);
    EXPECT_EQ(parse_text("A # note\nB\n|").out, err_line(3, invalid_char(1, "String 'B'")));

    // A comment cut by the end of the text consumes nothing past it.
    ASSERT_TRUE(parse_text("x#no line end").ok);
    EXPECT_EQ(d.num_tokens, 1);
}

TEST(Tokenizer, NextTrackFlagFollowsTheRowName)
{
    struct {
        const char *text;
        bool next;
    } const cases[] = {
        {"%Ia\n", true},  {"%Fn\n", true},  {"%D\n", true},  {"%IA\n", true},
        {"%ia\n", false}, {"%fn\n", false}, {"%d\n", false}, {"%Sp\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(parse_text(c.text).ok);
        ASSERT_EQ(d.num_tokens, 1);
        EXPECT_EQ(d.tokens[0].next, c.next);
    }
}

TEST(Tokenizer, ErrorClassesNameTheLineAndToken)
{
    struct {
        const char *text;
        std::string out;
    } const cases[] = {
        {"|", err_line(1, invalid_char(-1, "No token"))},
        {">", err_line(1, invalid_char(-1, "No token"))},
        {"<", err_line(1, syntax_error(-1, "No token"))},
        {"a|", err_line(1, invalid_char(0, "String 'a'"))},
        {"a\nb>", err_line(2, invalid_char(1, "String 'b'"))},
        {"a<", err_line(1, syntax_error(0, "String 'a'"))},
        {"%?ia<a|b>|", err_line(1, invalid_char(6, "conditional end"))},
        // Exactly one token, the condition, between %? and '<'.
        {"%?ia <a>", err_line(1, syntax_error(2, "String ' '"))},
        {"%?s<a>", err_line(1, syntax_error(0, "conditional, 0 options"))},
        // '|' or '>' at a depth that has had no '<'.
        {"%?ia|a>", err_line(1, syntax_error(1, "track artist"))},
        {"%?ia>", err_line(1, syntax_error(1, "track artist"))},
        {"%?ia<%?it|", err_line(1, syntax_error(4, "track title"))},
        // ';', '#' and line end inside a conditional; a conditional still
        // open at the end of the text.
        {"%?ia<a;b>\n", err_line(1, unclosed())},
        {"%?ia<a#b>\n", err_line(1, unclosed())},
        {"%?ia<a\n", err_line(1, unclosed())},
        {"x\n%?ia<A\nB>\n", err_line(2, unclosed())},
        {"%?ia<a|b", err_line(1, unclosed())},
        // Comment lines count as text lines.
        {"# c\n# d\n|", err_line(3, invalid_char(-1, "No token"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const parse_run r = parse_text(c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.out, c.out);
    }
}

TEST(Tokenizer, DumpOfAConditionalLeftOpen)
{
    const parse_run r = parse_text("%?ia<a|b", 3);
    EXPECT_FALSE(r.ok);
    const std::string head = "[  0] = (" + std::to_string(WPS_TOKEN_CONDITIONAL) +
                             ") conditional, 0 options\n"
                             "[  1] = (" +
                             std::to_string(WPS_TOKEN_METADATA_ARTIST) +
                             ") track artist\n"
                             "\t[  2] = (" +
                             std::to_string(WPS_TOKEN_CONDITIONAL_START) +
                             ") conditional start, next cond: 4\n"
                             "\t[  3] = ( 3) String 'a'\n"
                             "\t[  4] = (" +
                             std::to_string(WPS_TOKEN_CONDITIONAL_OPTION) +
                             ") conditional option, next cond: 0\n"
                             "\t[  5] = ( 3) String 'b'\n\n";
    EXPECT_EQ(r.out.substr(0, head.size()), head);
    EXPECT_EQ(r.out.substr(r.out.size() - err_line(1, unclosed()).size()), err_line(1, unclosed()));
}

TEST(Tokenizer, FailingHandlerQuotesTheUncountedSlot)
{
    parse_run r = parse_text("%Vd1\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, err_line(1, invalid_param(0, "enable VP:0")));
    EXPECT_EQ(d.num_tokens, 0);

    // In the condition of a %?, the conditional stays counted and the
    // failing slot does not.
    r = parse_text("a\n%?Vd1<a>\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, err_line(2, invalid_param(2, "enable VP:0")));
    EXPECT_EQ(d.num_tokens, 2);
}

/* ------------------------------------------------------------------------ */
/* Limits                                                                    */
/* ------------------------------------------------------------------------ */

TEST(TokenizerLimits, TokenTable)
{
    parse_run r = parse_text(repeat("%al", 1022));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(d.num_tokens, 1022);

    // The loop takes one more step at 1022; nothing left over is no failure.
    r = parse_text(repeat("%al", 1023));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.out, TOKEN_WARNING);
    EXPECT_EQ(d.num_tokens, 1023);

    r = parse_text(repeat("%al", 1024));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, TOKEN_WARNING + err_line(1, limits()));
    EXPECT_EQ(d.num_tokens, 1023);

    // The unclosed test comes before the test for text left over.
    r = parse_text("%?al<" + repeat("%al", 1020) + "x>");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, TOKEN_WARNING + err_line(1, unclosed()));
}

TEST(TokenizerLimits, TokenTableFullAfterAConditionalStep)
{
    // One '%' step at 1022 may store a conditional and its condition: the
    // table fills to its last slot and no further.
    parse_run r = parse_text(repeat("%al", 1022) + "%?al<x>");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, TOKEN_WARNING + err_line(1, unclosed()));
    EXPECT_EQ(d.num_tokens, WPS_MAX_TOKENS);
    EXPECT_EQ(d.tokens[1023].type, WPS_TOKEN_ALIGN_LEFT);

    // A chain of '?' stops storing at the full table.
    r = parse_text(repeat("%al", 1022) + "%???al");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, TOKEN_WARNING + err_line(1, unclosed()));
    EXPECT_EQ(d.num_tokens, WPS_MAX_TOKENS);
    EXPECT_EQ(d.tokens[1023].type, WPS_TOKEN_CONDITIONAL);
}

TEST(TokenizerLimits, StringBufferBytes)
{
    // One string and its NUL fill the buffer exactly.
    parse_run r = parse_text(std::string(1023, 'x'));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(d.num_strings, 1);
    r = parse_text(std::string(1024, 'x'));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, err_line(1, limits()));
    EXPECT_EQ(d.num_tokens, 0);

    // Several strings: lengths plus NULs add up to 1023, 1024 and 1025.
    const std::vector<int> seven(7, 127);
    auto with_last = [&](int len) {
        std::vector<int> v = seven;
        v.push_back(len);
        return distinct_strings(v);
    };
    EXPECT_TRUE(parse_text(with_last(126)).ok);
    r = parse_text(with_last(127), 1);
    EXPECT_TRUE(r.ok);
    EXPECT_NE(r.out.find("String buffer used: 1024 out of 1024 bytes\n"), std::string::npos);
    EXPECT_EQ(d.num_strings, 8);
    r = parse_text(with_last(128));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, err_line(1, limits()));
    EXPECT_EQ(d.num_strings, 7);
    EXPECT_EQ(d.num_tokens, 14);  // the string that did not fit has no token

    // A string already stored costs only its token, even with the buffer full.
    EXPECT_TRUE(parse_text(with_last(127) + "%al" + std::string(127, 'A')).ok);
    EXPECT_EQ(d.num_strings, 8);
}

TEST(TokenizerLimits, StringSlots)
{
    EXPECT_TRUE(parse_text(short_strings(127)).ok);
    parse_run r = parse_text(short_strings(128));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(d.num_strings, WPS_MAX_STRINGS);
    r = parse_text(short_strings(129));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, err_line(1, limits()));
    EXPECT_EQ(d.num_strings, WPS_MAX_STRINGS);
    // Repeating a stored string with every slot used still parses.
    EXPECT_TRUE(parse_text(short_strings(128) + "%alaa").ok);
}

TEST(TokenizerLimits, Lines)
{
    const int L = this_profile.lines;
    parse_run r = parse_text(repeat("a\n", L - 1));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(d.num_lines, L - 1);

    r = parse_text(repeat("a\n", L));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(d.num_lines, L);
    EXPECT_EQ(d.viewports[0].last_line, L - 1);
    EXPECT_EQ(d.num_sublines, L);

    // Text left over reports the first line that did not fit.
    r = parse_text(repeat("a\n", L + 1));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, err_line(L + 1, limits()));
    r = parse_text(repeat("a\n", L) + "a");
    EXPECT_EQ(r.out, err_line(L + 1, limits()));

    // Lines taken by comments are no display lines.
    EXPECT_TRUE(parse_text(repeat("#\na\n", L)).ok);
}

TEST(TokenizerLimits, SublinesAtSemicolon)
{
    const int L = this_profile.lines;
    // Three sublines per line: the last line end opens the subline one past
    // the table, which gets no record.
    parse_run r = parse_text(repeat("a;b;c\n", L), 2);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(d.num_sublines, this_profile.sublines);
    EXPECT_EQ(d.num_lines, L);
    const std::string last = "Line " + std::to_string(L - 1) +
                             " (num_sublines=3, first_subline=" + std::to_string(3 * (L - 1)) + ")\n";
    EXPECT_NE(r.out.find(last), std::string::npos);

    EXPECT_TRUE(parse_text(repeat("a;b;c\n", L - 1) + "a;b\n").ok);

    r = parse_text(repeat("a;b;c\n", L - 1) + "a;b;c;d\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, err_line(L, limits()));
    EXPECT_EQ(d.num_sublines, this_profile.sublines - 1);

    // One ';' more on the first line: the last line's second ';' fails.
    r = parse_text("a;b;c;d\n" + repeat("a;b;c\n", L - 1));
    EXPECT_EQ(r.out, err_line(L, limits()));
}

TEST(TokenizerLimits, SublinesAtLineEnd)
{
    const int S = this_profile.sublines;
    // The first line end may open subline S; a second one may not.
    parse_run r = parse_text(repeat(";", S - 1) + "\n");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(d.num_sublines, S);
    EXPECT_EQ(d.lines[0].num_sublines, S);

    r = parse_text(repeat(";", S - 1) + "\n\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, err_line(2, limits()));
    EXPECT_EQ(d.num_sublines, S);

    r = parse_text(repeat(";", S - 2) + "\n\n");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(d.num_sublines, S);
    EXPECT_EQ(d.lines[1].first_subline_idx, S - 1);

    r = parse_text(repeat(";", S) + "\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, err_line(1, limits()));

    // A tag in the table's last subline: that subline keeps its first token
    // and its refresh flag like any other.
    r = parse_text(repeat("a;", S - 1) + "%sb\n", 2);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(d.num_sublines, S);
    char last_two[160];
    std::snprintf(last_two, sizeof last_two,
                  "    Subline %d: first_token=%3d, last_token=%3d\n"
                  "    Subline %d: first_token=%3d, last_token=%3d, scrolled\n",
                  S - 2, S - 2, S - 2, S - 1, S - 1, S - 1);
    EXPECT_NE(r.out.find(last_two), std::string::npos)
        << "the dump ends:\n" << r.out.substr(r.out.size() - std::min<std::size_t>(r.out.size(), 300));
}

TEST(TokenizerLimits, LineWithMoreThan127Sublines)
{
    // The subline count of a line does not wrap: the dump lists every one.
    const int n = this_profile.sublines - 1;
    if (n < 128)
        GTEST_SKIP() << "no line can hold 128 sublines on this profile";
    const parse_run r = parse_text(repeat("x;", n - 1) + "x\n", 2);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(d.lines[0].num_sublines, n);
    EXPECT_NE(r.out.find("Line  0 (num_sublines=" + std::to_string(n) + ", first_subline=0)\n"),
              std::string::npos);
    char last[80];
    std::snprintf(last, sizeof last, "    Subline %d: first_token=%3d, last_token=%3d\n", n - 1,
                  n - 1, n - 1);
    EXPECT_NE(r.out.find(last), std::string::npos);
}

TEST(TokenizerLimits, ConditionalNesting)
{
    EXPECT_TRUE(parse_text(nested(8)).ok);
    const parse_run nine = parse_text(nested(9));
    EXPECT_TRUE(nine.ok);
    EXPECT_EQ(nine.out, "");

    parse_run r = parse_text(nested(10));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, err_line(1, limits()));

    // A '?' chain reaches the last depth and stops there.
    r = parse_text("%" + repeat("?", 9) + "al<x>");
    EXPECT_EQ(r.out, err_line(1, unclosed()));
    r = parse_text("%" + repeat("?", 10) + "al");
    EXPECT_EQ(r.out, err_line(1, limits()));
    EXPECT_EQ(d.num_tokens, 11);  // ten conditionals and the condition
    r = parse_text("%" + repeat("?", 11) + "al");
    EXPECT_EQ(r.out, err_line(1, limits()));
    EXPECT_EQ(d.num_tokens, 10);  // the eleventh '?' stores nothing
}

// 24 viewport slots, the default one included: 23 %V tags fit.
TEST(TokenizerLimits, TwentyThreeViewports)
{
    const std::string vp = "%V|0|0|-|-|-|-|-|\n";
    parse_run r = parse_text(repeat(vp, 23) + "a\n");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(d.num_viewports, WPS_MAX_VIEWPORTS);

    r = parse_text(repeat(vp, 24) + "a\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, err_line(24, invalid_param(0, "No token")));
    EXPECT_EQ(d.num_viewports, WPS_MAX_VIEWPORTS);
}

}  // namespace
