/*
 * Carries out Save, Save As and the save-changes question on a view_file, with dialogs and writing
 * done by the save_actions callbacks. saved records a success, and needs_new_name sends a new or
 * partial file through Save As.
 */
#include "app/view_file.h"

#include "app/app_resource.h"
#include "app/file_prompt.h"

namespace dovra {

namespace {

// The kind is always taken, but path and partial only for editable data, so a view that is not
// editable stays on its file.
void saved(bool editable, view_file& file, const std::string& path, int kind)
{
    file.kind = kind;
    if (editable) {
        file.path = path;
        file.partial = false;
    }
}

bool needs_new_name(const view_file& file)
{
    return file.path.empty() || file.partial;
}

} // namespace

bool save_file_as(bool editable, view_file& file, const save_actions& actions)
{
    std::string path = file.path;
    int kind = file.kind;
    if (!actions.ask_save_as(path, kind))
        return false;
    if (!actions.save_by_kind(path, kind))
        return false;
    saved(editable, file, path, kind);
    return true;
}

bool save_file(bool editable, view_file& file, file_prompt& prompt, const save_actions& actions)
{
    if (!editable) {
        prompt.show_message(IDS_SAVE_FAILED);
        return false;
    }
    if (file.partial)
        prompt.show_message(IDS_TRUNCATED_SAVE_AS);
    if (needs_new_name(file))
        return save_file_as(editable, file, actions);
    if (!actions.save_by_kind(file.path, file.kind))
        return false;
    saved(editable, file, file.path, file.kind);
    return true;
}

bool save_modified(bool editable, bool modified, view_file& file, file_prompt& prompt,
                   const save_actions& actions)
{
    if (!editable || !modified)
        return true;
    // The partial-file warning is shown once per question loop, not on every repeat.
    bool told_partial = false;
    for (;;) {
        prompt_answer answer = prompt.ask_yes_no_cancel(IDS_ASK_SAVE_CHANGES);
        if (answer == answer_cancel)
            return false;
        if (answer == answer_no)
            return true;
        if (file.partial && !told_partial) {
            prompt.show_message(IDS_TRUNCATED_SAVE_AS);
            told_partial = true;
        }
        bool ok = needs_new_name(file) ? save_file_as(editable, file, actions)
                                       : actions.save_by_kind(file.path, file.kind);
        if (ok) {
            saved(editable, file, file.path, file.kind);
            // Without still_modified a successful save ends the loop; with it, edits still unsaved
            // lead back to the question.
            if (!actions.still_modified || !actions.still_modified())
                return true;
        }
    }
}

} // namespace dovra
