#pragma once

#include <iosfwd>

namespace Project2::Cli {

void PrintHelp(std::ostream &out);
void PrintVersion(std::ostream &out);

} // namespace Project2::Cli
