// The Lua module "dovra": reading and editing the file open in the main window.
#pragma once
#include "script/script_request.h"

namespace dovra {

// The module record, registered first in every run.
tarno::script::script_module dovra_module();

} // namespace dovra
