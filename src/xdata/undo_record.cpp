/*
 * Builds and reads the payloads of undo records. compress splits the bytes into pieces of
 * piece_length, encodes each on its own (on several threads when there are several) into a fixed
 * slot, then packs the slots together; each piece becomes runs, zlib data or the raw bytes. The
 * pieces table keeps each piece's size and form, except when all pieces are raw or a single zlib
 * stream holds everything. expand_to reverses this, rebuilding the piece offsets from the table. A
 * one-byte insert or delete keeps its byte in the record and needs no payload.
 */
#include "xdata/undo_record.h"
#include "xdata/byte_runs.h"
#include "xdata/xdt_mem.h"
#include <zlib.h>
#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace tarno {
namespace xdata {

namespace {

// Runs work(i) for every i below count, on up to eight threads (the caller's among
// them). An exception of a work item (out of memory) stops the others from taking
// new items and passes on to the caller once all threads are done.
template <class Work>
void run_side_by_side(unsigned count, Work work)
{
    // hardware_concurrency may answer 0; then no helper starts and the caller's thread does every
    // item.
    unsigned threads = std::thread::hardware_concurrency();
    if (threads > 8)
        threads = 8;
    if (threads > count)
        threads = count;
    std::atomic<unsigned> next(0);
    std::exception_ptr failure;
    std::mutex failure_lock;
    auto worker = [&] {
        // fetch_add gives each index to exactly one thread.
        for (unsigned i; (i = next.fetch_add(1)) < count;) {
            try {
                work(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(failure_lock);
                if (!failure)
                    failure = std::current_exception();
                // Raising next to count makes every thread's next fetch_add fail the test, so they
                // stop after their current item.
                next = count;
            }
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(worker);
        } catch (...) {
            break; // fewer helpers: the caller's thread does the rest
        }
    }
    worker();
    for (auto& h : helpers)
        h.join();
    // Rethrown only after all helpers joined, so none still uses the state work refers to.
    if (failure)
        std::rethrow_exception(failure);
}

// zlib's fastest level: on flash images it keeps within a few per cent of the default
// level's size at about twice its speed (the journal benchmark prints both).
const int k_level = Z_BEST_SPEED;

// True when compressing n bytes would save at least 3 %, judged from a sample of
// four spread 2 KiB pieces for runs much larger than that.
bool worth_compressing(const unsigned char* p, unsigned n)
{
    const unsigned part = 2048, parts = 4;
    // Below 32 KiB (four times the sample) the whole input is tried.
    if (n < 4 * parts * part)
        return true;
    unsigned char sample[parts * part];
    for (unsigned k = 0; k < parts; ++k)
        std::memcpy(sample + k * part, p + (n - part) / (parts - 1) * k, part);
    // The 512 extra bytes cover zlib's growth on data it cannot shrink.
    unsigned char out[parts * part + 512];
    uLongf size = sizeof out;
    if (compress2(out, &size, sample, sizeof sample, k_level) != Z_OK)
        return false;
    // 8192 / 33 is 248, so the sample must come out under 7944 bytes.
    return size < sizeof sample - sizeof sample / 33;
}

// Four bytes, lowest first; get_u32 reads them back in the same order.
void put_u32(unsigned char* p, size_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

size_t get_u32(const unsigned char* p)
{
    return size_t(p[0]) | size_t(p[1]) << 8 | size_t(p[2]) << 16 | size_t(p[3]) << 24;
}

// A piece in runs: header size (4 bytes), the run header, then 0 and the literal
// bytes, or 1, their count (4 bytes) and their zlib stream. Only taken when the runs
// cover an eighth of the piece, so it always comes out shorter than the piece.
bool encode_runs(const byte_run_split& split, unsigned char* out, unsigned& size)
{
    unsigned char* q = out;
    put_u32(q, split.header.size());
    q += 4;
    std::memcpy(q, split.header.data(), split.header.size());
    q += split.header.size();
    const std::vector<unsigned char>& lit = split.literals;
    bool ok = true;
    if (worth_compressing(lit.data(), static_cast<unsigned>(lit.size()))) {
        std::vector<unsigned char> packed(compressBound(static_cast<uLong>(lit.size())));
        uLongf written = static_cast<uLongf>(packed.size());
        int z = compress2(packed.data(), &written, lit.data(), static_cast<uLong>(lit.size()), k_level);
        ok = z == Z_OK;
        // The stream is kept only when it plus its 4-byte count is shorter than the literals;
        // otherwise flag 0 and the literals follow.
        if (ok && written + 4 < lit.size()) {
            *q++ = 1;
            put_u32(q, lit.size());
            q += 4;
            std::memcpy(q, packed.data(), written);
            size = static_cast<unsigned>(q + written - out);
            return true;
        }
    }
    *q++ = 0;
    if (!lit.empty())
        std::memcpy(q, lit.data(), lit.size());
    size = static_cast<unsigned>(q + lit.size() - out);
    // false only when compress2 failed; the literal form is written even then.
    return ok;
}

bool decode_runs(const unsigned char* in, size_t in_size, unsigned char* out, size_t n)
{
    // At least the 4-byte header size and the form byte.
    if (in_size < 5)
        return false;
    size_t header_size = get_u32(in);
    // Keeps the form byte inside the input; rest_size then counts the bytes after it.
    if (header_size > in_size - 5)
        return false;
    const unsigned char* header = in + 4;
    const unsigned char* rest = header + header_size;
    size_t rest_size = in_size - 4 - header_size - 1;
    if (rest[0] == 0)
        return byte_run_split::join(header, header_size, rest + 1, rest_size, out, n);
    if (rest[0] != 1 || rest_size < 4)
        return false;
    size_t count = get_u32(rest + 1);
    if (count > n)
        return false;
    // At least one byte, so the buffer has an address even for 0 literals.
    std::vector<unsigned char> lit(count ? count : 1);
    uLongf got = static_cast<uLongf>(count);
    // The stream must expand to exactly the recorded count.
    if (::uncompress(lit.data(), &got, rest + 5, static_cast<uLong>(rest_size - 4)) != Z_OK || got != count)
        return false;
    return byte_run_split::join(header, header_size, lit.data(), count, out, n);
}

enum class piece_form { zlib, raw, runs };

// Encodes n bytes at out (room for compressBound(n)): as runs, as zlib data, or as
// the bytes themselves when zlib would not save 3 %. False when zlib failed.
bool encode(const unsigned char* p, unsigned n, unsigned char* out, uLongf room, unsigned& size, piece_form& form)
{
    // Runs are tried only from 4096 bytes and taken when they cover an eighth: 8192 bytes need
    // 1024 run bytes.
    if (n >= 4096) {
        byte_run_split split;
        split.split(p, n);
        if (split.run_bytes >= n / 8) {
            form = piece_form::runs;
            return encode_runs(split, out, size);
        }
    }
    // raw is the default, so every path that does not pick zlib leaves a plain copy.
    form = piece_form::raw;
    size = n;
    if (!worth_compressing(p, n)) {
        std::memcpy(out, p, n);
        return true;
    }
    uLongf written = room;
    int z = compress2(out, &written, p, n, k_level);
    // zlib must save more than n / 33 bytes: for n = 65536, under 63551.
    if (z == Z_OK && written < n - n / 33) {
        form = piece_form::zlib;
        size = static_cast<unsigned>(written);
    } else {
        std::memcpy(out, p, n);
    }
    // A zlib failure still leaves a raw copy in out, but is reported.
    return z == Z_OK;
}

} // namespace

bool undo_payload::compress(const unsigned char* source, unsigned n)
{
    length = n;
    raw = false;
    pieces.clear();
    if (n == 0) {
        // expand_to returns at once for length 0 and never reads these bytes.
        bytes.assign(12, 0);
        return true;
    }
    // Rounded up: a final partial piece adds one, so piece_length + 1 bytes make 2 pieces.
    const unsigned count = (n - 1) / piece_length + 1;
    const unsigned first_length = n < piece_length ? n : piece_length;
    // The first piece is the largest, so every piece's encoding fits a slot of its bound.
    const size_t slot = compressBound(first_length);
    bytes.resize(slot * count);
    std::vector<unsigned> sizes(count);
    std::vector<piece_form> forms(count);
    std::vector<unsigned char> ok_flags(count);
    auto encode_piece = [&](unsigned i) {
        unsigned offset = i * piece_length;
        unsigned piece = n - offset < piece_length ? n - offset : piece_length;
        ok_flags[i] = encode(source + offset, piece, bytes.data() + i * slot, static_cast<uLongf>(slot), sizes[i],
                             forms[i]);
    };
    // A single piece is encoded on the caller's thread without run_side_by_side.
    if (count == 1)
        encode_piece(0);
    else
        run_side_by_side(count, encode_piece);

    // Close the gaps between the slots.
    size_t total = 0;
    bool all_raw = true, all_ok = true;
    for (unsigned i = 0; i < count; ++i) {
        // Pieces move down in order and total never exceeds i * slot, but source and target can
        // overlap, hence memmove.
        if (total != i * slot)
            std::memmove(bytes.data() + total, bytes.data() + i * slot, sizes[i]);
        total += sizes[i];
        all_raw = all_raw && forms[i] == piece_form::raw;
        all_ok = all_ok && ok_flags[i];
    }
    bytes.resize(total);
    // Shrunk only when the spare room exceeds a thirty-second of the data.
    if (bytes.capacity() - total > total / 32)
        bytes.shrink_to_fit();
    if (all_raw) {
        raw = true;
    } else if (count > 1 || forms[0] != piece_form::zlib) {
        pieces.resize(count);
        for (unsigned i = 0; i < count; ++i)
            pieces[i] = sizes[i] | (forms[i] == piece_form::raw ? raw_piece : 0) |
                        (forms[i] == piece_form::runs ? runs_piece : 0);
    }
    return all_ok;
}

bool undo_payload::compress(const XDtBase& source)
{
    return compress(source.GetData(), source.GetData() ? source.GetSize() : 0);
}

bool undo_payload::expand_to(unsigned char* target) const
{
    if (length == 0)
        return true;
    if (raw) {
        if (bytes.size() != length)
            return false;
        std::memcpy(target, bytes.data(), length);
        return true;
    }
    // No table: one zlib stream for the whole length.
    if (pieces.empty()) {
        uLongf out = length;
        if (::uncompress(target, &out, bytes.data(), static_cast<uLong>(bytes.size())) != Z_OK)
            return false;
        return out == length;
    }
    // Where each piece's encoding starts; a damaged table is refused.
    const unsigned count = static_cast<unsigned>(pieces.size());
    // The table must have exactly the number of pieces compress would make for length.
    if (count != (length - 1) / piece_length + 1)
        return false;
    std::vector<size_t> starts(count + 1, 0);
    // Running sums of the sizes: sizes 100 and 40 give starts 0, 100, 140, and 140 must be the
    // whole byte count.
    for (unsigned i = 0; i < count; ++i)
        starts[i + 1] = starts[i] + (pieces[i] & ~(raw_piece | runs_piece));
    if (starts[count] != bytes.size())
        return false;
    // Atomic because several threads may report failure at once.
    std::atomic<bool> ok(true);
    run_side_by_side(count, [&](unsigned i) {
        unsigned offset = i * piece_length;
        unsigned piece = length - offset < piece_length ? length - offset : piece_length;
        const unsigned char* in = bytes.data() + starts[i];
        size_t in_size = starts[i + 1] - starts[i];
        if (pieces[i] & raw_piece) {
            if (in_size != piece)
                ok = false;
            else
                std::memcpy(target + offset, in, piece);
            return;
        }
        if (pieces[i] & runs_piece) {
            if (!decode_runs(in, in_size, target + offset, piece))
                ok = false;
            return;
        }
        uLongf out = piece;
        if (::uncompress(target + offset, &out, in, static_cast<uLong>(in_size)) != Z_OK || out != piece)
            ok = false;
    });
    return ok;
}

bool undo_payload::expand_into(XDtMem& target) const
{
    // The buffer is reallocated only when it is missing or too small; otherwise the existing one
    // is reused.
    if (target.GetCapacity() < length || !target.GetBuffer())
        target.Reallocate(length, nullptr, length);
    if (length == 0)
        return true;
    return expand_to(target.GetBuffer());
}

bool undo_record::set_insert(unsigned at, const unsigned char* bytes, unsigned n)
{
    position = at;
    // A single byte lives in byte; the payload is not touched.
    if (n == 1) {
        kind = undo_kind::insert_byte;
        byte = bytes[0];
        return true;
    }
    kind = undo_kind::insert_block;
    // false when zlib failed while the bytes were still stored.
    return payload.compress(bytes, n);
}

bool undo_record::set_delete(unsigned at, const unsigned char* bytes, unsigned n)
{
    position = at;
    if (n == 1) {
        kind = undo_kind::delete_byte;
        byte = bytes[0];
        return true;
    }
    kind = undo_kind::delete_block;
    return payload.compress(bytes, n);
}

bool undo_record::set_insert(unsigned at, const XDtBase& source)
{
    return set_insert(at, source.GetData(), source.GetData() ? source.GetSize() : 0);
}

bool undo_record::set_delete(unsigned at, const XDtBase& source)
{
    return set_delete(at, source.GetData(), source.GetData() ? source.GetSize() : 0);
}

void undo_record::set_overwrite_runs(std::vector<unsigned> at, const unsigned char* before,
                                     const unsigned char* after, unsigned n)
{
    kind = undo_kind::overwrite_runs;
    // position is the first entry of at, or 0 when at is empty.
    position = at.empty() ? 0 : at.front();
    payload.length = n;
    payload.raw = true;
    payload.pieces.clear();
    // The n old bytes followed by the n new ones, stored raw.
    payload.bytes.assign(before, before + n);
    payload.bytes.insert(payload.bytes.end(), after, after + n);
    positions = std::move(at);
}

} // namespace xdata
} // namespace tarno
