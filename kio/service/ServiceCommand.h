// The command table's face of kio service (kio/Commands.cpp): its options, its preparation and its run.
#pragma once

#include "kio/Commands.h"

namespace kio {

namespace service {
const OptionList& ServiceOptionDeclarations();
}

// The action and its operand checked before anything is asked of the service manager.
std::any PrepareService(const OptionValues& options, const std::vector<std::string>& operands,
                        const board::SignalNameList& names);
int RunService(Invocation& invocation);

} // namespace kio
