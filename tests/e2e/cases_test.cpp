// Runs every *.case file under the cases directory. A case file names the
// profiles to run, the arguments, the exit status and, after a line
// "stdout:", the exact standard output. The program runs in the case's own
// directory, beside its fixtures.
//
//   profiles: t01 t06        (or "all", or a range such as t17-t25)
//   args: -vvv theme.wps
//   status: 0
//   stdout:
//   ...
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runner.h"

namespace fs = std::filesystem;

namespace {

// One case file bound to one profile, so a file that names three profiles yields three of these.
// The status stays 0 and the expected output empty unless the file sets them.
struct e2e_case {
    std::string name;
    std::string dir;
    std::string profile;
    std::vector<std::string> args;
    int status = 0;
    std::string out;
};

// Splits on runs of whitespace, so the space after a key's colon vanishes. There is no quoting: an
// argument cannot contain a space.
std::vector<std::string> split(const std::string &s)
{
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::vector<std::string> expand_profiles(const std::string &names)
{
    std::vector<std::string> ids;
    for (const auto &w : split(names)) {
        if (w == "all") {
            const auto &all = all_profile_ids();
            ids.insert(ids.end(), all.begin(), all.end());
        } else if (w.size() == 7 && w[3] == '-') {
            const int from = std::stoi(w.substr(1, 2)), to = std::stoi(w.substr(5, 2));
            for (int n = from; n <= to; n++)
                ids.push_back(all_profile_ids().at(static_cast<std::size_t>(n - 1)));
        } else {
            ids.push_back(w);
        }
    }
    return ids;
}

// GoogleTest accepts only letters, digits and underscores here, so "dir/x-y_t01" becomes
// "dir_x_y_t01".
std::string test_name(std::string s)
{
    for (auto &c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return s;
}

std::vector<e2e_case> load_cases()
{
    std::vector<e2e_case> cases;
    std::vector<fs::path> files;
    for (const auto &entry : fs::recursive_directory_iterator(SKINLINT_CASES_DIR))
        if (entry.is_regular_file() && entry.path().extension() == ".case")
            files.push_back(entry.path());
    // Directory iteration order is unspecified; sorting keeps the order of the tests stable
    // between runs.
    std::sort(files.begin(), files.end());

    for (const auto &file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        e2e_case base;
        base.dir = file.parent_path().string();
        base.name = fs::relative(file, SKINLINT_CASES_DIR).replace_extension().string();
        std::string profiles;
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t eol = text.find('\n', pos);
            const std::string line = text.substr(pos, eol == std::string::npos ? eol : eol - pos);
            pos = eol == std::string::npos ? text.size() : eol + 1;
            if (line == "stdout:") {
                // Everything after this line is taken verbatim, final newline included, so the
                // keys must come before it and later text that looks like a key stays output.
                base.out = text.substr(pos);
                break;
            }
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            const std::string key = line.substr(0, colon), value = line.substr(colon + 1);
            if (key == "profiles")
                profiles = value;
            else if (key == "args")
                base.args = split(value);
            else if (key == "status")
                base.status = std::stoi(value);
        }
        // A file whose profiles line is absent or blank expands to nothing and adds no tests.
        for (const auto &id : expand_profiles(profiles)) {
            e2e_case c = base;
            c.profile = id;
            cases.push_back(c);
        }
    }
    return cases;
}

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in its
// reports.
void PrintTo(const e2e_case &c, std::ostream *os) { *os << c.name << " on " << c.profile; }

class Case : public testing::TestWithParam<e2e_case> {};

TEST_P(Case, OutputAndStatus)
{
    const e2e_case &c = GetParam();
    const run_result r = run_skinlint(c.profile, c.args, c.dir);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
}

// The case files are read while tests are being registered, before any test body runs.
INSTANTIATE_TEST_SUITE_P(Cases, Case, testing::ValuesIn(load_cases()),
                         [](const testing::TestParamInfo<e2e_case> &info) {
                             return test_name(info.param.name + "_" + info.param.profile);
                         });

}  // namespace
