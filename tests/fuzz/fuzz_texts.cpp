// A text table and its formats: every entry is checked and filled with the argument
// sets the game uses; a format that is not understood never reaches printf.
#include "FuzzSupport.h"

#include "game/core/Helper.h"
#include "game/core/TextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quietLog();
    const auto table = Helper::parseTSVText(fuzz::text(data, size), "fuzz.tsv");
    for (const auto& [id, text] : table)
    {
        const std::string kinds = TextFormat::signature(text);
        fuzz::check(kinds == "!" || kinds.find_first_not_of("ins") == std::string::npos);
        (void)TextFormat::format(text, {}, "plain", id.c_str());
        (void)TextFormat::format(text, {3, "gems"}, "%d %s", id.c_str());
        (void)TextFormat::format(text, {7L, 5L}, "%0.3ld:%0.2ld", id.c_str());
        (void)TextFormat::format(text, {2.5, "x", -1}, "%f %s %u", id.c_str());
        (void)TextFormat::format(text, {"a", "b", "c", "d"}, "%s%s%s%s", id.c_str());
    }
    return 0;
}
