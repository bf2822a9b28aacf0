// A heap buffer of fixed capacity: the hex view's main buffer and every temporary byte
// string. Edits work inside the capacity and never grow it.
#pragma once
#include "xdata/xdt_edit.h"

namespace tarno {
namespace xdata {

class XDtMem : public XDtEdit {
public:
    explicit XDtMem(unsigned capacity = 0);
    // From hex text (see AssignHexText); no buffer when the text holds no byte.
    explicit XDtMem(const char* hex_text);
    ~XDtMem() override;

    // --- settings the owner sets directly
    bool undo_enabled = false;       // journal changes only while true
    unsigned char fill_byte = 0;     // written into new or cleared space

    // --- whole buffer
    void Release() override;
    // Release, empty the journal, then allocate capacity bytes (none for 0); with
    // bytes Assign them, else hold min(size, capacity) fill bytes.
    void Reallocate(unsigned capacity, const unsigned char* bytes, unsigned size);
    // Runs of hex digits, each optionally prefixed by 0x; the buffer becomes exactly
    // the parsed bytes. False (and no buffer) when the text holds none.
    bool AssignHexText(const char* text);
    void Clear() override;
    bool Assign(const unsigned char* bytes, unsigned length) override;
    unsigned char* GetBuffer() { return data_; }

    // --- files
    // Reads up to the capacity from the start of the file: load_whole, load_truncated
    // or load_failed (after reporting the error through report_load_error).
    int Load(const char* path) override;
    // When the whole data was written the journal is marked saved.
    bool Save(const char* path, unsigned from, unsigned to) override;

    unsigned GetPageSize() const override { return capacity_; }

    // --- editing
    bool AppendByte(unsigned char byte, bool record) override;
    bool InsertFill(unsigned position, bool record) override;
    bool InsertByte(unsigned position, unsigned char byte, bool record) override;
    bool InsertBlock(unsigned position, const XDtBase& source, bool record) override;
    bool InsertBuffer(unsigned position, const unsigned char* bytes, unsigned length, bool record) override;
    bool DeleteByte(unsigned position, bool record) override;
    bool DeleteRange(unsigned from, unsigned to, bool record) override;
    bool SetAt(unsigned position, unsigned char byte, bool record) override;
    bool ReplaceRange(unsigned from, unsigned to, const XDtBase& source, bool record) override;

private:
    bool journalling(bool record) const { return record && undo_enabled; }
    // Fills the gap up to position with the fill byte (journalled as extend).
    void extend_to(unsigned position, bool record);
    bool insert_bytes(unsigned position, const unsigned char* bytes, unsigned n, bool record);
    void allocate(unsigned capacity);
};

} // namespace xdata
} // namespace tarno
