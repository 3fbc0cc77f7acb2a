/*
 * Reads JSON text into a Json value and writes it back, turning faults into a false return and a
 * message instead of an exception. ParseJson screens the text for NUL bytes and excess nesting
 * before it lets the nlohmann reader build anything. ParseRelaxedJson runs the hand-written
 * RelaxedParser, whose methods share one cursor and one recorded error. Both readers skip a
 * byte-order mark first, so reported positions count from the byte after it. Each builds its
 * result in a local value and moves it to the caller only once the whole text has been accepted.
 */
#include "engine/json/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>

namespace engine {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view SkipBom(std::string_view text) {
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    return text;
}

// Line and column (both from 1; columns count characters, not bytes) of byte `pos`.
std::string Place(std::string_view text, size_t pos) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < pos && i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            // Continuation bytes (10xxxxxx) add nothing, so the byte after a leading two-byte "é"
            // is in column 2, not 3.
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The byte where brackets outside strings first nest deeper than `maxDepth`, or npos. Only nesting is
// judged; every other fault is left to the parser.
size_t TooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The escaped character is stepped over, so the quote in \" does not end the string
            // and the brackets after it are still taken as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 1, "[1]" passes and "[[" returns 1, the index of the second bracket.
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            // A stray closer can take the depth below zero; the parser refuses such text at that
            // point anyway.
            --depth;
        }
    }
    return std::string_view::npos;
}

// The nlohmann messages start with a bracketed identifier such as
// "[json.exception.parse_error.101] ". Everything up to the first "] " is cut; text without that
// prefix is returned unchanged.
std::string StripExceptionPrefix(const char* what) {
    std::string_view text = what;
    if (!text.empty() && text.front() == '[') {
        size_t close = text.find("] ");
        if (close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    return std::string(text);
}

// Expects a valid code point: ParseEscape has already joined pairs and refused lone surrogates.
// U+00E9 falls in the second branch and becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Recursive descent over the relaxed grammar. Every fault records the first error and unwinds by
// returning false; nothing throws.
class RelaxedParser {
public:
    // Only a view of the text is kept, so the underlying characters must outlive the parser.
    RelaxedParser(std::string_view text, int maxDepth) : text_(text), maxDepth_(maxDepth) {}

    // `out` is assigned only after the check for trailing content, so a failure anywhere leaves
    // the caller's value as it was.
    bool Parse(Json& out, std::string& error) {
        SkipSpace();
        if (AtEnd()) return Fail("empty document", error);
        Json value;
        if (!ParseValue(value, 0)) return Report(error);
        SkipSpace();
        if (!AtEnd()) {
            Fail("unexpected content after the document");
            return Report(error);
        }
        out = std::move(value);
        return true;
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return text_[pos_]; }

    // Keeps only the first error, with the cursor's place at that moment; a method that wants to
    // blame another byte must move pos_ before calling. It returns false so that callers can fail
    // and unwind in one statement.
    bool Fail(const char* message) {
        if (message_.empty()) {
            message_ = message;
            errorPos_ = pos_;
        }
        return false;
    }
    bool Fail(const char* message, std::string& error) {
        Fail(message);
        return Report(error);
    }

    // Line and column (both from 1; columns count characters, not bytes) of the recorded error.
    bool Report(std::string& error) const {
        error = Place(text_, errorPos_) + ": " + message_;
        return false;
    }

    // A comment ends before its newline, which the next round then takes as ordinary space. A
    // comment that runs to the end of the text is fine too.
    void SkipSpace() {
        while (!AtEnd()) {
            char c = Peek();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++pos_;
            } else if (c == '#') {
                while (!AtEnd() && Peek() != '\n') ++pos_;
            } else {
                break;
            }
        }
    }

    // `depth` is the number of containers already open around this value. The first character
    // alone decides which rule applies, so no branch ever has to back up.
    bool ParseValue(Json& out, int depth) {
        SkipSpace();
        if (AtEnd()) return Fail("unexpected end of document, a value was expected");
        char c = Peek();
        // Checked before descending, which bounds the recursion and thus the stack. With maxDepth
        // 1 the outer "[" has depth 0 and passes, while a "[" inside it has depth 1 and fails.
        if ((c == '{' || c == '[') && depth >= maxDepth_) return Fail("nesting too deep");
        if (c == '{') return ParseObject(out, depth);
        if (c == '[') return ParseArray(out, depth);
        if (c == '"' || c == '\'') {
            std::string s;
            if (!ParseString(s)) return false;
            out = std::move(s);
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return ParseNumber(out);
        if (Literal("true")) {
            out = true;
            return true;
        }
        if (Literal("false")) {
            out = false;
            return true;
        }
        if (Literal("null")) {
            out = nullptr;
            return true;
        }
        return Fail("unexpected character, a value was expected");
    }

    // Moves the cursor only on a full match, which lets ParseValue try the three words one after
    // another from the same place.
    bool Literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        size_t end = pos_ + word.size();
        // "trueish" is not "true" followed by garbage we silently accept.
        if (end < text_.size()) {
            char n = text_[end];
            if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z') || (n >= '0' && n <= '9') || n == '_')
                return false;
        }
        pos_ = end;
        return true;
    }

    bool ParseObject(Json& out, int depth) {
        ++pos_;  // '{'
        out = Json::object();
        SkipSpace();
        if (!AtEnd() && Peek() == '}') {
            ++pos_;
            return true;
        }
        while (true) {
            SkipSpace();
            if (AtEnd()) return Fail("unexpected end of document inside an object");
            if (Peek() != '"' && Peek() != '\'') return Fail("a quoted key was expected");
            // Remembered so that a repeated key is reported at its opening quote instead of after
            // its end.
            const size_t keyPos = pos_;
            std::string key;
            if (!ParseString(key)) return false;
            if (out.contains(key)) {
                pos_ = keyPos;
                // Set directly because Fail takes only a fixed message. No earlier error can be
                // overwritten: any failure would already have unwound past this point.
                message_ = "the key \"" + key + "\" appears twice in this object";
                errorPos_ = keyPos;
                return false;
            }
            SkipSpace();
            if (AtEnd() || Peek() != ':') return Fail("':' was expected after the key");
            ++pos_;
            Json value;
            if (!ParseValue(value, depth + 1)) return false;
            out[key] = std::move(value);
            SkipSpace();
            if (AtEnd()) return Fail("unexpected end of document inside an object");
            if (Peek() == ',') {
                // The next round insists on a quoted key, so a trailing comma as in {"a":1,} is an
                // error.
                ++pos_;
                continue;
            }
            if (Peek() == '}') {
                ++pos_;
                return true;
            }
            return Fail("',' or '}' was expected");
        }
    }

    // Elements are parsed one level deeper and appended in order. After a comma ParseValue must
    // find a value, so "[1,]" fails at the closing bracket.
    bool ParseArray(Json& out, int depth) {
        ++pos_;  // '['
        out = Json::array();
        SkipSpace();
        if (!AtEnd() && Peek() == ']') {
            ++pos_;
            return true;
        }
        while (true) {
            Json value;
            if (!ParseValue(value, depth + 1)) return false;
            out.push_back(std::move(value));
            SkipSpace();
            if (AtEnd()) return Fail("unexpected end of document inside an array");
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() == ']') {
                ++pos_;
                return true;
            }
            return Fail("',' or ']' was expected");
        }
    }

    // Expects the cursor on the first digit and leaves it after the fourth. Each digit shifts the
    // earlier ones up by four bits, so "00e9" gives 0xE9; either letter case is accepted.
    bool ReadHex4(uint32_t& value) {
        if (pos_ + 4 > text_.size()) return Fail("incomplete \\u escape");
        value = 0;
        for (int i = 0; i < 4; ++i) {
            char h = text_[pos_ + i];
            value <<= 4;
            if (h >= '0' && h <= '9') {
                value |= static_cast<uint32_t>(h - '0');
            } else if (h >= 'a' && h <= 'f') {
                value |= static_cast<uint32_t>(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
                value |= static_cast<uint32_t>(h - 'A' + 10);
            } else {
                // Moves to the faulty digit so that the reported column points at it.
                pos_ += i;
                return Fail("invalid hexadecimal digit in \\u escape");
            }
        }
        pos_ += 4;
        return true;
    }

    bool ParseEscape(std::string& out) {
        ++pos_;  // '\'
        if (AtEnd()) return Fail("unterminated string");
        char e = Peek();
        switch (e) {
            case '"': out.push_back('"'); break;
            case '\'': out.push_back('\''); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                ++pos_;
                uint32_t cp;
                if (!ReadHex4(cp)) return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (text_.substr(pos_, 2) != "\\u") return Fail("unpaired surrogate in \\u escape");
                    pos_ += 2;
                    uint32_t low;
                    if (!ReadHex4(low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF) return Fail("unpaired surrogate in \\u escape");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return Fail("unpaired surrogate in \\u escape");
                }
                AppendUtf8(out, cp);
                return true;
            }
            default: return Fail("invalid escape in string");
        }
        ++pos_;
        return true;
    }

    // Copies one UTF-8 sequence, refusing malformed bytes so that every parsed string can be dumped.
    bool CopyUtf8(std::string& out) {
        unsigned char c = static_cast<unsigned char>(Peek());
        // The lead byte's top bits give the sequence length. 0 marks a byte that cannot start one:
        // a continuation byte, or F8 and above.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || pos_ + len > text_.size()) return Fail("invalid UTF-8 in string");
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t i = 1; i < len; ++i) {
            unsigned char n = static_cast<unsigned char>(text_[pos_ + i]);
            if ((n & 0xC0) != 0x80) return Fail("invalid UTF-8 in string");
            cp = (cp << 6) | (n & 0x3F);
        }
        // Smallest code point that needs each length, indexed by `len`. C0 80 decodes to 0, below
        // the 0x80 that two bytes require, so this overlong form is refused.
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return Fail("invalid UTF-8 in string");
        out.append(text_.substr(pos_, len));
        // The cursor moves only once the whole sequence has passed, so an error points at its
        // first byte.
        pos_ += len;
        return true;
    }

    // The opening quote decides what closes the string, so the other quote style is ordinary text
    // inside it. Characters are appended to `out`, which callers pass in empty.
    bool ParseString(std::string& out) {
        const char quote = Peek();
        ++pos_;
        while (true) {
            if (AtEnd()) return Fail("unterminated string");
            char c = Peek();
            if (c == quote) {
                ++pos_;
                return true;
            }
            if (c == '\\') {
                if (!ParseEscape(out)) return false;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                // A raw line break is reported as a missing closing quote, other raw control
                // characters as themselves; both are accepted only as escapes.
                return Fail(c == '\n' ? "unterminated string" : "control character in string");
            } else if (!CopyUtf8(out)) {
                return false;
            }
        }
    }

    // Checks the grammar by hand first, then converts exactly the characters scanned. Whole
    // numbers are kept as 64-bit integers, unsigned unless there is a minus sign; a fraction or
    // exponent makes the number a double.
    bool ParseNumber(Json& out) {
        const size_t start = pos_;
        // Moves over a run of digits and returns its length, so that callers can insist on at
        // least one.
        auto digits = [&] {
            size_t from = pos_;
            while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++pos_;
            return pos_ - from;
        };
        bool negative = false;
        if (Peek() == '-') {
            negative = true;
            ++pos_;
        }
        if (AtEnd() || Peek() < '0' || Peek() > '9') return Fail("invalid number");
        // A zero must stand alone before the point or exponent: "0.5" passes, "05" does not.
        if (Peek() == '0') {
            ++pos_;
            if (!AtEnd() && Peek() >= '0' && Peek() <= '9') return Fail("leading zeros are not allowed");
        } else {
            digits();
        }
        bool integral = true;
        if (!AtEnd() && Peek() == '.') {
            integral = false;
            ++pos_;
            if (digits() == 0) return Fail("a digit was expected after the decimal point");
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            integral = false;
            ++pos_;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++pos_;
            if (digits() == 0) return Fail("a digit was expected in the exponent");
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        if (integral) {
            if (negative) {
                int64_t v;
                auto r = std::from_chars(first, last, v);
                if (r.ec == std::errc() && r.ptr == last) {
                    out = v;
                    return true;
                }
            } else {
                // 18446744073709551615 still fits and stays exact; one more is out of range and
                // goes on to the double conversion.
                uint64_t v;
                auto r = std::from_chars(first, last, v);
                if (r.ec == std::errc() && r.ptr == last) {
                    out = v;
                    return true;
                }
            }
            // Too large for 64 bits: fall through to a double, as strict parsing does.
        }
        double d = 0.0;
        auto r = std::from_chars(first, last, d);
        // from_chars reports the same out-of-range error for numbers too large and too small, so
        // Overflows has to tell them apart: 1e400 is refused, 1e-400 becomes zero with its sign
        // kept.
        if (r.ec == std::errc::result_out_of_range && r.ptr == last && !Overflows(first, last)) {
            d = negative ? -0.0 : 0.0;  // underflow: the nearest double is zero, as strict parsing gives
        } else if (r.ec != std::errc() || r.ptr != last || !std::isfinite(d)) {
            // Back to the first character, so that the error names where the number starts.
            pos_ = start;
            return Fail("number out of range");
        }
        out = d;
        return true;
    }

    // For a number too large or too small for a double: true when it is too large (its decimal order
    // of magnitude is positive).
    static bool Overflows(const char* first, const char* last) {
        const char* p = first;
        if (*p == '-') ++p;
        // Counts integer digits after leading zeros, or else subtracts the zeros that follow the
        // point, then adds the exponent. 1e400 gives 1 + 400 = 401, too large; 0.001e-400 gives -2
        // - 400 = -402, too small.
        long magnitude = 0;
        while (p < last && *p == '0') ++p;
        long intDigits = 0;
        while (p < last && *p >= '0' && *p <= '9') ++p, ++intDigits;
        if (intDigits > 0) {
            magnitude = intDigits;
            if (p < last && *p == '.') ++p;
            while (p < last && *p >= '0' && *p <= '9') ++p;
        } else if (p < last && *p == '.') {
            ++p;
            while (p < last && *p == '0') ++p, --magnitude;
            while (p < last && *p >= '0' && *p <= '9') ++p;
        }
        if (p < last && (*p == 'e' || *p == 'E')) {
            ++p;
            bool negativeExp = false;
            if (*p == '+' || *p == '-') negativeExp = *p++ == '-';
            // Reading stops once the value reaches a million, so a very long exponent cannot
            // overflow the long.
            long exp = 0;
            while (p < last && exp < 1000000) exp = exp * 10 + (*p++ - '0');
            magnitude += negativeExp ? -exp : exp;
        }
        return magnitude > 0;
    }

    std::string_view text_;
    int maxDepth_;
    size_t pos_ = 0;
    // Empty means that no error has been recorded yet; Fail relies on this.
    std::string message_;
    size_t errorPos_ = 0;
};

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error, int maxDepth) {
    text = SkipBom(text);
    // The library's reader takes a NUL byte for the end of the input, so "[1]\0garbage" would pass; a NUL
    // is never valid JSON anywhere (strings need it escaped), so refuse it first.
    if (size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = Place(text, nul) + ": a NUL byte, which JSON text never holds";
        return false;
    }
    // Must come before the library call, so that text nested too deeply is refused without
    // building any values.
    if (size_t deep = TooDeepAt(text, maxDepth); deep != std::string_view::npos) {
        error = Place(text, deep) + ": nesting too deep (more than " + std::to_string(maxDepth) + " levels)";
        return false;
    }
    try {
        Json value = Json::parse(text.begin(), text.end());
        out = std::move(value);
        return true;
    } catch (const Json::exception& e) {
        // Json::exception derives from std::exception, so this handler has to come first for the
        // prefix to be cut. The library's own message already carries line and column.
        error = StripExceptionPrefix(e.what());
    } catch (const std::exception& e) {
        error = e.what();
    }
    return false;
}

// No separate NUL check is needed here: RelaxedParser goes by the length of the text, so a NUL
// byte does not end it early.
bool ParseRelaxedJson(std::string_view text, Json& out, std::string& error, int maxDepth) {
    try {
        return RelaxedParser(SkipBom(text), maxDepth).Parse(out, error);
    } catch (const std::exception& e) {  // only allocation failure can get here
        error = e.what();
        return false;
    }
}

// The replace handler covers bad UTF-8. Should anything else throw, the caller gets "null", which
// is valid JSON but no longer tells what the value held.
std::string DumpJson(const Json& value, int indent) {
    try {
        return value.dump(indent, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception&) {
        return "null";
    }
}

}  // namespace engine
