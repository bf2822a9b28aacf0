// What was typed into standard input and not read yet, and how much of it shows on
// the console already. Typed text shows once, when it is read: a byte read shows
// then unless it showed before. Only a read of a line that waits while it is
// typed shows it earlier, as it is typed: the bytes up to and including the line's
// end, while everything before them shows already and holds no line end. What
// shows is always the oldest part of what waits.
#pragma once
#include <cstddef>
#include <string>

namespace tarno {
namespace bridge {

class typed_input {
public:
    // Bytes put into standard input after all the others; read_waits: a read of a
    // line waits for them. Answers the text that shows now.
    std::string add(const std::string& bytes, bool read_waits);
    // The oldest n bytes were read: answers the text of those that did not show.
    std::string take(size_t n);
    // Only the newest count bytes are still unread: the others were read (as take).
    std::string keep_last(size_t count) { return take(text_.size() > count ? text_.size() - count : 0); }
    // The input was moved and what is unread is now unread: the bytes that showed
    // stay shown, counted from the newest end, which both share.
    void renew(const std::string& unread);
    void clear();
    size_t size() const { return text_.size(); }
    size_t shown() const { return shown_; }

private:
    std::string text_;
    size_t shown_ = 0;
};

// Typed text as the console shows it: without the control sequences of keys (ESC
// and what belongs to it, as the arrow keys send), which move nothing there.
std::string text_to_show(const std::string& typed);

} // namespace bridge
} // namespace tarno
