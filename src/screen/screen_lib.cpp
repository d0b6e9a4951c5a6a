#include "screen/screen_lib.h"
