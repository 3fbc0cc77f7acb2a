/*
 * Checks the two JSON readers, strict and relaxed, and the writer DumpJson. The relaxed reader
 * also takes # comments and single quotes, and must agree with the strict one on standard
 * documents. Both report errors by line and column, leave the output alone when they fail, refuse
 * content after the document and hold a nesting limit. Most relaxed cases go through two helpers,
 * one expecting success and one expecting failure.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

using engine::Json;

namespace {

// A failed parse is recorded as a test failure but does not stop the caller, which goes on with
// whatever out holds.
Json Relaxed(std::string_view text) {
    Json out;
    std::string error;
    EXPECT_TRUE(engine::ParseRelaxedJson(text, out, error)) << error;
    return out;
}

std::string RelaxedError(std::string_view text) {
    // A marker value: if a failing parse wrote even a partial result, the comparison below would
    // notice.
    Json out = "untouched";
    std::string error;
    EXPECT_FALSE(engine::ParseRelaxedJson(text, out, error)) << text;
    EXPECT_EQ(out, "untouched") << "a failed parse must leave the output alone";
    return error;
}

}  // namespace

TEST(RelaxedJson, CommentsAndSingleQuotes) {
    Json j = Relaxed(R"(# ad configuration
{
  'name': 'it\'s "quoted"',   # trailing comment
  "url": "http://x/#anchor",  # '#' inside strings is text
  'tag': '# not a comment',
  "list": [1, -2, 3.5, true, false, null, 'a'],
  "nested": {'k': "v\u00e9\ud83d\ude00"}
}
# done)");
    EXPECT_EQ(j["name"], "it's \"quoted\"");
    EXPECT_EQ(j["url"], "http://x/#anchor");
    EXPECT_EQ(j["tag"], "# not a comment");
    EXPECT_EQ(j["list"], Json::parse(R"([1, -2, 3.5, true, false, null, "a"])"));
    // The text is a raw string, so the parser itself decodes the escapes. The pair d83d, de00
    // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, one character of four UTF-8 bytes.
    EXPECT_EQ(j["nested"]["k"], "v\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(RelaxedJson, AgreesWithStrictOnStandardDocuments) {
    const char* docs[] = {
        R"({"a":[{"b":1e3,"c":-0.25}],"d":"\\\"\/\b\f\n\r\t","e":18446744073709551615})",
        "[]",
        "{}",
        "0",
        "\"x\"",
        "[1e-400, 123456789012345678901234567890]",
    };
    for (const char* d : docs) {
        Json strict, relaxed;
        std::string error;
        ASSERT_TRUE(engine::ParseJson(d, strict, error)) << d << ": " << error;
        ASSERT_TRUE(engine::ParseRelaxedJson(d, relaxed, error)) << d << ": " << error;
        EXPECT_EQ(strict, relaxed) << d;
        // Equal values can still print differently, an integer 1 and a float 1.0 for example, so
        // the text is compared as well.
        EXPECT_EQ(strict.dump(), relaxed.dump()) << d;
    }
}

TEST(RelaxedJson, ErrorsGiveLineAndColumn) {
    // Columns start at 1 and count characters, not bytes: in the row with two é the bad word
    // begins at column 8, though it is the tenth byte. An unterminated string is reported where
    // the line ends, not where the quote opened.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"{\n  'a': 1,\n  'b' 2\n}", "line 3, column 7: ':' was expected after the key"},
        {"[1, 2,\n ]", "line 2, column 2: unexpected character, a value was expected"},
        {"{'a': 'open\n}", "line 1, column 12: unterminated string"},
        {"", "line 1, column 1: empty document"},
        {"  # only a comment\n", "line 2, column 1: empty document"},
        {"[1] 2", "line 1, column 5: unexpected content after the document"},
        {"{\"\xC3\xA9\xC3\xA9\": tru}", "line 1, column 8: unexpected character, a value was expected"},
        {"[01]", "line 1, column 3: leading zeros are not allowed"},
        {"[1e999]", "line 1, column 2: number out of range"},
        {"['\\x']", "line 1, column 4: invalid escape in string"},
        {"['\\ud800']", "line 1, column 9: unpaired surrogate in \\u escape"},
        {"[\"\xFF\"]", "line 1, column 3: invalid UTF-8 in string"},
        {"[\"\xC0\xAF\"]", "line 1, column 3: invalid UTF-8 in string"},
        {"[truex]", "line 1, column 2: unexpected character, a value was expected"},
        {"{1: 2}", "line 1, column 2: a quoted key was expected"},
    };
    for (const Case& c : cases) EXPECT_EQ(RelaxedError(c.text), c.expected) << c.text;
}

TEST(RelaxedJson, SurvivesGarbageAndDeepNesting) {
    RelaxedError(std::string(100000, '['));
    // The length is given because the text starts with a NUL, at which a plain C string would end,
    // leaving an empty document.
    RelaxedError(std::string("\0\x01\x02{", 4));
    std::string deep(300, '[');
    deep += std::string(300, ']');
    // 300 opening and 300 closing brackets give 600 characters, so the default limit must allow at
    // least 300 levels.
    EXPECT_EQ(Relaxed(deep).dump().size(), 600u);
    // Every prefix of a valid document must fail cleanly, never crash.
    std::string doc = R"({'a': [1, 2.5e-3, "x\u0041"], 'b': {'c': null}})";
    // The closing brace is the last character, so each shorter piece is incomplete. n stops before
    // the full size, where the document would be valid.
    for (size_t n = 0; n < doc.size(); ++n) RelaxedError(doc.substr(0, n));
}

TEST(StrictJson, RejectsRelaxedSyntaxWithPosition) {
    Json out = 5;
    std::string error;
    EXPECT_FALSE(engine::ParseJson("{\n 'a': 1}", out, error));
    EXPECT_EQ(out, 5);
    EXPECT_NE(error.find("line 2, column 2"), std::string::npos) << error;
    // The relaxed reader would take this comment; to the strict one it is content after the
    // document.
    EXPECT_FALSE(engine::ParseJson("[1] # c", out, error));
    EXPECT_FALSE(engine::ParseJson("", out, error));
    EXPECT_FALSE(engine::ParseJson("\xFF", out, error));
    EXPECT_TRUE(engine::ParseJson(" [1] ", out, error));
    EXPECT_EQ(out, Json::array({1}));
}

TEST(StrictJson, RefusesAnythingAfterTheDocumentNulIncluded) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after a NUL, which a conversion from a plain literal would
    // drop. The NULs stand before, inside and after the document.
    for (const std::string& text :
         {"[1]\0garbage"s, "{\"a\": 1}\0"s, "[1] x"s, "[1][2]"s, "\0[1]"s, "[\"a\0b\"]"s, "{}\n\0\0\0"s}) {
        Json out = 5;
        std::string error;
        EXPECT_FALSE(engine::ParseJson(text, out, error)) << text.size();
        EXPECT_EQ(out, 5);
        EXPECT_FALSE(error.empty());
    }
    Json out;
    std::string error;
    EXPECT_FALSE(engine::ParseJson("[1,\n 2]\0tail"s, out, error));
    // In the second line come a space, 2 and the closing bracket, so the NUL sits at column 4.
    EXPECT_NE(error.find("line 2, column 4"), std::string::npos) << error;
    EXPECT_FALSE(engine::ParseRelaxedJson("[1]\0garbage"s, out, error));
    EXPECT_TRUE(engine::ParseJson("[\"a\\u0000b\"]", out, error)) << error;  // an escaped NUL is fine
    EXPECT_EQ(out[0].get<std::string>().size(), 3u);
}

TEST(DumpJson, NeverThrowsOnInvalidUtf8) {
    // The byte FF cannot occur in UTF-8; the writer puts U+FFFD in its place instead of throwing.
    Json j = {{"k", std::string("a\xFF")}};
    EXPECT_EQ(engine::DumpJson(j), "{\"k\":\"a\xEF\xBF\xBD\"}");
    EXPECT_EQ(engine::DumpJson(Json::array({1, 2}), 1), "[\n 1,\n 2\n]");
}

TEST(Json, BothReadersHoldTheirNestingLimit) {
    using Reader = bool (*)(std::string_view, Json&, std::string&, int);
    // A function pointer carries no default arguments, so each call below states its depth.
    for (Reader read : {Reader{engine::ParseJson}, Reader{engine::ParseRelaxedJson}}) {
        Json out;
        std::string error;
        // Exactly at the limit reads, scalars in the innermost level included; one more level is refused
        // with the place of the bracket that went too deep.
        EXPECT_TRUE(read("[[[1, {\"a\": 2}]]]", out, error, 4)) << error;
        EXPECT_FALSE(read("[[[1, {\"a\": [2]}]]]", out, error, 4));
        // Three arrays and the object make four levels. The bracket before the 2 opens the fifth,
        // and it is the 13th character.
        EXPECT_NE(error.find("line 1, column 13"), std::string::npos) << error;
        EXPECT_NE(error.find("nesting too deep"), std::string::npos) << error;
        // Brackets inside strings are text, not nesting.
        EXPECT_TRUE(read(R"(["[[[[[[\"{{{{{"])", out, error, 1)) << error;
        // A large file of nothing but "[" is refused without building anything.
        EXPECT_FALSE(read(std::string(20'000'000, '['), out, error, engine::kDefaultJsonDepth));
        EXPECT_TRUE(read(std::string(512, '[') + std::string(512, ']'), out, error, 512)) << error;
    }
}

TEST(RelaxedJson, ByteOrderMarkAndRepeatedKeys) {
    EXPECT_EQ(Relaxed("\xEF\xBB\xBF{'a': 1}")["a"], 1);
    Json strict;
    std::string error;
    ASSERT_TRUE(engine::ParseJson("\xEF\xBB\xBF{\"a\": 1}", strict, error)) << error;
    EXPECT_EQ(strict["a"], 1);
    // A mark anywhere but the start is no mark.
    RelaxedError("{'a': \xEF\xBB\xBF 1}");
    // A repeated key names the key and the place of its second appearance, at any depth.
    std::string e = RelaxedError("{'a': 1,\n 'b': {'c': 1, \"c\": 2}}");
    // The second "c" starts at column 16 of its line; the first is in single quotes, so keys are
    // compared by content and not by quote style.
    EXPECT_NE(e.find("line 2, column 16"), std::string::npos) << e;
    EXPECT_NE(e.find("\"c\" appears twice"), std::string::npos) << e;
    // The same key in sibling objects is fine; \' is a quote in both quote styles.
    EXPECT_EQ(Relaxed(R"([{"a": "it\'s"}, {"a": 2}])")[0]["a"], "it's");
}
