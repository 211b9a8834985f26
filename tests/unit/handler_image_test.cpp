// The image and progress-bar tags: %xl and %x with their sub-image counts,
// %xd, the backdrop %X and the three progress bars, and the bitmap file-name
// slots that they fill.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "parse_helpers.h"
#include "this_profile.h"

namespace {

wps_data &d = model();

constexpr int W = this_profile.main.width;
constexpr int PB_SLOT = MAX_IMAGES;  // first progress-bar name slot
constexpr int BACKDROP = 55;

// A parse whose text stays alive, since the name slots point into it. The
// slots are cleared first the way a file load clears them.
struct kept_parse {
    bool ok = false;
    std::string out;
    std::unique_ptr<char[]> text;
};

void clear_name_slots()
{
    // One file per process: the test programs of all profiles run at once.
    const std::string path = testing::TempDir() + "handler_image_clear_" +
                             std::to_string(SKINLINT_PROFILE) + "_" + std::to_string(getpid()) + ".wps";
    std::FILE *f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("\n", f);
    std::fclose(f);
    capture_stdout([&] { wps_data_load(&model(), &screens[0], path.c_str(), true); });
    std::remove(path.c_str());
}

kept_parse parse_kept(const std::string &text)
{
    clear_name_slots();
    kept_parse r;
    r.text.reset(new char[text.size() + 1]);
    std::memcpy(r.text.get(), text.data(), text.size());
    r.text[text.size()] = '\0';
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    r.ok = wps_data_load(&model(), &screens[0], r.text.get(), false);
    std::fflush(stdout);
    r.out = testing::internal::GetCapturedStdout();
    return r;
}

// The file name in a slot, up to its closing '|'; "(none)" for an empty slot.
std::string name(int slot)
{
    const char *p = wps_bmp_name(slot);
    if (!p)
        return "(none)";
    std::string s;
    for (; *p && *p != '|'; p++)
        s += *p;
    return s;
}

std::string string_at(int token) { return d.strings[d.tokens[token].value.i]; }

std::string failed_param(int line, int token, const std::string &desc)
{
    return err_line(line, invalid_param(token, desc));
}

TEST(ImageLoadTag, DeclaresSlotsByLetter)
{
    const kept_parse r = parse_kept("%xl|a|one.bmp|2|3|\n%xl|B|two.bmp|0|0|4|\n%xl|ab|three.bmp|5|6|\n");
    ASSERT_TRUE(r.ok) << r.out;
    EXPECT_EQ(d.num_tokens, 0);  // %xl makes no token
    EXPECT_EQ(d.num_lines, 0);   // and no display line
    // A later declaration of a letter replaces name, position and viewport;
    // only the first letter of the id counts.
    EXPECT_EQ(name(0), "three.bmp");
    EXPECT_EQ(d.img[0].x, 5);
    EXPECT_EQ(d.img[0].y, 6);
    EXPECT_EQ(d.img[0].num_subimages, 1);
    EXPECT_EQ(d.img[0].vp, &d.viewports[0].vp);
    EXPECT_FALSE(d.img[0].always_display);
    EXPECT_EQ(name(27), "two.bmp");
    EXPECT_EQ(d.img[27].num_subimages, 4);
    for (int slot : {1, 26, 51, PB_SLOT})
        EXPECT_EQ(name(slot), "(none)") << slot;
}

TEST(ImageLoadTag, SubImageCount)
{
    struct count_case {
        const char *tail;  // after "%xl|a|one.bmp|0|0|"
        bool ok;
        int count;
    };
    // clang-format off
    const count_case cases[] = {
        {"3|\n",          true,  3},
        {"3\n",           true,  1},   // read only when a '|' follows on the line
        {"3\n%?ia<a|b>\n", true, 1},  // ... on this line, not the next
        {"3|",            true,  1},   // no line end after it at all
        {"3x|\n",         true,  3},   // digits up to the first other character
        {" \t4|\n",       true,  4},   // white space first
        {"+4|\n",         true,  4},
        {"65537|\n",      true,  1},   // the low 16 bits
        {"7 | junk\n",    true,  7},
        {"|\n",           false, 0},   // an empty count is 0
        {"0|\n",          false, 0},
        {"-2|\n",         false, 0},
        {"40000|\n",      false, 0},   // negative in 16 bits
        {"x|\n",          false, 0},
    };
    // clang-format on
    for (const auto &c : cases) {
        const std::string text = std::string("%xl|a|one.bmp|0|0|") + c.tail;
        SCOPED_TRACE(text);
        const kept_parse r = parse_kept(text);
        EXPECT_EQ(r.ok, c.ok);
        if (c.ok)
            EXPECT_EQ(d.img[0].num_subimages, c.count);
        else
            EXPECT_EQ(r.out, failed_param(1, 0, "No token"));
    }
}

TEST(ImageLoadTag, RedeclarationKeepsCountAndDisplayFlag)
{
    const kept_parse r = parse_kept("%xl|a|one.bmp|0|0|3|\n%xl|a|two.bmp|5|6|\n");
    ASSERT_TRUE(r.ok) << r.out;
    EXPECT_EQ(name(0), "two.bmp");
    EXPECT_EQ(d.img[0].num_subimages, 3);

    ASSERT_TRUE(parse_kept("%x|a|one.bmp|0|0|\n%xl|a|two.bmp|0|0|\n").ok);
    EXPECT_TRUE(d.img[0].always_display);
    EXPECT_EQ(d.num_tokens, 1);
}

TEST(ImageLoadTag, BadDeclarations)
{
    // clang-format off
    const char *const bad[] = {
        "%xl|a|one.bmp|-1|0|", "%xl|a|one.bmp|0|-|", "%xl|1|one.bmp|0|0|", "%xl||one.bmp|0|0|",
        "%xl|\xc3\xa9|one.bmp|0|0|", "%xla|one.bmp|0|0|", "%xl|a|one.bmp|0|0", "%xl|a|one.bmp|0|",
        "%xl|a|one.bmp|0|0x|", "%xl|a|one.bmp| 0|0|", "%xl",
    };
    // clang-format on
    for (const char *line : bad) {
        SCOPED_TRACE(line);
        const kept_parse r = parse_kept(std::string("A\n") + line + "\n");
        EXPECT_EQ(r.out, failed_param(2, 1, "No token"));
        const kept_parse x = parse_kept(std::string("A\n%x") + (line + 3) + "\n");
        EXPECT_EQ(x.out, failed_param(2, 1, "display image"));
    }
}

TEST(ImageLoadTag, DisplayFormMakesATokenAndTheLineGoesOn)
{
    const kept_parse r = parse_kept("A%x|b|f.bmp|1|2| rest | of line\nB\n|");
    EXPECT_EQ(r.out, err_line(3, invalid_char(2, "String 'B'")));
    ASSERT_EQ(d.num_tokens, 3);
    EXPECT_EQ(d.tokens[1].type, WPS_TOKEN_IMAGE_DISPLAY);
    EXPECT_EQ(d.tokens[1].value.i, 0);
    EXPECT_TRUE(d.img[1].always_display);
    EXPECT_EQ(d.img[1].x, 1);
    EXPECT_EQ(d.img[1].y, 2);
    EXPECT_EQ(name(1), "f.bmp");
    // A, the image and B share display line 0.
    EXPECT_EQ(d.num_lines, 1);
    EXPECT_EQ(d.lines[0].num_sublines, 1);
    EXPECT_EQ(string_at(2), "B");
}

TEST(ImageLoadTag, PositionsKeepTheirLow16Bits)
{
    ASSERT_TRUE(parse_kept("%xl|a|f.bmp|70000|65535|\n%xl|b|f.bmp|99999999999|0|\n").ok);
    EXPECT_EQ(d.img[0].x, 4464);
    EXPECT_EQ(d.img[0].y, -1);
    EXPECT_EQ(d.img[1].x, -1);  // saturated at INT_MAX first
}

TEST(PreloadDisplayTag, ImageAndSubImageLetters)
{
    const std::string decl = "%xl|a|one.bmp|0|0|3|\n%xl|A|two.bmp|0|0|2|\n";
    struct xd_case {
        std::string text;
        int value;
        std::string rest;  // the string token after it
    };
    const xd_case cases[] = {
        {"%xdac.x", 512, ".x"},  // two characters
        {"%xda x", 0, " x"},     // one
        {"%xdA.", 26, "."},
        {"%xdAb.", 282, "."},
        {"%xdaa.", 0, "."},
        {"%xdz\n", 25, ""},      // no image z needed
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const kept_parse r = parse_kept(decl + c.text);
        ASSERT_TRUE(r.ok) << r.out;
        EXPECT_EQ(d.tokens[0].type, WPS_TOKEN_IMAGE_PRELOAD_DISPLAY);
        EXPECT_EQ(d.tokens[0].value.i, c.value);
        EXPECT_EQ(d.sublines[0].line_type, REFRESH_PER_TRACK);
        if (!c.rest.empty()) {
            ASSERT_EQ(d.num_tokens, 2);
            EXPECT_EQ(string_at(1), c.rest);
        }
    }
    for (const char *bad : {"%xdad", "%xdAc", "%xdbb", "%xd1", "%xd\n", "%xd", "%xd|a"}) {
        SCOPED_TRACE(bad);
        const kept_parse r = parse_kept(decl + bad);
        EXPECT_EQ(r.out, failed_param(3, 0, "display preloaded image 0"));
    }
}

TEST(BackdropTag, RecordsTheNameOnItsOwnLine)
{
    if constexpr (!facts::has_row(this_profile, "X")) {
        GTEST_SKIP() << "no backdrop tag on this profile";
    } else {
        struct x_case {
            std::string text;
            std::string name;
        };
        const x_case good[] = {
            {"%X|back.bmp|\nA\n", "back.bmp"},
            {"%Xxback.bmp|\nA\n", "back.bmp"},  // the first character is not examined
            {"%X|back.bmp| junk | %\nA\n", "back.bmp"},
            {"%X||\nA\n", ""},
        };
        for (const auto &c : good) {
            SCOPED_TRACE(c.text);
            const kept_parse r = parse_kept(c.text);
            ASSERT_TRUE(r.ok) << r.out;
            EXPECT_EQ(name(BACKDROP), c.name);
            ASSERT_EQ(d.num_tokens, 2);
            EXPECT_EQ(d.tokens[0].type, WPS_TOKEN_IMAGE_BACKDROP);
            EXPECT_EQ(d.num_lines, 1);  // the %X line is no display line
        }
        for (const char *bad : {"%X|back.bmp\n|\n", "%X|back.bmp|", "%X\nback.bmp|\n", "%X", "%X|"}) {
            SCOPED_TRACE(bad);
            const kept_parse r = parse_kept(std::string("A\n") + bad);
            EXPECT_EQ(r.out, failed_param(2, 1, "backdrop image"));
        }
    }
}

TEST(ProgressBarTag, BareForm)
{
    const kept_parse r = parse_kept("a\nb\n%pb after\n");
    ASSERT_TRUE(r.ok) << r.out;
    ASSERT_EQ(d.progressbar_count, 1);
    const progressbar &pb = d.progressbar[0];
    EXPECT_EQ(pb.x, 0);
    EXPECT_EQ(pb.y, 17);
    EXPECT_EQ(pb.width, W);
    EXPECT_EQ(pb.height, 6);
    EXPECT_FALSE(pb.have_bitmap_pb);
    EXPECT_EQ(d.viewports[0].pb, &d.progressbar[0]);
    EXPECT_EQ(name(PB_SLOT), "(none)");
    ASSERT_EQ(d.num_tokens, 4);
    EXPECT_EQ(d.tokens[2].type, WPS_TOKEN_PROGRESSBAR);
    EXPECT_EQ(string_at(3), " after");
    EXPECT_EQ(d.sublines[2].line_type, REFRESH_PROGRESSBAR);
}

TEST(ProgressBarTag, ArgumentFormDefaults)
{
    const std::string vp = std::string("%V|10|20|50|-|-|") + (LCD_DEPTH > 1 ? "-|-|" : "") + "\n";
    struct pb_case {
        std::string fields;  // after "%pb|"
        int x, y, width, height;
        std::string file;
    };
    // The bar stands on the viewport's second line: line_y_pos is 8.
    const pb_case cases[] = {
        {"bar.bmp|-|-|100|-|", 10, 8, 100, 8, "bar.bmp"},
        {"bar.bmp|-|-|-|-|", 10, 8, 40, 8, "bar.bmp"},  // the viewport's width less the bar's x
        {"-|0|0|10|5|", 0, 0, 10, 5, "(none)"},
        {"-|3|-|-|11|", 3, 7, 47, 11, "(none)"},        // (8 - 11) / 2 rounds toward zero
        {"-|3|-|-|2|", 3, 11, 47, 2, "(none)"},
        {"a|1|2|3|4|", 1, 2, 3, 4, "a"},                // one letter names a file
        {"|1|2|3|4|", 1, 2, 3, 4, "(none)"},            // an empty field names none
        {"bar.bmp|0|0|10|5", 0, 0, 10, 5, "bar.bmp"},   // no closing '|' needed
        {"bar.bmp|0|0|10|5x", 0, 0, 10, 5, "bar.bmp"},
        {"-|70000|65535|40000|99999999999|", 4464, -1, -25536, -1, "(none)"},
        {"-|40000|-|-|-|", -25536, 8, 50 + 25536, 8, "(none)"},
    };
    for (const auto &c : cases) {
        const std::string text = vp + "A\n%pb|" + c.fields + "\n";
        SCOPED_TRACE(text);
        const kept_parse r = parse_kept(text);
        ASSERT_TRUE(r.ok) << r.out;
        const progressbar &pb = d.progressbar[0];
        EXPECT_EQ(pb.x, c.x);
        EXPECT_EQ(pb.y, c.y);
        EXPECT_EQ(pb.width, c.width);
        EXPECT_EQ(pb.height, c.height);
        EXPECT_EQ(name(PB_SLOT), c.file);
        EXPECT_EQ(d.viewports[1].pb, &d.progressbar[0]);
        EXPECT_EQ(d.viewports[0].pb, nullptr);
    }
}

TEST(ProgressBarTag, StopsShortOfTheLineEnd)
{
    const kept_parse r = parse_kept("%pb|bar.bmp|0|0|10|5| junk <|> %\nx|");
    EXPECT_EQ(r.out, err_line(2, invalid_char(1, "String 'x'")));
    EXPECT_EQ(d.num_lines, 1);
    EXPECT_EQ(d.lines[0].num_sublines, 1);
    EXPECT_EQ(d.sublines[0].line_type, REFRESH_PROGRESSBAR);
    EXPECT_EQ(d.sublines[1].first_token_idx, 1);
    EXPECT_EQ(name(PB_SLOT), "bar.bmp");
}

TEST(ProgressBarTag, BadListsAndTheFourthBar)
{
    for (const char *bad : {"%pb|bar.bmp|0|0|10|", "%pb|bar.bmp|0|0|1x|5|", "%pb|bar.bmp|+1|0|1|5|",
                            "%pb|bar.bmp|0|0||5|", "%pb|", "%pb|bar.bmp"}) {
        SCOPED_TRACE(bad);
        const kept_parse r = parse_kept(std::string("A\n") + bad + "\n");
        EXPECT_EQ(r.out, failed_param(2, 1, "progressbar"));
        EXPECT_EQ(d.progressbar_count, 0);
        EXPECT_EQ(name(PB_SLOT), "(none)");
        EXPECT_EQ(d.viewports[0].pb, nullptr);
    }

    const kept_parse three = parse_kept("%pb|a.bmp|0|0|1|1|\n%pb|b.bmp|0|0|1|1|\n%pb|c.bmp|0|0|1|1|\n");
    ASSERT_TRUE(three.ok) << three.out;
    EXPECT_EQ(name(PB_SLOT), "a.bmp");
    EXPECT_EQ(name(PB_SLOT + 1), "b.bmp");
    EXPECT_EQ(name(PB_SLOT + 2), "c.bmp");
    EXPECT_EQ(d.viewports[0].pb, &d.progressbar[2]);

    const kept_parse four = parse_kept("%pb%pb%pb\n%pb|d.bmp|0|0|1|1|\n");
    EXPECT_EQ(four.out, failed_param(2, 3, "progressbar"));
    EXPECT_EQ(d.progressbar_count, 3);
    EXPECT_EQ(d.viewports[0].pb, &d.progressbar[2]);
    EXPECT_EQ(name(PB_SLOT), "(none)");
    EXPECT_EQ(parse_kept("%pb%pb%pb%pb").out, failed_param(1, 3, "progressbar"));
}

}  // namespace
