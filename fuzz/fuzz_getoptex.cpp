// Command lines from arbitrary bytes: the input is cut at zero bytes into the
// argument vector and parsed against a table of every option kind.
#include "misc/getoptex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The table covers a required value (1), no value (0), an optional value (2), an empty name and a
// one-letter name.
class fuzz_options : public tarno::misc::getoptex {
public:
    size_t applied = 0;
    int ends = 0;

protected:
    void define_options() override
    {
        option_table_.emplace_back("size", 1);
        option_table_.emplace_back("read", 0);
        option_table_.emplace_back("opt", 2);
        option_table_.emplace_back("", 2);
        option_table_.emplace_back("s", 1);
    }
    bool set_option(const std::string&, const std::string& value) override
    {
        ++applied;
        // Refusing any value containing 'z' lets the input reach the path where applying an option
        // fails.
        return value.find('z') == std::string::npos;
    }
    void end_options() override { ++ends; }
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words;
    words.emplace_back("prog");
    std::string word;
    // Each zero byte closes a word, with at most 256 words. The last word is always pushed, so
    // input ending in a zero byte gives an empty final argument.
    for (size_t i = 0; i < size && words.size() < 256; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (const auto& w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);

    fuzz_options p;
    bool ok = p.parse(static_cast<int>(words.size()), argv.data());
    // An error message must appear exactly when parsing fails, and end_options must run once, only
    // on success.
    check(ok == p.error_text().empty());
    check(p.ends == (ok ? 1 : 0));
    check(!p.arguments().empty() && p.arguments()[0] == "prog");
    // Each word after "prog" becomes at most one argument or one given option, never both.
    check(p.arguments().size() - 1 + p.given_options().size() <= words.size() - 1);
    if (ok)
        check(p.applied == p.given_options().size());
    check(p.applied <= p.given_options().size());
    return 0;
}
