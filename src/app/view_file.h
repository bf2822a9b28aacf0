// The file a view edits and the save decisions around it: Save, Save As and the
// question to save changes. Dialogs and writing are the view's, handed in as
// actions; the decisions here never loop without asking the user again.
#pragma once
#include "app/file_kind.h"

#include <functional>
#include <string>

namespace dovra {

class file_prompt;

struct view_file {
    std::string path; // empty for a new buffer
    int kind = file_kind_raw;
    // Only the start of the file fitted the buffer: saving over it would cut it, so
    // Save asks for another name.
    bool partial = false;
};

struct save_actions {
    // The Save As dialogs: a path and a kind, false when cancelled.
    std::function<bool(std::string& path, int& kind)> ask_save_as;
    // Writes the data (showing 59395 itself on failure).
    std::function<bool(const std::string& path, int kind)> save_by_kind;
    // Whether edits are still in no file after a save (one that wrote only the marked
    // ranges); unset when every save writes everything.
    std::function<bool()> still_modified;
};

// Save (57603): refused (59395) on data that is not editable; a new buffer or a
// partial file goes through Save As (the latter telling why).
bool save_file(bool editable, view_file& file, file_prompt& prompt, const save_actions& actions);

// Save As (57604). Data that is not editable (a mapped file) is written, but the view
// stays on its file.
bool save_file_as(bool editable, view_file& file, const save_actions& actions);

// The question before New, Open, a drop and closing: false only when the user
// cancels. A failed or cancelled save asks again, and so does a save that left edits
// in no file: the user then saves the whole data, discards or cancels.
bool save_modified(bool editable, bool modified, view_file& file, file_prompt& prompt,
                   const save_actions& actions);

} // namespace dovra
