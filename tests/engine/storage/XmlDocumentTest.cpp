/*
 * Checks how XML documents turn numbers into text and back, report bad input and save to disk. The
 * locale test switches the whole process to a decimal comma, and its fixture puts the old locale
 * back afterwards. The other tests feed small literal texts or files in a TempDir and look at the
 * parsed values, or at the wording of the StorageError.
 */
#include "engine/storage/XmlDocument.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "engine/storage/StorageError.h"

extern char** environ;

using engine::StorageError;
using engine::XmlDocument;

namespace {

// Switches the process to a locale whose decimal separator is ","; builds one with localedef
// into a private folder when none is installed. Empty when neither works.
std::string UseCommaLocale(const std::string& scratch) {
    // A failed setlocale changes nothing, and a successful one takes effect at once, so the
    // returned name is already the locale in force.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) return name;
    }
    const char* localedef = "/usr/bin/localedef";
    if (!std::filesystem::exists(localedef) || !std::filesystem::exists("/usr/share/i18n/locales/de_DE"))
        return {};
    std::filesystem::create_directories(scratch);
    // The compiled folder carries the very name given to setlocale below, because the C library
    // looks for a folder of that name under LOCPATH.
    const std::string target = scratch + "/de_DE.UTF-8";
    char* argv[] = {const_cast<char*>(localedef),
                    const_cast<char*>("-i"),
                    const_cast<char*>("de_DE"),
                    const_cast<char*>("-f"),
                    const_cast<char*>("UTF-8"),
                    const_cast<char*>(target.c_str()),
                    nullptr};
    pid_t pid;
    if (posix_spawn(&pid, localedef, nullptr, nullptr, argv, environ) != 0) return {};
    int status = 0;
    // The child must have finished writing before setlocale reads its files. Whether the build
    // worked is judged by the setlocale call, not by the exit status.
    waitpid(pid, &status, 0);
    setenv("LOCPATH", scratch.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") ? "de_DE.UTF-8" : "";
}

class XmlCommaLocale : public ::testing::Test {
  protected:
    storage_test::TempDir dir;
    // A null locale only queries. The answer is copied because later setlocale calls may overwrite
    // the returned buffer.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    // Runs after a skip or a failed assertion too, so later tests in this process don't inherit
    // the comma. The folder LOCPATH points to is removed after this body, once the variable is
    // unset.
    ~XmlCommaLocale() override {
        std::setlocale(LC_ALL, previous.c_str());
        unsetenv("LOCPATH");
    }
};

}  // namespace

TEST_F(XmlCommaLocale, NumbersAreWrittenAndReadWithAPointWhateverTheLocale) {
    const std::string locale = UseCommaLocale(dir.File("locales"));
    if (locale.empty()) GTEST_SKIP() << "no locale with a decimal comma on this machine";
    char check[32];
    // Proves that the comma really is in effect; otherwise the test could pass without testing
    // anything.
    std::snprintf(check, sizeof check, "%.1f", 1.5);
    ASSERT_STREQ(check, "1,5") << "locale " << locale << " is not in effect";

    XmlDocument doc;
    pugi::xml_node run = doc.Doc().append_child("Run");
    XmlDocument::SetFloat(run, "time", 1.5f);
    XmlDocument::SetFloat(run, "speed", 0.1f);
    // The expected text is the shortest that reads back to the same value: 0.1f gives "0.1", not
    // "0.100000001", and 1234567 keeps all seven digits, where six-digit formatting would give
    // 1.23457e+06.
    XmlDocument::SetFloat(run, "tiny", 1e-7f);
    XmlDocument::SetFloat(run, "big", 1234567.0f);
    XmlDocument::SetDouble(run, "precise", 0.1);
    XmlDocument::SetFloatText(run.append_child("X"), -2.25f);
    const std::string text = doc.ToText();
    EXPECT_NE(text.find(R"(time="1.5" speed="0.1" tiny="1e-07" big="1234567" precise="0.1")"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<X>-2.25</X>"), std::string::npos) << text;

    const std::string path = dir.File("run.xml");
    doc.SaveFile(path);
    XmlDocument back = XmlDocument::FromFile(path);
    pugi::xml_node r = back.Root();
    // Compared exactly, not within a tolerance, because writing and reading must not lose a single
    // bit.
    EXPECT_EQ(XmlDocument::GetFloat(r, "time"), 1.5f);
    EXPECT_EQ(XmlDocument::GetFloat(r, "speed"), 0.1f);
    EXPECT_EQ(XmlDocument::GetFloat(r, "tiny"), 1e-7f);
    EXPECT_EQ(XmlDocument::GetFloat(r, "big"), 1234567.0f);
    EXPECT_EQ(XmlDocument::GetDouble(r, "precise"), 0.1);
    EXPECT_EQ(XmlDocument::GetFloatText(r.child("X")), -2.25f);
}

TEST(XmlDocument, NumbersInAnotherFormAreNotGuessed) {
    XmlDocument doc = XmlDocument::FromText(
        R"(<a comma="1,5" grouped="1 000" word="x" padded=" 2.5 " plus="+3" exp="2E3"/>)");
    pugi::xml_node a = doc.Root();
    // A leading number is not enough: "1,5" and "1 000" must not be read as 1. The result is then
    // empty, which differs from a stored zero.
    EXPECT_FALSE(XmlDocument::GetFloat(a, "comma"));
    EXPECT_FALSE(XmlDocument::GetFloat(a, "grouped"));
    EXPECT_FALSE(XmlDocument::GetFloat(a, "word"));
    EXPECT_FALSE(XmlDocument::GetFloat(a, "absent"));
    EXPECT_EQ(XmlDocument::GetFloat(a, "absent", 4.0f), 4.0f);
    EXPECT_EQ(XmlDocument::GetFloat(a, "padded"), 2.5f);
    EXPECT_EQ(XmlDocument::GetFloat(a, "plus"), 3.0f);
    EXPECT_EQ(XmlDocument::GetFloat(a, "exp"), 2000.0f);
}

TEST(XmlDocument, LoadErrorsNameTheSourceAndThePlace) {
    try {
        XmlDocument::FromText("<run>\n  <frame t=\"1\">\n</run>", "recording");
        FAIL();
    } catch (const StorageError& e) {
        EXPECT_NE(std::string(e.what()).find("recording: malformed XML at line 3"), std::string::npos)
            << e.what();
    }
    EXPECT_THROW(XmlDocument::FromText(""), StorageError);

    storage_test::TempDir dir;
    const std::string missing = dir.File("missing.xml");
    try {
        XmlDocument::FromFile(missing);
        FAIL();
    } catch (const StorageError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    const std::string bad = dir.File("bad.xml");
    storage_test::WriteBytes(bad, "<a><b></a>");
    try {
        XmlDocument::FromFile(bad);
        FAIL();
    } catch (const StorageError& e) {
        EXPECT_NE(std::string(e.what()).find("'" + bad + "': malformed XML"), std::string::npos) << e.what();
    }
    // A failed load leaves the file's bytes as they were.
    EXPECT_EQ(storage_test::ReadBytes(bad), "<a><b></a>");

    // Deep trees are refused (their indented text grows with the square of the depth); 256
    // levels still read.
    auto nested = [](int depth) {
        std::string t;
        for (int i = 0; i < depth; ++i) t += "<a>";
        for (int i = 0; i < depth; ++i) t += "</a>";
        return t;
    };
    EXPECT_NO_THROW(XmlDocument::FromText(nested(256)));
    try {
        XmlDocument::FromText(nested(10000), "recording");
        FAIL();
    } catch (const StorageError& e) {
        EXPECT_STREQ(e.what(), "recording: elements nested deeper than 256 levels");
    }
    try {
        // An empty name yields the path of the temporary folder itself, which exists but can't be
        // read as a document.
        XmlDocument::FromFile(dir.File(""));
        FAIL();
    } catch (const StorageError& e) {
        EXPECT_NE(std::string(e.what()).find("is a directory, not a file"), std::string::npos) << e.what();
    }
}

TEST(XmlDocument, SaveFileReplacesWholeAndFailsClearly) {
    storage_test::TempDir dir;
    const std::string path = dir.File("doc.xml");
    XmlDocument doc = XmlDocument::FromText("<a/>");
    doc.SaveFile(path);
    doc.Root().append_attribute("v") = "2";
    // The second save goes over an existing file; reading v back as 2 shows that the new content
    // took its place, with no ".tmp" file left beside it.
    doc.SaveFile(path);
    EXPECT_EQ(XmlDocument::FromFile(path).Root().attribute("v").as_int(), 2);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_THROW(doc.SaveFile(dir.File("no-folder/doc.xml")), StorageError);
}
