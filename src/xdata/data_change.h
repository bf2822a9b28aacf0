// How the bytes of an editable data object moved, for those who keep positions in it
// (the hex view's marks): one change takes `removed` bytes out at `position` and puts
// `inserted` bytes in their place. Overwrites move nothing and are not reported.
#pragma once

namespace tarno {
namespace xdata {

enum class change_cause { edit, undo, redo };

struct data_change {
    unsigned position = 0;
    unsigned removed = 0;
    unsigned inserted = 0;
    // Serial numbers of the journal records the edit made, first and last; 0 when it
    // was not journalled, and for the moves of undo and redo.
    unsigned long long first_record = 0;
    unsigned long long last_record = 0;
};

class change_observer {
public:
    virtual ~change_observer() = default;
    // After the bytes moved.
    virtual void OnDataChanged(const data_change& change, change_cause cause) = 0;
    // After undo or redo applied the journal record with that serial number.
    virtual void OnRecordApplied(change_cause cause, unsigned long long record) = 0;
};

} // namespace xdata
} // namespace tarno
