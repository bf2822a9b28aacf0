/*
 * Keeps the typed text not read yet and how many of its oldest bytes the console shows already;
 * add, take and renew keep that count within the text and return only the bytes to show now,
 * passed through text_to_show.
 */
#include "bridge/typed_input.h"

namespace tarno {
namespace bridge {

std::string typed_input::add(const std::string& bytes, bool read_waits)
{
    size_t show = 0;
    // Early showing only when everything before already shows and holds no line end: text "ab"
    // with 2 shown, add("cd\nef", true) shows 3 bytes, answers "cd\n" and leaves 5 shown.
    if (read_waits && shown_ == text_.size() && text_.find('\n') == std::string::npos) {
        const size_t end = bytes.find('\n');
        show = end == std::string::npos ? bytes.size() : end + 1;
    }
    text_ += bytes;
    shown_ += show;
    return text_to_show(bytes.substr(0, show));
}

std::string typed_input::take(size_t n)
{
    if (n > text_.size())
        n = text_.size();
    std::string unshown = n > shown_ ? text_.substr(shown_, n - shown_) : std::string();
    text_.erase(0, n);
    shown_ = shown_ > n ? shown_ - n : 0;
    return text_to_show(unshown);
}

void typed_input::renew(const std::string& unread)
{
    const bool same_end = unread.size() <= text_.size() &&
                          text_.compare(text_.size() - unread.size(), unread.size(), unread) == 0;
    const size_t dropped = text_.size() - (same_end ? unread.size() : 0);
    shown_ = same_end && shown_ > dropped ? shown_ - dropped : 0;
    text_ = unread;
}

void typed_input::clear()
{
    text_.clear();
    shown_ = 0;
}

std::string text_to_show(const std::string& typed)
{
    std::string out;
    out.reserve(typed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] != '\x1B') {
            out += typed[i];
            continue;
        }
        // ESC, then "[" and one more byte, or one byte.
        if (i + 1 < typed.size() && typed[i + 1] == '[')
            ++i;
        // ESC [ A drops three bytes, ESC x two; a lone ESC at the end drops only itself.
        ++i;
    }
    return out;
}

} // namespace bridge
} // namespace tarno
