/*
 * Evaluates typed integer expressions with the calculator grammar, skipping blanks between tokens,
 * and accepts a result only when the grammar consumed the whole text.
 */
#include "misc/calc.h"

#include "misc/calc_grammar.h"

namespace tarno {
namespace misc {

bool calc_evaluate(const std::string& expression, int radix, long long& value)
{
    if (radix != 8 && radix != 10 && radix != 16)
        return false;
    typedef const char* iterator;
    calc_grammar<iterator> grammar(radix);
    const calc_blanks<iterator> blanks;
    iterator first = expression.data();
    iterator last = first + expression.size();
    long long result = 0;
    bool ok = qi::phrase_parse(first, last, grammar, blanks, result);
    // Text left over, as in "1 2", fails even though "1" parsed.
    if (!ok || first != last)
        return false;
    // On failure value is never written.
    value = result;
    return true;
}

bool calc_evaluate_hex(const char* text, long long& value)
{
    if (!text)
        return false;
    return calc_evaluate(text, 16, value);
}

} // namespace misc
} // namespace tarno
