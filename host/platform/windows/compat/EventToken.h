// Debian's MinGW-w64 ships this header in lower case; WebView2.h asks for
// it by its Windows name.
#pragma once
#include <eventtoken.h>
