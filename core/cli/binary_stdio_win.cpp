/*
 * Sets stdin, stdout and stderr to binary mode so "\n" stays LF.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "binary_stdio.hpp"

namespace solvane {

void use_binary_standard_streams() {
  ::_setmode(::_fileno(stdin), _O_BINARY);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

}  // namespace solvane
