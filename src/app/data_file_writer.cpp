#include "app/data_file_writer.h"

#include "app/app_resource.h"
#include "app/file_kind.h"
#include "app/file_prompt.h"
#include "misc/intel_hex.h"
#include "misc/mot_hex.h"
#include "misc/win32_util.h"
#include "xdata/file_commit.h"
#include "xdata/xdt_edit.h"
#include "xdata/xdt_map.h"

#include <windows.h>

namespace dovra {

using tarno::misc::rom_range;

namespace {

// A mapped file shown in windows holds more than its current window: copy the file
// itself, beside the target first so that a failure leaves the target as it was.
bool copy_whole_file(const std::string& source, const char* target)
{
    std::string temp = std::string(target) + ".dovra-copy";
    // A copy that failed half-way (a full disk) is removed like one that was not moved.
    if (!CopyFileA(source.c_str(), temp.c_str(), FALSE) ||
        !MoveFileExA(temp.c_str(), target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD reason = GetLastError();
        DeleteFileA(temp.c_str());
        SetLastError(reason);
        return false;
    }
    return true;
}

bool write_bytes(const char* path, tarno::xdata::XDtBase& data)
{
    if (data.GetTotalSize() > data.GetSize()) {
        auto* mapped = dynamic_cast<tarno::xdata::XDtMap*>(&data);
        return mapped && copy_whole_file(mapped->GetFileName(), path);
    }
    if (data.GetSize() == 0)
        return tarno::xdata::write_file_replacing(path, nullptr, 0);
    return data.Save(path, 0, data.GetSize() - 1);
}

// ranges_only: set when the user chose to write only the marked ranges.
bool write_image(const char* path, int kind, tarno::xdata::XDtBase& data, const std::vector<rom_range>& marks,
                 const rom_save_settings& settings, file_prompt& prompt, bool& ranges_only)
{
    // An image of one window of a larger file would silently lose the rest.
    if (data.GetTotalSize() > data.GetSize())
        return false;
    std::vector<rom_range> ranges;
    for (const rom_range& m : marks)
        tarno::misc::merge_range(ranges, m.first <= m.last ? m : rom_range{m.last, m.first});
    const std::vector<rom_range>* chosen = nullptr;
    if (!ranges.empty() && prompt.ask_yes_no(IDS_ASK_SAVE_MARKED))
        chosen = &ranges;
    ranges_only = chosen != nullptr;
    // Marks wholly past the data's end leave nothing to write: the save fails before
    // any file is made, instead of writing an image without data.
    std::vector<rom_range> written;
    if (!tarno::misc::CRomData::ranges_to_write(chosen, data, settings.offset, written)) {
        SetLastError(0); // the system gave no reason: the message says the save failed
        return false;
    }
    // Leaving out lines of the fill byte leaves out gaps of a whole image; inside a
    // marked range such a line is data (erased flash is not zeros) and is written.
    const bool every_byte = settings.write_fill || ranges_only;
    // The writers fill the file they are given as they go: a failure half-way must not
    // leave a cut image where the old file was.
    return tarno::xdata::write_beside_then_replace(path, [&](const char* temp) {
        tarno::misc::CMotHex srecord;
        tarno::misc::CIntelHex intel_hex;
        tarno::misc::CRomData& writer = kind == file_kind_srecord ? static_cast<tarno::misc::CRomData&>(srecord)
                                                                  : intel_hex;
        writer.SetStart(settings.start);
        return writer.Write(temp, kind == file_kind_srecord ? settings.header.c_str() : "", chosen, data,
                            settings.offset, every_byte, settings.fill_byte);
    });
}

} // namespace

bool write_data_file(const char* path, int kind, tarno::xdata::XDtBase& data, const std::vector<rom_range>& marks,
                     const rom_save_settings& settings, file_prompt& prompt)
{
    // A failure shows the system's reason; one left from earlier calls is not it.
    SetLastError(0);
    bool ranges_only = false;
    bool ok = path && *path &&
              (kind == file_kind_srecord || kind == file_kind_intel_hex
                   ? write_image(path, kind, data, marks, settings, prompt, ranges_only)
                   : write_bytes(path, data));
    if (!ok) {
        prompt.show_failure(IDS_SAVE_FAILED, GetLastError() ? tarno::misc::last_error_text() : std::string());
        return false;
    }
    if (data.IsEditable() && !ranges_only)
        if (auto* edit = dynamic_cast<tarno::xdata::XDtEdit*>(&data))
            edit->GetUndoHistory().mark_saved();
    return true;
}

unsigned checked_save_offset(unsigned size, unsigned offset, unsigned capacity, bool& corrected)
{
    corrected = static_cast<unsigned long long>(size) + offset > capacity;
    return corrected ? 0 : offset;
}

} // namespace dovra
