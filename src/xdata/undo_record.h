// One elementary change of the byte data, as kept in the undo journal.
#pragma once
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
    delete_block = 5  // payload deleted (possibly empty)
};

// A run of bytes, zlib-compressed. When compression fails the bytes are kept as they
// are, so the journal can still restore them.
struct undo_payload {
    unsigned length = 0;              // bytes before compression
    bool raw = false;                 // bytes holds the run uncompressed
    std::vector<unsigned char> bytes; // compressed (or raw) bytes

    bool compress(const unsigned char* source, unsigned n);
    bool compress(const XDtBase& source);
    // Makes sure the target can hold the run (re-allocating it when too small) and
    // writes the run to its start.
    bool expand_into(XDtMem& target) const;
    // Writes the run to memory that holds at least length bytes.
    bool expand_to(unsigned char* target) const;
};

struct undo_record {
    unsigned position = 0;
    unsigned count = 0; // gap length of an extend record
    undo_kind kind = undo_kind::overwrite;
    unsigned char byte = 0;
    unsigned char new_byte = 0;
    // Set by the journal: the record belongs to the same step as the one before it, so
    // undo and redo apply both together.
    bool joined = false;
    undo_payload payload;

    // One source byte gives an insert_byte / delete_byte record with the byte inline,
    // anything else a block record. The result is the compression's success.
    bool set_insert(unsigned position, const XDtBase& source);
    bool set_delete(unsigned position, const XDtBase& source);
    bool set_insert(unsigned position, const unsigned char* bytes, unsigned n);
    bool set_delete(unsigned position, const unsigned char* bytes, unsigned n);
};

} // namespace xdata
} // namespace tarno
