// CEditILC: the column tree's in-place edit box; it behaves like the list
// controls' edit box (wants every key, hands Enter and Escape to the tree).
#pragma once
#include "mfc/list_control/edit_ilcx.h"

namespace tarno {
namespace mfc {
namespace tree_control {

class CEditILC : public list_control::CEditILCx {
};

} // namespace tree_control
} // namespace mfc
} // namespace tarno
