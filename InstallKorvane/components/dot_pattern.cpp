#include "dot_pattern.h"
