/*
 * Keeps the struct instances a pane has loaded, the index of the shown one and the offset its last
 * read used. Reads, steps, range queries and value edits all go to that current instance. Adding
 * goes through take, which appends and selects a new instance only when its load or build returned
 * 0. Every load and build shares m_known. end_edit compares against the text begin_edit saved, so
 * begin_edit must run first.
 */
#include "app/panes/struct_instance_list.h"

#include "misc/string_util.h"

using tarno::misc::struct_member;

namespace dovra {

// A failed instance is freed when the unique_ptr leaves scope; a successful one becomes current at
// the new last index.
int struct_instance_list::take(std::unique_ptr<struct_instance> instance, int code)
{
    if (code != 0)
        return code;
    m_instances.push_back(std::move(instance));
    m_current = static_cast<int>(m_instances.size()) - 1;
    return 0;
}

int struct_instance_list::add_file(const std::string& path)
{
    auto instance = std::make_unique<struct_instance>();
    int code = instance->load_file(m_known, path);
    return take(std::move(instance), code);
}

int struct_instance_list::add_definition(const std::string& name, const std::vector<std::vector<std::string>>& rows)
{
    auto instance = std::make_unique<struct_instance>();
    int code = instance->build_from_rows(name, rows, m_known);
    return take(std::move(instance), code);
}

struct_instance* struct_instance_list::current()
{
    // Reuses the const overload's bounds check.
    return const_cast<struct_instance*>(static_cast<const struct_instance_list*>(this)->current());
}

const struct_instance* struct_instance_list::current() const
{
    // m_current starts at 0 and remove resets it to 0, so it can point into an empty list; this
    // check turns that into null.
    if (m_current < 0 || static_cast<size_t>(m_current) >= m_instances.size())
        return nullptr;
    return m_instances[m_current].get();
}

bool struct_instance_list::select(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_instances.size())
        return false;
    m_current = index;
    return true;
}

bool struct_instance_list::remove(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_instances.size())
        return false;
    m_instances.erase(m_instances.begin() + index);
    // Any removal makes the first entry current, even one after the current entry; with the list
    // empty, current() gives null.
    m_current = 0;
    return true;
}

std::string struct_instance_list::files() const
{
    std::vector<std::string> paths;
    // Instances built from script rows have no file and are left out.
    for (const auto& instance : m_instances)
        if (!instance->file.empty())
            paths.push_back(instance->file);
    return tarno::misc::join_strings(";", paths);
}

struct_instance* struct_instance_list::read(const data_block& data, unsigned requested)
{
    struct_instance* instance = current();
    // m_offset changes only when there is an instance; without one the last offset stays.
    if (instance)
        m_offset = instance->read(data, requested);
    return instance;
}

bool struct_instance_list::step(struct_step step, unsigned data_size, unsigned& next) const
{
    const struct_instance* instance = current();
    // Steps start from the offset the last read used, not from the one requested.
    return instance && step_offset(step, m_offset, instance->size, data_size, next);
}

bool struct_instance_list::ranges(const struct_member* selected, offset_range& whole, offset_range& member) const
{
    const struct_instance* instance = current();
    // used 0 means no read put data bytes in the buffer, so there is nothing to highlight.
    if (!instance || instance->used == 0)
        return false;
    whole = struct_range(m_offset, instance->used);
    // Reset so that no selection, or one without an offset column, gives an empty member range.
    member = offset_range();
    if (selected && selected->columns.size() > struct_member::col_offset)
        member = member_range(m_offset, instance->used, selected->columns[struct_member::col_offset]);
    return true;
}

void struct_instance_list::begin_edit(const struct_member* member)
{
    // Without a member or a value column the saved text is empty.
    m_saved_value = member && member->columns.size() > struct_member::col_value
                        ? member->columns[struct_member::col_value]
                        : std::string();
}

bool struct_instance_list::end_edit(const struct_member* member, std::vector<unsigned char>& bytes,
                                    unsigned& at) const
{
    bytes.clear();
    const struct_instance* instance = current();
    // An unchanged text answers false, so the caller neither writes nor shows the value again.
    if (!member || !instance || member->columns.size() <= struct_member::col_value ||
        member->columns[struct_member::col_value] == m_saved_value)
        return false;
    // Only the edited member's bytes go back: re-encoding the other members from
    // their shown texts would change bytes the user never touched.
    if (!member_write_block(*instance, *member, m_offset, bytes, at))
        bytes.clear();
    return true;
}

} // namespace dovra
