// The options of dovra2's command line: size, noauto, read, edit and ini. The plain
// arguments after the program path are the files to open.
#pragma once
#include "misc/getoptex.h"

#include <string>

namespace dovra {
namespace option {

class cmd_line_option : public tarno::misc::getoptex {
public:
    // --- values (unset: 0, false, empty)
    unsigned size() const { return size_; }
    bool noauto() const { return noauto_; }
    bool read() const { return read_; }
    bool edit() const { return edit_; }
    // Absolute, so that processes started in another folder find the same file.
    const std::string& ini_path() const { return ini_path_; }

    // --- hand-on
    // The options as given, as the argument text of a new process (the ini path quoted).
    std::string build_option_string() const;

protected:
    void define_options() override;
    bool set_option(const std::string& name, const std::string& value) override;

private:
    unsigned size_ = 0;
    bool noauto_ = false;
    bool read_ = false;
    bool edit_ = false;
    std::string ini_path_;
};

} // namespace option
} // namespace dovra
