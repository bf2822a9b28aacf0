// One elementary change of the byte data, as kept in the undo journal.
#pragma once
#include <cstddef>
#include <vector>

namespace tarno {
namespace xdata {

class XDtBase;
class XDtMem;

enum class undo_kind : unsigned char {
    overwrite = 0,    // old byte in byte, new byte in new_byte
    extend = 1,       // gap of count fill bytes (byte) added at position
    insert_byte = 2,  // byte inserted
    insert_block = 3, // payload inserted
    delete_byte = 4,  // byte deleted
    delete_block = 5, // payload deleted (possibly empty)
    // The same payload.length bytes overwritten at each of positions (ascending, apart):
    // payload.bytes holds the bytes there before, then the bytes written (raw). One
    // record for a whole equal-length Replace All, however many matches it had.
    overwrite_runs = 6
};

// A run of bytes, kept compressed where that saves memory. Runs above a megabyte are
// cut into pieces of piece_length bytes that are encoded (and decoded) side by side on
// several threads. A piece that is largely runs of equal bytes keeps just those runs'
// lengths and the bytes between them (byte_runs.h); otherwise zlib's fastest level
// compresses it, unless a sample shows that would not save 3 %, and then it is kept
// as it is. When compression fails the bytes are kept as they are, so the journal
// can still restore them.
struct undo_payload {
    static const unsigned piece_length = 1u << 20;
    // Flags in a pieces entry: the piece holds its bytes uncompressed, or in runs.
    static const unsigned raw_piece = 0x80000000u;
    static const unsigned runs_piece = 0x40000000u;

    unsigned length = 0;              // bytes before compression
    bool raw = false;                 // bytes holds the whole run uncompressed
    std::vector<unsigned char> bytes; // compressed (or raw) bytes
    // Empty: bytes is one zlib stream (or the raw run). Otherwise one entry per piece,
    // in order: the size its encoding takes in bytes, with raw_piece or runs_piece
    // when it is not a zlib stream.
    std::vector<unsigned> pieces;

    bool compress(const unsigned char* source, unsigned n);
    bool compress(const XDtBase& source);
    // Makes sure the target can hold the run (re-allocating it when too small) and
    // writes the run to its start.
    bool expand_into(XDtMem& target) const;
    // Writes the run to memory that holds at least length bytes.
    bool expand_to(unsigned char* target) const;
    // Memory the payload holds.
    size_t memory() const { return bytes.capacity() + pieces.capacity() * sizeof(unsigned); }
};

struct undo_record {
    // Given by the journal when the record is pushed, unique for the journal's life:
    // names the record to those who keep notes on it.
    unsigned long long serial = 0;
    unsigned position = 0;
    unsigned count = 0; // gap length of an extend record
    undo_kind kind = undo_kind::overwrite;
    unsigned char byte = 0;
    unsigned char new_byte = 0;
    // Set by the journal: the record belongs to the same step as the one before it, so
    // undo and redo apply both together.
    bool joined = false;
    undo_payload payload;
    std::vector<unsigned> positions; // of an overwrite_runs record

    // One source byte gives an insert_byte / delete_byte record with the byte inline,
    // anything else a block record. The result is the compression's success.
    bool set_insert(unsigned position, const XDtBase& source);
    bool set_delete(unsigned position, const XDtBase& source);
    bool set_insert(unsigned position, const unsigned char* bytes, unsigned n);
    bool set_delete(unsigned position, const unsigned char* bytes, unsigned n);
    // An overwrite_runs record: `before` was at each position, `after` replaced it.
    void set_overwrite_runs(std::vector<unsigned> at, const unsigned char* before, const unsigned char* after,
                            unsigned n);
};

} // namespace xdata
} // namespace tarno
