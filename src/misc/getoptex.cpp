/*
 * Splits a command line by the table define_options builds, then hands each option occurrence to
 * set_option in command-line order and ends with end_options.
 */
#include "misc/getoptex.h"

#include <cstring>

namespace tarno {
namespace misc {

bool getoptex::option::match(const char* argument, int& matched_kind) const
{
    if (!argument || argument[0] != '-' || std::strcmp(argument + 1, name.c_str()) != 0)
        return false;
    matched_kind = kind;
    return true;
}

getoptex::option* getoptex::find_row(const char* argument, int& kind)
{
    for (option& row : option_table_)
        if (row.match(argument, kind))
            return &row;
    return nullptr;
}

bool getoptex::parse(int argc, const char* const* argv)
{
    error_text_.clear();
    arguments_.clear();
    given_options_.clear();
    option_table_.clear();
    define_options();
    // Without a vector nothing is given, so only end_options runs and parse succeeds.
    if (!argv || argc < 1)
        return apply_options();

    // The vector ends at argc or at the first null pointer, whichever comes first.
    int count = 0;
    while (count < argc && argv[count])
        ++count;
    if (count > 0)
        arguments_.push_back(argv[0]);

    for (int i = 1; i < count; ++i) {
        const char* argument = argv[i];
        int kind = 0;
        option* row = find_row(argument, kind);
        if (!row) {
            arguments_.push_back(argument);
            continue;
        }
        // The value is taken even when it looks like an option: "-o -v" sets o to "-v". With the
        // value missing, parse fails before any set_option call.
        if (kind == 1) {
            if (i + 1 >= count) {
                error_text_ = argument;
                return false;
            }
            row->value = argv[++i];
        } else if (kind == 2) {
            // With rows o (kind 1) and v (kind 2), "prog -v -o out f" gives v an empty value, o
            // "out", and plain arguments prog and f.
            int next_kind = 0;
            // An occurrence without its value is applied without one, not with the
            // value of an earlier occurrence.
            if (i + 1 < count && !find_row(argv[i + 1], next_kind))
                row->value = argv[++i];
            else
                row->value.clear();
        }
        row->seen = true;
        // The copy keeps this occurrence's value even when a later occurrence overwrites the row.
        given_options_.push_back(*row);
    }
    return apply_options();
}

bool getoptex::apply_options()
{
    for (const option& given : given_options_) {
        // Stops at the first refusal, so end_options runs only when every occurrence was accepted.
        if (!set_option(given.name, given.value)) {
            error_text_ = given.name + " = \"" + given.value + "\"";
            return false;
        }
    }
    end_options();
    return true;
}

} // namespace misc
} // namespace tarno
