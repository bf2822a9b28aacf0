// The window side of the bridge: what the pump writes goes into the output queue
// as one chunk per write; reads take from the input queue.
#pragma once
#include "bridge/chunk_queue.h"
#include "bridge/operation_base.h"


namespace tarno {
namespace bridge {

class operation_strage : public operation_base {
public:
    operation_strage();
    ~operation_strage() override;
    bool open() override;
    bool close() override { return true; }
    // The first input chunk, up to max bytes; the rest of a longer chunk stays in
    // front for the next read.
    size_t read(void* buffer, size_t max) override;
    size_t write(const void* bytes, size_t length) override;
    // Room while fewer than room_chunks output chunks wait for the window.
    bool has_room() override { return output_.count() < room_chunks; }
    enum { room_chunks = 64 };
    // Signalled when input was pushed.
    void* readable_event() override { return input_pushed_; }

    // --- window side
    // Taking output makes room: writers held back by it are told.
    bool pop_output(chunk_queue::chunk& c);
    size_t output_count() { return output_.count(); }
    void push_input(const void* bytes, size_t length);

protected:
    chunk_queue output_;
    chunk_queue input_;

private:
    void* input_pushed_; // auto-reset
};

} // namespace bridge
} // namespace tarno
