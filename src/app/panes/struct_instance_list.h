// What both programs' struct panes keep besides their windows: the loaded
// definitions in the order added, the one shown, the offset of the analysis shown,
// the definitions known to loads and builds, and a value edit under way. The panes
// keep their struct lists in step with it.
#pragma once
#include "app/panes/struct_instance.h"

#include <memory>
#include <string>
#include <vector>

namespace dovra {

class struct_instance_list {
public:
    // Loads a definition file, or builds a script's definition from its rows, and
    // appends it as the current instance; 0 when added, else the load's or the
    // build's code (nothing added).
    int add_file(const std::string& path);
    int add_definition(const std::string& name, const std::vector<std::vector<std::string>>& rows);

    size_t count() const { return m_instances.size(); }
    const struct_instance* at(size_t index) const
    {
        return index < m_instances.size() ? m_instances[index].get() : nullptr;
    }
    // The instance shown; null without instances.
    struct_instance* current();
    const struct_instance* current() const;
    int current_index() const { return m_current; }
    // Makes the entry at index current; false (nothing changes) when there is none.
    bool select(int index);
    // Frees the entry at index; the first one left becomes current. False when
    // there is none.
    bool remove(int index);

    // The definition files of the instances that have one, in list order, joined
    // with ";" (the StructFile setting).
    std::string files() const;

    // --- analysis
    unsigned offset() const { return m_offset; }
    // Reads the current instance's bytes at the requested offset (moved back so
    // that the struct fits) and keeps the offset used; null without instances.
    struct_instance* read(const data_block& data, unsigned requested);
    // Where a stepping command moves the analysis; false without instances or at
    // the data's edges.
    bool step(struct_step step, unsigned data_size, unsigned& next) const;
    // The struct's bytes now analysed, and the bytes of `selected` inside them
    // (none when selected is null); false without instances or analysed bytes.
    bool ranges(const tarno::misc::struct_member* selected, offset_range& whole, offset_range& member) const;

    // --- value edits
    // Remembers the member's value text as the edit starts.
    void begin_edit(const tarno::misc::struct_member* member);
    // After an edit: false when the value text did not change (nothing to write or
    // show again). Otherwise true, with `bytes` to write at data offset `at`, or
    // no bytes when the member's bytes cannot go back.
    bool end_edit(const tarno::misc::struct_member* member, std::vector<unsigned char>& bytes, unsigned& at) const;

private:
    int take(std::unique_ptr<struct_instance> instance, int code);

    std::vector<std::unique_ptr<struct_instance>> m_instances;
    int m_current = 0;
    unsigned m_offset = 0;
    std::vector<tarno::misc::struct_definition> m_known;
    std::string m_saved_value;
};

} // namespace dovra
