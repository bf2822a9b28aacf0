// Random editing calls on a journalled buffer, mirrored on a plain byte vector. After
// every call the two must agree; undoing everything must give the start back and
// redoing everything the end. Edits are grouped into steps by nested group scopes,
// and the model keeps the data after each step: one undo or redo must land exactly
// on the neighbouring step. The moves the buffer reports, applied to its size, must
// always give its size.
#include "xdata/undo_group.h"
#include "xdata/xdt_mem.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using tarno::xdata::XDtMem;
using bytes = std::vector<unsigned char>;

namespace {

struct reader {
    const uint8_t* p;
    size_t n;
    bool empty() const { return n == 0; }
    unsigned byte()
    {
        if (!n)
            return 0;
        --n;
        return *p++;
    }
    // Positions mostly near the data, sometimes far off or at the 32-bit limits.
    unsigned position(unsigned size, unsigned capacity)
    {
        unsigned sel = byte();
        unsigned v = byte();
        switch (sel % 8) {
        case 0: return 0xFFFFFFFFu - v % 4;
        case 1: return capacity + v % 4 - 2;
        default: return size ? v % (size + 4) : v % 4;
        }
    }
};

// Follows the size through the reported moves alone.
struct size_watch : tarno::xdata::change_observer {
    unsigned long long size = 0;
    void OnDataChanged(const tarno::xdata::data_change& c, tarno::xdata::change_cause cause) override
    {
        if (c.position > size || c.removed > size - c.position || c.first_record > c.last_record ||
            (cause != tarno::xdata::change_cause::edit && c.first_record != 0))
            std::abort();
        size = size - c.removed + c.inserted;
    }
    void OnRecordApplied(tarno::xdata::change_cause, unsigned long long record) override
    {
        if (record == 0)
            std::abort();
    }
};
size_watch* watch = nullptr;

void check(const XDtMem& m, const bytes& model)
{
    if (m.GetSize() != model.size() || m.GetSize() > m.GetCapacity())
        std::abort();
    if (watch && watch->size != m.GetSize())
        std::abort();
    if (!model.empty() && std::memcmp(m.GetData(), model.data(), model.size()) != 0)
        std::abort();
}

// The model of InsertBuffer / InsertBlock.
bool model_insert(bytes& model, unsigned capacity, unsigned char fill, unsigned position, const bytes& block)
{
    unsigned long long n = block.size();
    if (n == 0 || model.size() + n > capacity || position + n > capacity)
        return false;
    if (position > model.size())
        model.resize(position, fill);
    model.insert(model.begin() + position, block.begin(), block.end());
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    reader in{data, size};
    unsigned capacity = in.byte() % 64;
    XDtMem m(capacity);
    m.fill_byte = static_cast<unsigned char>(in.byte());
    unsigned start_size = capacity ? in.byte() % (capacity + 1) : 0;
    bytes model;
    for (unsigned i = 0; i < start_size; ++i)
        model.push_back(static_cast<unsigned char>(in.byte()));
    if (capacity)
        m.Assign(model.data(), start_size);
    m.undo_enabled = true;
    size_watch moves;
    moves.size = m.GetSize();
    m.SetObserver(&moves);
    watch = &moves;
    const bytes start = model;
    check(m, model);

    // The data after each step, and the step the data is at.
    std::vector<bytes> states{model};
    size_t at = 0;
    std::vector<std::unique_ptr<tarno::xdata::undo_group>> scopes;
    bool step_started = false; // the open outermost scope has journalled something
    auto undo = [&]() {
        if (!m.Undo())
            return false;
        if (at == 0)
            std::abort();
        check(m, states[--at]);
        step_started = false;
        return true;
    };
    auto redo = [&]() {
        if (!m.Redo())
            return false;
        if (at + 1 >= states.size())
            std::abort();
        check(m, states[++at]);
        step_started = false;
        return true;
    };

    int steps = 0;
    while (!in.empty() && steps++ < 200) {
        unsigned op = in.byte() % 13;
        unsigned char fill = m.fill_byte;
        unsigned pos = in.position(m.GetSize(), capacity);
        bool got = false, want = false;
        switch (op) {
        case 0:
        case 1: { // InsertByte / SetAt
            unsigned char b = static_cast<unsigned char>(in.byte());
            if (op == 1 && pos < model.size()) {
                want = true;
                model[pos] = b;
                got = m.SetAt(pos, b, true);
                break;
            }
            want = model.size() < capacity && pos < capacity;
            if (want) {
                if (pos > model.size())
                    model.resize(pos, fill);
                model.insert(model.begin() + pos, b);
            }
            got = op == 0 ? m.InsertByte(pos, b, true) : m.SetAt(pos, b, true);
            break;
        }
        case 2: { // InsertBuffer
            bytes block(in.byte() % 8);
            for (auto& b : block)
                b = static_cast<unsigned char>(in.byte());
            want = model_insert(model, capacity, fill, pos, block);
            got = m.InsertBuffer(pos, block.data(), static_cast<unsigned>(block.size()), true);
            break;
        }
        case 3: { // InsertBlock of itself
            bytes block = model;
            want = model_insert(model, capacity, fill, pos, block);
            got = m.InsertBlock(pos, m, true);
            break;
        }
        case 4: // DeleteByte
            want = pos < model.size();
            if (want)
                model.erase(model.begin() + pos);
            got = m.DeleteByte(pos, true);
            break;
        case 5:
        case 6: { // DeleteRange
            unsigned to = in.position(m.GetSize(), capacity);
            unsigned end = to + 1; // wraps on purpose
            if (end > model.size())
                end = static_cast<unsigned>(model.size());
            want = !model.empty() && end >= pos;
            if (want)
                model.erase(model.begin() + pos, model.begin() + end);
            got = m.DeleteRange(pos, to, true);
            break;
        }
        case 7: { // ReplaceRange
            unsigned to = in.position(m.GetSize(), capacity);
            XDtMem src(in.byte() % 6);
            bytes block;
            for (unsigned i = 0; i < src.GetCapacity(); ++i) {
                block.push_back(static_cast<unsigned char>(in.byte()));
                src.AppendByte(block.back(), false);
            }
            unsigned end = to + 1;
            if (end > model.size())
                end = static_cast<unsigned>(model.size());
            // All or nothing: a refused insert leaves the range in place.
            bytes replaced = model;
            if (!replaced.empty() && end >= pos)
                replaced.erase(replaced.begin() + pos, replaced.begin() + end);
            want = model_insert(replaced, capacity, fill, pos, block);
            if (want)
                model = replaced;
            got = m.ReplaceRange(pos, to, src, true);
            break;
        }
        case 8: // a new fill byte: redo must not pick it up
            m.fill_byte = static_cast<unsigned char>(in.byte());
            continue;
        case 9:
        case 10:
        case 11: { // undo or redo some steps, then come back
            unsigned k = in.byte() % 4;
            bytes before = model;
            int index = m.GetUndoHistory().current_index();
            unsigned done = 0;
            for (unsigned i = 0; i < k && undo(); ++i)
                ++done;
            for (unsigned i = 0; i < done; ++i)
                if (!redo())
                    std::abort();
            if (m.GetUndoHistory().current_index() != index)
                std::abort();
            check(m, before);
            if (op == 11 && done) { // leave it undone: the model follows the data
                for (unsigned i = 0; i < done; ++i)
                    undo();
                model.assign(m.GetData(), m.GetData() + m.GetSize());
            }
            continue;
        }
        case 12: // open a group scope, or close the innermost one
            if (in.byte() % 2 && scopes.size() < 4) {
                scopes.emplace_back(new tarno::xdata::undo_group(m));
            } else if (!scopes.empty()) {
                scopes.pop_back();
                if (scopes.empty())
                    step_started = false;
            }
            continue;
        }
        if (got != want)
            std::abort();
        check(m, model);
        if (got) { // journalled: a new step, or the open one grows
            if (step_started) {
                states[at] = model;
            } else {
                states.resize(at + 1);
                states.push_back(model);
                ++at;
                step_started = !scopes.empty();
            }
        }
    }
    scopes.clear();

    // Everything back to the start, then forward to the end and back to where we were.
    if (m.GetUndoHistory().step_count() + 1 != states.size())
        std::abort();
    const size_t current = at;
    while (undo()) {
    }
    if (at != 0)
        std::abort();
    check(m, start);
    while (redo()) {
    }
    if (at + 1 != states.size())
        std::abort();
    while (at > current)
        undo();
    check(m, model);
    watch = nullptr;
    return 0;
}
