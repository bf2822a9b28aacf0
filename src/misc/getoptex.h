// Command-line parser: a subclass lists its options in a table and takes over each
// option found, with its value; everything that is not an option (or an option's
// value) stays, in order, as a plain argument.
#pragma once
#include <string>
#include <vector>

namespace tarno {
namespace misc {

class getoptex {
public:
    // One row of the option table.
    struct option {
        std::string name;   // without the leading "-"; case-sensitive
        std::string value;  // set from the command line
        bool seen = false;
        // 0 a flag without value; 1 takes the next argument, which must exist;
        // 2 takes the next argument unless it is one of the table's options.
        int kind = 0;

        option() {}
        option(const std::string& option_name, int option_kind) : name(option_name), kind(option_kind) {}
        // True exactly when the argument is "-" and the name, nothing attached.
        bool match(const char* argument, int& matched_kind) const;
    };

    getoptex() {}
    virtual ~getoptex() {}

    // Parses and applies the whole command line; true when every option was well
    // formed and accepted. One object parses one command line.
    bool parse(int argc, const char* const* argv);

    // Results
    // Empty after a successful parse; otherwise the option given without its value
    // (as written), or `name = "value"` for a value set_option refused.
    const std::string& error_text() const { return error_text_; }
    // The program name followed by every plain argument.
    const std::vector<std::string>& arguments() const { return arguments_; }
    const std::vector<option>& option_table() const { return option_table_; }
    // A copy of the row of each occurrence, with its value, in command-line order.
    const std::vector<option>& given_options() const { return given_options_; }

protected:
    // Appends the subclass's rows to the option table.
    virtual void define_options() = 0;
    // Takes over one option; false refuses the value.
    virtual bool set_option(const std::string& name, const std::string& value) = 0;
    // Called once after every given option was taken over.
    virtual void end_options() {}

    std::vector<option> option_table_;

private:
    // The first row that matches, or null.
    option* find_row(const char* argument, int& kind);
    bool apply_options();

    std::string error_text_;
    std::vector<std::string> arguments_;
    std::vector<option> given_options_;
};

} // namespace misc
} // namespace tarno
