// The window-free core of the struct pane, shared by both programs' panes: a loaded
// struct definition with the bytes it was last laid over, where an analysis may
// start, how the stepping commands move, the ranges shown in the hex view and the
// bytes a value edit writes back.
#pragma once
#include "app/panes/data_block.h"
#include "misc/struct_definition.h"

#include <string>
#include <vector>

namespace dovra {

// An inclusive range of data offsets; last below first means none.
struct offset_range {
    unsigned first = 1;
    unsigned last = 0;
    bool empty() const { return last < first; }
};

class struct_instance {
public:
    tarno::misc::struct_definition definition;
    std::vector<unsigned char> buffer; // size bytes, the bytes under analysis
    unsigned used = 0;                 // buffer bytes that came from the data
    unsigned size = 0;                 // the definition's packed size, never 0
    std::string file;                  // empty for definitions made by scripts

    // Result codes besides the builders' own: the definition has no bytes (or a
    // member of unknown type).
    enum { empty_file = -1, empty_rows = -7 };
    int load_file(std::vector<tarno::misc::struct_definition>& known, const std::string& path);
    int build_from_rows(const std::string& name, const std::vector<std::vector<std::string>>& rows,
                        std::vector<tarno::misc::struct_definition>& known);

    // Copies the data at the requested offset (moved back so that the struct fits,
    // when it can) into the zeroed buffer; answers the offset used.
    unsigned read(const data_block& data, unsigned requested);

private:
    int take_size(int code, int empty_code);
};

// Where an analysis of `size` bytes asked at `requested` starts in `data_size` bytes.
unsigned fit_offset(unsigned requested, unsigned size, unsigned data_size);

// The stepping commands: false (no move) at the data's edges.
enum struct_step { step_back_block, step_back_byte, step_next_byte, step_next_block };
bool step_offset(struct_step step, unsigned offset, unsigned size, unsigned data_size, unsigned& next);

// The struct's bytes [offset, offset + used - 1] and a member's bytes (from its
// offset column) inside them: a member reaching past the analysed bytes is cut to
// them, one starting past them shows none.
offset_range struct_range(unsigned offset, unsigned used);
offset_range member_range(unsigned offset, unsigned used, const std::string& member_offset_text);

// The bytes a value edit of `member` writes back: the member's own bytes from the
// instance's buffer with its value text converted into them, at data offset
// `offset` + member offset. False when the member is not wholly inside the bytes
// analysed or its text does not convert.
bool member_write_block(const struct_instance& instance, const tarno::misc::struct_member& member,
                        unsigned offset, std::vector<unsigned char>& bytes, unsigned& at);

// The members of the first shown definition as text, one line per plain member
// (its five columns, tab-separated), nested definitions flattened in order; empty
// when none is shown.
std::string struct_copy_text(const std::vector<tarno::misc::struct_definition>& shown);

} // namespace dovra
