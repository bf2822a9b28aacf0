// The calculator's grammar; only calc.cpp builds it.
#pragma once
#include <boost/phoenix/bind/bind_function.hpp>
#include <boost/phoenix/bind/bind_member_function.hpp>
#include <boost/phoenix/operator.hpp>
#include <boost/spirit/include/qi.hpp>
#include <boost/spirit/include/qi_copy.hpp>

#include <climits>
#include <cstdint>

namespace tarno {
namespace misc {

namespace calc_ops {

// Signed results are computed in unsigned 64 bits so that they wrap.
inline long long wrap(unsigned long long u) { return static_cast<long long>(u); }
inline unsigned long long bits(long long v) { return static_cast<unsigned long long>(v); }

inline void add(long long& v, long long t) { v = wrap(bits(v) + bits(t)); }
inline void subtract(long long& v, long long t) { v = wrap(bits(v) - bits(t)); }
inline void bit_and(long long& v, long long t) { v = v & t; }
inline void bit_or(long long& v, long long t) { v = v | t; }
inline void bit_xor(long long& v, long long t) { v = v ^ t; }
inline void multiply(long long& v, long long t) { v = wrap(bits(v) * bits(t)); }

// Counts use their low 8 bits; 64 and more shift everything out.
inline void shift_left(long long& v, long long t)
{
    unsigned count = static_cast<unsigned>(t & 0xFF);
    v = count < 64 ? wrap(bits(v) << count) : 0;
}
inline void shift_right(long long& v, long long t)
{
    unsigned count = static_cast<unsigned>(t & 0xFF);
    if (count > 63)
        count = 63;
    v = v < 0 ? wrap(~(~bits(v) >> count)) : wrap(bits(v) >> count);
}

// Division by zero fails the evaluation; the most negative value divided by -1
// wraps to itself like every other overflow.
inline void divide(long long& v, long long t, bool& pass)
{
    if (t == 0)
        pass = false;
    else if (t == -1)
        v = wrap(0 - bits(v));
    else
        v = v / t;
}
inline void remainder(long long& v, long long t, bool& pass)
{
    if (t == 0)
        pass = false;
    else if (t == -1)
        v = 0;
    else
        v = v % t;
}

inline long long negate(long long t) { return wrap(0 - bits(t)); }
inline long long logical_not(long long t) { return t == 0 ? 1 : 0; }
inline long long invert(long long t) { return ~t; }

} // namespace calc_ops

namespace qi = boost::spirit::qi;

// The blanks: space, tab, line feed, vertical tab, form feed, carriage return.
template <typename Iterator>
struct calc_blanks : qi::grammar<Iterator> {
    calc_blanks() : calc_blanks::base_type(blank) { blank = qi::standard::char_(" \t\n\v\f\r"); }
    qi::rule<Iterator> blank;
};

template <typename Iterator, typename Skipper = calc_blanks<Iterator>>
struct calc_grammar : qi::grammar<Iterator, long long(), Skipper> {
    // Nesting of parentheses and unary operators; deeper text fails instead of
    // running out of stack.
    static const int max_depth = 200;

    explicit calc_grammar(int radix) : calc_grammar::base_type(expression)
    {
        namespace phx = boost::phoenix;
        using namespace calc_ops;
        using qi::_1;
        using qi::_pass;
        using qi::_val;
        using qi::eps;
        using qi::lexeme;
        using qi::lit;

        expression = term[_val = _1] >>
                     *((lit("<<") >> term)[phx::bind(&shift_left, _val, _1)] |
                       (lit(">>") >> term)[phx::bind(&shift_right, _val, _1)] |
                       ('+' >> term)[phx::bind(&add, _val, _1)] |
                       ('-' >> term)[phx::bind(&subtract, _val, _1)] |
                       ('&' >> term)[phx::bind(&bit_and, _val, _1)] |
                       ('|' >> term)[phx::bind(&bit_or, _val, _1)] |
                       ('^' >> term)[phx::bind(&bit_xor, _val, _1)]);

        term = nested_factor[_val = _1] >>
               *(('*' >> nested_factor)[phx::bind(&multiply, _val, _1)] |
                 ('/' >> nested_factor)[phx::bind(&divide, _val, _1, _pass)] |
                 ('%' >> nested_factor)[phx::bind(&remainder, _val, _1, _pass)]);

        // Every recursion passes here; the depth is given back on failure too.
        nested_factor = eps[phx::bind(&calc_grammar::enter, this, _pass)] >>
                        (factor[_val = _1, phx::bind(&calc_grammar::leave, this)] |
                         eps[phx::bind(&calc_grammar::leave, this)] >> !eps);

        factor = number[_val = _1] |
                 ('(' >> expression >> ')')[_val = _1] |
                 ('-' >> nested_factor)[_val = phx::bind(&negate, _1)] |
                 ('+' >> nested_factor)[_val = _1] |
                 ('!' >> nested_factor)[_val = phx::bind(&logical_not, _1)] |
                 ('~' >> nested_factor)[_val = phx::bind(&invert, _1)];

        const qi::uint_parser<std::uint32_t, 16> hex;
        const qi::uint_parser<std::uint32_t, 10> dec;
        const qi::uint_parser<std::uint32_t, 8> oct;
        // Prefixed forms first: they hold in every radix.
        const auto prefixed = qi::copy(lexeme[(lit("0x") | lit("0X")) >> hex] |
                                       lexeme[(lit('x') | lit('X')) >> hex] | lexeme['0' >> oct]);
        const auto suffix = qi::copy(lit('l') | lit('L'));
        switch (radix) {
        case 8:
            number = prefixed | (lexeme[dec] >> suffix) | lexeme[oct];
            break;
        case 10:
            number = prefixed | (lexeme[dec] >> -suffix);
            break;
        case 16:
            number = prefixed | (lexeme[dec] >> suffix) | lexeme[hex];
            break;
        default:
            break; // no numbers, so nothing evaluates
        }
    }

private:
    void enter(bool& pass)
    {
        if (depth_ >= max_depth)
            pass = false;
        else
            ++depth_;
    }
    void leave() { --depth_; }

    int depth_ = 0;
    qi::rule<Iterator, long long(), Skipper> expression, term, nested_factor, factor;
    qi::rule<Iterator, std::uint32_t(), Skipper> number;
};

} // namespace misc
} // namespace tarno
