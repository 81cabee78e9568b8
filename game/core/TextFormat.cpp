/*
 * Fills a text-table format in two passes. The first splits it into conversions and compares them
 * with the arguments by count, order and kind. The second copies the literal stretches between
 * them and prints one argument per conversion through a small format built here. A translation
 * that fails the first pass gives way to the English format, and if that fails too the text is
 * returned as it came. Filling relies on the check having passed, since it pairs conversions and
 * arguments by position without looking again.
 */
#include "game/core/TextFormat.h"

#include "engine/base/Log.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

namespace
{
struct Conversion
{
    size_t begin = 0, end = 0; // the whole "%...c" in the format
    std::string conversion;    // rebuilt from the checked pieces, without length modifier
    char type = 0;             // 'd', 'u', 'f', 's', ...
};

// strchr also finds the terminating NUL, and a format may hold one.
bool isOneOf(const char* set, char c)
{
    return c != '\0' && std::strchr(set, c) != nullptr;
}
bool isIntegerType(char c)
{
    return isOneOf("diuxXoc", c);
}
bool isNumberType(char c)
{
    return isOneOf("fFeEgG", c);
}

// Splits the format into conversions; false when one is not understood.
bool parse(const std::string& format, std::vector<Conversion>& out)
{
    for (size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] != '%') continue;
        Conversion c;
        c.begin = i;
        size_t j = i + 1;
        if (j < format.size() && format[j] == '%')
        {
            // Skips both signs, so the second one is not taken for the start of a conversion:
            // "%%d" is a percent sign and a plain d.
            i = j; // a literal percent sign
            continue;
        }
        std::string conversion = "%";
        while (j < format.size() && isOneOf("-+ #0", format[j]))
            conversion += format[j++];
        int digits = 0;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && digits < 3)
            conversion += format[j++], ++digits;
        // A fourth digit ends the parse: "%1234d" reads 123, still finds the 4 and fails. Width
        // and precision therefore stay at 999 or less, which bounds the padding printf can
        // produce.
        if (j < format.size() && format[j] >= '0' && format[j] <= '9') return false; // absurd width
        if (j < format.size() && format[j] == '.')
        {
            conversion += format[j++];
            digits = 0;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9' && digits < 3)
                conversion += format[j++], ++digits;
            if (j < format.size() && format[j] >= '0' && format[j] <= '9') return false;
        }
        // The l's are counted but not copied, so "%5d" and "%5lld" both leave "%5"; convert() adds
        // the length that fits the stored value.
        int longs = 0;
        while (j < format.size() && format[j] == 'l' && longs < 2)
            ++j, ++longs;
        if (j >= format.size()) return false;
        const char type = format[j];
        if (!isIntegerType(type) && !isNumberType(type) && type != 's') return false;
        if (longs > 0 && !isIntegerType(type)) return false;
        // "%lc" would make printf expect a wide character.
        if (type == 'c' && longs > 0) return false;
        c.type = type;
        c.conversion = conversion;
        c.end = j + 1;
        out.push_back(std::move(c));
        // The loop's own increment then steps past the type letter.
        i = j;
    }
    return true;
}

bool fits(const Conversion& c, const TextFormat::Arg& arg)
{
    using Kind = TextFormat::Arg::Kind;
    // Kinds must agree exactly: an integer given for %f is refused, because printf would read it
    // as a double.
    if (c.type == 's') return arg.kind() == Kind::Text;
    if (isIntegerType(c.type)) return arg.kind() == Kind::Integer;
    return arg.kind() == Kind::Number;
}

bool check(const std::string& format, TextFormat::Args args, std::vector<Conversion>& conversions)
{
    conversions.clear();
    // Equal counts are needed before the loop below may index conversions by argument.
    if (!parse(format, conversions) || conversions.size() != args.size()) return false;
    size_t k = 0;
    for (const TextFormat::Arg& arg : args)
        if (!fits(conversions[k++], arg)) return false;
    return true;
}

// The conversion was rebuilt character by character from the allowed set, and the
// argument's C type is chosen here to match the conversion.
template <typename T> std::string printOne(const std::string& conversion, T value)
{
    // The first call just measures, so the buffer fits whatever the length. An empty result or a
    // printing error gives an empty string.
    const int n = std::snprintf(nullptr, 0, conversion.c_str(), value);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    // The extra byte is the terminating NUL, which lands on the string's own terminator.
    std::snprintf(out.data(), out.size() + 1, conversion.c_str(), value);
    return out;
}

std::string convert(const Conversion& c, const TextFormat::Arg& arg)
{
    switch (c.type)
    {
    case 's':
        return printOne(c.conversion + 's', arg.text().c_str());
    case 'c':
        return printOne(c.conversion + 'c', static_cast<int>(arg.integer()));
    case 'd':
    case 'i':
        // Arg keeps its integers as long long, so "%5d" is printed as "%5lld".
        return printOne(c.conversion + "ll" + c.type, arg.integer());
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        return printOne(c.conversion + "ll" + c.type, static_cast<unsigned long long>(arg.integer()));
    default:
        return printOne(c.conversion + c.type, arg.number());
    }
}

std::string fill(const std::string& format, const std::vector<Conversion>& conversions, TextFormat::Args args)
{
    std::string out;
    out.reserve(format.size() + 16);
    size_t at = 0, k = 0;
    // Copies the text from `at` up to `until` and halves doubled percent signs. For "50%% of %d"
    // with 7 the conversion begins at 8 and ends at 10: "50% of " is copied, then "7", and nothing
    // is left for the tail.
    auto literal = [&](size_t until)
    {
        for (; at < until; ++at)
        {
            out += format[at];
            if (format[at] == '%' && at + 1 < until && format[at + 1] == '%') ++at; // "%%" -> "%"
        }
    };
    for (const TextFormat::Arg& arg : args)
    {
        const Conversion& c = conversions[k++];
        literal(c.begin);
        out += convert(c, arg);
        // Continues behind the type letter, so the conversion's own characters are not copied as
        // text.
        at = c.end;
    }
    literal(format.size());
    return out;
}
} // namespace

std::string TextFormat::signature(const std::string& format)
{
    std::vector<Conversion> conversions;
    if (!parse(format, conversions)) return "!";
    std::string kinds;
    // For example "%s: %d of %.1f" gives "sin".
    for (const Conversion& c : conversions)
        kinds += c.type == 's' ? 's' : isIntegerType(c.type) ? 'i' : 'n';
    return kinds;
}

bool TextFormat::matches(const std::string& format, Args args)
{
    std::vector<Conversion> conversions;
    return check(format, args, conversions);
}

std::string TextFormat::format(const std::string& format, Args args, const std::string& english,
                               const char* what)
{
    std::vector<Conversion> conversions;
    if (check(format, args, conversions)) return fill(format, conversions, args);
    if (check(english, args, conversions))
    {
        // Logged once per text: the same dialog may be built many times.
        static std::set<std::string> reported;
        if (format != english && reported.insert(what ? what : "").second)
            engine::log("texts: the translation of %s does not fit its argument(s); English is shown",
                        what ? what : "");
        return fill(english, conversions, args);
    }
    engine::log("texts: format of %s does not fit its %zu argument(s); shown unfilled", what ? what : "",
                args.size());
    // Nothing is replaced here, so even "%%" stays doubled.
    return format;
}
